pragma ComponentBehavior: Bound
import QtQml

// The players' full-screen modes, one per player kind ("video" is the live
// player, "movie" and "series" the VOD ones): whether each is on and whether it
// put the window into full screen itself, so that leaving it gives the window
// back only then. The window does the showing and the layout refresh, asked for
// by signals in the order the mode changes need them.
QtObject {
    id: flow

    component Mode: QtObject {
        property bool active: false
        // The window was not full screen when this mode came on.
        property bool ownsWindow: false
    }

    // ---- inputs ------------------------------------------------------------------
    property bool windowIsFullscreen: false

    // ---- state -------------------------------------------------------------------
    readonly property Mode video: Mode {}
    readonly property Mode movie: Mode {}
    readonly property Mode series: Mode {}
    // Player kind to its mode.
    readonly property var modes: ({ video: flow.video, movie: flow.movie, series: flow.series })
    readonly property bool anyActive: video.active || movie.active || series.active

    // ---- intents for the window --------------------------------------------------
    signal windowFullScreenRequested()
    signal windowNormalRequested()
    signal layoutRefreshRequested(string kind)

    function isActive(kind: string): bool {
        var mode = modes[kind];
        return !!mode && mode.active;
    }
    function enter(kind: string) {
        var mode = modes[kind];
        if (!mode)
            return;
        mode.active = true;
        mode.ownsWindow = !windowIsFullscreen;
        if (mode.ownsWindow)
            windowFullScreenRequested();
        layoutRefreshRequested(kind);
    }
    function leave(kind: string) {
        var mode = modes[kind];
        if (!mode)
            return;
        mode.active = false;
        if (mode.ownsWindow && windowIsFullscreen)
            windowNormalRequested();
        mode.ownsWindow = false;
        layoutRefreshRequested(kind);
    }
    function toggle(kind: string) {
        if (isActive(kind))
            leave(kind);
        else
            enter(kind);
    }
}
