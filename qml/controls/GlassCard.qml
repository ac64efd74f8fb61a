pragma ComponentBehavior: Bound
import QtQuick
import qml

// Translucent panel; users override fill and radius.
Rectangle {
    radius: Theme.cardRadius
    color: Theme.panel
    border.width: Theme.stroke1
    border.color: Theme.borderSoft
}
