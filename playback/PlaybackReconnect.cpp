// A live channel whose recovery ladder has ended keeps trying to come back by itself: growing
// pauses, the catalogue address first and then, turn about, a fresh source from the backend. It
// stops when the user starts something else or stops the player; ↻ skips the pause.
#include "playback/PlaybackCore.h"

#include <algorithm>

namespace corvale::playback {

namespace {

// Failures no retry can mend: the channel is not ours to play, the session is gone, or libVLC
// itself is missing.
bool endsForGood(const QString &code)
{
    return code == QLatin1String("auth-expired") || code == QLatin1String("player-init-failed")
           || code == QLatin1String("channel-not-found") || code == QLatin1String("missing-stream-url");
}

} // namespace

QVariantList PlaybackCore::reconnectDelaysMs() const
{
    QVariantList out;
    for (const int ms : m_reconnectDelaysMs)
        out << ms;
    return out;
}

void PlaybackCore::setReconnectDelaysMs(const QVariantList &delays)
{
    QList<int> parsed;
    for (const QVariant &v : delays) {
        bool ok = false;
        const int ms = v.toInt(&ok);
        if (!ok || ms < 0) {
            parsed.clear();
            break;
        }
        parsed << ms;
    }
    m_reconnectDelaysMs = parsed.isEmpty() ? defaultReconnectDelaysMs() : parsed;
}

void PlaybackCore::setReconnectAttempt(int value)
{
    if (m_reconnectAttempt == value)
        return;
    m_reconnectAttempt = value;
    notify(Property::ReconnectAttempt);
}

void PlaybackCore::setReconnectSecondsLeft(int value)
{
    if (m_reconnectSecondsLeft == value)
        return;
    m_reconnectSecondsLeft = value;
    notify(Property::ReconnectSecondsLeft);
}

void PlaybackCore::setPictureLost(bool value)
{
    if (m_pictureLost == value)
        return;
    m_pictureLost = value;
    notify(Property::PictureLost);
}

// Said before the ladder's first step replaces the player, while the last frame is still shown.
void PlaybackCore::notePictureLost()
{
    if (isLiveContent() && m_pictureStarted)
        setPictureLost(true);
}

void PlaybackCore::scheduleReconnect(const QString &failureCode)
{
    if (m_shutDown || !isLiveContent() || m_activeChannelId.isEmpty() || endsForGood(failureCode)) {
        cancelReconnect();
        return;
    }
    if (m_reconnectChannelId != m_activeChannelId) {
        m_reconnectChannelId = m_activeChannelId;
        m_reconnectStreak = 0;
    }
    m_reconnectTryTimer.stop();
    ++m_reconnectStreak;
    const int delay = m_reconnectDelaysMs.at(std::min<qsizetype>(m_reconnectStreak - 1, m_reconnectDelaysMs.size() - 1));
    m_reconnectDue = QDeadlineTimer(delay);
    m_reconnectTimer.start(delay);
    m_reconnectTicker.start();
    setReconnectAttempt(m_reconnectStreak);
    updateReconnectCountdown();
}

void PlaybackCore::updateReconnectCountdown()
{
    if (!m_reconnectTimer.isActive()) {
        m_reconnectTicker.stop();
        setReconnectSecondsLeft(0);
        return;
    }
    const qint64 left = std::max<qint64>(0, m_reconnectDue.remainingTime());
    setReconnectSecondsLeft(int((left + 999) / 1000));
}

void PlaybackCore::reconnectNow()
{
    m_reconnectTimer.stop();
    m_reconnectTicker.stop();
    setReconnectSecondsLeft(0);
    if (m_shutDown || !isLiveContent() || m_reconnectChannelId.isEmpty() || m_reconnectChannelId != m_activeChannelId) {
        cancelReconnect();
        return;
    }
    const int attempt = std::max(1, m_reconnectStreak);
    const bool backend = attempt >= kReconnectBackendFromAttempt && (attempt - kReconnectBackendFromAttempt) % 2 == 0;
    startLiveChannel(m_reconnectChannelId, backend ? LiveOpen::Backend : LiveOpen::Catalogue);
    // Still under way (not failed at once, not playing): it gets a deadline.
    if (reconnecting() && !m_reconnectTimer.isActive() && m_state != QLatin1String("playing"))
        m_reconnectTryTimer.start();
}

void PlaybackCore::giveUpReconnectTry()
{
    if (m_shutDown || !reconnecting() || m_reconnectChannelId != m_activeChannelId
        || m_state == QLatin1String("playing") || m_reconnectTimer.isActive())
        return;
    failPlayback(QStringLiteral("Canli yayin yeniden baglanamadi."), QStringLiteral("reconnect-timeout"));
}

void PlaybackCore::cancelReconnect()
{
    m_reconnectTimer.stop();
    m_reconnectTryTimer.stop();
    m_reconnectTicker.stop();
    m_reconnectChannelId.clear();
    m_reconnectStreak = 0;
    setReconnectSecondsLeft(0);
    setReconnectAttempt(0);
    setPictureLost(false);
}

} // namespace corvale::playback
