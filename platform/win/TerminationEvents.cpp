/*
 * Passes the first console control event to a callback and, where Windows is about to end the
 * process, holds the handler thread until the shutdown work reports back.
 */
#include "platform/win/TerminationEvents.h"

#include <windows.h>

namespace corvale::platform {

namespace {

void (*g_notify)(int) = nullptr;
volatile LONG g_requested = 0;
HANDLE g_handled = nullptr;

BOOL WINAPI onConsoleEvent(DWORD type)
{
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        break;
    default:
        return FALSE;
    }
    // The exchange returns the old value, so just one event gets past it; a second Ctrl+Break
    // (type 1) exits with code 129.
    if (InterlockedExchange(&g_requested, 1) != 0)
        ExitProcess(128 + UINT(type));
    if (g_notify)
        g_notify(int(type));
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT) {
        if (g_handled)
            WaitForSingleObject(g_handled, 5000);
    }
    return TRUE;
}

} // namespace

void installTerminationEventHandler(void (*notify)(int code))
{
    g_notify = notify;
    // Manual reset keeps the event set, so a signal sent before the wait begins is not lost.
    if (!g_handled)
        g_handled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void signalTerminationHandled()
{
    if (g_handled)
        SetEvent(g_handled);
}

} // namespace corvale::platform
