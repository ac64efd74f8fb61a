// Properties, transport operations, the timeline and the destruction sequence.
#include "playback/PlaybackCore.h"

#include "api/ApiClient.h"
#include "media/LibVlcRuntime.h"
#include "platform/HeapTrim.h"

#include <QDateTime>
#include <QSettings>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace corvale::playback {

namespace {

// Doubles are published with Qt's fuzzy equality, shifted by one so that values near zero compare sanely.
bool fuzzyEqual(double a, double b)
{
    // qFuzzyCompare scales its tolerance by the smaller operand, so against 0.0 it accepts nothing
    // but 0.0. Shifted, 0.0 and 1e-13 become values near 1.0 and count as equal.
    return qFuzzyCompare(a + 1.0, b + 1.0);
}

} // namespace

PlaybackCore::PlaybackCore(QObject *owner, ApiClient *api, Flavour flavour, Notifier notifier)
    : m_owner(owner)
    , m_flavour(flavour)
    , m_notifier(std::move(notifier))
    , m_api(api)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    m_pollTimer.setInterval(kPollIntervalMs);
    m_pollTimer.setSingleShot(false);
    QObject::connect(&m_pollTimer, &QTimer::timeout, m_owner, [this] { pollTick(); });
    m_reconnectTimer.setSingleShot(true);
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, m_owner, [this] { reconnectNow(); });
    m_heapTrimTimer.setSingleShot(true);
    m_heapTrimTimer.setInterval(kHeapTrimDelayMs);
    QObject::connect(&m_heapTrimTimer, &QTimer::timeout, m_owner,
                     [] { QThreadPool::globalInstance()->start([] { platform::releaseFreedMemory(); }); });
    m_reconnectTryTimer.setSingleShot(true);
    m_reconnectTryTimer.setInterval(kReconnectTryTimeoutMs);
    QObject::connect(&m_reconnectTryTimer, &QTimer::timeout, m_owner, [this] { giveUpReconnectTry(); });
    m_reconnectTicker.setInterval(250);
    QObject::connect(&m_reconnectTicker, &QTimer::timeout, m_owner, [this] { updateReconnectCountdown(); });
    for (int i = 0; i < int(m_slots.size()); ++i)
        m_slots[i].eventContext = SlotEventContext{this, i};
    joinShared();
}

PlaybackCore::~PlaybackCore()
{
    // The owner normally ran shutdown() already; this only frees what libVLC still holds.
    m_notifier = nullptr;
    shutdown();
}

void PlaybackCore::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    cancelReconnect();
    leaveShared();
    LibVlcRuntime &vlc = LibVlcRuntime::instance();
    stopToIdle();
    // Players before the instance; releasing a player ends its event threads, so no callback can
    // reach this object afterwards. Events already posted die with the owner.
    for (VideoSlot &slot : m_slots) {
        if (slot.player) {
            vlc.mediaPlayerRelease(slot.player);
            slot.player = nullptr;
        }
    }
    takeInstanceAhead();
    if (m_vlcInstance) {
        vlc.release(m_vlcInstance);
        m_vlcInstance = nullptr;
    }
}

void PlaybackCore::setClock(Clock clock)
{
    // An empty function is replaced by the system clock, since now() calls the clock without
    // checking it.
    m_clock = clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); });
}

// ---- setters ----------------------------------------------------------------

void PlaybackCore::notify(Property property) const
{
    if (m_notifier)
        m_notifier(property);
}

// Generates setters that compare exactly and store before notifying, so a listener reading the
// getter sees the new value. Setting an equal value emits nothing.
#define CORVALE_EXACT_SETTER(Name, Type, member, prop)                                                               \
    void PlaybackCore::Name(Type value)                                                                              \
    {                                                                                                                \
        if (member == value)                                                                                         \
            return;                                                                                                  \
        member = value;                                                                                              \
        notify(Property::prop);                                                                                      \
    }

CORVALE_EXACT_SETTER(setState, const QString &, m_state, State)
CORVALE_EXACT_SETTER(setLastError, const QString &, m_lastError, LastError)
CORVALE_EXACT_SETTER(setActiveChannelId, const QString &, m_activeChannelId, ActiveChannelId)
CORVALE_EXACT_SETTER(setDiagnosticsSessionId, const QString &, m_diagnosticsSessionId, DiagnosticsSessionId)
CORVALE_EXACT_SETTER(setDecoderMode, const QString &, m_decoderMode, DecoderMode)
CORVALE_EXACT_SETTER(setBusy, bool, m_busy, Busy)
CORVALE_EXACT_SETTER(setPaused, bool, m_paused, Paused)
CORVALE_EXACT_SETTER(setMuted, bool, m_muted, Muted)
CORVALE_EXACT_SETTER(setAudioTracks, const QVariantList &, m_audioTracks, AudioTracks)
CORVALE_EXACT_SETTER(setSelectedAudioTrackId, const QString &, m_selectedAudioTrackId, SelectedAudioTrackId)
CORVALE_EXACT_SETTER(setSubtitleTracks, const QVariantList &, m_subtitleTracks, SubtitleTracks)
CORVALE_EXACT_SETTER(setSelectedSubtitleTrackId, const QString &, m_selectedSubtitleTrackId, SelectedSubtitleTrackId)
CORVALE_EXACT_SETTER(setRecommendedNextEpisode, const QVariantMap &, m_recommendedNextEpisode, RecommendedNextEpisode)
CORVALE_EXACT_SETTER(setActiveVideoSlot, int, m_activeVideoSlot, ActiveVideoSlot)

#undef CORVALE_EXACT_SETTER

void PlaybackCore::setVolumeProperty(double value)
{
    if (fuzzyEqual(m_volume, value))
        return;
    m_volume = value;
    notify(Property::Volume);
}

void PlaybackCore::setPositionSeconds(double value)
{
    if (fuzzyEqual(m_positionSeconds, value))
        return;
    m_positionSeconds = value;
    notify(Property::PositionSeconds);
}

void PlaybackCore::setDurationSeconds(double value)
{
    if (fuzzyEqual(m_durationSeconds, value))
        return;
    m_durationSeconds = value;
    notify(Property::DurationSeconds);
}

// All fields are stored before the first notification, so a listener for the id does not read the
// kind or title of the previous content. The mode has no property and changes silently.
void PlaybackCore::setContent(ContentMode mode, const QString &id, const QString &kind, const QString &title)
{
    m_contentMode = mode;
    const bool idChanged = m_activeContentId != id;
    const bool kindChanged = m_activeContentKind != kind;
    const bool titleChanged = m_activeTitle != title;
    m_activeContentId = id;
    m_activeContentKind = kind;
    m_activeTitle = title;
    if (idChanged)
        notify(Property::ActiveContentId);
    if (kindChanged)
        notify(Property::ActiveContentKind);
    if (titleChanged)
        notify(Property::ActiveTitle);
}

libvlc_media_player_t *PlaybackCore::slotPlayer(int index) const
{
    // An invalid index gives null, the same as an empty slot, so callers need one check for both.
    return validSlot(index) ? m_slots[index].player : nullptr;
}

// ---- timeline -----------------------------------------------------------------

void PlaybackCore::resetTimeline()
{
    m_pollTimer.stop();
    m_pictureStarted = false;
    m_bufferFilled = false;
    // A seek left over from the previous playback would otherwise hold back the position of the
    // next one.
    m_seekTargetSeconds = -1.0;
    setPositionSeconds(0.0);
    setDurationSeconds(0.0);
    setPaused(true);
}

void PlaybackCore::pollTick()
{
    libvlc_media_player_t *player = activePlayer();
    if (!player)
        return;
    LibVlcRuntime &vlc = LibVlcRuntime::instance();
    const libvlc_time_t time = vlc.mediaPlayerGetTime(player);
    const libvlc_time_t length = vlc.mediaPlayerGetLength(player);
    const double seconds = time < 1 ? 0.0 : double(time) / 1000.0;
    // Until the player has moved, it still reports the time before the seek; taking that would make
    // the next seekBy start from there, so quick presses of the same key would not add up. While it
    // fills its buffer at the new place it reports no time at all (0), however long that takes on a
    // slow source: the target stays, or the position would read 0 and a resume point be lost with it.
    if (m_seekTargetSeconds >= 0.0
        && (std::abs(seconds - m_seekTargetSeconds) <= kSeekSettleSeconds
            || (now() - m_seekStartedMs >= kSeekSettleMs && time >= 1)))
        m_seekTargetSeconds = -1.0;
    // Past its start, a film reads no time (and at times no length) for a while when libVLC
    // settles a jump or a pause under load: that is no timeline, not 00:00. Taking it would put
    // the film at its start and lose its resume point with it.
    const bool noTimeline = isVodContent() && time < 1 && m_seekTargetSeconds < 0.0
                            && m_positionSeconds > kSeekSettleSeconds;
    if (m_seekTargetSeconds < 0.0 && !noTimeline)
        setPositionSeconds(seconds);
    if (!(noTimeline && length < 1))
        setDurationSeconds(length < 1 ? 0.0 : double(length) / 1000.0);
    const bool playing = vlc.mediaPlayerIsPlaying(player) != 0;
    setPaused(!playing && m_state != QLatin1String("buffering") && m_state != QLatin1String("opening"));
}

void PlaybackCore::scheduleHeapTrim()
{
    m_heapTrimTimer.start();
}

void PlaybackCore::startPlayback()
{
    scheduleHeapTrim();
    ++m_playbackGeneration;
    m_holdAtEndSeconds = -1.0;
    m_endedWhileResolving = false;
    m_authRefreshUsed = false;
}

// ---- transport ----------------------------------------------------------------

void PlaybackCore::stop()
{
    // Whatever was still being resolved for the stopped playback must not start it again, nor
    // may a reconnect.
    ++m_playbackGeneration;
    cancelReconnect();
    stopToIdle();
    scheduleHeapTrim();
}

void PlaybackCore::stopToIdle()
{
    m_pollTimer.stop();
    if (m_slots[0].player) {
        LibVlcRuntime::instance().mediaPlayerStop(m_slots[0].player);
        // Whatever the stop itself raised (a last Buffering, Stopped) is still queued: it must not
        // move the idle state.
        m_slots[0].eventContext.stops.fetch_add(1);
    }
    m_resolvedSource = QJsonObject();
    m_softwareFallbackActive = false;
    m_vodReResolved = false;
    m_autoAudioReResolve = false;
    m_waitingForSurface = false;
    m_pendingSeekSeconds = 0.0;
    m_holdAtEndSeconds = -1.0;
    m_endedWhileResolving = false;
    setBusy(false);
    setPaused(true);
    setState(QStringLiteral("idle"));
    resetTimeline();
}

void PlaybackCore::pause()
{
    libvlc_media_player_t *player = m_slots[0].player;
    if (!player)
        return;
    // An explicit 1 pauses rather than toggles, so a second pause() does not resume playback.
    LibVlcRuntime::instance().mediaPlayerSetPause(player, 1);
    setPaused(true);
    // This asks which controller owns the core, not what is playing: VOD content in the live
    // controller keeps its state text.
    if (isVodClass())
        setState(QStringLiteral("paused"));
}

void PlaybackCore::resume()
{
    libvlc_media_player_t *player = m_slots[0].player;
    if (!player)
        return;
    // At the end of a title, play means "again from the start".
    if (replayEnded(0.0))
        return;
    if (LibVlcRuntime::instance().mediaPlayerPlay(player) != 0)
        return;
    setPaused(false);
    setState(QStringLiteral("playing"));
}

void PlaybackCore::togglePause()
{
    if (!m_slots[0].player)
        return;
    if (m_paused)
        resume();
    else
        pause();
}

void PlaybackCore::seekTo(double seconds)
{
    libvlc_media_player_t *player = m_slots[0].player;
    if (!player || !isVodContent() || std::isnan(seconds))
        return;
    double target = std::max(0.0, seconds);
    if (isVodClass() && m_durationSeconds > 0.0)
        target = std::min(target, m_durationSeconds);
    // An ended player no longer seeks: the title opens again at the target (not at its very end).
    if (m_state == QLatin1String("ended")) {
        if (m_durationSeconds <= 0.0 || target < m_durationSeconds - kEndGuardSeconds)
            replayEnded(target);
        return;
    }
    LibVlcRuntime::instance().mediaPlayerSetTime(player, libvlc_time_t(target * 1000.0));
    m_seekTargetSeconds = target;
    m_seekStartedMs = now();
    if (isVodClass())
        QTimer::singleShot(kSeekPollDelayMs, m_owner, [this] { pollTick(); });
    setPositionSeconds(target);
}

void PlaybackCore::seekBy(double seconds)
{
    if (!m_slots[0].player || !isVodContent() || std::isnan(seconds))
        return;
    // Two steps of +10 from 50 s give 60 and then 70, because seekTo publishes its target at once.
    // A step of -10 from 4 s stops at 0.
    seekTo(std::max(0.0, m_positionSeconds + seconds));
}

void PlaybackCore::setVolume(double value)
{
    if (std::isnan(value))
        return;
    const double v = std::clamp(value, 0.0, 1.0);
    if (v > 0.0)
        m_lastAudibleVolume = v;
    setVolumeProperty(v);
    setMuted(v <= 0.0);
    applyAudioSettings(activePlayer(), v > 0.0);
    shareAudio();
}

void PlaybackCore::toggleMuted()
{
    if (m_muted) {
        setVolumeProperty(m_lastAudibleVolume > 0.0 ? m_lastAudibleVolume : 1.0);
        setMuted(false);
        applyAudioSettings(activePlayer(), true);
    } else {
        if (m_volume > 0.0)
            m_lastAudibleVolume = m_volume;
        setVolumeProperty(0.0);
        setMuted(true);
        applyAudioSettings(activePlayer(), false);
    }
    shareAudio();
}

bool PlaybackCore::replayEnded(double seconds)
{
    if (m_state != QLatin1String("ended") || !isVodContent() || m_resolvedSource.isEmpty() || !m_slots[0].player)
        return false;
    // The source the title ended with opens again in the same player; no new resolution, no report.
    const double duration = m_durationSeconds;
    m_pendingSeekSeconds = std::max(0.0, seconds);
    m_softwareFallbackActive = false;
    m_vodReResolved = false;
    setDecoderMode(QStringLiteral("hardware"));
    setLastError(QString());
    resetTimeline();
    setDurationSeconds(duration);
    openSource(m_resolvedSource, 0, false, false);
    return true;
}

} // namespace corvale::playback
