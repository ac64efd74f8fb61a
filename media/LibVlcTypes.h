#pragma once

// The part of the libVLC 3 ABI that the client uses, declared here so that the build needs no VLC SDK.
// Layouts follow the public libVLC 3 API; tests compare them against Debian's headers.

#include <cstdint>

extern "C" {

typedef struct libvlc_instance_t libvlc_instance_t;
typedef struct libvlc_media_t libvlc_media_t;
typedef struct libvlc_media_player_t libvlc_media_player_t;
typedef struct libvlc_event_manager_t libvlc_event_manager_t;

typedef int64_t libvlc_time_t;
typedef int libvlc_event_type_t;

// Only the player event payloads the client reads; the padding keeps the union as large as libVLC's.
typedef struct libvlc_event_t {
    int type;
    void *p_obj;
    union {
        struct { float new_cache; } media_player_buffering;
        struct { int new_count; } media_player_vout;
        struct { libvlc_time_t new_time; } media_player_time_changed;
        struct { libvlc_time_t new_length; } media_player_length_changed;
        struct { float new_position; } media_player_position_changed;
        struct { void *pad[4]; } reserved;
    } u;
} libvlc_event_t;

typedef void (*libvlc_callback_t)(const libvlc_event_t *event, void *userData);

typedef struct libvlc_track_description_t {
    int i_id;
    char *psz_name;
    struct libvlc_track_description_t *p_next;
} libvlc_track_description_t;

} // extern "C"

// libVLC 3 player event types (libvlc_event_e).
namespace LibVlcEvent {
enum : int {
    MediaPlayerOpening = 258,
    MediaPlayerBuffering = 259,
    MediaPlayerPlaying = 260,
    MediaPlayerPaused = 261,
    MediaPlayerStopped = 262,
    MediaPlayerEndReached = 265,
    MediaPlayerEncounteredError = 266,
    MediaPlayerTimeChanged = 267,
    MediaPlayerPositionChanged = 268,
    MediaPlayerLengthChanged = 273,
    MediaPlayerVout = 274,
};
}
