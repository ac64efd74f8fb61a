import QtQuick

// The movie and episode players' surface host. Its default controller is the
// general one, which plays nothing; the shell hands it its own on load.
VideoSurfaceHost {
    controller: typeof playbackController !== "undefined" ? playbackController : null
}
