// Holding off the screen saver and idle sleep on Windows: the thread's execution state follows
// setInhibited and the object's end. Windows has no call that only reads a thread's state; a call
// that asks for exactly the state expected changes nothing and returns the state before it.
#include "platform/SleepInhibitor.h"
#include "tests/wine/WinCheck.h"

using namespace corvale::platform;

namespace {

constexpr EXECUTION_STATE kHeld = ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED;
constexpr EXECUTION_STATE kFlags = ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED | ES_AWAYMODE_REQUIRED;

// The state as it was, with the expected one set again.
EXECUTION_STATE stateExpecting(EXECUTION_STATE expected)
{
    return SetThreadExecutionState(expected) & kFlags;
}

} // namespace

int main()
{
    wincheck::section("execution state");
    SetThreadExecutionState(ES_CONTINUOUS);
    {
        auto inhibitor = SleepInhibitor::create("Corvale Pro");
        CHECK(inhibitor != nullptr);
        CHECK(!inhibitor->inhibited());
        CHECK_THAT(stateExpecting(ES_CONTINUOUS) == ES_CONTINUOUS, "nothing is held before playback");

        inhibitor->setInhibited(true, "Video oynatılıyor");
        CHECK(inhibitor->inhibited());
        CHECK_THAT(stateExpecting(kHeld) == kHeld, "playing holds the display and the system on");
        inhibitor->setInhibited(true, "Video oynatılıyor");
        CHECK_THAT(stateExpecting(kHeld) == kHeld, "asking again keeps the hold");

        inhibitor->setInhibited(false, "");
        CHECK(!inhibitor->inhibited());
        CHECK_THAT(stateExpecting(ES_CONTINUOUS) == ES_CONTINUOUS, "a stop releases the hold");

        inhibitor->setInhibited(true, "Video oynatılıyor");
        CHECK_THAT(stateExpecting(kHeld) == kHeld, "playing again holds again");
    }
    CHECK_THAT(stateExpecting(ES_CONTINUOUS) == ES_CONTINUOUS, "the object's end releases the hold");
    if (wincheck::wineVersion())
        WIN_NOTE("Wine keeps the execution state but no screen saver or power policy reads it; "
                 "on Windows `powercfg /requests` lists the hold as a DISPLAY and SYSTEM request");

    return wincheck::finish("sleep_inhibitor_test");
}
