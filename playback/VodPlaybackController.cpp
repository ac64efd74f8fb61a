/*
 * Exposes one playback core as a QObject controller: each call is passed unchanged to m_core, and
 * property changes come back through a callback that emits this object's signals.
 */
#include "playback/VodPlaybackController.h"

using corvale::playback::PlaybackCore;
using corvale::playback::Property;

// The QObject base is built before m_core, so the core receives an owner that is already a
// QObject.
VodPlaybackController::VodPlaybackController(ApiClient *api)
    : QObject(nullptr)
    , m_core(this, api, PlaybackCore::Flavour::Vod, [this](Property property) { corvale::playback::emitPropertyChange(this, property); })
{
}

VodPlaybackController::~VodPlaybackController()
{
    // Runs the destruction sequence while this object can still emit its signals.
    m_core.shutdown();
}

// The Vod flavour does not rule out live channels, since the content mode follows the invokable
// that started playback.
void VodPlaybackController::playChannel(const QString &channelId)
{
    m_core.playChannel(channelId);
}

void VodPlaybackController::playVod(const QString &kind, const QString &itemId, const QString &title)
{
    m_core.playVod(kind, itemId, title);
}

// Takes no argument and nothing is remembered here, so what to retry comes from the core's own
// state.
void VodPlaybackController::retryCurrent()
{
    m_core.retryCurrent();
}

void VodPlaybackController::stop()
{
    m_core.stop();
}

void VodPlaybackController::pause()
{
    m_core.pause();
}

void VodPlaybackController::resume()
{
    m_core.resume();
}

void VodPlaybackController::togglePause()
{
    m_core.togglePause();
}

void VodPlaybackController::setVolume(double value)
{
    m_core.setVolume(value);
}

void VodPlaybackController::toggleMuted()
{
    m_core.toggleMuted();
}

// No clamping happens here; a negative or oversized value reaches the core as given.
void VodPlaybackController::seekTo(double seconds)
{
    m_core.seekTo(seconds);
}

void VodPlaybackController::seekBy(double seconds)
{
    m_core.seekBy(seconds);
}

void VodPlaybackController::selectAudioTrack(const QString &trackId)
{
    m_core.selectAudioTrack(trackId);
}

void VodPlaybackController::selectSubtitleTrack(const QString &trackId)
{
    m_core.selectSubtitleTrack(trackId);
}

void VodPlaybackController::playRecommendedNextEpisode()
{
    m_core.playRecommendedNextEpisode();
}

// The window handle travels as a plain integer, matching the quint64 in VideoSlot.
void VodPlaybackController::setVideoSurfaceHandle(int slotIndex, qulonglong handle)
{
    m_core.setVideoSurfaceHandle(slotIndex, handle);
}

void VodPlaybackController::setVideoSurfaceGeometry(int slotIndex, int width, int height)
{
    m_core.setVideoSurfaceGeometry(slotIndex, width, height);
}

void VodPlaybackController::refreshVideoLayout()
{
    m_core.refreshVideoLayout();
}
