pragma ComponentBehavior: Bound
import QtQuick
import qml
import QtQuick.Controls

// The scroll bar of the account panels: always drawn while the content is taller than its view,
// so a cut-off panel shows that it scrolls; nothing otherwise.
ScrollBar {
    id: bar

    // The view it scrolls.
    property Flickable flickable: null

    readonly property bool needed: flickable !== null && flickable.contentHeight > flickable.height + 1

    objectName: "accountScrollBar"
    policy: needed ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    visible: needed
    width: Theme.size8
    padding: Theme.space1

    contentItem: Rectangle {
        implicitWidth: Theme.size6
        radius: Theme.radius3
        color: bar.pressed ? "#80ffffff" : "#4dffffff"
    }
    background: Rectangle {
        implicitWidth: Theme.size8
        radius: Theme.radius4
        color: Theme.tile
    }
}
