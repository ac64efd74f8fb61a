pragma ComponentBehavior: Bound
import QtQuick
import qml

// The live player's surface host; the shell hands it the live controller.
VideoSurfaceHost {
}
