// Windows: the user's application data, settings and documents folders already carry the user's
// access list, which new files inherit; there is nothing to tighten.
#include "platform/PrivateFiles.h"

#include <windows.h>

namespace corvale::platform {
namespace {

// Paths arrive as UTF-8.
std::wstring wide(const std::string &text)
{
    if (text.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

} // namespace

void restrictNewFilesToUser() {}

bool makeFolderPrivate(const std::string &path, bool)
{
    const std::wstring folder = wide(path);
    if (folder.empty())
        return false;
    for (std::wstring::size_type i = 3; i < folder.size(); ++i) {
        if (folder[i] == L'\\' || folder[i] == L'/')
            CreateDirectoryW(folder.substr(0, i).c_str(), nullptr);
    }
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool makeFilePrivate(const std::string &path)
{
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace corvale::platform
