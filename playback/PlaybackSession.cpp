// The libVLC side of a controller: instance and players, opening a source with its media options,
// audio settings, and the hand-over of libVLC's events to the GUI thread.
#include "playback/PlaybackCore.h"

#include "media/LibVlcRuntime.h"

#include <QByteArray>
#include <QJsonValue>
#include <QMetaObject>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace corvale::playback {

namespace {

// Instance-wide defaults. mediaOptions puts its own caching values on each media, and those take
// precedence for that media; 400 and 300 are the same figures it uses for the fast profile outside
// VOD.
const char *const kInstanceArguments[] = {
    "--quiet", "--no-video-title-show", "--http-reconnect", "--network-caching=400", "--file-caching=300",
};

// In order of preference: applyAudioSettings stops at the first name libVLC accepts.
const char *const kAudioOutputs[] = {"mmdevice", "wasapi", "directsound", "waveout"};

// The player events a slot listens to, in the order they are attached.
const int kAttachedEvents[] = {
    LibVlcEvent::MediaPlayerPlaying,          LibVlcEvent::MediaPlayerBuffering,
    LibVlcEvent::MediaPlayerEncounteredError, LibVlcEvent::MediaPlayerStopped,
    LibVlcEvent::MediaPlayerEndReached,
};

// A missing "headers" entry, or one that is not an object, turns into an empty object, so the
// result is an empty string and not a failure. Keys are matched by exact case.
QString headerValue(const QJsonObject &source, const char *name)
{
    return PlaybackCore::jsonText(source.value(QStringLiteral("headers")).toObject().value(QLatin1String(name)))
        .trimmed();
}

// Tests for empty, not for blanks, so callers must trim the first value beforehand. The second is
// returned as it is, even when empty.
QString firstNonBlank(const QString &a, const QString &b)
{
    return a.isEmpty() ? b : a;
}

} // namespace

// Numbers and booleans become text, so an id sent as 3 compares equal to one sent as "3". Null,
// missing values, arrays and objects give an empty string, which callers treat as absent.
QString PlaybackCore::jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
    case QJsonValue::Bool:
        return value.toVariant().toString();
    default:
        return QString();
    }
}

bool PlaybackCore::isPlayableUrl(const QString &url, const QString &transport)
{
    const QString text = url.trimmed();
    // libVLC reads the address as given: no control character may ride along with it.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    const QUrl parsed(text);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    const bool hasHost = !parsed.host().isEmpty();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return hasHost;
    // An address without a scheme and an empty transport compare equal here, but no branch below
    // accepts an empty scheme, so it still ends in false.
    const bool named = transport.trimmed().compare(scheme, Qt::CaseInsensitive) == 0;
    if (scheme == QLatin1String("rtsp") || scheme == QLatin1String("rtmp"))
        return named && hasHost;
    // A multicast or RTP source may name only a port ("udp://@:1234" listens on every address).
    if (scheme == QLatin1String("udp") || scheme == QLatin1String("rtp"))
        return named && (hasHost || parsed.port() > 0);
    return false;
}

// Everything except "safe", in any case and with any padding, becomes "fast", including an empty
// value. Callers can therefore compare the result with the exact word.
QString PlaybackCore::normalizeCacheProfile(const QString &value)
{
    return value.trimmed().toLower() == QLatin1String("safe") ? QStringLiteral("safe") : QStringLiteral("fast");
}

// Caching values are in milliseconds. VOD uses 1200/1000 whatever the profile says; other modes
// get 1000/800 for "safe" and 400/300 for "fast".
QStringList PlaybackCore::mediaOptions(const QJsonObject &source, ContentMode mode, const QString &cacheProfile,
                                       const QString &decoderMode)
{
    int networkCaching = 1200;
    int fileCaching = 1000;
    if (mode != ContentMode::Vod) {
        const bool safe = normalizeCacheProfile(cacheProfile) == QLatin1String("safe");
        networkCaching = safe ? 1000 : 400;
        fileCaching = safe ? 800 : 300;
    }
    // The source's own field wins over the header of the same meaning; the header is used only
    // when that field is missing or blank.
    const QString userAgent = firstNonBlank(jsonText(source.value(QStringLiteral("userAgent"))).trimmed(),
                                            headerValue(source, "User-Agent"));
    const QString cookie =
        firstNonBlank(jsonText(source.value(QStringLiteral("cookie"))).trimmed(), headerValue(source, "Cookie"));
    // Both spellings are accepted, and "Referer" wins if both are filled.
    const QString referrer = firstNonBlank(headerValue(source, "Referer"), headerValue(source, "Referrer"));

    QStringList options;
    // The decoder mode is compared exactly: any value other than "hardware" turns hardware
    // decoding off.
    options << QStringLiteral(":network-caching=%1").arg(networkCaching)
            << QStringLiteral(":file-caching=%1").arg(fileCaching)
            << (decoderMode == QLatin1String("hardware") ? QStringLiteral(":avcodec-hw=any")
                                                         : QStringLiteral(":avcodec-hw=none"));
    if (!userAgent.isEmpty())
        options << QStringLiteral(":http-user-agent=%1").arg(userAgent);
    if (!cookie.isEmpty())
        options << QStringLiteral(":http-cookie=%1").arg(cookie);
    if (!referrer.isEmpty())
        options << QStringLiteral(":http-referrer=%1").arg(referrer);
    return options;
}

void PlaybackCore::prepareInstance()
{
    if (m_shutDown || m_vlcInstance || m_instanceAhead.valid())
        return;
    LibVlcRuntime &vlc = LibVlcRuntime::instance();
    // Loaded here, on this thread: the worker only calls into the loaded library.
    if (!vlc.ensureLoaded())
        return;
    m_instanceAhead = std::async(std::launch::async, [&vlc] {
        return vlc.newInstance(int(std::size(kInstanceArguments)), kInstanceArguments);
    });
}

// Waits for the instance being made ahead, if any; true when it is there.
bool PlaybackCore::takeInstanceAhead()
{
    if (!m_instanceAhead.valid())
        return false;
    libvlc_instance_t *made = m_instanceAhead.get();
    if (m_vlcInstance) {
        LibVlcRuntime::instance().release(made);
        return true;
    }
    m_vlcInstance = made;
    return m_vlcInstance != nullptr;
}

bool PlaybackCore::ensurePlayer(int slotIndex)
{
    if (validSlot(slotIndex) && m_slots[slotIndex].player && m_vlcInstance)
        return true;
    LibVlcRuntime &vlc = LibVlcRuntime::instance();
    if (!m_vlcInstance)
        takeInstanceAhead();
    if (!m_vlcInstance) {
        m_vlcInstance = vlc.newInstance(int(std::size(kInstanceArguments)), kInstanceArguments);
        if (!m_vlcInstance) {
            setState(QStringLiteral("error"));
            const QString loadError = vlc.loadErrorText();
            setLastError(loadError.trimmed().isEmpty() ? QStringLiteral("libVLC runtime yuklenemedi.") : loadError);
            return false;
        }
    }
    if (validSlot(slotIndex)) {
        VideoSlot &slot = m_slots[slotIndex];
        if (slot.player) {
            vlc.mediaPlayerRelease(slot.player);
            slot.player = nullptr;
        }
        slot.player = vlc.mediaPlayerNew(m_vlcInstance);
        slot.forcedAspect.clear();
        if (slot.player) {
            libvlc_event_manager_t *events = vlc.mediaPlayerEventManager(slot.player);
            for (const int type : kAttachedEvents)
                vlc.eventAttach(events, type, &PlaybackCore::vlcEventCallback, &slot.eventContext);
            applyAudioSettings(slot.player, true);
            if (slot.surfaceHandle)
                vlc.mediaPlayerSetWindow(slot.player, slot.surfaceHandle);
        }
        if (slot.player)
            return true;
    }
    setState(QStringLiteral("error"));
    setLastError(QStringLiteral("libVLC player baslatilamadi."));
    return false;
}

void PlaybackCore::openSource(const QJsonObject &source, int slotIndex, bool fromCache, bool prefetched)
{
    const QString url = jsonText(source.value(QStringLiteral("url")));
    // An address libVLC must not open (a local file, a device, another access module) counts as none.
    // Checked before libVLC is touched: its first instance loads every plugin, most of a second
    // on the GUI thread, and a refused address needs none of it.
    if (url.trimmed().isEmpty() || !isPlayableUrl(url, jsonText(source.value(QStringLiteral("transport"))))) {
        failPlayback(QStringLiteral("Native playback source URL bos geldi."), QStringLiteral("missing-url"));
        return;
    }
    if (!ensurePlayer(slotIndex)) {
        failPlayback(m_lastError.trimmed().isEmpty() ? QStringLiteral("libVLC player baslatilamadi.") : m_lastError,
                     QStringLiteral("player-init-failed"));
        return;
    }
    VideoSlot &slot = m_slots[slotIndex];
    slot.source = source;
    slot.fromCache = fromCache;
    slot.prefetched = prefetched;
    m_resolvedSource = source;
    setDiagnosticsSessionId(jsonText(source.value(QStringLiteral("diagnosticsSessionId"))));
    m_endedWhileResolving = false;
    setState(QStringLiteral("opening"));

    if (!slot.surfaceHandle) {
        m_waitingForSurface = true;
        setBusy(true);
        setPaused(true);
        return;
    }
    m_waitingForSurface = false;

    LibVlcRuntime &vlc = LibVlcRuntime::instance();
    // The address as checked above: libVLC would read surrounding blanks as part of a local path.
    libvlc_media_t *media = vlc.mediaNewLocation(m_vlcInstance, url.trimmed().toUtf8().constData());
    if (!media) {
        const QString message = QStringLiteral("libVLC medya nesnesi olusturulamadi.");
        if (isVodContent())
            reResolveVod(message);
        else
            advanceCandidate(message);
        return;
    }
    const QStringList options = mediaOptions(source, m_contentMode, m_cacheProfile, m_decoderMode);
    for (const QString &option : options) {
        if (!option.trimmed().isEmpty())
            vlc.mediaAddOption(media, option.toUtf8().constData());
    }
    m_pictureStarted = false;
    m_bufferFilled = false;
    vlc.mediaPlayerSetMedia(slot.player, media);
    vlc.mediaRelease(media);
    if (slot.surfaceHandle)
        vlc.mediaPlayerSetWindow(slot.player, slot.surfaceHandle);
    if (vlc.mediaPlayerPlay(slot.player) != 0) {
        if (!m_softwareFallbackActive && m_decoderMode == QLatin1String("hardware"))
            switchToSoftwareDecode(QStringLiteral("Hardware decode open basarisiz."));
        else if (isVodContent())
            reResolveVod(QStringLiteral("libVLC medya oynatici VOD akisini acamadi."));
        else
            advanceCandidate(QStringLiteral("libVLC medya oynatici acilamadi."));
        return;
    }
    applyAudioSettings(slot.player, true);
    setBusy(false);
    setPaused(false);
}

// Safe to call repeatedly: openSource calls it after play and onPlaying calls it once more. With
// chooseOutput false, only volume and mute are touched.
void PlaybackCore::applyAudioSettings(libvlc_media_player_t *player, bool chooseOutput)
{
    if (!player)
        return;
    LibVlcRuntime &vlc = LibVlcRuntime::instance();
    if (chooseOutput) {
        for (const char *name : kAudioOutputs) {
            if (vlc.audioOutputSet(player, name) == 0)
                break;
        }
    }
    // While muted, the last audible volume is still sent, so unmuting returns to it; full volume
    // stands in when none was recorded.
    const double base = m_muted ? (m_lastAudibleVolume > 0.0 ? m_lastAudibleVolume : 1.0) : m_volume;
    // The 0 to 1 range becomes libVLC's percentage with rounding: 0.457 gives 46, and 1.3 is
    // clamped to 100.
    const int level = int(std::lround(std::clamp(base, 0.0, 1.0) * 100.0));
    vlc.audioSetVolume(player, level);
    vlc.audioSetMute(player, m_muted ? 1 : 0);
    if (m_muted)
        return;
    // Reads the mute state back and clears it again if it did not take. libVLC reports -1 for an
    // unknown state, which also counts as not cleared.
    if (vlc.audioGetMute(player) != 0)
        vlc.audioSetMute(player, 0);
    // A volume of 0 or -1 after asking for an audible level means the request did not take, so it
    // is sent again. A requested level of 0 is left alone.
    if (level > 0 && vlc.audioGetVolume(player) <= 0)
        vlc.audioSetVolume(player, level);
}

// Stores the window for the slot and resumes an open that was waiting for one. A zero handle is
// stored but not passed to the player, so the next openSource on this slot waits again.
void PlaybackCore::setVideoSurfaceHandle(int slotIndex, qulonglong handle)
{
    if (!validSlot(slotIndex))
        return;
    VideoSlot &slot = m_slots[slotIndex];
    if (slot.surfaceHandle == handle)
        return;
    slot.surfaceHandle = handle;
    if (slot.player && handle != 0)
        LibVlcRuntime::instance().mediaPlayerSetWindow(slot.player, handle);
    // The waiting flag is cleared before the call is queued, so a second handle arriving before
    // the timer fires does not queue a second open.
    if (handle != 0 && m_waitingForSurface && !slot.source.isEmpty()) {
        m_waitingForSurface = false;
        // A copy, because the slot may be given another source before the timer fires. With
        // m_owner as context, Qt drops the call if the owner is destroyed first.
        const QJsonObject source = slot.source;
        const quint64 generation = m_playbackGeneration;
        QTimer::singleShot(0, m_owner, [this, source, slotIndex, generation] {
            // A playback started or stopped in the meantime owns the slot now.
            if (generation != m_playbackGeneration)
                return;
            openSource(source, slotIndex, false, false);
        });
    }
}

// ---- events -------------------------------------------------------------------

// Runs on whatever thread libVLC raises the event from. It copies what it needs out of the event and
// posts the handler to the controller's thread; Qt drops the posted call if the controller is gone.
void PlaybackCore::vlcEventCallback(const libvlc_event_t *event, void *userData)
{
    const auto *context = static_cast<const SlotEventContext *>(userData);
    if (!event || !context || !context->core)
        return;
    PlaybackCore *core = context->core;
    const int slot = context->slotIndex;
    // Taken when the event is raised and compared when it is delivered. An event raised at count 4
    // and delivered at count 5 belongs to playback that has since been stopped, so it is dropped.
    const quint32 stops = context->stops.load();
    QObject *owner = core->m_owner; // fixed for the life of the core; never written after construction
    // Posted to the controller's thread, and dropped there if the slot was stopped since.
    const auto post = [owner, core, slot, stops](auto handler) {
        // Queued, never direct: the handlers call back into libVLC, which can deadlock when done
        // from inside its own event callback.
        QMetaObject::invokeMethod(
            owner,
            [core, slot, stops, handler] {
                if (core->m_slots[slot].eventContext.stops.load() == stops)
                    handler();
            },
            Qt::QueuedConnection);
    };
    switch (event->type) {
    case LibVlcEvent::MediaPlayerPlaying:
        post([core, slot] { core->onPlaying(slot); });
        break;
    case LibVlcEvent::MediaPlayerBuffering: {
        // Read now, because the event structure is valid only during the callback.
        const double percentage = double(event->u.media_player_buffering.new_cache);
        post([core, slot, percentage] { core->onBuffering(slot, percentage); });
        break;
    }
    case LibVlcEvent::MediaPlayerEncounteredError:
        post([core, slot] { core->onEncounteredError(slot); });
        break;
    case LibVlcEvent::MediaPlayerStopped:
        post([core] { core->onStopped(); });
        break;
    case LibVlcEvent::MediaPlayerEndReached:
        post([core, slot] { core->onEndReached(slot); });
        break;
    default:
        break;
    }
}

void PlaybackCore::onPlaying(int slotIndex)
{
    if (m_shutDown)
        return;
    setBusy(false);
    setLastError(QString());
    setState(QStringLiteral("playing"));
    setPaused(false);
    m_waitingForSurface = false;
    m_pictureStarted = true;
    if (validSlot(slotIndex)) {
        const VideoSlot &slot = m_slots[slotIndex];
        setActiveVideoSlot(slotIndex);
        if (!slot.channelId.isEmpty())
            setActiveChannelId(slot.channelId);
        if (!slot.source.isEmpty()) {
            m_resolvedSource = slot.source;
            setDiagnosticsSessionId(jsonText(slot.source.value(QStringLiteral("diagnosticsSessionId"))));
        }
    }
    libvlc_media_player_t *player = slotPlayer(slotIndex);
    applyAudioSettings(player, true);
    if (!m_pollTimer.isActive())
        m_pollTimer.start();
    if (isVodClass()) {
        applySubtitleSelection(slotIndex);
        refreshSubtitleTracks(slotIndex);
    }
    applyVideoLayout(slotIndex);
    if (m_pendingSeekSeconds > 0.0 && isVodContent()) {
        LibVlcRuntime::instance().mediaPlayerSetTime(player, libvlc_time_t(m_pendingSeekSeconds * 1000.0));
        m_pendingSeekSeconds = 0.0;
    }
    pollTick();

    // A reconnect that plays is a recovery too; its countdown ends here (the outage, for the
    // pauses' sake, only once data flows: see onBuffering).
    const bool recovered =
        m_softwareFallbackActive || m_vodReResolved || m_activeCandidateIndex > 0 || m_reconnectAttempt > 0;
    setReconnectAttempt(0);
    m_reconnectTryTimer.stop();
    setPictureLost(false);
    if (isLiveContent()) {
        const QString channelId = validSlot(slotIndex) ? m_slots[slotIndex].channelId : QString();
        reportHealthEvent(recovered ? QStringLiteral("recovered") : QStringLiteral("playing"),
                          QStringLiteral("playing"), QString(), QString(), slotIndex, channelId);
        // The channel switch, if one was being timed, has been reported with this picture.
        m_switchStartMs = 0;
        prefetchNeighbours();
    } else if (isVodContent() && recovered) {
        reportHealthEvent(QStringLiteral("recovered"), QStringLiteral("playing"), QString(), QString(), slotIndex,
                          QString());
    }

    m_softwareFallbackActive = false;
    m_vodReResolved = false;
    m_stallWindowStartMs = now();
    m_lastStallMs = 0;
    m_stallCount = 0;
}

void PlaybackCore::onBuffering(int slotIndex, double percentage)
{
    Q_UNUSED(slotIndex);
    if (m_shutDown)
        return;
    if (percentage >= 100.0) {
        m_bufferFilled = true;
        if (m_pictureStarted && m_reconnectAttempt == 0 && m_reconnectStreak > 0) {
            // The channel is back for real: a later outage starts with the shortest pause again.
            m_reconnectStreak = 0;
            m_reconnectChannelId.clear();
        }
        if (m_pictureStarted && m_state == QLatin1String("buffering")) {
            // Refilled after the picture had started: no new Playing event will come.
            setLastError(QString());
            setState(QStringLiteral("playing"));
        }
    } else {
        // A film paused by the user goes on filling its buffer (a seek still settling): it stays
        // paused, or the next full buffer would report it playing.
        if (m_state != QLatin1String("paused"))
            setState(QStringLiteral("buffering"));
        if (isLiveContent() && percentage < kLowBufferPercent && m_bufferFilled) {
            noteStall(QStringLiteral("Canli yayin tekrar buffer dolduruyor."), false);
            if (normalizeCacheProfile(m_cacheProfile) != QLatin1String("safe")
                && m_stallCount >= kStallsBeforeSafeProfile)
                restartWithSafeProfile(QStringLiteral("Canli yayin safe profile ile yeniden baslatiliyor."));
        }
    }
    setPaused(false);
    pollTick();
}

void PlaybackCore::onStopped()
{
    if (m_shutDown)
        return;
    // libVLC follows EncounteredError and EndReached with Stopped within milliseconds. A failure or a
    // finished title stays on screen until the user starts something new, retries or stops.
    if (m_state == QLatin1String("idle") || m_state == QLatin1String("error") || m_state == QLatin1String("ended"))
        return;
    // The Stopped that follows an end ignored while resolving.
    if (m_endedWhileResolving && m_state == QLatin1String("resolving")) {
        m_endedWhileResolving = false;
        return;
    }
    m_pollTimer.stop();
    m_pictureStarted = false;
    m_bufferFilled = false;
    setPaused(true);
    setState(QStringLiteral("stopped"));
}

} // namespace corvale::playback
