pragma ComponentBehavior: Bound
import QtQuick
import Corvale.Native 1.0
import qml

// The native surface of a VideoSurfaceHost, in a document of its own so that the
// window loads even where the native module is not registered (it is needed
// only once a player shows video).
NativeVideoSurface {
    objectName: "nativeVideoSurface"
    mousePassthrough: true
}
