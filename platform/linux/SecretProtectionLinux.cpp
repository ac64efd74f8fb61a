// Linux: libsodium secretbox (XSalsa20-Poly1305) with a random per-user key.
// The key sits in a 0600 file in the user's application data folder; losing
// it only loses the stored session, never exposes it.
#include "platform/SecretProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvale::platform {
namespace {

// Marks a stored value as sealed by protectSecret(). Changing it makes unprotectSecret() turn away
// values stored before.
constexpr std::string_view kPrefix = "sbx1:";
// Shared by encoding and decoding, which must agree on alphabet and padding.
constexpr int kBase64Variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

bool sodiumReady()
{
    // sodium_init() returns 0 the first time, 1 if already initialised and -1 on failure. The
    // static runs it once and keeps the outcome for later calls.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString keyFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("session.key"));
}

// Succeeds only if the file holds exactly one key; a shorter or longer file counts as no key.
bool readKey(const QByteArray &path, Key &key)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t filled = 0;
    while (filled < key.size()) {
        // read() may deliver fewer bytes than asked, so the loop goes on from where the last one
        // ended.
        const ssize_t n = ::read(fd, key.data() + filled, key.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += size_t(n);
    }
    unsigned char extra = 0;
    // One more read must report end of file. With a 32-byte key, a 33-byte file fails here and a
    // 31-byte one fails the length test.
    const bool exact = filled == key.size() && ::read(fd, &extra, 1) == 0;
    ::close(fd);
    if (!exact)
        sodium_memzero(key.data(), key.size());
    return exact;
}

// The existing key, or, when create is set and there is none, a new one
// written with owner-only permissions from the first byte on.
bool loadKey(Key &key, bool create)
{
    const QString path = keyFilePath();
    if (path.isEmpty())
        return false;
    const QByteArray nativePath = QFile::encodeName(path);
    if (readKey(nativePath, key))
        return true;
    if (!create)
        return false;
    // A key file that cannot be read as a key protects nothing any more:
    // whatever it sealed is lost either way, so a new key takes its place.
    if (QFile::exists(path) && !QFile::remove(path))
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    randombytes_buf(key.data(), key.size());
    // O_EXCL makes the call fail if the file has appeared meanwhile, so an instance starting at
    // the same time does not get its key overwritten.
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        // Another instance may have just created it.
        return readKey(nativePath, key);
    }
    size_t written = 0;
    while (written < key.size()) {
        const ssize_t n = ::write(fd, key.data() + written, key.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += size_t(n);
    }
    // The key must be on disk before a secret is sealed with it, or a crash could leave a secret
    // that nothing can open.
    const bool ok = written == key.size() && ::fsync(fd) == 0;
    ::close(fd);
    // A partly written file is removed so that it is not left behind as the key.
    if (!ok) {
        ::unlink(nativePath.constData());
        sodium_memzero(key.data(), key.size());
    }
    return ok;
}

} // namespace

bool isProtectedSecret(std::string_view stored)
{
    // substr() shortens the count to what is there, so a string shorter than the prefix just
    // compares unequal.
    return stored.substr(0, kPrefix.size()) == kPrefix;
}

std::optional<std::string> protectSecret(std::string_view plain)
{
    if (!sodiumReady())
        return std::nullopt;
    Key key{};
    if (!loadKey(key, true))
        return std::nullopt;
    // Laid out as nonce (24 bytes), authentication tag (16), then ciphertext as long as the input:
    // 5 bytes of text make a box of 45.
    std::string box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    // A nonce must not repeat under the same key, so each call draws a new one. Sealing the same
    // text twice therefore gives different results.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(plain.data()),
                          plain.size(), nonce, key.data());
    sodium_memzero(key.data(), key.size());

    std::string encoded(sodium_base64_encoded_len(box.size(), kBase64Variant), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char *>(box.data()), box.size(),
                      kBase64Variant);
    // The encoded length counts the closing NUL, which is cut off here: a 45-byte box gets a
    // 61-byte buffer and ends as 60 characters.
    encoded.resize(std::char_traits<char>::length(encoded.c_str()));
    return std::string(kPrefix) + encoded;
}

std::optional<std::string> unprotectSecret(std::string_view stored)
{
    if (!isProtectedSecret(stored) || !sodiumReady())
        return std::nullopt;
    const std::string_view encoded = stored.substr(kPrefix.size());
    // Decoding turns four characters into three bytes, so the length of the text is more than
    // enough.
    std::string box(encoded.size(), '\0');
    size_t boxLength = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(box.data()), box.size(), encoded.data(), encoded.size(),
                          nullptr, &boxLength, nullptr, kBase64Variant) != 0)
        return std::nullopt;
    // Also keeps the two subtractions below from wrapping around; exactly 40 bytes is a valid box
    // of an empty secret.
    if (boxLength < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    Key key{};
    // No key is created here, since a new one could not open a box sealed earlier.
    if (!loadKey(key, false))
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.data());
    const unsigned char *cipher = nonce + crypto_secretbox_NONCEBYTES;
    const size_t cipherLength = boxLength - crypto_secretbox_NONCEBYTES;
    std::string plain(cipherLength - crypto_secretbox_MACBYTES, '\0');
    const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), cipher, cipherLength,
                                              nonce, key.data());
    sodium_memzero(key.data(), key.size());
    // The tag did not match: the box was altered or sealed with a different key.
    if (rc != 0)
        return std::nullopt;
    return plain;
}

} // namespace corvale::platform
