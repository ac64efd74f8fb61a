/*
 * Passes calls on to one PlaybackCore and holds no playback logic of its own. Changes travel the
 * other way: the core calls the notifier installed by the constructor, which raises the matching
 * signal on this object. The reconnect pauses are the exception, since their setter compares and
 * emits here.
 */
#include "playback/LivePlaybackController.h"

using corvale::playback::PlaybackCore;
using corvale::playback::Property;

LivePlaybackController::LivePlaybackController(ApiClient *api)
    : QObject(nullptr)
    , m_core(this, api, PlaybackCore::Flavour::Live, [this](Property property) { corvale::playback::emitPropertyChange(this, property); })
{
}

// The core's destructor calls shutdown() again later, but by then the notifier is dropped and the
// call returns at once.
LivePlaybackController::~LivePlaybackController()
{
    // Runs the destruction sequence while this object can still emit its signals.
    m_core.shutdown();
}

void LivePlaybackController::playChannel(const QString &channelId)
{
    m_core.playChannel(channelId);
}

void LivePlaybackController::playVod(const QString &kind, const QString &itemId, const QString &title)
{
    m_core.playVod(kind, itemId, title);
}

void LivePlaybackController::retryCurrent()
{
    m_core.retryCurrent();
}

void LivePlaybackController::stop()
{
    m_core.stop();
}

void LivePlaybackController::pause()
{
    m_core.pause();
}

void LivePlaybackController::resume()
{
    m_core.resume();
}

void LivePlaybackController::togglePause()
{
    m_core.togglePause();
}

void LivePlaybackController::setVolume(double value)
{
    m_core.setVolume(value);
}

void LivePlaybackController::toggleMuted()
{
    m_core.toggleMuted();
}

void LivePlaybackController::seekTo(double seconds)
{
    m_core.seekTo(seconds);
}

void LivePlaybackController::seekBy(double seconds)
{
    m_core.seekBy(seconds);
}

void LivePlaybackController::selectAudioTrack(const QString &trackId)
{
    m_core.selectAudioTrack(trackId);
}

void LivePlaybackController::playRecommendedNextEpisode()
{
    m_core.playRecommendedNextEpisode();
}

void LivePlaybackController::prepare()
{
    m_core.prepareInstance();
}

void LivePlaybackController::setVideoSurfaceHandle(int slotIndex, qulonglong handle)
{
    m_core.setVideoSurfaceHandle(slotIndex, handle);
}

void LivePlaybackController::setVideoSurfaceGeometry(int slotIndex, int width, int height)
{
    m_core.setVideoSurfaceGeometry(slotIndex, width, height);
}

void LivePlaybackController::refreshVideoLayout()
{
    m_core.refreshVideoLayout();
}

void LivePlaybackController::setReconnectDelaysMs(const QVariantList &delays)
{
    // The core may store something other than what it is given: an empty or unusable list becomes
    // the default pauses. Comparing the stored values keeps the signal silent when, say, an empty
    // list arrives while the defaults are in force.
    const QVariantList before = m_core.reconnectDelaysMs();
    m_core.setReconnectDelaysMs(delays);
    if (m_core.reconnectDelaysMs() != before)
        emit reconnectDelaysMsChanged();
}
