// Linux: Ed25519 detached signatures (libsodium) against the trusted keys of
// the build, then a detached start.
#include "platform/InstallerTrust.h"

#include <QProcess>
#include <QString>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <libgen.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <vector>

namespace corvale::platform {
namespace {

// Owned by us and writable by nobody else, so the verified bytes are the ones
// that get started.
bool ownedAndPrivate(const struct stat &info)
{
    return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::vector<std::array<unsigned char, crypto_sign_PUBLICKEYBYTES>> parseKeys(std::string_view text)
{
    std::vector<std::array<unsigned char, crypto_sign_PUBLICKEYBYTES>> keys;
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
        std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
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

} // namespace

bool verifyInstallerTrust(const std::string &utf8Path, std::string_view signatureBase64, std::string_view trustedKeys)
{
    if (sodium_init() < 0)
        return false;
    const auto keys = parseKeys(trustedKeys);
    unsigned char signature[crypto_sign_BYTES];
    if (keys.empty() || !decodeSignature(signatureBase64, signature))
        return false;

    std::string folder = utf8Path;
    struct stat folderInfo {};
    if (::stat(::dirname(folder.data()), &folderInfo) != 0 || !ownedAndPrivate(folderInfo))
        return false;

    const int fd = ::open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !ownedAndPrivate(info)) {
        ::close(fd);
        return false;
    }
    // Plain Ed25519 over the whole file (what standard signing tools make);
    // mapped rather than read so a large installer costs no heap.
    bool trusted = false;
    if (info.st_size > 0) {
        void *data = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            for (size_t i = 0; i < keys.size() && !trusted; ++i)
                trusted = crypto_sign_verify_detached(signature, static_cast<const unsigned char *>(data),
                                                      size_t(info.st_size), keys[i].data())
                          == 0;
            ::munmap(data, size_t(info.st_size));
        }
    }
    if (trusted)
        trusted = ::fchmod(fd, S_IRUSR | S_IWUSR | S_IXUSR) == 0;
    ::close(fd);
    return trusted;
}

bool startInstallerDetached(const std::string &utf8Path)
{
    return QProcess::startDetached(QString::fromStdString(utf8Path), {});
}

} // namespace corvale::platform
