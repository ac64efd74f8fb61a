// Windows: folders that are no reparse points, a file created new and kept
// open without write or delete sharing from verification to start,
// Authenticode through WinVerifyTrust on that handle, then a detached start
// through the shell, so an installer that asks for elevation gets the UAC prompt.
#include "platform/InstallerTrust.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#include <softpub.h>
#include <wintrust.h>

#include <vector>

#ifdef _MSC_VER
#pragma comment(lib, "wintrust.lib")
#pragma comment(lib, "shell32.lib")
#endif

namespace corvale::platform {

struct InstallerFile::Handles
{
    ~Handles()
    {
        for (HANDLE handle : {writer, reader})
            if (handle != INVALID_HANDLE_VALUE)
                CloseHandle(handle);
    }
    HANDLE writer = INVALID_HANDLE_VALUE; // while downloading
    HANDLE reader = INVALID_HANDLE_VALUE; // from the end of the download to the start
    BY_HANDLE_FILE_INFORMATION identity{};
    std::wstring widePath;
    std::string path;
    std::uint64_t size = 0;
    bool verified = false;
    bool started = false;
};

namespace {

std::wstring widen(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

std::vector<std::wstring> components(const std::wstring &path)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of(L"/\\", start);
        if (end == std::wstring::npos)
            end = path.size();
        std::wstring part = path.substr(start, end - start);
        if (!part.empty() && part != L".")
            parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

// A folder, created when missing, that is no junction or link to elsewhere.
InstallerStatus ensureFolder(const std::wstring &folder)
{
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return InstallerStatus::FolderFailed;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return InstallerStatus::FolderFailed;
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? InstallerStatus::UnsafeFolder : InstallerStatus::Ok;
}

bool sameFile(const BY_HANDLE_FILE_INFORMATION &a, const BY_HANDLE_FILE_INFORMATION &b)
{
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh
           && a.nFileIndexLow == b.nFileIndexLow;
}

} // namespace

InstallerFile::InstallerFile(std::unique_ptr<Handles> handles)
    : m_handles(std::move(handles))
{
}

InstallerFile::~InstallerFile()
{
    Handles &h = *m_handles;
    if (h.started)
        return;
    for (HANDLE *handle : {&h.writer, &h.reader})
        if (*handle != INVALID_HANDLE_VALUE) {
            CloseHandle(*handle);
            *handle = INVALID_HANDLE_VALUE;
        }
    // Only our own file goes: the name may meanwhile stand for something else.
    HANDLE file = CreateFileW(h.widePath.c_str(), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file, &info) && sameFile(info, h.identity)) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    }
    CloseHandle(file);
}

std::unique_ptr<InstallerFile> InstallerFile::create(const std::string &baseFolder, const std::string &privateFolders,
                                                     const std::string &fileName, InstallerStatus &status)
{
    status = InstallerStatus::Ok;
    const std::wstring name = widen(fileName);
    if (name.empty() || name == L"." || name == L".." || name.find_first_of(std::wstring(L"/\\:\0", 4)) != std::wstring::npos) {
        status = InstallerStatus::FileFailed;
        return nullptr;
    }
    std::wstring folder = widen(baseFolder);
    for (wchar_t &c : folder)
        if (c == L'/')
            c = L'\\';
    while (folder.size() > 3 && folder.back() == L'\\')
        folder.pop_back();
    // The base is the user's own (under the local application data, which
    // only the user may change); it may be missing on a fresh account.
    if (!folder.empty())
        CreateDirectoryW(folder.c_str(), nullptr);
    const DWORD baseAttributes = GetFileAttributesW(folder.c_str());
    if (folder.empty() || baseAttributes == INVALID_FILE_ATTRIBUTES || !(baseAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        status = InstallerStatus::FolderFailed;
        return nullptr;
    }
    const auto ownParts = components(widen(privateFolders));
    if (ownParts.empty()) {
        status = InstallerStatus::FolderFailed;
        return nullptr;
    }
    for (const std::wstring &part : ownParts) {
        if (part == L"..") {
            status = InstallerStatus::UnsafeFolder;
            return nullptr;
        }
        folder += L'\\' + part;
        status = ensureFolder(folder);
        if (status != InstallerStatus::Ok)
            return nullptr;
    }

    auto handles = std::make_unique<Handles>();
    handles->widePath = folder + L'\\' + name;
    if (!DeleteFileW(handles->widePath.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        status = InstallerStatus::FileFailed;
        return nullptr;
    }
    // Readers may look, nobody may write, rename or delete while we hold it.
    handles->writer = CreateFileW(handles->widePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handles->writer == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handles->writer, &handles->identity)) {
        if (handles->writer != INVALID_HANDLE_VALUE) {
            CloseHandle(handles->writer);
            handles->writer = INVALID_HANDLE_VALUE;
            DeleteFileW(handles->widePath.c_str());
        }
        status = InstallerStatus::FileFailed;
        return nullptr;
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, handles->widePath.data(), int(handles->widePath.size()), nullptr,
                                           0, nullptr, nullptr);
    handles->path.assign(size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, handles->widePath.data(), int(handles->widePath.size()), handles->path.data(),
                            length, nullptr, nullptr);
    return std::unique_ptr<InstallerFile>(new InstallerFile(std::move(handles)));
}

const std::string &InstallerFile::path() const
{
    return m_handles->path;
}

std::uint64_t InstallerFile::size() const
{
    return m_handles->size;
}

bool InstallerFile::write(const char *data, std::size_t size)
{
    Handles &h = *m_handles;
    if (h.writer == INVALID_HANDLE_VALUE)
        return false;
    while (size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : DWORD(size);
        DWORD written = 0;
        if (!WriteFile(h.writer, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
        h.size += written;
    }
    return true;
}

bool InstallerFile::finishWriting()
{
    Handles &h = *m_handles;
    if (h.writer == INVALID_HANDLE_VALUE)
        return h.reader != INVALID_HANDLE_VALUE;
    const bool flushed = FlushFileBuffers(h.writer) != FALSE;
    // The shell cannot start a file someone holds open for writing, and a
    // reader that denies write sharing cannot open while the writer exists:
    // close it, open the reader, and make sure it is the same file. Whatever
    // happened in between is seen by the verification that follows.
    CloseHandle(h.writer);
    h.writer = INVALID_HANDLE_VALUE;
    h.reader = CreateFileW(h.widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool same = h.reader != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h.reader, &info)
                      && sameFile(info, h.identity) && !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                      && ((std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow) == h.size;
    if (!flushed || !same) {
        if (h.reader != INVALID_HANDLE_VALUE)
            CloseHandle(h.reader);
        h.reader = INVALID_HANDLE_VALUE;
        return false;
    }
    return true;
}

bool InstallerFile::verify(std::string_view, std::string_view)
{
    Handles &h = *m_handles;
    h.verified = false;
    if (h.reader == INVALID_HANDLE_VALUE || h.size == 0)
        return false;

    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = h.widePath.c_str();
    file.hFile = h.reader;

    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_SAFER_FLAG;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);

    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    h.verified = status == ERROR_SUCCESS;
    return h.verified;
}

bool InstallerFile::start()
{
    Handles &h = *m_handles;
    if (!h.verified || h.reader == INVALID_HANDLE_VALUE || h.started)
        return false;
    // Still holding the reader: the file cannot be changed or swapped until
    // the shell has opened it.
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = h.widePath.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info))
        return false;
    h.started = true;
    CloseHandle(h.reader);
    h.reader = INVALID_HANDLE_VALUE;
    return true;
}

} // namespace corvale::platform
