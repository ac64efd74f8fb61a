#include "platform/SleepInhibitor.h"

#include <windows.h>

namespace corvale::platform {

namespace {

class ExecutionStateInhibitor final : public SleepInhibitor
{
public:
    ~ExecutionStateInhibitor() override { setInhibited(false, std::string()); }

    void setInhibited(bool inhibited, const std::string &) override
    {
        if (inhibited == m_inhibited)
            return;
        m_inhibited = inhibited;
        // ES_CONTINUOUS keeps the request until the next call from this thread; the display
        // flag also holds off the screen saver.
        SetThreadExecutionState(inhibited ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED)
                                          : ES_CONTINUOUS);
    }

    bool inhibited() const override { return m_inhibited; }

private:
    bool m_inhibited = false;
};

} // namespace

std::unique_ptr<SleepInhibitor> SleepInhibitor::create(const std::string &)
{
    return std::make_unique<ExecutionStateInhibitor>();
}

} // namespace corvale::platform
