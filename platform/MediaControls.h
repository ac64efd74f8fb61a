#pragma once

// The desktop's media controls and the keyboard's media keys.
//   Linux:   an MPRIS2 service on the session bus (org.mpris.MediaPlayer2.corvale, or with an
//            ".instance<pid>" suffix when that name is taken): identity, playback status, title,
//            artwork, length, volume (also set from outside), position on demand, and the
//            commands. Property changes are announced with PropertiesChanged. Metadata carries the
//            title, the series (xesam:album) and episode number (xesam:trackNumber) of an episode,
//            and the channel name of live TV (xesam:artist). Without a session
//            bus create() gives null, silently.
//   Windows: the app-command messages (WM_APPCOMMAND) of the attached top-level window:
//            play/pause, play, pause, stop, next, previous, volume up/down and mute. The
//            published state is not shown anywhere there.
// Qt-free on purpose: the Windows side compiles with a bare cross compiler.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace corvale::platform {

enum class MediaCommand { Play, Pause, PlayPause, Stop, Next, Previous, VolumeUp, VolumeDown, ToggleMute, Raise };

enum class MediaStatus { Stopped, Playing, Paused };

struct MediaState
{
    MediaStatus status = MediaStatus::Stopped;
    std::string trackKey;      // any text that changes when another title plays; empty: nothing loaded
    std::string title;         // UTF-8
    std::string album;         // UTF-8: the series of an episode
    std::string artist;        // UTF-8: the channel of live TV
    int trackNumber = 0;       // the episode's number; 0: none
    std::string artUrl;        // an http(s) address or empty
    std::int64_t lengthUs = 0; // 0: unknown or live
    double volume = 1.0;       // 0..1
    bool canPlay = false;
    bool canPause = false;
    bool canGoNext = false;
    bool canGoPrevious = false;
    bool canSeek = false;

    bool operator==(const MediaState &) const = default;
};

struct MediaControlsHandlers
{
    std::function<void(MediaCommand)> command;
    std::function<void(double)> setVolume;           // 0..1, from outside
    std::function<void(std::int64_t)> seekBy;        // microseconds, either way
    std::function<void(std::int64_t)> seekTo;        // microseconds from the start
    std::function<std::int64_t()> position;          // microseconds, read when asked
};

class MediaControls
{
public:
    // identity: the player's name as users see it; desktopEntry: the desktop entry's base name.
    static std::unique_ptr<MediaControls> create(MediaControlsHandlers handlers, const std::string &identity,
                                                 const std::string &desktopEntry);
    virtual ~MediaControls() = default;

    // The top-level window whose messages carry the media keys (HWND on Windows; ignored on Linux).
    // Call again whenever the native window may have been re-created.
    virtual void attachWindow(std::uintptr_t nativeHandle) = 0;

    // Publishes the state; only what changed is announced.
    virtual void update(const MediaState &state) = 0;
};

} // namespace corvale::platform
