import QtQuick
import qml

// Translucent panel; users override fill and radius.
Rectangle {
    radius: 28
    color: Theme.panel
    border.width: 1
    border.color: Theme.borderSoft
}
