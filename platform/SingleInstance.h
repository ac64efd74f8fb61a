#pragma once

// One client per user: the running client listens on a local channel named for the user (the
// server side is a QLocalServer in the application), and a second start hands its request over
// that channel and leaves. Nothing is left behind that could block a later start: a socket file
// from a client that was killed refuses connections, and the next client replaces it.
//   Linux:   a socket in the user's runtime folder ($XDG_RUNTIME_DIR), or where there is none, in
//            a folder of /tmp named for the uid that must be the user's own and private (0700).
//   Windows: a named pipe with the user's name and logon session in its name; before asking, the
//            second start lets the running one take the foreground (AllowSetForegroundWindow).
// Qt-free on purpose: the Windows side compiles with a bare cross compiler.

#include <string>

namespace corvale::platform {

// The channel's name for QLocalServer::listen and for askRunningInstance; empty when no safe
// place for it exists (then every start runs on its own).
std::string instanceChannelName(const std::string &appKey);

enum class InstanceAnswer {
    None,     // nobody listens (no client runs, or a dead one left its socket)
    Answered, // the running client read the request and answered
    Silent,   // a connection was taken but no answer came within the time
};

// Sends one line (without its newline) and waits up to timeoutMs for a line back.
InstanceAnswer askRunningInstance(const std::string &channel, const std::string &line, int timeoutMs);

} // namespace corvale::platform
