// The fallback ladder: software decoding, one VOD re-resolve, the safe cache profile, the next
// candidate, and finally the state "error" with a failure code.
#include "playback/PlaybackCore.h"

namespace corvale::playback {

// Answers libVLC's error and end reports by choosing what to try next, and gives up through
// failPlayback. The first error under hardware decoding reopens the same source in software. After
// that, VOD asks for its source once more, while live content counts a stall and then either
// restarts with the safe profile or moves to another candidate. Flags and modes are set before
// anything is opened or resolved, because openSource and startLiveChannel read them. failPlayback
// sets the error state before it reports, and only live content gets a reconnect.
void PlaybackCore::failPlayback(const QString &message, const QString &code)
{
    m_pollTimer.stop();
    m_holdAtEndSeconds = -1.0;
    setLastError(message);
    setBusy(false);
    setPaused(true);
    m_waitingForSurface = false;
    dropPrefetched(isLiveContent() ? m_activeChannelId : QString());
    setState(QStringLiteral("error"));
    reportHealthEvent(isVodContent() ? QStringLiteral("playback-failed") : QStringLiteral("failed"),
                      QStringLiteral("terminal-failure"), code, message, m_activeVideoSlot, QString());
    if (isLiveContent())
        scheduleReconnect(code);
}

void PlaybackCore::advanceCandidate(const QString &message)
{
    setLastError(message);
    // With a single candidate at index 0, 0 + 1 < 1 is false and the ladder ends here; with two,
    // index 1 is tried, with hardware decoding again.
    if (m_activeCandidateIndex + 1 < m_candidates.size()) {
        m_softwareFallbackActive = false;
        setDecoderMode(QStringLiteral("hardware"));
        if (m_activeCandidateIndex >= 0)
            dropPrefetched(m_candidates.at(m_activeCandidateIndex).channelId);
        resolveCandidateAt(m_activeCandidateIndex + 1);
        return;
    }
    failPlayback(message, QStringLiteral("fallback-exhausted"));
}

void PlaybackCore::switchToSoftwareDecode(const QString &message)
{
    if (m_resolvedSource.isEmpty()) {
        if (isVodContent())
            reResolveVod(message);
        else
            advanceCandidate(message);
        return;
    }
    // Flag and mode go first: openSource builds the decoder option from the mode, and checks both
    // before it would come back here.
    m_softwareFallbackActive = true;
    setDecoderMode(QStringLiteral("software"));
    setLastError(message);
    noteStall(message, false);
    openSource(m_resolvedSource, m_activeVideoSlot, false, false);
}

void PlaybackCore::reResolveVod(const QString &message)
{
    if (!isVodContent()) {
        failPlayback(message, QStringLiteral("vod-retry-invalid"));
        return;
    }
    // One re-resolve per failure. onPlaying clears the flag, so a title that recovered may use it
    // again.
    if (m_vodReResolved) {
        failPlayback(message, QStringLiteral("vod-reresolve-exhausted"));
        return;
    }
    m_softwareFallbackActive = false;
    m_vodReResolved = true;
    setDecoderMode(QStringLiteral("hardware"));
    setLastError(message);
    // Saved before resolveVodSource resets the timeline; onPlaying seeks there. At 754.0 s the new
    // source is set to 754000 ms.
    m_pendingSeekSeconds = m_positionSeconds;
    resolveVodSource(m_pendingAudioTrackId);
}

void PlaybackCore::noteStall(const QString &message, bool forced)
{
    if (!isLiveContent())
        return;
    const qint64 t = now();
    // A new window forgets old stalls but not the time of the last one, so the debounce below
    // still holds across the boundary.
    if (m_stallWindowStartMs <= 0 || t - m_stallWindowStartMs > kStallWindowMs) {
        m_stallWindowStartMs = t;
        m_stallCount = 0;
    }
    // Reports close together count as one stall; forced ones skip this test but still move the
    // time it measures from.
    if (!forced && m_lastStallMs > 0 && t - m_lastStallMs < kStallDebounceMs)
        return;
    ++m_stallCount;
    m_lastStallMs = t;
    if (!message.trimmed().isEmpty())
        setLastError(message);
}

void PlaybackCore::restartWithSafeProfile(const QString &message)
{
    if (!isLiveContent() || normalizeCacheProfile(m_cacheProfile) == QLatin1String("safe"))
        return;
    notePictureLost();
    m_cacheProfile = QStringLiteral("safe");
    // Makes startLiveChannel keep the profile set above; without it the restart would go back to
    // "fast".
    m_restartPending = true;
    dropPrefetched(!m_activeChannelId.isEmpty() ? m_activeChannelId : m_lastChannelId);
    if (!message.trimmed().isEmpty())
        setLastError(message);
    // Part of the ladder, so a reconnect under way goes on counting its tries.
    if (!m_activeChannelId.isEmpty())
        startLiveChannel(m_activeChannelId, LiveOpen::Catalogue);
}

void PlaybackCore::onEncounteredError(int slotIndex)
{
    Q_UNUSED(slotIndex);
    if (m_shutDown)
        return;
    notePictureLost();
    // Both tests are needed: onPlaying clears the flag but leaves the mode at "software", so a
    // later error goes past this step.
    if (!m_softwareFallbackActive && m_decoderMode == QLatin1String("hardware")) {
        switchToSoftwareDecode(QStringLiteral("Hardware decode fallback tetiklendi."));
    } else if (isVodContent()) {
        reResolveVod(QStringLiteral("libVLC VOD akisini acamadi."));
    } else {
        // Counted before the threshold is tested, so this very error can be the one that triggers
        // the safe profile.
        noteStall(QStringLiteral("Canli yayin fallback tetiklendi."), true);
        if (normalizeCacheProfile(m_cacheProfile) != QLatin1String("safe") && m_stallCount >= kStallsBeforeSafeProfile)
            restartWithSafeProfile(QStringLiteral("Canli yayin safe profile ile yeniden baslatiliyor."));
        else
            advanceCandidate(QStringLiteral("Kanal sonraki sibling varyanta dusuruldu."));
    }
}

void PlaybackCore::onEndReached(int slotIndex)
{
    Q_UNUSED(slotIndex);
    if (m_shutDown)
        return;
    // The end of the player a new source is being resolved for (a track switch near the end, a
    // re-resolve): the new source takes over where it was, so this is no end of the title.
    if (isVodContent() && m_state == QLatin1String("resolving")) {
        // libVLC sends Stopped after the end; onStopped uses this mark to ignore it and stay in
        // "resolving".
        m_endedWhileResolving = true;
        return;
    }
    if (!isLiveContent()) {
        m_pollTimer.stop();
        setPaused(true);
        // onStopped leaves "ended" alone, so the Stopped that follows does not replace it.
        setState(QStringLiteral("ended"));
        if (m_durationSeconds > 0.0)
            setPositionSeconds(m_durationSeconds);
        updateRecommendedNextEpisode();
        return;
    }
    notePictureLost();
    // A live stream has no proper end, so this is handled as a failure of the candidate.
    noteStall(QStringLiteral("Canli yayin sona erdi."), true);
    advanceCandidate(QStringLiteral("Canli yayin sona erdi."));
}

void PlaybackCore::retryCurrent()
{
    if (isLiveContent() && reconnecting() && m_reconnectChannelId == m_activeChannelId) {
        // The user does not want to wait for the countdown: the next try, now.
        reconnectNow();
    } else if (isLiveContent() && !m_activeChannelId.isEmpty()) {
        // Keeps the current cache profile through the restart, as a plain channel start would
        // choose "fast".
        m_restartPending = true;
        dropPrefetched(m_activeChannelId);
        playChannel(m_activeChannelId);
    } else if (isVodContent() && !m_activeContentId.isEmpty()) {
        playVod(m_activeContentKind, m_activeContentId, m_activeTitle);
    }
}

} // namespace corvale::playback
