/*
 * Turns a PIN into an Argon2id string sealed by the platform layer, and checks later entries
 * against it. Making a verifier hashes first, then seals; checking and the rewrite test go through
 * innerHash(), which yields the Argon2id string from either stored form. Both functions that hash
 * a PIN ask sodiumReady() first, and failure comes back as an empty string or Unusable.
 */
#include "store/PinVerifier.h"

#include "platform/SecretProtection.h"

#include <QCryptographicHash>

#include <sodium.h>

#include <optional>
#include <string>

namespace corvale::store {
namespace {

bool sodiumReady()
{
    // sodium_init() gives 0 the first time, 1 when already initialised and -1 on failure; the
    // static runs it once.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool isBareHash(const QString &verifier)
{
    return verifier.startsWith(QLatin1String("$argon2id$"));
}

// The Argon2id string inside a verifier, sealed or bare.
std::optional<std::string> innerHash(const QString &verifier)
{
    const std::string stored = verifier.toStdString();
    if (isBareHash(verifier))
        return stored;
    if (!platform::isProtectedSecret(stored))
        return std::nullopt;
    std::optional<std::string> inner = platform::unprotectSecret(stored);
    // Unsealed text of another kind ends as Unusable in checkPin(), not as a wrong PIN.
    if (!inner || inner->rfind("$argon2id$", 0) != 0)
        return std::nullopt;
    return inner;
}

} // namespace

PinCost defaultPinCost()
{
    return PinCost{crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}

QString makePinVerifier(const QString &pin, const PinCost &cost)
{
    if (!sodiumReady())
        return {};
    const QByteArray bytes = pin.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), cost.ops, cost.memoryBytes) != 0)
        return {};
    const std::optional<std::string> sealed = platform::protectSecret(out);
    // The bare hash is enough to test guesses against, so it does not stay on the stack.
    sodium_memzero(out, sizeof out);
    return sealed ? QString::fromStdString(*sealed) : QString();
}

PinCheck checkPin(const QString &pin, const QString &verifier)
{
    if (verifier.isEmpty() || !sodiumReady())
        return PinCheck::Unusable;
    const std::optional<std::string> hash = innerHash(verifier);
    if (!hash)
        return PinCheck::Unusable;
    const QByteArray bytes = pin.toUtf8();
    return crypto_pwhash_str_verify(hash->c_str(), bytes.constData(), quint64(bytes.size())) == 0 ? PinCheck::Match
                                                                                                   : PinCheck::Mismatch;
}

bool pinVerifierWantsRewrite(const QString &verifier, const PinCost &cost)
{
    if (isBareHash(verifier))
        return true;
    const std::optional<std::string> hash = innerHash(verifier);
    // Nonzero for a cost that differs from `cost` in either direction; a verifier that cannot be
    // unsealed gives false.
    return hash && crypto_pwhash_str_needs_rehash(hash->c_str(), cost.ops, cost.memoryBytes) != 0;
}

QString pinVerifierFingerprint(const QString &verifier)
{
    if (verifier.isEmpty())
        return {};
    // Keeps 32 of the 64 hex digits, which is 128 bits of the digest.
    return QString::fromLatin1(
        QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace corvale::store
