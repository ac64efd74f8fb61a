import QtQuick
import QtQuick.Window
import "components"

Window {
    id: window

    readonly property bool isWindows: Qt.platform.os === "windows"
    readonly property int baseWidth: isWindows ? Math.max(1024, desktopWindowWidth > 0 ? desktopWindowWidth : 1600) : 1600
    readonly property int baseHeight: isWindows ? Math.max(576, desktopWindowHeight > 0 ? desktopWindowHeight : 900) : 600

    title: "Corvale Pro"
    color: "#05070b"
    visible: true
    width: baseWidth
    height: isWindows ? baseHeight : 600
    minimumWidth: isWindows ? baseWidth : 980
    minimumHeight: isWindows ? baseHeight : 600
    maximumWidth: isWindows ? baseWidth : 16777215
    maximumHeight: isWindows ? baseHeight : 16777215

    BackgroundLayer {
        anchors.fill: parent
    }
}
