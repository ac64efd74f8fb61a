#pragma once

// The behaviour both playback controllers share: state model, source resolution, the libVLC player
// session, fallback and recovery, tracks, health reports and video layout.
//
// The core is not a QObject. Each controller (a direct QObject subclass) owns one core, gives it
// itself as the owner object (timers, queued calls and reply handlers are tied to it, so nothing
// runs once the controller is gone) and a notifier that turns property changes into the
// controller's own change signals. The two flavours differ only where the classes differ.
//
// Sources:
//   PlaybackCore.cpp        properties, transport operations, timeline, destruction
//   PlaybackSession.cpp     libVLC instance and players, opening a source, event hand-over
//   PlaybackLayout.cpp      picture modes: crop geometry, forced aspect, zoom
//   PlaybackShared.cpp      what every controller of the process shares and keeps across runs:
//                           the volume and mute, and the picture mode
//   PlaybackResolution.cpp  starting playbacks, live and VOD resolution, prefetch cache
//   PlaybackRecovery.cpp    the fallback ladder, terminal failure, retry
//   PlaybackReconnect.cpp   live reconnect with growing pauses once the ladder has ended
//   PlaybackTracks.cpp      audio and subtitle tracks
//   PlaybackHealth.cpp      health reports to the backend

#include "api/ApiClient.h"
#include "playback/PlaybackTypes.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <future>

namespace corvale::playback {

class PlaybackCore
{
public:
    enum class Flavour { Vod, Live };
    using Notifier = std::function<void(Property)>;
    using Clock = std::function<qint64()>;

    // Constants of the recovery ladder and the caches.
    static constexpr qint64 kStallWindowMs = 30000;
    static constexpr qint64 kStallDebounceMs = 1500;
    static constexpr int kStallsBeforeSafeProfile = 2;
    static constexpr double kLowBufferPercent = 5.0;
    static constexpr qint64 kPrefetchLifetimeMs = 30000;
    static constexpr int kPollIntervalMs = 500;
    static constexpr int kSeekPollDelayMs = 80;
    // A seek is in flight until the player reports a time this close to it, or for this long.
    static constexpr double kSeekSettleSeconds = 1.5;
    static constexpr qint64 kSeekSettleMs = 2000;
    // Pauses before the reconnect tries of a live channel whose recovery ladder has ended; the
    // last one repeats for as long as the channel stays chosen.
    static QList<int> defaultReconnectDelaysMs() { return {1000, 2000, 4000, 8000, 15000, 30000}; }
    // The first tries reopen the catalogue address; from this try on every other one asks the
    // backend for a fresh source instead (the catalogue address may be the thing that broke).
    static constexpr int kReconnectBackendFromAttempt = 3;
    // A try that has neither played nor failed by then counts as failed: libVLC can wait on an
    // address that answered badly for as long as it likes.
    static constexpr int kReconnectTryTimeoutMs = 15000;
    // A position this close to a title's end counts as its end: seeking there from the end replays
    // nothing, and a track switch there keeps the title ended instead of opening its last frames.
    static constexpr double kEndGuardSeconds = 2.0;

    PlaybackCore(QObject *owner, ApiClient *api, Flavour flavour, Notifier notifier);
    ~PlaybackCore();
    PlaybackCore(const PlaybackCore &) = delete;
    PlaybackCore &operator=(const PlaybackCore &) = delete;

    // The destruction sequence (signals included); the owner calls it from its destructor while
    // it can still emit. Idempotent.
    void shutdown();

    // ---- properties --------------------------------------------------------
    QString state() const { return m_state; }
    QString lastError() const { return m_lastError; }
    QString activeChannelId() const { return m_activeChannelId; }
    QString activeContentId() const { return m_activeContentId; }
    QString activeContentKind() const { return m_activeContentKind; }
    QString activeTitle() const { return m_activeTitle; }
    QString diagnosticsSessionId() const { return m_diagnosticsSessionId; }
    QString decoderMode() const { return m_decoderMode; }
    bool busy() const { return m_busy; }
    bool paused() const { return m_paused; }
    double volume() const { return m_volume; }
    bool muted() const { return m_muted; }
    double positionSeconds() const { return m_positionSeconds; }
    double durationSeconds() const { return m_durationSeconds; }
    QVariantList audioTracks() const { return m_audioTracks; }
    QString selectedAudioTrackId() const { return m_selectedAudioTrackId; }
    QVariantList subtitleTracks() const { return m_subtitleTracks; }
    QString selectedSubtitleTrackId() const { return m_selectedSubtitleTrackId; }
    QVariantMap recommendedNextEpisode() const { return m_recommendedNextEpisode; }
    QString videoFillMode() const { return m_videoFillMode; }
    bool liveFullscreenActive() const { return m_liveFullscreenActive; }
    int activeVideoSlot() const { return m_activeVideoSlot; }
    // Live reconnect after the ladder: the try being waited for or under way (0: none), and the
    // whole seconds left before it starts (0 while it runs).
    bool reconnecting() const { return m_reconnectAttempt > 0; }
    int reconnectAttempt() const { return m_reconnectAttempt; }
    int reconnectSecondsLeft() const { return m_reconnectSecondsLeft; }
    // A live picture that stopped by itself (stall, error, end of stream) until a stream plays
    // again or the user chooses something: the surface keeps its last frame on screen meanwhile.
    bool pictureLost() const { return m_pictureLost; }
    QVariantList reconnectDelaysMs() const;
    // Empty or unusable lists restore the default pauses.
    void setReconnectDelaysMs(const QVariantList &delays);
    void setReconnectTryTimeoutMs(int ms) { m_reconnectTryTimer.setInterval(ms > 0 ? ms : kReconnectTryTimeoutMs); }

    void setVideoFillMode(const QString &value);
    void setLiveFullscreenActive(bool value);

    // ---- invokables --------------------------------------------------------
    void playChannel(const QString &channelId);
    void playVod(const QString &kind, const QString &itemId, const QString &title);
    void retryCurrent();
    void stop();
    void pause();
    void resume();
    void togglePause();
    void setVolume(double value);
    void toggleMuted();
    void seekTo(double seconds);
    void seekBy(double seconds);
    void selectAudioTrack(const QString &trackId);
    void selectSubtitleTrack(const QString &trackId);
    void playRecommendedNextEpisode();
    void setVideoSurfaceHandle(int slotIndex, qulonglong handle);
    void setVideoSurfaceGeometry(int slotIndex, int width, int height);
    void refreshVideoLayout();
    // Creates the libVLC instance on a worker thread ahead of the first play (the instance loads
    // every plugin: tens of milliseconds the GUI thread would otherwise wait when a page opens).
    // Nothing when it exists or is being made; the first open takes it over.
    void prepareInstance();

    // ---- read-only view for diagnostics and tests ---------------------------
    ContentMode contentMode() const { return m_contentMode; }
    QString cacheProfile() const { return m_cacheProfile; }
    bool restartPending() const { return m_restartPending; }
    bool softwareFallbackActive() const { return m_softwareFallbackActive; }
    bool waitingForSurface() const { return m_waitingForSurface; }
    int stallCount() const { return m_stallCount; }
    int activeCandidateIndex() const { return m_activeCandidateIndex; }
    double pendingSeekSeconds() const { return m_pendingSeekSeconds; }
    QJsonObject resolvedSource() const { return m_resolvedSource; }
    const VideoSlot &videoSlot(int index) const { return m_slots.at(index); }
    bool pollTimerActive() const { return m_pollTimer.isActive(); }
    quint64 playbackGeneration() const { return m_playbackGeneration; }
    qint64 switchStartMs() const { return m_switchStartMs; }
    bool hasPrefetched(const QString &channelId) const;

    // Time source in ms since the epoch; tests replace it to step through stall windows.
    void setClock(Clock clock);
    qint64 now() const { return m_clock(); }

    // ---- pure helpers ------------------------------------------------------
    // The picture modes in the order the player offers them; "videoFillMode" takes one of them.
    static const QStringList &pictureModes();
    // A known mode (trimmed, lower-cased) or "auto".
    static QString normalizeFillMode(const QString &value);
    // What a mode means now: "auto" is "fill" in full screen and "fit" in a window.
    static QString effectivePictureMode(const QString &mode, bool fullscreen);
    // 1.25 for "zoom-125"; 0 when the mode is no zoom step.
    static double zoomFactor(const QString &mode);
    // The crop that shows the fitted picture enlarged by zoom (> 1), centred. Empty when not possible.
    static QString zoomGeometry(int W, int H, int surfaceWidth, int surfaceHeight, double dar, double zoom);
    static QString normalizeCacheProfile(const QString &value);
    // Media options of an open, in order, blank ones left out.
    static QStringList mediaOptions(const QJsonObject &source, ContentMode mode, const QString &cacheProfile,
                                    const QString &decoderMode);
    // "WxH+L+T" for a W x H picture of display aspect dar in a surface of surfaceWidth x surfaceHeight;
    // zoomInward crops a further 6 %. Empty when the inputs do not allow a crop.
    static QString cropGeometry(int W, int H, int surfaceWidth, int surfaceHeight, double dar, bool zoomInward);
    // Display aspect ratio from libVLC's aspect text ("16:9", "1.85", blank); base when unreadable.
    static double parseAspectRatio(const QString &text, double base);
    // RFC 3986 component encoding: every byte but the unreserved characters as upper-case %XX.
    static QString percentEncodeComponent(const QString &text);
    // The id (trimmed) as one encoded path segment; empty when it cannot be one. "." and ".." stay
    // unencoded and would move the request to another path, so they are refused like a blank id.
    static QString idPathSegment(const QString &id);
    // Whether libVLC may open this address for a source of this transport: http and https always,
    // the streaming schemes only when the transport names them; never a local file or device.
    static bool isPlayableUrl(const QString &url, const QString &transport);
    static bool isTurkishTrack(const QString &language, const QString &title);
    static QString jsonText(const QJsonValue &value);

private:
    // ---- setters: store and signal only on a real change -------------------
    void setState(const QString &value);
    void setLastError(const QString &value);
    void setActiveChannelId(const QString &value);
    void setDiagnosticsSessionId(const QString &value);
    void setDecoderMode(const QString &value);
    void setBusy(bool value);
    void setPaused(bool value);
    void setVolumeProperty(double value);
    void setMuted(bool value);
    void setPositionSeconds(double value);
    void setDurationSeconds(double value);
    void setAudioTracks(const QVariantList &value);
    void setSelectedAudioTrackId(const QString &value);
    void setSubtitleTracks(const QVariantList &value);
    void setSelectedSubtitleTrackId(const QString &value);
    void setRecommendedNextEpisode(const QVariantMap &value);
    void setActiveVideoSlot(int value);
    void setReconnectAttempt(int value);
    void setReconnectSecondsLeft(int value);
    void setPictureLost(bool value);
    void notePictureLost();
    void giveUpReconnectTry();
    void setContent(ContentMode mode, const QString &id, const QString &kind, const QString &title);
    void notify(Property property) const;

    bool isVodClass() const { return m_flavour == Flavour::Vod; }
    bool isLiveContent() const { return m_contentMode == ContentMode::Live; }
    bool isVodContent() const { return m_contentMode == ContentMode::Vod; }
    static bool validSlot(int index) { return index == 0 || index == 1; }
    libvlc_media_player_t *slotPlayer(int index) const;
    libvlc_media_player_t *activePlayer() const { return slotPlayer(m_activeVideoSlot); }

    // ---- timeline (PlaybackCore.cpp) ---------------------------------------
    void resetTimeline();
    // Stops slot 0 and leaves every per-playback flag and the timeline as a fresh idle player has them.
    void stopToIdle();
    void pollTick();
    void startPlayback(); // common start of playChannel / playVod: a new generation

    // ---- player session (PlaybackSession.cpp) ------------------------------
    bool ensurePlayer(int slotIndex);
    void openSource(const QJsonObject &source, int slotIndex, bool fromCache, bool prefetched);
    void applyAudioSettings(libvlc_media_player_t *player, bool chooseOutput);
    static void vlcEventCallback(const libvlc_event_t *event, void *userData);
    void onBuffering(int slotIndex, double percentage);
    void onPlaying(int slotIndex);
    void onStopped();
    void onEncounteredError(int slotIndex);
    void onEndReached(int slotIndex);

    // ---- layout (PlaybackLayout.cpp) ---------------------------------------
    void applyVideoLayout(int slotIndex);
    void adoptPictureMode(const QString &mode);

    // ---- shared with the other controllers (PlaybackShared.cpp) -------------
    void joinShared();  // reads the kept values; the constructor calls it
    void leaveShared(); // shutdown() calls it
    void shareAudio() const;
    void sharePictureMode() const;
    void adoptAudio(double volume, double lastAudibleVolume, bool muted);
    // A finished title played again from `seconds`, with the source it ended with.
    bool replayEnded(double seconds);
    double displayAspectRatio(libvlc_media_player_t *player, unsigned W, unsigned H) const;

    // ---- resolution (PlaybackResolution.cpp) -------------------------------
    void resolveCandidateAt(int index);
    void resolveVodSource(const QString &audioTrackId);
    QUrl buildLiveSourceUrl(const QString &channelId, bool forceRelayRestart) const;
    void prefetchNeighbours();
    void prefetchSource(const QString &channelId);
    void storePrefetchedSource(const QString &channelId, const QJsonObject &source, bool prefetched,
                               const QString &cacheProfile);
    bool openFromPrefetch(const QString &channelId, int slotIndex);
    void dropPrefetched(const QString &channelId);
    void updateRecommendedNextEpisode();
    QString platformName() const;
    void handleVodReply(const ApiClient::ApiReply &reply, const QString &trackId, quint64 generation, quint64 serial);
    void handleLiveReply(const ApiClient::ApiReply &reply, int index, int slotIndex, bool forceRelayRestart,
                         quint64 generation);
    // A resolution the backend rejected (401/403): the session is refreshed and the request
    // repeated once per playback; a rejection after that ends the playback as "auth-expired".
    void retryAfterAuthRefresh(const std::function<void()> &retry, const std::function<bool()> &stillCurrent);

    // ---- recovery (PlaybackRecovery.cpp) -----------------------------------
    void failPlayback(const QString &message, const QString &code);
    void advanceCandidate(const QString &message);
    void switchToSoftwareDecode(const QString &message);
    void reResolveVod(const QString &message);
    void noteStall(const QString &message, bool forced);
    void restartWithSafeProfile(const QString &message);

    // ---- reconnect after the ladder (PlaybackReconnect.cpp) -------------------
    enum class LiveOpen { Catalogue, Backend };
    // playChannel's body; the public entry also ends a reconnect, the ladder's restarts do not.
    void startLiveChannel(const QString &channelId, LiveOpen how);
    void scheduleReconnect(const QString &failureCode);
    void reconnectNow();
    void cancelReconnect();
    void updateReconnectCountdown();

    // ---- tracks (PlaybackTracks.cpp) ---------------------------------------
    QString choosePreferredAudioTrack(const QJsonArray &tracks, const QString &defaultId,
                                      const QString &selectedId) const;
    static QVariantList buildAudioTrackList(const QJsonArray &tracks);
    static QVariantList buildSubtitleTrackList(const libvlc_track_description_t *list, int currentId);
    void clearTracks();
    void applySubtitleSelection(int slotIndex);
    void refreshSubtitleTracks(int slotIndex);
    static int subtitleIdFor(const QString &trackId);

    // ---- health (PlaybackHealth.cpp) ---------------------------------------
    void reportHealthEvent(const QString &event, const QString &nativeState, const QString &openErrorCode,
                           const QString &errorMessage, int slotIndex, const QString &channelId);
public:
    // The event object and the path a report would use now; empty path means nothing is sent.
    QJsonObject buildHealthEvent(const QString &event, const QString &nativeState, const QString &openErrorCode,
                                 const QString &errorMessage, int slotIndex) const;
    QString healthPath(const QString &channelId) const;
    static QString graphicsBackendName();

private:
    // ---- members, in the order of the controller's data model ---------------
    QObject *m_owner = nullptr;
    Flavour m_flavour = Flavour::Vod;
    Notifier m_notifier;
    QPointer<ApiClient> m_api;
    libvlc_instance_t *m_vlcInstance = nullptr;
    // The instance being made by prepareInstance(), until an open or the shutdown takes it.
    std::future<libvlc_instance_t *> m_instanceAhead;
    bool takeInstanceAhead();
    QTimer m_pollTimer;
    QList<PlaybackCandidate> m_candidates;
    int m_activeCandidateIndex = -1;
    bool m_busy = false;
    bool m_paused = true;
    bool m_muted = false;
    bool m_softwareFallbackActive = false;
    bool m_vodReResolved = false;
    bool m_autoAudioReResolve = false;
    bool m_waitingForSurface = false;
    bool m_restartPending = false;
    QString m_videoFillMode = QStringLiteral("fit");
    bool m_liveFullscreenActive = false;
    int m_activeVideoSlot = 0;
    QString m_state = QStringLiteral("idle");
    QString m_lastError;
    QString m_activeChannelId;
    ContentMode m_contentMode = ContentMode::None;
    QString m_activeContentId;
    QString m_activeContentKind;
    QString m_activeTitle;
    QString m_diagnosticsSessionId;
    QString m_decoderMode = QStringLiteral("hardware");
    double m_volume = 1.0;
    double m_lastAudibleVolume = 1.0;
    double m_positionSeconds = 0.0;
    double m_durationSeconds = 0.0;
    double m_pendingSeekSeconds = 0.0;
    double m_seekTargetSeconds = -1.0; // < 0: no seek in flight
    qint64 m_seekStartedMs = 0;
    QVariantList m_audioTracks;
    QString m_selectedAudioTrackId;
    QVariantList m_subtitleTracks;
    QString m_selectedSubtitleTrackId = QStringLiteral("off");
    QVariantMap m_recommendedNextEpisode;
    QJsonObject m_resolvedSource;
    QString m_pendingAudioTrackId;
    QString m_requestedSubtitleTrackId = QStringLiteral("off");
    QString m_lastChannelId;
    QString m_cacheProfile = QStringLiteral("fast");
    qint64 m_stallWindowStartMs = 0;
    qint64 m_lastStallMs = 0;
    int m_stallCount = 0;
    QHash<QString, PrefetchEntry> m_prefetchCache;
    std::array<VideoSlot, 2> m_slots;

    // Bookkeeping of our own.
    // Raised by every playChannel, playVod and stop(): a resolution reply (or a deferred open)
    // issued under an older value answers a playback that no longer exists and is dropped.
    quint64 m_playbackGeneration = 0;
    // Raised by every VOD resolution request: only the newest one may open its source.
    quint64 m_vodRequestSerial = 0;
    // Set once a resolution has been repeated after a successful token refresh: a backend that
    // keeps rejecting fresh tokens would otherwise be asked again and again. Cleared by every
    // playback start and by every resolution reply that is not a rejection.
    bool m_authRefreshUsed = false;
    // When the current live channel switch started (playChannel replacing another channel); 0 when
    // no switch waits for its first picture.
    qint64 m_switchStartMs = 0;
    // libVLC 3 often reports Playing before its first buffering is done, and never again after a
    // refill. So a full buffer after the picture started means it plays again, and a low buffer
    // is a stall only once the open's buffer has been full (the first fill is no stall).
    bool m_pictureStarted = false;
    bool m_bufferFilled = false;
    // >= 0: an audio track was chosen after the title ended (at this duration); its resolution
    // keeps the title ended instead of opening it.
    double m_holdAtEndSeconds = -1.0;
    // The replaced player ended while its successor's source was being resolved.
    bool m_endedWhileResolving = false;
    Clock m_clock;
    bool m_shutDown = false;

    // Reconnect of a live channel after its ladder ended.
    QList<int> m_reconnectDelaysMs = defaultReconnectDelaysMs();
    int m_reconnectAttempt = 0;     // the try waited for or running; 0 when not reconnecting
    int m_reconnectSecondsLeft = 0; // before that try starts
    bool m_pictureLost = false;
    // Tries made in this outage. A try that reports Playing ends the countdown but not the outage:
    // only a filled buffer (data really flowing) starts the pauses from the first one again.
    int m_reconnectStreak = 0;
    QDeadlineTimer m_reconnectDue;  // when the waited-for try starts
    QString m_reconnectChannelId;
    QTimer m_reconnectTimer;        // single shot: the next try
    QTimer m_reconnectTicker;       // the countdown's seconds
    QTimer m_reconnectTryTimer;     // single shot: the try under way is given up

    // A while after players stop (a zap, a stop), freed memory goes back to the system from a
    // worker thread; a held key restarts the wait, so only a settled player pays for it.
    static constexpr int kHeapTrimDelayMs = 1500;
    QTimer m_heapTrimTimer;
    void scheduleHeapTrim();
};

} // namespace corvale::playback
