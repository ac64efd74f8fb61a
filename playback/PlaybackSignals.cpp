/*
 * Maps a property value to the text of a change signal and emits that signal on whatever object
 * owns the property. The signal is looked up by text in the owner's meta-object at run time, so
 * this code needs no knowledge of the owner's class. A signal renamed in a controller therefore
 * still compiles but is no longer emitted until its text here is changed too.
 */
#include "playback/PlaybackTypes.h"

#include <QMetaMethod>
#include <QObject>

namespace corvale::playback {

namespace {

// The texts must match the normalized signatures of the meta-object: name and empty parentheses,
// without spaces.
const char *changeSignal(Property property)
{
    switch (property) {
    case Property::State: return "stateChanged()";
    case Property::LastError: return "lastErrorChanged()";
    case Property::ActiveChannelId: return "activeChannelIdChanged()";
    case Property::ActiveContentId: return "activeContentIdChanged()";
    case Property::ActiveContentKind: return "activeContentKindChanged()";
    case Property::ActiveTitle: return "activeTitleChanged()";
    case Property::DiagnosticsSessionId: return "diagnosticsSessionIdChanged()";
    case Property::DecoderMode: return "decoderModeChanged()";
    case Property::Busy: return "busyChanged()";
    case Property::Paused: return "pausedChanged()";
    case Property::Volume: return "volumeChanged()";
    case Property::Muted: return "mutedChanged()";
    case Property::PositionSeconds: return "positionSecondsChanged()";
    case Property::DurationSeconds: return "durationSecondsChanged()";
    case Property::AudioTracks: return "audioTracksChanged()";
    case Property::SelectedAudioTrackId: return "selectedAudioTrackIdChanged()";
    case Property::SubtitleTracks: return "subtitleTracksChanged()";
    case Property::SelectedSubtitleTrackId: return "selectedSubtitleTrackIdChanged()";
    case Property::RecommendedNextEpisode: return "recommendedNextEpisodeChanged()";
    case Property::VideoFillMode: return "videoFillModeChanged()";
    case Property::LiveFullscreenActive: return "liveFullscreenActiveChanged()";
    case Property::ActiveVideoSlot: return "activeVideoSlotChanged()";
    case Property::ReconnectAttempt: return "reconnectAttemptChanged()";
    case Property::ReconnectSecondsLeft: return "reconnectSecondsLeftChanged()";
    case Property::PictureLost: return "pictureLostChanged()";
    }
    // Reached only by a value that is no enumerator; the caller then emits nothing.
    return nullptr;
}

} // namespace

void emitPropertyChange(QObject *owner, Property property)
{
    const char *signature = changeSignal(property);
    if (!owner || !signature)
        return;
    const QMetaObject *meta = owner->metaObject();
    // The index is -1 when the owner's class has no such signal. The direct connection emits in
    // the calling thread, so directly connected slots have run before this returns.
    const int index = meta->indexOfSignal(signature);
    if (index >= 0)
        meta->method(index).invoke(owner, Qt::DirectConnection);
}

} // namespace corvale::playback
