#pragma once

// Test installers: a signer with a fresh Ed25519 key of its own, and small
// shell-script installers that leave a marker file, so a test sees which
// bytes ran (if any).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sodium.h>

namespace installertest {

class Signer
{
public:
    Signer()
    {
        if (sodium_init() < 0)
            qFatal("libsodium did not start");
        crypto_sign_keypair(m_public, m_secret);
    }
    QString publicHex() const
    {
        char text[crypto_sign_PUBLICKEYBYTES * 2 + 1];
        sodium_bin2hex(text, sizeof text, m_public, sizeof m_public);
        return QString::fromLatin1(text);
    }
    // The detached signature in standard base64, as an offer carries it.
    QByteArray sign(const QByteArray &bytes) const
    {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(bytes.constData()),
                             size_t(bytes.size()), m_secret);
        return QByteArray(reinterpret_cast<const char *>(signature), crypto_sign_BYTES).toBase64();
    }

private:
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES];
};

// A program that writes text into the marker file and exits.
inline QByteArray markerScript(const QString &marker, const QByteArray &text)
{
    return "#!/bin/sh\nprintf '%s' '" + text + "' > '" + marker.toUtf8() + "'\n";
}

inline QByteArray readMarker(const QString &marker)
{
    QFile file(marker);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace installertest
