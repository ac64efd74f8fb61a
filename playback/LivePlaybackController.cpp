#include "playback/LivePlaybackController.h"

using corvale::playback::PlaybackCore;
using corvale::playback::Property;

LivePlaybackController::LivePlaybackController(ApiClient *api)
    : QObject(nullptr)
    , m_core(this, api, PlaybackCore::Flavour::Live, [this](Property property) { emitChange(property); })
{
}

LivePlaybackController::~LivePlaybackController()
{
    // Runs the destruction sequence while this object can still emit its signals.
    m_core.shutdown();
}

void LivePlaybackController::emitChange(Property property)
{
    switch (property) {
    case Property::State:
        emit stateChanged();
        break;
    case Property::LastError:
        emit lastErrorChanged();
        break;
    case Property::ActiveChannelId:
        emit activeChannelIdChanged();
        break;
    case Property::ActiveContentId:
        emit activeContentIdChanged();
        break;
    case Property::ActiveContentKind:
        emit activeContentKindChanged();
        break;
    case Property::ActiveTitle:
        emit activeTitleChanged();
        break;
    case Property::DiagnosticsSessionId:
        emit diagnosticsSessionIdChanged();
        break;
    case Property::DecoderMode:
        emit decoderModeChanged();
        break;
    case Property::Busy:
        emit busyChanged();
        break;
    case Property::Paused:
        emit pausedChanged();
        break;
    case Property::Volume:
        emit volumeChanged();
        break;
    case Property::Muted:
        emit mutedChanged();
        break;
    case Property::PositionSeconds:
        emit positionSecondsChanged();
        break;
    case Property::DurationSeconds:
        emit durationSecondsChanged();
        break;
    case Property::AudioTracks:
        emit audioTracksChanged();
        break;
    case Property::SelectedAudioTrackId:
        emit selectedAudioTrackIdChanged();
        break;
    case Property::RecommendedNextEpisode:
        emit recommendedNextEpisodeChanged();
        break;
    case Property::VideoFillMode:
        emit videoFillModeChanged();
        break;
    case Property::LiveFullscreenActive:
        emit liveFullscreenActiveChanged();
        break;
    case Property::ActiveVideoSlot:
        emit activeVideoSlotChanged();
        break;
    case Property::SubtitleTracks:
    case Property::SelectedSubtitleTrackId:
        break; // no subtitle interface on this class
    }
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
