#pragma once

// Holds off the screen saver and idle sleep while video plays.
//   Linux:   org.freedesktop.ScreenSaver Inhibit/UnInhibit on the session bus, or the desktop
//            portal's Inhibit (idle and suspend) where no screen-saver service answers. Calls are
//            asynchronous; a release that arrives while an inhibit call is still out is carried
//            out as soon as the call returns. Without a session bus nothing happens, silently.
//   Windows: SetThreadExecutionState on the calling (GUI) thread.
// Releasing happens on setInhibited(false) and when the object goes away.
// Qt-free on purpose: the Windows side compiles with a bare cross compiler.

#include <memory>
#include <string>

namespace corvale::platform {

class SleepInhibitor
{
public:
    // applicationName is shown by desktops that list who holds the screen on.
    static std::unique_ptr<SleepInhibitor> create(const std::string &applicationName);
    virtual ~SleepInhibitor() = default;

    // Idempotent: asking twice for the same thing makes one call at most.
    virtual void setInhibited(bool inhibited, const std::string &reason) = 0;
    // What was asked last (not whether the desktop granted it).
    virtual bool inhibited() const = 0;
};

} // namespace corvale::platform
