#include "playback/VodPlaybackController.h"

using corvale::playback::PlaybackCore;
using corvale::playback::Property;

VodPlaybackController::VodPlaybackController(ApiClient *api)
    : QObject(nullptr)
    , m_core(this, api, PlaybackCore::Flavour::Vod, [this](Property property) { emitChange(property); })
{
}

VodPlaybackController::~VodPlaybackController()
{
    // Runs the destruction sequence while this object can still emit its signals.
    m_core.shutdown();
}

void VodPlaybackController::emitChange(Property property)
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
    case Property::SubtitleTracks:
        emit subtitleTracksChanged();
        break;
    case Property::SelectedSubtitleTrackId:
        emit selectedSubtitleTrackIdChanged();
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
    }
}

void VodPlaybackController::playChannel(const QString &channelId)
{
    m_core.playChannel(channelId);
}

void VodPlaybackController::playVod(const QString &kind, const QString &itemId, const QString &title)
{
    m_core.playVod(kind, itemId, title);
}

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
