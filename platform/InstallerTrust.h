#pragma once

// Trust check and detached start of a downloaded installer. Only a file whose
// signature verifies against a trusted signer may be started.
//   Windows: Authenticode (WinVerifyTrust) on the file itself; the detached
//            signature argument is ignored.
//   Linux:   an Ed25519 detached signature (libsodium) over the file's bytes,
//            checked against the public keys of the build setting
//            CORVALE_INSTALLER_TRUSTED_KEYS (hex, ';'-separated). No key, or a
//            bad signature, means "not trusted". The file and its folder must
//            belong to the user and be writable by nobody else; the file is
//            made executable for the user only after it verifies.
// Qt-free on purpose: the Windows side compiles with a bare cross compiler.

#include <string>
#include <string_view>

namespace corvale::platform {

// utf8Path: the installer; signatureBase64: the detached signature as
// delivered with the update offer (standard or URL-safe base64, may be empty);
// trustedKeys: hex Ed25519 public keys separated by ';' (Linux only).
bool verifyInstallerTrust(const std::string &utf8Path, std::string_view signatureBase64,
                          std::string_view trustedKeys);

// Starts the installer as a process of its own that outlives this one: no
// arguments, no working directory given. False when it could not be started.
bool startInstallerDetached(const std::string &utf8Path);

} // namespace corvale::platform
