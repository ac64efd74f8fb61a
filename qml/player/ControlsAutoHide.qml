pragma ComponentBehavior: Bound
import QtQuick
import qml

// When a player's controls show: pointer activity shows them, and while video
// shows they hide again after the delay unless something pins them (a menu
// open, a slider held). Shared by the player shells; draws nothing.
QtObject {
    id: root

    property bool videoShown: false
    property bool pinned: false
    property int hideDelay: Timings.controlsHide
    property bool controlsVisible: true

    function show() {
        controlsVisible = true;
        if (videoShown && !pinned)
            hideTimer.restart();
        else
            hideTimer.stop();
    }
    function stop() {
        hideTimer.stop();
    }
    // Back to shown and idle (video gone).
    function reset() {
        hideTimer.stop();
        controlsVisible = true;
    }

    // Reacts itself: the shell's own handler of the same change may run before
    // this object's binding has taken the new value.
    onVideoShownChanged: {
        if (videoShown)
            show();
        else
            reset();
    }
    onPinnedChanged: {
        if (pinned) {
            hideTimer.stop();
            controlsVisible = true;
        } else if (videoShown) {
            hideTimer.restart();
        }
    }

    property Timer hideTimer: Timer {
        objectName: "controlsHideTimer"
        interval: root.hideDelay
        onTriggered: {
            if (root.videoShown && !root.pinned)
                root.controlsVisible = false;
        }
    }
}
