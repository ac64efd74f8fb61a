#pragma once

// The demo backend's stand-in for a real installer: a small shell script that
// installs nothing and leaves a marker file, signed with a demo key.
//
// The demo key is derived from a text published in DemoInstaller.cpp, so
// anyone can sign with it and a signature by it proves nothing about who made
// a file. A client trusts it only when built with
// CORVALE_TRUST_DEMO_INSTALLER_KEY=ON (the run scripts do that when asked to
// offer an update); a release build never does.

#include <QByteArray>
#include <QString>

namespace DemoInstaller {

// Hex Ed25519 public key of the demo key.
QString publicKeyHex();

// The placeholder installer of a version: it writes one line into the file
// named by CORVALE_DEMO_INSTALLER_MARKER (or its first argument), if any, and
// exits.
QByteArray script(const QString &version);

// Detached Ed25519 signature of the bytes by the demo key, in standard base64.
QString sign(const QByteArray &bytes);

} // namespace DemoInstaller
