// A downloaded installer on Windows from its creation to its start: the folders on the way, the file
// held against writers, renames and deletion from the end of the download until it has started,
// Authenticode through WinVerifyTrust (an unsigned or altered file is refused and never started),
// and the file deleted when it is not started.
//
//   installer_trust_test.exe <unsigned.exe> <signed.exe> <tampered.exe>
// signed.exe is the unsigned program signed by a test certificate of its own (scripts/wine-tests.sh);
// tampered.exe is signed.exe with one byte of its code changed. Each program, when started, writes
// "<its own path>.ran".
#include "platform/InstallerTrust.h"
#include "tests/wine/WinCheck.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace corvale::platform;

namespace {

// Reads in binary so that no byte is translated on Windows, which would change the digest of a
// signed program. A path that can't be opened gives an empty vector rather than an error, and main
// checks for that before any test runs.
std::vector<char> readAll(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The reverse of wincheck::narrow. The first conversion call only measures and the second fills
// the string. The length is passed explicitly, so no terminating null is counted. Empty or failing
// input gives length 0 and so an empty string.
std::wstring widen(const std::string &utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), length);
    return out;
}

// True for folders as well as files. Any failure to read the attributes counts as not existing.
bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Another program trying to change, move or remove the file; true when every attempt is refused.
bool heldAgainstOthers(const std::wstring &path)
{
    // The open itself shares everything, so a refusal comes from the way the file is already held
    // and not from what this call denies. Only ERROR_SHARING_VIOLATION counts: a missing file or a
    // permission error would also fail to open, but would prove nothing about the hold.
    const HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    const bool writeRefused = writer == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
    // These are real attempts, so a file that isn't held is really renamed or deleted here. After
    // a successful move the delete would fail for lack of a file and look refused, but moveRefused
    // is then false and the result is still false.
    const bool moveRefused = !MoveFileW(path.c_str(), (path + L".moved").c_str());
    const bool deleteRefused = !DeleteFileW(path.c_str());
    // The hold must leave readers in, so a file that can't be opened for reading fails the check
    // just as a writable one does.
    const HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    const bool readable = reader != INVALID_HANDLE_VALUE;
    if (readable)
        CloseHandle(reader);
    std::printf("  info  write %s, move %s, delete %s, read %s\n", writeRefused ? "refused" : "ALLOWED",
                moveRefused ? "refused" : "ALLOWED", deleteRefused ? "refused" : "ALLOWED", readable ? "allowed" : "refused");
    return writeRefused && moveRefused && deleteRefused && readable && exists(path);
}

// Creates the file under a fixed name and fills it, leaving it open for writing: the caller still
// has to call finishWriting before verify. As the path is the same each time, each block in main
// lets go of its file before the next one asks for another.
std::unique_ptr<InstallerFile> downloaded(const std::string &base, const std::vector<char> &bytes)
{
    // Starts as a failure, so Ok afterwards can only have been set by create. With 150000 bytes,
    // the loop below writes pieces of 65536, 65536 and 18928.
    InstallerStatus status = InstallerStatus::FileFailed;
    auto file = InstallerFile::create(base, "Corvale/updates", "CorvaleProSetup-9.9.9.exe", status);
    if (!file || status != InstallerStatus::Ok)
        return nullptr;
    // Written in pieces, as the download arrives.
    for (size_t at = 0; at < bytes.size(); at += 65536)
        if (!file->write(bytes.data() + at, std::min<size_t>(65536, bytes.size() - at)))
            return nullptr;
    return file;
}

// Polls every 20 ms, because the started program runs on its own and leaves its marker at a moment
// the test can't know. The last look after the loop decides, so a file that appears just as the
// time runs out still counts.
bool waitFor(const std::wstring &path, DWORD ms)
{
    const ULONGLONG start = GetTickCount64();
    while (!exists(path) && GetTickCount64() - start < ms)
        Sleep(20);
    return exists(path);
}

} // namespace

// Exits with 100 when the tests can't be run at all, otherwise with the number of failed checks
// from wincheck::finish.
int main(int argc, char **argv)
{
    if (argc != 4) {
        std::printf("usage: installer_trust_test <unsigned.exe> <signed.exe> <tampered.exe>\n");
        return 100;
    }
    const std::vector<char> unsignedBytes = readAll(argv[1]);
    const std::vector<char> signedBytes = readAll(argv[2]);
    const std::vector<char> tamperedBytes = readAll(argv[3]);
    if (unsignedBytes.empty() || signedBytes.empty() || tamperedBytes.empty()) {
        std::printf("the three programs could not be read\n");
        return 100;
    }
    // Only the parent folder is made here. "cache" is left missing on purpose, so that the first
    // create has to make the base as well as the private folders.
    const std::string base = wincheck::narrow(wincheck::freshFolder(L"corvale-installer")) + "\\cache";

    wincheck::section("folders and names");
    {
        InstallerStatus status = InstallerStatus::FileFailed;
        auto file = InstallerFile::create(base, "Corvale/updates", "CorvaleProSetup.exe", status);
        CHECK_THAT(file && status == InstallerStatus::Ok, "a missing base and its private folders are created");
        CHECK_THAT(file && file->path() == base + "\\Corvale\\updates\\CorvaleProSetup.exe", "the file is where asked");
        CHECK_THAT(file && file->size() == 0, "a new file is empty");
    }
    // The InstallerFile went out of scope with the block above, so this looks at what its
    // destruction did to the file.
    CHECK_THAT(!exists(widen(base + "\\Corvale\\updates\\CorvaleProSetup.exe")), "a file never started is deleted");
    // Separators and a drive prefix would let a name point outside the private folder. The status
    // starts as Ok here, so a refusal must also report its reason.
    for (const char *name : {"", ".", "..", "a\\b.exe", "a/b.exe", "c:b.exe"}) {
        InstallerStatus status = InstallerStatus::Ok;
        const bool refused = !InstallerFile::create(base, "Corvale/updates", name, status) && status == InstallerStatus::FileFailed;
        CHECK_THAT(refused, (std::string("no file named '") + name + "'").c_str());
    }
    {
        InstallerStatus status = InstallerStatus::Ok;
        CHECK_THAT(!InstallerFile::create(base, "Corvale/../../elsewhere", "a.exe", status) && status == InstallerStatus::UnsafeFolder,
                   "'..' in the private folders is refused");
        CHECK_THAT(!InstallerFile::create(base, "", "a.exe", status) && status == InstallerStatus::FolderFailed,
                   "no private folder is refused");
        // An ordinary file inside the base, used twice: first as the base itself, then as the
        // first of the private folders.
        const std::wstring plainFile = widen(base + "\\not-a-folder");
        CloseHandle(CreateFileW(plainFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        CHECK_THAT(!InstallerFile::create(base + "\\not-a-folder", "Corvale/updates", "a.exe", status)
                       && status == InstallerStatus::FolderFailed,
                   "a base that is a file is refused");
        CHECK_THAT(!InstallerFile::create(base, "not-a-folder/updates", "a.exe", status) && status == InstallerStatus::FolderFailed,
                   "a private folder that is a file is refused");
        // A folder on the way that is a link to elsewhere.
        const std::wstring elsewhere = widen(base + "\\elsewhere");
        CreateDirectoryW(elsewhere.c_str(), nullptr);
        const std::wstring link = widen(base + "\\Linked");
        CreateSymbolicLinkW(link.c_str(), elsewhere.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
        const DWORD linkAttributes = GetFileAttributesW(link.c_str());
        // The link is looked up on disk rather than trusting the return value of the call that
        // makes it, and it must be a reparse point, not a plain folder.
        if (linkAttributes != INVALID_FILE_ATTRIBUTES && (linkAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            CHECK_THAT(!InstallerFile::create(base, "Linked/updates", "a.exe", status) && status == InstallerStatus::UnsafeFolder,
                       "a folder that is a link is refused");
        } else {
            // Wine 8's CreateSymbolicLinkW reports success and makes nothing.
            WIN_NOTE("no directory link could be made here (Wine makes none; Windows needs developer mode or the "
                     "right to make links): the link case is not shown");
        }
    }
    {
        // The same path that downloaded() uses. The handle shares nothing, so it has to be closed
        // before create can replace the file. A size equal to the whole program shows that the 5
        // stale bytes are gone.
        const std::wstring old = widen(base + "\\Corvale\\updates\\CorvaleProSetup-9.9.9.exe");
        const HANDLE stale = CreateFileW(old.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(stale, "stale", 5, &written, nullptr);
        CloseHandle(stale);
        auto file = downloaded(base, unsignedBytes);
        CHECK_THAT(file && file->size() == unsignedBytes.size(), "a file of the same name is replaced");
    }

    wincheck::section("an unsigned installer");
    {
        auto file = downloaded(base, unsignedBytes);
        if (CHECK(file != nullptr)) {
            // Copied now, because the path is still needed after file.reset() has destroyed the
            // object that knows it.
            const std::wstring path = widen(file->path());
            const HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, 0, nullptr);
            CHECK_THAT(writer == INVALID_HANDLE_VALUE, "nobody else may write while it downloads");
            if (writer != INVALID_HANDLE_VALUE)
                CloseHandle(writer);
            // Start must refuse even while the download is still open and verify has never been
            // called.
            CHECK(!file->start()); // not verified
            CHECK(file->finishWriting());
            CHECK_THAT(heldAgainstOthers(path), "after the download the file is held against writers, moves and deletion");
            CHECK_THAT(!file->verify("", ""), "an unsigned installer is refused");
            CHECK_THAT(!file->start(), "an unsigned installer is not started");
            // Gives a program that was started after all the time to leave its marker; looking at
            // once could miss it.
            Sleep(300);
            CHECK_THAT(!exists(path + L".ran"), "it did not run");
            file.reset();
            CHECK_THAT(!exists(path), "it is deleted");
        }
    }

    wincheck::section("a signed installer with one byte changed");
    {
        auto file = downloaded(base, tamperedBytes);
        // The && keeps finishWriting from being called on a null file, and nothing is verified
        // unless the download was closed properly.
        if (CHECK(file != nullptr) && CHECK(file->finishWriting())) {
            const std::wstring path = widen(file->path());
            CHECK_THAT(!file->verify("", ""), "an altered installer is refused");
            CHECK_THAT(!file->start(), "an altered installer is not started");
            file.reset();
            CHECK_THAT(!exists(path), "it is deleted");
        }
    }

    wincheck::section("a signed installer");
    {
        auto file = downloaded(base, signedBytes);
        if (CHECK(file != nullptr) && CHECK(file->finishWriting())) {
            const std::wstring path = widen(file->path());
            // Called once for both systems, since the same signed file is expected to pass under
            // Wine and to be refused on Windows.
            const bool verified = file->verify("", "");
            if (wincheck::wineVersion()) {
                // Wine checks the signature and the file's digest but not whether the signer's root is
                // trusted, so the test's own certificate passes here; Windows refuses it.
                WIN_NOTE("Wine's WinVerifyTrust does not check that the signing certificate's root is trusted; "
                         "on Windows this test certificate is refused (CERT_E_UNTRUSTEDROOT)");
                CHECK_THAT(verified, "a signed installer verifies");
                // The hold has to outlast verify, so that the bytes that start are the bytes that
                // were checked.
                CHECK_THAT(heldAgainstOthers(path), "from verification to its start the file is held");
                CHECK_THAT(file->start(), "a verified installer starts while it is held");
                // One successful verify allows one start, not any number of them.
                CHECK_THAT(!file->start(), "it starts once");
                CHECK_THAT(waitFor(path + L".ran", 15000), "the installer ran");
                // The opposite of the refused cases: once the installer has started, destroying
                // the object must leave the file in place, so the test removes the program and its
                // marker itself.
                file.reset();
                CHECK_THAT(exists(path), "a started installer is left for itself");
                DeleteFileW((path + L".ran").c_str());
                DeleteFileW(path.c_str());
            } else {
                CHECK_THAT(!verified, "a signer Windows does not trust is refused");
                CHECK_THAT(!file->start(), "and not started");
            }
        }
    }

    return wincheck::finish("installer_trust_test");
}
