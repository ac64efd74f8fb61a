/*
 * Produces a demo installer script and signs it with an Ed25519 key pair computed from a fixed
 * text. Both publicKeyHex and sign go through demoKey, which builds the pair on its first call, so
 * the public key and the signatures match across runs without a stored key file. sign covers the
 * exact bytes it is given, so it has to come after the last change to the script.
 */
#include "DemoInstaller.h"

#include <QRegularExpression>

#include <sodium.h>

#include <cstdlib>

namespace DemoInstaller {
namespace {

// Published on purpose: the key is for the demo, never for a real installer.
constexpr char kSeedText[] =
    "corvale-devserver demo installer key: derived from this public text, trusts nothing real";

struct KeyPair
{
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
};

const KeyPair &demoKey()
{
    static const KeyPair pair = [] {
        // sodium_init returns 1 when the library is already set up, so just a negative result is a
        // failure.
        if (sodium_init() < 0)
            std::abort();
        KeyPair keys;
        unsigned char seed[crypto_sign_SEEDBYTES];
        // Hashes the text down to the seed size; the -1 leaves out the terminating null. Changing
        // one character of the text changes both keys.
        crypto_generichash(seed, sizeof seed, reinterpret_cast<const unsigned char *>(kSeedText), sizeof kSeedText - 1,
                           nullptr, 0);
        crypto_sign_seed_keypair(keys.publicKey, keys.secretKey, seed);
        return keys;
    }();
    return pair;
}

} // namespace

QString publicKeyHex()
{
    char text[crypto_sign_PUBLICKEYBYTES * 2 + 1];
    sodium_bin2hex(text, sizeof text, demoKey().publicKey, crypto_sign_PUBLICKEYBYTES);
    return QString::fromLatin1(text);
}

QByteArray script(const QString &version)
{
    // The version comes from the command line or the control endpoint: only
    // plain version characters reach the script.
    static const QRegularExpression unsafe(QStringLiteral("[^0-9A-Za-z._+-]"));
    // Bad characters are removed, not rejected: "2.0 (beta)" becomes "2.0beta". No quote or
    // newline survives to end the shell comment or the quoted word below.
    const QByteArray plain = QString(version).remove(unsafe).toLatin1();
    return "#!/bin/sh\n"
           "# Corvale Pro " + plain + ": demo installer of corvale-devserver.\n"
           "# It installs nothing. It records that it ran in the file named by\n"
           "# CORVALE_DEMO_INSTALLER_MARKER (or its first argument) and exits.\n"
           "marker=${CORVALE_DEMO_INSTALLER_MARKER:-$1}\n"
           "[ -n \"$marker\" ] || exit 0\n"
           "printf 'Corvale Pro %s demo installer ran\\n' '" + plain + "' > \"$marker\"\n";
}

QString sign(const QByteArray &bytes)
{
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(bytes.constData()),
                         size_t(bytes.size()), demoKey().secretKey);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(signature), crypto_sign_BYTES).toBase64());
}

} // namespace DemoInstaller
