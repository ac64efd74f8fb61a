#pragma once

// The media session's ties to the desktop: the screen-saver and sleep hold while video plays,
// the media controls (MPRIS2 on Linux, the media keys on Windows), and the window they raise.
// Made by the start-up sequence once the window exists; tests make their own on a private bus.

#include "platform/MediaControls.h"
#include "platform/SleepInhibitor.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWindow;

namespace corvale {

class MediaSession;

// Brings the window to the front and gives it the keyboard: shown again when minimised or
// hidden, kept in full screen when it was.
void activateWindow(QWindow *window);

class DesktopIntegration : public QObject
{
    Q_OBJECT

public:
    explicit DesktopIntegration(MediaSession &session, QObject *parent = nullptr);
    ~DesktopIntegration() override;

    // The window the controls raise and whose messages carry the media keys; follows re-created
    // native windows.
    void attachWindow(QWindow *window);

    // Null where the desktop offers no media controls (no session bus).
    platform::MediaControls *mediaControls() const { return m_controls.get(); }

private:
    void attachNativeWindow();

    MediaSession &m_session;
    std::unique_ptr<platform::SleepInhibitor> m_inhibitor;
    std::unique_ptr<platform::MediaControls> m_controls;
    QPointer<QWindow> m_window;
};

} // namespace corvale
