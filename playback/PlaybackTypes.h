#pragma once

// Plain data shared by the two playback controllers and their common core.

#include "media/LibVlcTypes.h"

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <atomic>

class QObject;

namespace corvale::playback {

class PlaybackCore;

// What the current playback plays; decided by the invokable that started it, not by the class.
enum class ContentMode { None = 0, Live = 1, Vod = 2 };

// Every UI-facing property of a controller. The core reports changes through this enum and each
// controller turns them into its own change signals.
enum class Property {
    State,
    LastError,
    ActiveChannelId,
    ActiveContentId,
    ActiveContentKind,
    ActiveTitle,
    DiagnosticsSessionId,
    DecoderMode,
    Busy,
    Paused,
    Volume,
    Muted,
    PositionSeconds,
    DurationSeconds,
    AudioTracks,
    SelectedAudioTrackId,
    SubtitleTracks,
    SelectedSubtitleTrackId,
    RecommendedNextEpisode,
    VideoFillMode,
    LiveFullscreenActive,
    ActiveVideoSlot,
    // Live class only.
    ReconnectAttempt,
    ReconnectSecondsLeft,
    PictureLost,
};

// Emits the owner's change signal of the property ("<name>Changed()"); a property the owner's
// class does not present (the live class has no subtitles) emits nothing.
void emitPropertyChange(QObject *owner, Property property);

// One possible source of a live channel.
struct PlaybackCandidate
{
    QString channelId;
    QString title;
    QString variantGroupKey;
    int qualityRank = -1;
};

// A live source resolved ahead of time (or by a candidate resolution), usable for a short while.
struct PrefetchEntry
{
    QJsonObject source;
    qint64 expiresAtMs = 0;
    QString cacheProfile;
    bool prefetched = false;
};

// User data of a slot's libVLC event callbacks: fixed for the life of the controller, but for
// `stops`, which counts the slot's stops so that events of a stopped playback, still queued
// for the controller's thread, are dropped.
struct SlotEventContext
{
    PlaybackCore *core = nullptr;
    int slotIndex = 0;
    std::atomic<quint32> stops{0};

    SlotEventContext() = default;
    SlotEventContext(PlaybackCore *c, int index) : core(c), slotIndex(index) {}
    SlotEventContext(const SlotEventContext &other)
        : core(other.core), slotIndex(other.slotIndex), stops(other.stops.load()) {}
    SlotEventContext &operator=(const SlotEventContext &other)
    {
        core = other.core;
        slotIndex = other.slotIndex;
        stops.store(other.stops.load());
        return *this;
    }
};

// One libVLC player with the native window it draws into and the bookkeeping of its last open.
struct VideoSlot
{
    libvlc_media_player_t *player = nullptr;
    quint64 surfaceHandle = 0;
    int width = 0;
    int height = 0;
    QString channelId;
    qint64 openStartedMs = 0;
    bool fromCache = false;
    bool prefetched = false;
    int fallbackCount = 0;
    QJsonObject source;
    // The display aspect last forced on this player ("16:9", "4:3"; empty: the stream's own).
    QString forcedAspect;
    SlotEventContext eventContext;
};

} // namespace corvale::playback
