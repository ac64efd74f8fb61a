// Linux: a private folder reached without following links, an exclusive 0600
// file, an Ed25519 detached signature (libsodium) checked through the open
// descriptor, and a detached start from that same descriptor.
#include "platform/InstallerTrust.h"

#include <sodium.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace corvale::platform {

struct InstallerFile::Handles
{
    ~Handles()
    {
        for (int fd : {folder, writer, reader})
            if (fd >= 0)
                ::close(fd);
    }
    int folder = -1; // the private folder holding the file
    int writer = -1; // while downloading
    int reader = -1; // from the end of the download to the start
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;
    std::string path;
    std::uint64_t size = 0;
    bool verified = false;
    bool started = false;
};

namespace {

using PublicKey = std::array<unsigned char, crypto_sign_PUBLICKEYBYTES>;

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

std::vector<std::string> components(const std::string &path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

// A folder on the way to ours: owned by us or by root, and nobody else may
// write to it. A root-owned sticky folder (/tmp) passes: nobody else can
// rename or remove our entries in it, and the next component is checked too.
bool trustedAncestor(const struct stat &info)
{
    if (!S_ISDIR(info.st_mode) || (info.st_uid != ::geteuid() && info.st_uid != 0))
        return false;
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    return info.st_uid == 0 && (info.st_mode & S_ISVTX);
}

// One folder below parent, created 0700 when missing, never through a link.
int openFolder(int parent, const std::string &name, InstallerStatus &status)
{
    const auto open = [&] { return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); };
    int fd = open();
    if (fd < 0 && errno == ENOENT && (::mkdirat(parent, name.c_str(), 0700) == 0 || errno == EEXIST))
        fd = open();
    if (fd < 0) {
        struct stat info {};
        const bool link = ::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
        status = link ? InstallerStatus::UnsafeFolder : InstallerStatus::FolderFailed;
    }
    return fd;
}

// The folder that will hold the installer, walked from the root one component
// at a time, so no link and no folder of another user is ever on the way.
int openPrivateFolder(const std::string &base, const std::string &privateFolders, InstallerStatus &status)
{
    const auto baseParts = components(base);
    const auto ownParts = components(privateFolders);
    if (base.empty() || base.front() != '/' || ownParts.empty()) {
        status = InstallerStatus::FolderFailed;
        return -1;
    }
    for (const auto *parts : {&baseParts, &ownParts})
        for (const std::string &part : *parts)
            if (part == "..") {
                status = InstallerStatus::UnsafeFolder;
                return -1;
            }

    int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !trustedAncestor(info)) {
        closeFd(fd);
        status = InstallerStatus::UnsafeFolder;
        return -1;
    }
    for (const std::string &part : baseParts) {
        const int next = openFolder(fd, part, status);
        closeFd(fd);
        if (next < 0)
            return -1;
        fd = next;
        if (::fstat(fd, &info) != 0 || !trustedAncestor(info)) {
            closeFd(fd);
            status = InstallerStatus::UnsafeFolder;
            return -1;
        }
    }
    for (const std::string &part : ownParts) {
        const int next = openFolder(fd, part, status);
        closeFd(fd);
        if (next < 0)
            return -1;
        fd = next;
        // Ours alone. One we made earlier with looser rights is tightened:
        // rights are checked on every access, so nobody else gets in again.
        if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
            || ((info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)) {
            closeFd(fd);
            status = InstallerStatus::UnsafeFolder;
            return -1;
        }
    }
    return fd;
}

std::vector<PublicKey> parseKeys(std::string_view text)
{
    std::vector<PublicKey> keys;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view hex = text.substr(start, end - start);
        while (!hex.empty() && (hex.front() == ' ' || hex.front() == '\t'))
            hex.remove_prefix(1);
        while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t'))
            hex.remove_suffix(1);
        PublicKey key{};
        size_t length = 0;
        if (!hex.empty()
            && sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &length, nullptr) == 0
            && length == key.size())
            keys.push_back(key);
        start = end + 1;
    }
    return keys;
}

bool decodeSignature(std::string_view text, unsigned char (&signature)[crypto_sign_BYTES])
{
    while (!text.empty() && (text.back() == '=' || text.back() == ' ' || text.back() == '\n'))
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    for (int variant : {sodium_base64_VARIANT_ORIGINAL_NO_PADDING, sodium_base64_VARIANT_URLSAFE_NO_PADDING}) {
        size_t length = 0;
        if (sodium_base642bin(signature, crypto_sign_BYTES, text.data(), text.size(), nullptr, &length, nullptr,
                              variant) == 0
            && length == crypto_sign_BYTES)
            return true;
    }
    return false;
}

void report(int pipe, int error)
{
    while (::write(pipe, &error, sizeof error) < 0 && errno == EINTR) {
    }
}

// Runs in the child of fork(): only async-signal-safe calls. A second fork
// and a new session make the installer an orphan of its own, so it neither
// dies with us nor stays our zombie.
[[noreturn]] void runDetached(int installer, char *const argv[], char *const env[], int pipe)
{
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild != 0) {
        if (grandchild < 0)
            report(pipe, errno);
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &defaults, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Only the standard streams and the installer's own file reach it (a
    // script's interpreter reads the script through /dev/fd).
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::fcntl(installer, F_SETFD, 0);
    for (int attempt = 0; attempt < 50; ++attempt) {
        ::fexecve(installer, argv, env);
        // A fork on another thread may hold a copy of the writer for a moment.
        if (errno != ETXTBSY)
            break;
        const timespec pause{0, 10'000'000};
        ::nanosleep(&pause, nullptr);
    }
    report(pipe, errno);
    ::_exit(127);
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
    // Only our own file goes: the name may meanwhile stand for something else.
    struct stat info {};
    if (::fstatat(h.folder, h.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_dev == h.device
        && info.st_ino == h.inode)
        ::unlinkat(h.folder, h.name.c_str(), 0);
}

std::unique_ptr<InstallerFile> InstallerFile::create(const std::string &baseFolder, const std::string &privateFolders,
                                                     const std::string &fileName, InstallerStatus &status)
{
    status = InstallerStatus::Ok;
    if (fileName.empty() || fileName == "." || fileName == ".."
        || fileName.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
        status = InstallerStatus::FileFailed;
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    handles->folder = openPrivateFolder(baseFolder, privateFolders, status);
    if (handles->folder < 0)
        return nullptr;
    // Whatever holds the name goes first (a stale installer, a link planted
    // while the folder was open to others); the exclusive create that follows
    // never goes through a link.
    if (::unlinkat(handles->folder, fileName.c_str(), 0) != 0 && errno != ENOENT) {
        status = InstallerStatus::FileFailed;
        return nullptr;
    }
    handles->writer = ::openat(handles->folder, fileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               S_IRUSR | S_IWUSR);
    struct stat info {};
    if (handles->writer < 0 || ::fstat(handles->writer, &info) != 0) {
        if (handles->writer >= 0)
            ::unlinkat(handles->folder, fileName.c_str(), 0);
        status = InstallerStatus::FileFailed;
        return nullptr;
    }
    handles->device = info.st_dev;
    handles->inode = info.st_ino;
    handles->name = fileName;
    for (const auto &parts : {components(baseFolder), components(privateFolders)})
        for (const std::string &part : parts)
            handles->path += '/' + part;
    handles->path += '/' + fileName;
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
    if (h.writer < 0)
        return false;
    while (size > 0) {
        const ssize_t written = ::write(h.writer, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
        h.size += std::uint64_t(written);
    }
    return true;
}

bool InstallerFile::finishWriting()
{
    Handles &h = *m_handles;
    if (h.writer < 0)
        return h.reader >= 0;
    // A read-only descriptor of the very file written (through /proc, else by
    // name with its identity checked); the writer must be gone before the
    // start, since a file open for writing cannot be executed.
    const std::string self = "/proc/self/fd/" + std::to_string(h.writer);
    int reader = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (reader < 0)
        reader = ::openat(h.folder, h.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    closeFd(h.writer);
    struct stat info {};
    if (reader < 0 || ::fstat(reader, &info) != 0 || info.st_dev != h.device || info.st_ino != h.inode
        || std::uint64_t(info.st_size) != h.size) {
        closeFd(reader);
        return false;
    }
    h.reader = reader;
    return true;
}

bool InstallerFile::verify(std::string_view signatureBase64, std::string_view trustedKeys)
{
    Handles &h = *m_handles;
    h.verified = false;
    if (h.reader < 0 || sodium_init() < 0)
        return false;
    const auto keys = parseKeys(trustedKeys);
    unsigned char signature[crypto_sign_BYTES];
    if (keys.empty() || !decodeSignature(signatureBase64, signature))
        return false;
    struct stat info {};
    if (::fstat(h.reader, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 || info.st_size <= 0 || std::uint64_t(info.st_size) != h.size)
        return false;
    // Plain Ed25519 over the whole file (what standard signing tools make);
    // mapped rather than read so a large installer costs no heap.
    void *data = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, h.reader, 0);
    if (data == MAP_FAILED)
        return false;
    bool trusted = false;
    for (size_t i = 0; i < keys.size() && !trusted; ++i)
        trusted = crypto_sign_verify_detached(signature, static_cast<const unsigned char *>(data), size_t(info.st_size),
                                              keys[i].data())
                  == 0;
    ::munmap(data, size_t(info.st_size));
    h.verified = trusted && ::fchmod(h.reader, S_IRUSR | S_IWUSR | S_IXUSR) == 0;
    return h.verified;
}

bool InstallerFile::start()
{
    Handles &h = *m_handles;
    if (!h.verified || h.reader < 0 || h.started)
        return false;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return false;
    // Built before fork: the child may only make async-signal-safe calls.
    char *const argv[] = {h.path.data(), nullptr};
    char **const env = environ;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return false;
    }
    if (child == 0) {
        ::close(pipe[0]);
        runDetached(h.reader, argv, env, pipe[1]);
    }
    ::close(pipe[1]);
    int status = 0;
    pid_t waited;
    while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    // The pipe closes without a word exactly when the exec succeeded.
    int error = 0;
    ssize_t got;
    while ((got = ::read(pipe[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(pipe[0]);
    const bool childOk = waited != child || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (got != 0 || !childOk)
        return false;
    h.started = true;
    closeFd(h.reader);
    return true;
}

} // namespace corvale::platform
