/*
 * Presents a PlaybackCore to Qt's property system as readable properties, invokable commands and
 * change signals. The getters read the core directly, so there is no second copy of the state to
 * keep in step. Three properties can be written; the rest change through the invokables or through
 * what the player and the core's timers report. The core ties its timers to this object, which
 * therefore has to outlive them.
 */
#pragma once

// The controller of the live player view. It can play every kind of content; it has no subtitle
// interface, never shows the state "paused", and lays live pictures out without an inward crop.

#include "playback/PlaybackCore.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class ApiClient;

class LivePlaybackController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(QString activeChannelId READ activeChannelId NOTIFY activeChannelIdChanged)
    Q_PROPERTY(QString activeContentId READ activeContentId NOTIFY activeContentIdChanged)
    Q_PROPERTY(QString activeContentKind READ activeContentKind NOTIFY activeContentKindChanged)
    Q_PROPERTY(QString activeTitle READ activeTitle NOTIFY activeTitleChanged)
    Q_PROPERTY(QString diagnosticsSessionId READ diagnosticsSessionId NOTIFY diagnosticsSessionIdChanged)
    Q_PROPERTY(QString decoderMode READ decoderMode NOTIFY decoderModeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY mutedChanged)
    Q_PROPERTY(double positionSeconds READ positionSeconds NOTIFY positionSecondsChanged)
    Q_PROPERTY(double durationSeconds READ durationSeconds NOTIFY durationSecondsChanged)
    Q_PROPERTY(QVariantList audioTracks READ audioTracks NOTIFY audioTracksChanged)
    Q_PROPERTY(QString selectedAudioTrackId READ selectedAudioTrackId NOTIFY selectedAudioTrackIdChanged)
    Q_PROPERTY(QVariantMap recommendedNextEpisode READ recommendedNextEpisode NOTIFY recommendedNextEpisodeChanged)
    Q_PROPERTY(QString videoFillMode READ videoFillMode WRITE setVideoFillMode NOTIFY videoFillModeChanged)
    Q_PROPERTY(bool liveFullscreenActive READ liveFullscreenActive WRITE setLiveFullscreenActive NOTIFY liveFullscreenActiveChanged)
    Q_PROPERTY(int activeVideoSlot READ activeVideoSlot NOTIFY activeVideoSlotChanged)
    // After the recovery ladder of a live channel ends, the controller reconnects by itself: the
    // try it waits for or runs (0: none) and the seconds before it starts; the pauses (ms) between
    // tries, the last one repeating.
    Q_PROPERTY(int reconnectAttempt READ reconnectAttempt NOTIFY reconnectAttemptChanged)
    Q_PROPERTY(int reconnectSecondsLeft READ reconnectSecondsLeft NOTIFY reconnectSecondsLeftChanged)
    Q_PROPERTY(bool pictureLost READ pictureLost NOTIFY pictureLostChanged)
    Q_PROPERTY(QVariantList reconnectDelaysMs READ reconnectDelaysMs WRITE setReconnectDelaysMs NOTIFY reconnectDelaysMsChanged)

public:
    // The core keeps api in a QPointer: it is not owned here, and the pointer turns null if the
    // client is destroyed first.
    explicit LivePlaybackController(ApiClient *api);
    ~LivePlaybackController() override;

    QString state() const { return m_core.state(); }
    QString lastError() const { return m_core.lastError(); }
    QString activeChannelId() const { return m_core.activeChannelId(); }
    QString activeContentId() const { return m_core.activeContentId(); }
    QString activeContentKind() const { return m_core.activeContentKind(); }
    QString activeTitle() const { return m_core.activeTitle(); }
    QString diagnosticsSessionId() const { return m_core.diagnosticsSessionId(); }
    QString decoderMode() const { return m_core.decoderMode(); }
    bool busy() const { return m_core.busy(); }
    // True does not mean that the user paused: it is also the initial value and the one stop()
    // leaves. During playback a poll every 500 ms sets it whenever the player is not playing and
    // the state is neither "buffering" nor "opening".
    bool paused() const { return m_core.paused(); }
    double volume() const { return m_core.volume(); }
    bool muted() const { return m_core.muted(); }
    // While a seek is in flight this holds the target, not the time the player still reports.
    // Otherwise it follows the polled player time, so 90500 ms reads as 90.5.
    double positionSeconds() const { return m_core.positionSeconds(); }
    double durationSeconds() const { return m_core.durationSeconds(); }
    QVariantList audioTracks() const { return m_core.audioTracks(); }
    QString selectedAudioTrackId() const { return m_core.selectedAudioTrackId(); }
    QVariantMap recommendedNextEpisode() const { return m_core.recommendedNextEpisode(); }
    QString videoFillMode() const { return m_core.videoFillMode(); }
    bool liveFullscreenActive() const { return m_core.liveFullscreenActive(); }
    int activeVideoSlot() const { return m_core.activeVideoSlot(); }
    int reconnectAttempt() const { return m_core.reconnectAttempt(); }
    int reconnectSecondsLeft() const { return m_core.reconnectSecondsLeft(); }
    bool pictureLost() const { return m_core.pictureLost(); }
    QVariantList reconnectDelaysMs() const { return m_core.reconnectDelaysMs(); }
    void setReconnectDelaysMs(const QVariantList &delays);

    void setVideoFillMode(const QString &value) { m_core.setVideoFillMode(value); }
    void setLiveFullscreenActive(bool value) { m_core.setLiveFullscreenActive(value); }

    Q_INVOKABLE void playChannel(const QString &channelId);
    Q_INVOKABLE void playVod(const QString &kind, const QString &itemId, const QString &title = QString());
    Q_INVOKABLE void retryCurrent();
    // Also cancels a pending reconnect and makes late source replies stale, so neither can start
    // the stopped playback again. The timeline returns to 0, but stop() itself leaves lastError
    // and the active ids as they were.
    Q_INVOKABLE void stop();
    Q_INVOKABLE void pause();
    // After a title has ended this opens it again from the start. If libVLC refuses to play, state
    // and paused stay unchanged.
    Q_INVOKABLE void resume();
    Q_INVOKABLE void togglePause();
    // Clamped to 0.0 to 1.0, with NaN ignored. A value of 0 also mutes, but the last audible
    // volume is remembered for toggleMuted().
    Q_INVOKABLE void setVolume(double value);
    // Muting publishes volume 0, and unmuting brings the remembered level back: 0.4 becomes 0,
    // then 0.4 again.
    Q_INVOKABLE void toggleMuted();
    // Works for VOD content only. Negative targets become 0, but this flavour does not cap a
    // target at the duration. On an ended title of 100 s, 97 reopens it there, while 98 or more
    // does nothing because of the 2 s end guard.
    Q_INVOKABLE void seekTo(double seconds);
    // Counts from the published position, which seekTo() moves at once, so two quick steps of 10
    // from 60 reach 80.
    Q_INVOKABLE void seekBy(double seconds);
    Q_INVOKABLE void selectAudioTrack(const QString &trackId);
    Q_INVOKABLE void playRecommendedNextEpisode();
    Q_INVOKABLE void setVideoSurfaceHandle(int slotIndex, qulonglong handle);
    Q_INVOKABLE void setVideoSurfaceGeometry(int slotIndex, int width, int height);
    Q_INVOKABLE void refreshVideoLayout();
    // libVLC made ready on a worker thread before the first channel is asked for.
    Q_INVOKABLE void prepare();

    // The shared core, for diagnostics and tests (they read its state and replace its clock).
    corvale::playback::PlaybackCore &core() { return m_core; }
    const corvale::playback::PlaybackCore &core() const { return m_core; }

signals:
    void stateChanged();
    void lastErrorChanged();
    void activeChannelIdChanged();
    // The core stores id, kind and title before it signals the first of them, so a handler here
    // already reads the new kind and title.
    void activeContentIdChanged();
    void activeContentKindChanged();
    void activeTitleChanged();
    void diagnosticsSessionIdChanged();
    void decoderModeChanged();
    void busyChanged();
    void pausedChanged();
    void volumeChanged();
    void mutedChanged();
    void positionSecondsChanged();
    void durationSecondsChanged();
    void audioTracksChanged();
    void selectedAudioTrackIdChanged();
    void recommendedNextEpisodeChanged();
    void videoFillModeChanged();
    void liveFullscreenActiveChanged();
    void activeVideoSlotChanged();
    void reconnectAttemptChanged();
    void reconnectSecondsLeftChanged();
    void pictureLostChanged();
    void reconnectDelaysMsChanged();

private:
    // Destroyed after this class's destructor body but before the QObject base, so the core's
    // timers are gone while their context object still exists.
    corvale::playback::PlaybackCore m_core;
};
