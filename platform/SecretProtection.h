#pragma once

// Per-user protection of small secrets (the session tokens) before they go
// into the settings store. Only the same user on the same machine can undo it:
// DPAPI in user scope on Windows; on Linux a libsodium secretbox whose random
// key lives in a 0600 file in the user's application data folder.
//
// Protected values are text with a version prefix, so a value stored in the
// clear by an older client is still recognised as plain text.
// Qt-free on purpose: the Windows side compiles with a bare cross compiler.

#include <optional>
#include <string>
#include <string_view>

namespace corvale::platform {

// True when the value carries this platform's protected-value prefix.
bool isProtectedSecret(std::string_view stored);

// The protected form of a UTF-8 secret, or nullopt when protection is not
// possible (then the secret must not be stored at all).
std::optional<std::string> protectSecret(std::string_view plain);

// The secret back from its protected form; nullopt when it cannot be undone
// (key lost, value tampered with or written by another user).
std::optional<std::string> unprotectSecret(std::string_view stored);

} // namespace corvale::platform
