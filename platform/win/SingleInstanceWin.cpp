/*
 * Lets a newly started process find an instance already running for the same user and session, and
 * hand it one line of text over a named pipe. instanceChannelName builds the channel name both
 * sides must agree on, and askRunningInstance connects to it, writes the line and waits for a line
 * back. None means no conversation began, Silent means a listener exists but did not complete the
 * exchange, and Answered means a full reply line arrived. One time budget, measured from the start
 * of the call, covers connecting and waiting for the reply.
 */
#include "platform/SingleInstance.h"

#include <windows.h>

#include <string>

namespace corvale::platform {

namespace {

std::string pipePath(const std::string &channel)
{
    return "\\\\.\\pipe\\" + channel;
}

// Pipe names are case-insensitive and may not hold a backslash; keep only plain characters.
std::string plainName(const std::wstring &name)
{
    std::string out;
    for (wchar_t c : name) {
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))
            out.push_back(char(c));
        else
            out.push_back('_');
    }
    return out;
}

} // namespace

// The session number keeps two logins of the same user apart. For example, key "app", user "Ann
// Lee" and session 2 give "app-Ann_Lee-2". An empty result means the user name could not be read,
// and askRunningInstance answers None for it.
std::string instanceChannelName(const std::string &appKey)
{
    wchar_t user[257];
    DWORD length = 257;
    // On success length counts the terminating null, so a value below 2 is an empty name, and
    // length - 1 below drops the null.
    if (!GetUserNameW(user, &length) || length < 2)
        return {};
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return appKey + "-" + plainName(std::wstring(user, length - 1)) + "-" + std::to_string(session);
}

InstanceAnswer askRunningInstance(const std::string &channel, const std::string &line, int timeoutMs)
{
    if (channel.empty())
        return InstanceAnswer::None;
    const std::string path = pipePath(channel);
    const DWORD start = GetTickCount();
    auto remainingMs = [&]() -> DWORD {
        // Unsigned subtraction stays right when the tick counter wraps past zero.
        const DWORD spent = GetTickCount() - start;
        return spent >= DWORD(timeoutMs) ? 0 : DWORD(timeoutMs) - spent;
    };
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (;;) {
        pipe = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe != INVALID_HANDLE_VALUE)
            break;
        // A busy pipe exists but has no free instance, so it is worth waiting for.
        if (GetLastError() != ERROR_PIPE_BUSY)
            return InstanceAnswer::None; // nobody listens
        if (remainingMs() == 0 || !WaitNamedPipeA(path.c_str(), remainingMs()))
            return InstanceAnswer::Silent;
    }
    // The running client raises its window on our behalf; Windows allows that only when the
    // process in the foreground (this one, just started by the user) says so.
    AllowSetForegroundWindow(ASFW_ANY);

    const std::string message = line + "\n";
    DWORD written = 0;
    if (!WriteFile(pipe, message.data(), DWORD(message.size()), &written, nullptr) || written != message.size()) {
        CloseHandle(pipe);
        return InstanceAnswer::Silent;
    }
    std::string reply;
    // Peeking first keeps ReadFile from blocking past the time budget when the other side stays
    // quiet.
    while (reply.find('\n') == std::string::npos) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
            break;
        if (available == 0) {
            if (remainingMs() == 0)
                break;
            Sleep(15);
            continue;
        }
        char buffer[64];
        DWORD n = 0;
        if (!ReadFile(pipe, buffer, available < sizeof(buffer) ? available : DWORD(sizeof(buffer)), &n, nullptr) || n == 0)
            break;
        reply.append(buffer, n);
    }
    CloseHandle(pipe);
    // The text of the reply is not examined, but one cut off before its newline counts as Silent.
    return reply.find('\n') == std::string::npos ? InstanceAnswer::Silent : InstanceAnswer::Answered;
}

} // namespace corvale::platform
