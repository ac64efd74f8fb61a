pragma ComponentBehavior: Bound
import QtQuick
import qml

// The movie and episode players' surface host; the shell hands it its controller.
VideoSurfaceHost {
}
