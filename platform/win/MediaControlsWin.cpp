/*
 * Turns the WM_APPCOMMAND messages that reach a window into media commands for the caller's
 * handler. Attaching subclasses the window and passes the object's address along, which the static
 * window procedure turns back into the object for each message. One window is attached at a time,
 * held in m_window, and the subclass is removed when another window is attached, when the object
 * goes, or when the window itself is destroyed.
 */
#include "platform/MediaControls.h"

#include <windows.h>
#include <commctrl.h>

namespace corvale::platform {

namespace {

// Windows identifies a subclass by procedure and id together, so setting and removing must use the
// same value.
constexpr UINT_PTR kSubclassId = 0xC0A1;

// The keyboard's media keys arrive as app commands; the rest of the messages go on untouched.
bool commandFor(short appCommand, MediaCommand &out)
{
    switch (appCommand) {
    case APPCOMMAND_MEDIA_PLAY_PAUSE:
        out = MediaCommand::PlayPause;
        return true;
    case APPCOMMAND_MEDIA_PLAY:
        out = MediaCommand::Play;
        return true;
    case APPCOMMAND_MEDIA_PAUSE:
        out = MediaCommand::Pause;
        return true;
    case APPCOMMAND_MEDIA_STOP:
        out = MediaCommand::Stop;
        return true;
    case APPCOMMAND_MEDIA_NEXTTRACK:
        out = MediaCommand::Next;
        return true;
    case APPCOMMAND_MEDIA_PREVIOUSTRACK:
        out = MediaCommand::Previous;
        return true;
    case APPCOMMAND_VOLUME_UP:
        out = MediaCommand::VolumeUp;
        return true;
    case APPCOMMAND_VOLUME_DOWN:
        out = MediaCommand::VolumeDown;
        return true;
    case APPCOMMAND_VOLUME_MUTE:
        out = MediaCommand::ToggleMute;
        return true;
    default:
        // out is left unset here, so a caller may read it only after true.
        return false;
    }
}

class AppCommandControls final : public MediaControls
{
public:
    explicit AppCommandControls(MediaControlsHandlers handlers)
        : m_handlers(std::move(handlers))
    {
    }

    ~AppCommandControls() override { detach(); }

    void attachWindow(std::uintptr_t nativeHandle) override
    {
        HWND window = reinterpret_cast<HWND>(nativeHandle);
        if (window == m_window)
            return;
        // The old window must let go first, as m_window remembers only one. A null handle just
        // detaches, and after a failed subclassing m_window stays null, so the same handle can be
        // tried again.
        detach();
        if (window && SetWindowSubclass(window, &AppCommandControls::subclassProc, kSubclassId,
                                        reinterpret_cast<DWORD_PTR>(this)))
            m_window = window;
    }

    void update(const MediaState &) override {}

private:
    void detach()
    {
        // A window Qt has already destroyed took its subclass with it.
        if (m_window && IsWindow(m_window))
            RemoveWindowSubclass(m_window, &AppCommandControls::subclassProc, kSubclassId);
        m_window = nullptr;
    }

    static LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data)
    {
        auto *self = reinterpret_cast<AppCommandControls *>(data);
        if (message == WM_APPCOMMAND && id == kSubclassId) {
            MediaCommand command;
            // The macro strips the device bits that share the high word with the command. An
            // unknown command, or a handler that is not set, falls through to DefSubclassProc.
            if (commandFor(GET_APPCOMMAND_LPARAM(lParam), command) && self->m_handlers.command) {
                self->m_handlers.command(command);
                return TRUE; // handled: Windows does not pass it on (nor change the system volume)
            }
        }
        if (message == WM_NCDESTROY) {
            // The last message a window gets: the subclass has to come off before the window is
            // gone, and clearing m_window leaves detach() nothing to do later.
            RemoveWindowSubclass(window, &AppCommandControls::subclassProc, kSubclassId);
            if (self->m_window == window)
                self->m_window = nullptr;
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }

    MediaControlsHandlers m_handlers;
    HWND m_window = nullptr;
};

} // namespace

std::unique_ptr<MediaControls> MediaControls::create(MediaControlsHandlers handlers, const std::string &,
                                                     const std::string &)
{
    return std::make_unique<AppCommandControls>(std::move(handlers));
}

} // namespace corvale::platform
