// The session tokens' protection on Windows (DPAPI, user scope), through the platform interface.
#include "platform/SecretProtection.h"
#include "tests/wine/WinCheck.h"

#include <optional>
#include <string>
#include <vector>

using namespace corvale::platform;

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
const std::string kPrefix = "dpapi1:";

// The stored form's blob, decoded here on its own so that the test can damage single bytes of it.
std::vector<unsigned char> blobOf(const std::string &stored)
{
    std::vector<unsigned char> out;
    unsigned long chunk = 0;
    int bits = 0;
    for (char c : stored.substr(kPrefix.size())) {
        chunk = (chunk << 6) | (unsigned long)(std::string(kAlphabet).find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back((unsigned char)((chunk >> bits) & 0xff));
        }
    }
    return out;
}

std::string storedOf(const std::vector<unsigned char> &blob)
{
    std::string out = kPrefix;
    for (size_t i = 0; i < blob.size(); i += 3) {
        const unsigned long chunk = (unsigned long)blob[i] << 16 | (i + 1 < blob.size() ? (unsigned long)blob[i + 1] << 8 : 0)
                                    | (i + 2 < blob.size() ? (unsigned long)blob[i + 2] : 0);
        out.push_back(kAlphabet[(chunk >> 18) & 63]);
        out.push_back(kAlphabet[(chunk >> 12) & 63]);
        if (i + 1 < blob.size())
            out.push_back(kAlphabet[(chunk >> 6) & 63]);
        if (i + 2 < blob.size())
            out.push_back(kAlphabet[chunk & 63]);
    }
    return out;
}

} // namespace

int main()
{
    wincheck::section("round trip");
    const std::vector<std::string> secrets = {
        "eyJhbGciOiJIUzI1NiJ9.access-token.signature",
        "refresh-\xc5\x9f\xc4\x9f\xc3\xbc\xc4\xb0\xc4\xb1", // Turkish letters in UTF-8
        std::string(4096, 'r'),
        std::string("with\0nul", 8),
    };
    for (const std::string &secret : secrets) {
        const std::optional<std::string> stored = protectSecret(secret);
        if (!CHECK_THAT(stored.has_value(), "a secret is protected"))
            continue;
        CHECK_THAT(isProtectedSecret(*stored), "the stored form carries the prefix");
        CHECK_THAT(stored->find(secret.substr(0, 8)) == std::string::npos, "the secret is not in the stored form");
        CHECK_THAT(unprotectSecret(*stored) == secret, "the secret comes back unchanged");
    }
    const auto first = protectSecret("same-token");
    const auto second = protectSecret("same-token");
    CHECK_THAT(first && second && *first != *second, "the same secret is protected differently each time");

    wincheck::section("values that are not protected");
    CHECK(!isProtectedSecret("plain-token"));
    CHECK(!isProtectedSecret(""));
    CHECK(!unprotectSecret("plain-token").has_value());
    CHECK(!unprotectSecret("dpapi1:").has_value());

    wincheck::section("damaged stored forms");
    const std::string good = protectSecret("access-token").value_or("");
    CHECK(!unprotectSecret(good + "*").has_value());                          // not the alphabet
    CHECK(!unprotectSecret(good.substr(0, good.size() - 1) + "=").has_value()); // padding is not written
    CHECK(!unprotectSecret(good.substr(0, good.size() - 12)).has_value());      // cut short
    CHECK(!unprotectSecret(kPrefix + "AAAA" + good.substr(kPrefix.size())).has_value());
    CHECK(!unprotectSecret(std::string("dpapi1:\0", 8) + good.substr(kPrefix.size())).has_value());

    // One byte of the blob changed at a time, at every position.
    const std::vector<unsigned char> blob = blobOf(good);
    CHECK_THAT(storedOf(blob) == good, "the test decodes the blob as the client encodes it");
    size_t accepted = 0, changedSecret = 0, lastAccepted = 0;
    for (size_t i = 0; i < blob.size(); ++i) {
        std::vector<unsigned char> damaged = blob;
        damaged[i] ^= 0x5a;
        const auto plain = unprotectSecret(storedOf(damaged));
        if (plain) {
            ++accepted;
            lastAccepted = i;
            if (*plain != "access-token")
                ++changedSecret;
        }
    }
    std::printf("  info  %zu of %zu single-byte changes were accepted (%zu gave another secret), last at %zu\n",
                accepted, blob.size(), changedSecret, lastAccepted);
    if (wincheck::wineVersion()) {
        // Wine's DPAPI protects with a fixed key and reads only part of the header: changes in the
        // master key's id, the description, the salt and some algorithm fields still open. What it
        // does check is the blob's tail, which for this secret is its last 64 bytes: the HMAC salt,
        // the encrypted data and their signature.
        WIN_NOTE("Wine's DPAPI uses a fixed key and accepts changed header bytes that Windows refuses; "
                 "asserted here: the encrypted tail is checked and no change yields another secret");
        CHECK_THAT(changedSecret == 0, "no change of the blob yields another secret");
        CHECK_THAT(accepted == 0 || lastAccepted + 64 < blob.size(), "no change in the encrypted data or its signature opens");
    } else {
        CHECK_THAT(accepted == 0, "no single-byte change of the blob opens");
    }

    return wincheck::finish("secret_protection_test");
}
