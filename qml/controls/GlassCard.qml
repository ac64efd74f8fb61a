pragma ComponentBehavior: Bound
import QtQuick
import qml

// Translucent panel; users override fill and radius.
Rectangle {
    radius: Theme.cardRadius
    color: Theme.panel
    border.width: 1
    border.color: Theme.borderSoft
}
