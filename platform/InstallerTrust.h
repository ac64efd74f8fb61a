#pragma once

// A downloaded installer from its creation to its start, and the trust check
// that guards the start. The file stays open the whole way and is verified
// and started through that same open file, so whatever happens to its name
// in between (a rename, a link, a replacement) cannot change what runs.
//
//   Linux:   the folder is private to the user: every component of the base
//            folder is walked without following links and must belong to the
//            user (or root) and be writable by nobody else; the folders below
//            it are created 0700 and must be the user's own. The file is
//            created exclusively (0600, never through a link), checked with an
//            Ed25519 detached signature (libsodium) against trusted public
//            keys (hex, ';'-separated), made executable for the user only once
//            it verifies, and started from its descriptor (fexecve).
//   Windows: folders that are not reparse points; the file is kept open
//            without write or delete sharing from verification to start;
//            Authenticode (WinVerifyTrust) through that handle, then a
//            detached start through the shell so an installer that asks for
//            elevation gets the UAC prompt. The detached signature is ignored.
//
// An installer that is not started is deleted when the object goes away.
// Qt-free on purpose: the Windows side compiles with a bare cross compiler.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvale::platform {

enum class InstallerStatus {
    Ok,
    FolderFailed, // a folder is missing and could not be created, or is no folder
    UnsafeFolder, // a link on the way, or a folder someone else owns or may write to
    FileFailed,   // the file could not be created (a folder in its place, a bad name)
};

class InstallerFile
{
public:
    // baseFolder: an absolute folder of the user (the cache folder; created
    // when missing); privateFolders: '/'-separated folders below it, created
    // for the user alone; fileName: one path component. An existing file of
    // that name is replaced. Null with the reason in status on failure.
    static std::unique_ptr<InstallerFile> create(const std::string &baseFolder, const std::string &privateFolders,
                                                 const std::string &fileName, InstallerStatus &status);
    ~InstallerFile();
    InstallerFile(const InstallerFile &) = delete;
    InstallerFile &operator=(const InstallerFile &) = delete;

    // Native path of the file (for display; nothing is opened by it).
    const std::string &path() const;
    std::uint64_t size() const;

    bool write(const char *data, std::size_t size);
    // Ends writing: from here on the file is only read. False when the file
    // could not be kept as it was written.
    bool finishWriting();
    // signatureBase64: the detached signature delivered with the offer
    // (standard or URL-safe base64, may be empty); trustedKeys: hex Ed25519
    // public keys separated by ';' (both Linux only).
    bool verify(std::string_view signatureBase64, std::string_view trustedKeys);
    // Starts the verified installer as a process of its own that outlives this
    // one: no arguments, no working directory given. False when it was not
    // verified or could not be started.
    bool start();

private:
    struct Handles;
    explicit InstallerFile(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> m_handles;
};

} // namespace corvale::platform
