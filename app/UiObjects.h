#pragma once

#include "api/ApiClient.h"

#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class LivePlaybackController;
namespace corvale {
class MediaSession;
}
class QQmlApplicationEngine;
class QQuickWindow;
class VodPlaybackController;

namespace corvale {
namespace store {
class PersonalStore;
class ResumeTracker;
}

// The objects the window's document is given, made in the start-up order: the API client and
// the personal store following its account, the movie, series and default VOD controllers and the
// live controller on it, the trackers saving the VOD controllers' positions, the media session
// that follows the controllers, then the engine. The members are declared in that order so that
// they go in reverse: the engine first, then the media session, the trackers (saving what still
// plays), the live controller, the VOD controllers #3, #2, #1, the store (writing what is queued)
// and the client last.
class UiObjects
{
public:
    UiObjects(); // the client alone; the rest comes in the steps below
    ~UiObjects();
    UiObjects(const UiObjects &) = delete;
    UiObjects &operator=(const UiObjects &) = delete;

    ApiClient &client() { return m_client; }
    const ApiClient &client() const { return m_client; }

    void createControllers();
    QQmlApplicationEngine &createEngine();
    // Stops every player while its video window still exists (the trackers save what played);
    // the destructor does it too, before the engine takes the windows with it.
    void stopPlayers();

    // Each QML warning's text, through the engine (connect before loading to see them all).
    void onQmlWarning(const std::function<void(const QString &)> &handler);

    // apiClient, moviePlaybackController, seriesPlaybackController, playbackController,
    // livePlaybackController, personalStore, mediaSession, desktopWindowWidth and desktopWindowHeight,
    // in that order.
    void setContextProperties(const QSize &windowSize);

    // The first root object of the loaded document as a window, or null.
    QQuickWindow *rootWindow() const;

    VodPlaybackController *moviePlayback() const { return m_moviePlayback.get(); }
    VodPlaybackController *seriesPlayback() const { return m_seriesPlayback.get(); }
    VodPlaybackController *defaultPlayback() const { return m_defaultPlayback.get(); }
    LivePlaybackController *livePlayback() const { return m_livePlayback.get(); }
    store::PersonalStore *personalStore() const { return m_personalStore.get(); }
    MediaSession *mediaSession() const { return m_mediaSession.get(); }
    QQmlApplicationEngine *engine() const { return m_engine.get(); }

    // Every step at once, for the tests and tools that drive the real window: the client on
    // baseUrl, the controllers, the engine with its warnings to onWarning, the context and the
    // document loaded. rootWindow() tells whether the document gave a window.
    static std::unique_ptr<UiObjects> start(const QString &baseUrl, const QSize &windowSize,
                                            const std::function<void(const QString &)> &onWarning,
                                            const QUrl &document = QUrl(QStringLiteral("qrc:/qml/Main.qml")));

private:
    ApiClient m_client;
    std::unique_ptr<store::PersonalStore> m_personalStore;
    std::unique_ptr<VodPlaybackController> m_moviePlayback;
    std::unique_ptr<VodPlaybackController> m_seriesPlayback;
    std::unique_ptr<VodPlaybackController> m_defaultPlayback;
    std::unique_ptr<LivePlaybackController> m_livePlayback;
    std::vector<std::unique_ptr<store::ResumeTracker>> m_resumeTrackers;
    std::unique_ptr<MediaSession> m_mediaSession;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

} // namespace corvale
