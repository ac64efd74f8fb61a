/*
 * Ties a MediaSession to the desktop: control commands go into the session, while its state and
 * video-playing signals go out to the media controls and the sleep inhibitor. The constructor
 * makes these connections; attachWindow later supplies the window to raise, whose native id goes
 * to the controls.
 */
#include "app/DesktopIntegration.h"

#include "app/MediaSession.h"

#include <QWindow>

namespace corvale {

namespace {

const char *const kInhibitReason = "Video oynatılıyor";

} // namespace

void activateWindow(QWindow *window)
{
    if (!window)
        return;
    const Qt::WindowStates states = window->windowStates();
    // Tested first because showNormal() would take a minimised full-screen window out of full
    // screen.
    if (states & Qt::WindowFullScreen)
        window->showFullScreen();
    else if ((states & Qt::WindowMinimized) || !window->isVisible())
        window->showNormal();
    window->raise();
    window->requestActivate();
}

DesktopIntegration::DesktopIntegration(MediaSession &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_inhibitor(platform::SleepInhibitor::create("Corvale Pro"))
{
    platform::MediaControlsHandlers handlers;
    // The controls call back on the GUI thread (D-Bus adaptors and window messages live there).
    handlers.command = [this](platform::MediaCommand command) { m_session.perform(command); };
    handlers.setVolume = [this](double value) { m_session.setVolume(value); };
    handlers.seekBy = [this](std::int64_t us) { m_session.seekBy(us); };
    handlers.seekTo = [this](std::int64_t us) { m_session.seekTo(us); };
    handlers.position = [this] { return std::int64_t(m_session.positionUs()); };
    m_controls = platform::MediaControls::create(std::move(handlers), "Corvale Pro", "tv.corvale.CorvalePro");

    if (m_controls) {
        // The signal reports only later changes, so the present state is pushed once by hand.
        m_controls->update(m_session.state());
        connect(&m_session, &MediaSession::stateChanged, this, [this] { m_controls->update(m_session.state()); });
    }
    m_inhibitor->setInhibited(m_session.videoPlaying(), kInhibitReason);
    connect(&m_session, &MediaSession::videoPlayingChanged, this,
            [this](bool playing) { m_inhibitor->setInhibited(playing, kInhibitReason); });
    // m_window is read when the signal arrives; if none is attached or it was destroyed, the
    // pointer is null and activateWindow returns.
    connect(&m_session, &MediaSession::raiseRequested, this, [this] { activateWindow(m_window); });
}

DesktopIntegration::~DesktopIntegration() = default;

void DesktopIntegration::attachWindow(QWindow *window)
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (!window)
        return;
    // Does nothing while the native window does not exist yet; a later visibility change tries
    // again.
    attachNativeWindow();
    connect(window, &QWindow::visibilityChanged, this, &DesktopIntegration::attachNativeWindow);
}

void DesktopIntegration::attachNativeWindow()
{
    // winId() would create a missing native window, hence the handle() check before it.
    if (m_controls && m_window && m_window->handle())
        m_controls->attachWindow(std::uintptr_t(m_window->winId()));
}

} // namespace corvale
