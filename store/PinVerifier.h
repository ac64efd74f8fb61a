#pragma once

// What the personal store keeps of the parental PIN: an Argon2id string at libsodium's "moderate"
// cost, sealed with the per-user key the session tokens use (platform/SecretProtection). Someone
// who copies the store file gets neither the PIN nor anything to grind it against without that
// key; with the key, every guess still costs a "moderate" Argon2id.
//
// Verifiers written before sealing (a bare "$argon2id$" string at the "interactive" cost) still
// check, and report that they want rewriting.

#include <QString>

#include <cstddef>

namespace corvale::store {

struct PinCost
{
    unsigned long long ops = 0;
    std::size_t memoryBytes = 0;
};

// libsodium's "moderate" limits.
PinCost defaultPinCost();

// The sealed verifier of a PIN; empty when it cannot be made (no per-user key can be kept).
QString makePinVerifier(const QString &pin, const PinCost &cost);

enum class PinCheck {
    Match,
    Mismatch,
    Unusable, // cannot be unsealed (the per-user key is gone, the text was altered) or no verifier
};
PinCheck checkPin(const QString &pin, const QString &verifier);

// True for a verifier of an older form or a lower cost than `cost`.
bool pinVerifierWantsRewrite(const QString &verifier, const PinCost &cost);

// A short digest of a stored verifier, kept apart from the store to recognise the file's own PIN.
QString pinVerifierFingerprint(const QString &verifier);

} // namespace corvale::store
