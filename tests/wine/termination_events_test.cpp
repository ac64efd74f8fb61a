// The system asking the client to end, on Windows: console control events reach the handler once
// and the client leaves through its normal exit; for close, log-off and shutdown the handler holds
// the process until that exit has run; a second event while the first is handled ends it at once.
// The test starts itself as the client and delivers each event the way the console server does: a
// thread of the client's started at the system's CtrlRoutine with the event's number. (Sending
// events through GenerateConsoleCtrlEvent needs a console, which a run under Wine without a
// terminal does not have, and it cannot send close, log-off or shutdown at all.)
#include "platform/win/TerminationEvents.h"
#include "tests/wine/WinCheck.h"

#include <cstring>
#include <string>

using namespace corvale::platform;

namespace {

HANDLE g_notified = nullptr;
volatile LONG g_notifications = 0;
volatile LONG g_code = -1;

int runClient(const char *mode)
{
    g_notified = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    installTerminationEventHandler([](int code) {
        InterlockedIncrement(&g_notifications);
        InterlockedExchange(&g_code, code);
        SetEvent(g_notified);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    if (WaitForSingleObject(g_notified, 20000) != WAIT_OBJECT_0)
        return 2;
    std::printf("notified %ld\n", g_code);
    std::fflush(stdout);
    if (std::strcmp(mode, "second") == 0) {
        // Still busy with the first request: the second must end the process from the handler.
        Sleep(20000);
        return 3;
    }
    Sleep(600); // the exit path: players stopped, settings written
    std::printf("exit path done, %ld notification(s)\n", g_notifications);
    std::fflush(stdout);
    signalTerminationHandled();
    return 0;
}

// The console server's way of raising an event in a process.
HANDLE raiseEvent(HANDLE process, DWORD event)
{
    HMODULE kernelbase = GetModuleHandleW(L"kernelbase.dll");
    auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void *>(GetProcAddress(kernelbase ? kernelbase : GetModuleHandleW(L"kernel32.dll"), "CtrlRoutine")));
    if (!routine)
        return nullptr;
    return CreateRemoteThread(process, nullptr, 0, routine, reinterpret_cast<void *>(static_cast<DWORD_PTR>(event)), 0,
                              nullptr);
}

struct Client
{
    HANDLE process = nullptr;
    DWORD pid = 0;
    HANDLE output = nullptr;
    std::string text;

    bool start(const char *mode)
    {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE write = nullptr;
        if (!CreatePipe(&output, &write, &inherit, 0))
            return false;
        SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(self) + L"\" --client " + std::wstring(mode, mode + std::strlen(mode));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = write;
        startup.hStdError = write;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        PROCESS_INFORMATION info{};
        const BOOL ok = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                       &info);
        CloseHandle(write);
        if (!ok)
            return false;
        CloseHandle(info.hThread);
        process = info.hProcess;
        pid = info.dwProcessId;
        return true;
    }
    // Reads the client's output until it holds the text or the client has gone.
    bool waitFor(const char *what)
    {
        const ULONGLONG start = GetTickCount64();
        while (text.find(what) == std::string::npos && GetTickCount64() - start < 20000) {
            DWORD available = 0;
            if (!PeekNamedPipe(output, nullptr, 0, nullptr, &available, nullptr))
                return text.find(what) != std::string::npos;
            if (available == 0) {
                Sleep(10);
                continue;
            }
            char buffer[256];
            DWORD n = 0;
            if (!ReadFile(output, buffer, sizeof buffer, &n, nullptr) || n == 0)
                break;
            text.append(buffer, n);
        }
        return text.find(what) != std::string::npos;
    }
    DWORD exitCode()
    {
        if (WaitForSingleObject(process, 20000) != WAIT_OBJECT_0)
            return 0xffffffff;
        DWORD code = 0;
        GetExitCodeProcess(process, &code);
        return code;
    }
    ~Client()
    {
        if (process) {
            TerminateProcess(process, 99);
            CloseHandle(process);
        }
        if (output)
            CloseHandle(output);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--client") == 0)
        return runClient(argv[2]);

    struct Case
    {
        DWORD event;
        const char *name;
        bool holds; // the handler keeps the process until the exit path has run
    };
    const Case cases[] = {
        {CTRL_C_EVENT, "Ctrl+C", false},
        {CTRL_BREAK_EVENT, "Ctrl+Break", false},
        {CTRL_CLOSE_EVENT, "console closed", true},
        {CTRL_LOGOFF_EVENT, "log-off", true},
        {CTRL_SHUTDOWN_EVENT, "shutdown", true},
    };
    for (const Case &c : cases) {
        wincheck::section(c.name);
        Client client;
        if (!CHECK(client.start("once")) || !CHECK(client.waitFor("ready")))
            continue;
        const ULONGLONG start = GetTickCount64();
        const HANDLE handler = raiseEvent(client.process, c.event);
        if (!CHECK_THAT(handler != nullptr, "the event is raised in the client"))
            continue;
        const std::string notified = "notified " + std::to_string(c.event);
        CHECK_THAT(client.waitFor(notified.c_str()), "the request reaches the client with its number");
        WaitForSingleObject(handler, 20000);
        const ULONGLONG handled = GetTickCount64() - start;
        CloseHandle(handler);
        const bool exitRan = client.waitFor("exit path done");
        std::printf("  info  the handler returned after %llu ms\n", handled);
        if (c.holds)
            CHECK_THAT(handled >= 500 && exitRan, "the handler held the process until the exit path had run");
        else
            CHECK_THAT(handled < 500, "the handler returned at once");
        CHECK_THAT(client.exitCode() == 0, "the client leaves through its normal exit");
        CHECK_THAT(client.text.find("1 notification(s)") != std::string::npos, "the request is reported once");
    }

    wincheck::section("a second request while the first is handled");
    {
        Client client;
        if (CHECK(client.start("second")) && CHECK(client.waitFor("ready"))) {
            const HANDLE first = raiseEvent(client.process, CTRL_BREAK_EVENT);
            CHECK(client.waitFor("notified 1"));
            const HANDLE second = raiseEvent(client.process, CTRL_BREAK_EVENT);
            const DWORD code = client.exitCode();
            std::printf("  info  exit code %lu\n", code);
            CHECK_THAT(code == 128 + CTRL_BREAK_EVENT, "the second request ends the client at once (128 + event)");
            for (HANDLE h : {first, second})
                if (h)
                    CloseHandle(h);
        }
    }
    if (wincheck::wineVersion())
        WIN_NOTE("Wine ignores every control event (not only Ctrl+C) in a process started with "
                 "CREATE_NEW_PROCESS_GROUP; the client is started without it here");
    return wincheck::finish("termination_events_test");
}
