import QtQuick

// The live player's surface host; reports to the live controller unless told otherwise.
VideoSurfaceHost {
    controller: typeof livePlaybackController !== "undefined" ? livePlaybackController : null
}
