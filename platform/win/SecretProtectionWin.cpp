// Windows: DPAPI in user scope. Only the same user on the same machine can
// unprotect the value; the blob travels as base64 after a version prefix.
#include "platform/SecretProtection.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <wincrypt.h>

#ifdef _MSC_VER
#pragma comment(lib, "crypt32.lib")
#endif

#include <cstring>

namespace corvale::platform {
namespace {

constexpr std::string_view kPrefix = "dpapi1:";
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Three bytes become four characters, with no padding: a last group of one byte gives two
// characters, one of two bytes gives three. The single byte 0x41 makes the chunk 0x410000, whose
// top two groups of six bits are 16 and 16, so the result is QQ.
std::string toBase64(const unsigned char *data, size_t size)
{
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const unsigned long chunk = (unsigned long)data[i] << 16 | (i + 1 < size ? (unsigned long)data[i + 1] << 8 : 0)
                                    | (i + 2 < size ? (unsigned long)data[i + 2] : 0);
        out.push_back(kAlphabet[(chunk >> 18) & 63]);
        out.push_back(kAlphabet[(chunk >> 12) & 63]);
        if (i + 1 < size)
            out.push_back(kAlphabet[(chunk >> 6) & 63]);
        if (i + 2 < size)
            out.push_back(kAlphabet[chunk & 63]);
    }
    return out;
}

// Collects six bits per character and emits a byte whenever eight are there. QQ gives 16, then 16
// * 64 + 16 = 1040 with 12 bits; shifted right by 4 that is 65, or 0x41, and the 4 bits left are
// dropped.
std::optional<std::string> fromBase64(std::string_view text)
{
    std::string out;
    unsigned long chunk = 0;
    int bits = 0;
    for (char c : text) {
        const char *at = std::strchr(kAlphabet, c);
        // strchr also finds the terminating zero of the alphabet, so a zero character has to be
        // refused by itself.
        if (c == '\0' || !at)
            return std::nullopt;
        chunk = (chunk << 6) | (unsigned long)(at - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((chunk >> bits) & 0xff));
        }
    }
    // Six bits left mean a lone last character, which cannot hold a byte: five characters are 30
    // bits, three bytes and 6 over.
    if (bits >= 6)
        return std::nullopt;
    return out;
}

} // namespace

// Looks at the prefix only; whether the rest decodes shows in unprotectSecret().
bool isProtectedSecret(std::string_view stored)
{
    return stored.substr(0, kPrefix.size()) == kPrefix;
}

std::optional<std::string> protectSecret(std::string_view plain)
{
    DATA_BLOB input{DWORD(plain.size()), reinterpret_cast<BYTE *>(const_cast<char *>(plain.data()))};
    DATA_BLOB output{};
    // With UI forbidden the call fails instead of showing a prompt. On success Windows allocates
    // the output, which must go back through LocalFree.
    if (!CryptProtectData(&input, L"Corvale Pro session", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &output))
        return std::nullopt;
    std::string encoded = std::string(kPrefix) + toBase64(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return encoded;
}

std::optional<std::string> unprotectSecret(std::string_view stored)
{
    if (!isProtectedSecret(stored))
        return std::nullopt;
    const std::optional<std::string> blob = fromBase64(stored.substr(kPrefix.size()));
    if (!blob || blob->empty())
        return std::nullopt;
    DATA_BLOB input{DWORD(blob->size()), reinterpret_cast<BYTE *>(const_cast<char *>(blob->data()))};
    DATA_BLOB output{};
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        return std::nullopt;
    std::string plain(reinterpret_cast<const char *>(output.pbData), output.cbData);
    // The plain text is wiped after copying, as LocalFree would leave it readable in the freed
    // memory.
    SecureZeroMemory(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return plain;
}

} // namespace corvale::platform
