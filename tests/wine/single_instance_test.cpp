// One client per user on Windows: the channel's name and a second start asking the running one over
// its named pipe. The running client's side is a QLocalServer; here a thread serves the same pipe
// (byte mode, as QLocalServer creates it) and behaves as a running client would, or would not.
#include "platform/SingleInstance.h"
#include "tests/wine/WinCheck.h"

#include <atomic>
#include <string>
#include <thread>

using namespace corvale::platform;

namespace {

// The three ways the far end can behave. Answer replies to the request, Silent takes the
// connection and says nothing, and HoldBusy keeps the single pipe instance occupied so that the
// asker cannot connect.
enum class Serve { Answer, Silent, HoldBusy };

// Plays the running client for one request. The worker thread captures this, so the object has to
// stay where it was built until the thread is joined.
struct PipeServer
{
    PipeServer(const std::string &channel, Serve how)
    {
        path = "\\\\.\\pipe\\" + channel;
        // One instance is the maximum, which is what lets a single connection make the pipe busy
        // for everybody else.
        pipe = CreateNamedPipeA(path.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                                1, 4096, 4096, 0, nullptr);
        ready = pipe != INVALID_HANDLE_VALUE;
        if (!ready)
            return;
        if (how == Serve::HoldBusy) {
            // Another start already holds the one instance: the pipe exists and is busy.
            holder = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ready = holder != INVALID_HANDLE_VALUE;
            return;
        }
        worker = std::thread([this, how] {
            // A client that connects between the pipe's creation and this call makes it fail with
            // ERROR_PIPE_CONNECTED; that connection is good and is served like any other.
            if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED)
                return;
            char buffer[256];
            DWORD n = 0;
            // A byte pipe keeps no message boundaries, so pieces are collected until the newline
            // arrives or the asker closes its end.
            while (received.find('\n') == std::string::npos && ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0)
                received.append(buffer, n);
            if (how == Serve::Answer) {
                DWORD written = 0;
                WriteFile(pipe, "raised\n", 7, &written, nullptr);
                // Waits until the asker has read the reply; closing the pipe before that could
                // discard it.
                FlushFileBuffers(pipe);
            } else {
                // A client that took the connection and hangs: keep it open until the asker gives up.
                while (!stop)
                    Sleep(10);
            }
        });
    }
    ~PipeServer()
    {
        // Set before the join, since a Silent worker loops until it sees this flag.
        stop = true;
        if (worker.joinable()) {
            // A connection of our own ends a ConnectNamedPipe that never got its client.
            const HANDLE wake = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            // The open fails when the one instance is already taken. The worker is then past its
            // wait for a client and needs no wake-up.
            if (wake != INVALID_HANDLE_VALUE)
                CloseHandle(wake);
            worker.join();
        }
        if (holder != INVALID_HANDLE_VALUE)
            CloseHandle(holder);
        if (pipe != INVALID_HANDLE_VALUE)
            CloseHandle(pipe);
    }
    std::string path;
    HANDLE pipe = INVALID_HANDLE_VALUE;
    HANDLE holder = INVALID_HANDLE_VALUE;
    bool ready = false;
    std::atomic<bool> stop{false};
    // Written by the worker without a lock, so read it only after joining the thread.
    std::string received;
    std::thread worker;
};

bool plainName(const std::string &name)
{
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

} // namespace

int main()
{
    wincheck::section("the channel's name");
    // The process id keeps this run's pipe apart from that of another run or of a client in use.
    const std::string channel = instanceChannelName("CorvalePro-test-" + std::to_string(GetCurrentProcessId()));
    std::printf("  info  %s\n", channel.c_str());
    CHECK(!channel.empty());
    CHECK_THAT(plainName(channel), "only letters, digits, '-' and '_' (nothing a pipe name may not hold)");
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    // What follows the last '-' must equal the session number: in session 1 the name ends in "-1".
    CHECK_THAT(channel.size() > 2 && channel.substr(channel.rfind('-') + 1) == std::to_string(session),
               "the logon session ends the name");
    CHECK_THAT(instanceChannelName("other") != instanceChannelName("CorvalePro"), "each application has its own");
    CHECK_THAT(instanceChannelName("CorvalePro") == instanceChannelName("CorvalePro"), "the same on every start");

    wincheck::section("asking the running client");
    CHECK_THAT(askRunningInstance(channel, "raise", 500) == InstanceAnswer::None, "nobody listens: None");
    CHECK_THAT(askRunningInstance("", "raise", 500) == InstanceAnswer::None, "no channel: None");
    {
        PipeServer server(channel, Serve::Answer);
        CHECK(server.ready);
        CHECK_THAT(askRunningInstance(channel, "raise", 3000) == InstanceAnswer::Answered, "an answer: Answered");
        // Joined here so that received is complete and no longer shared; the destructor then finds
        // nothing left to join.
        server.worker.join();
        CHECK_THAT(server.received == "raise\n", "the running client got the line with its newline");
    }
    {
        PipeServer server(channel, Serve::Silent);
        CHECK(server.ready);
        const ULONGLONG start = GetTickCount64();
        CHECK_THAT(askRunningInstance(channel, "raise", 400) == InstanceAnswer::Silent, "no answer: Silent");
        const ULONGLONG spent = GetTickCount64() - start;
        std::printf("  info  gave up after %llu ms\n", spent);
        // The lower bound sits 50 ms under the 400 ms asked for because the tick count advances in
        // coarse steps.
        CHECK_THAT(spent >= 350 && spent < 3000, "it waited for the time given, and not much longer");
    }
    {
        PipeServer server(channel, Serve::HoldBusy);
        CHECK(server.ready);
        const ULONGLONG start = GetTickCount64();
        CHECK_THAT(askRunningInstance(channel, "raise", 300) == InstanceAnswer::Silent, "a busy pipe: Silent");
        CHECK_THAT(GetTickCount64() - start < 3000, "a busy pipe does not hold the start for long");
    }
    // The previous server's destructor has closed both handles, so the name no longer exists and
    // the answer differs from the busy case.
    CHECK_THAT(askRunningInstance(channel, "raise", 500) == InstanceAnswer::None, "the pipe is gone: None again");

    return wincheck::finish("single_instance_test");
}
