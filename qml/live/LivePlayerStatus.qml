pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/LiveTv.js" as LiveTv

// The live player's state pill (top right) and message strip (bottom centre).
// The shell draws them over the video inside its overlay window, and in its
// own scene while no video window is up.
Item {
    id: root

    property var controller: null
    property bool videoShown: false
    property bool hasChannel: false
    property string stateText: "HAZIR"
    // Room kept free at the bottom (the control bar while it shows).
    property real bottomInset: 0

    readonly property string playerState: controller ? String(controller.state || "") : ""
    // After the recovery ladder the live controller reconnects by itself: its notice and
    // countdown stand in for the ladder's last message, which is no news to the viewer.
    readonly property int reconnectAttempt: controller && controller.reconnectAttempt !== undefined
                                            ? Number(controller.reconnectAttempt) : 0
    readonly property bool reconnecting: reconnectAttempt > 0
    readonly property string message: reconnecting
                                      ? LiveTv.reconnectText(reconnectAttempt) + "\n"
                                        + LiveTv.countdownText(Number(controller.reconnectSecondsLeft))
                                      : (controller ? String(controller.lastError || "") : "")
    readonly property alias pill: pill
    readonly property alias strip: strip

    Rectangle {
        id: pill
        objectName: "statePill"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Theme.space18
        height: Theme.size34
        radius: Theme.radius17
        width: pillText.implicitWidth + 24
        color: Theme.panel
        border.width: Theme.stroke1
        border.color: Theme.chromeBorder
        visible: root.videoShown && root.controller !== null && root.playerState !== "playing"
                 && root.message.length === 0

        Text {
            textFormat: Text.PlainText
            id: pillText
            anchors.centerIn: parent
            text: root.stateText
            color: Theme.textPrimary
            font.pixelSize: Theme.font12
            font.bold: true
        }
    }

    Rectangle {
        id: strip
        objectName: "messageStrip"
        readonly property bool isError: root.playerState === "error" && !root.reconnecting
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 18 + root.bottomInset
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(0, Math.min(root.width - 40, stripText.implicitWidth + 32))
        height: stripText.height + 18
        radius: Theme.radius18
        color: isError ? "#d120070b" : "#c9151a22"
        border.width: Theme.stroke1
        border.color: isError ? "#28ff7d86" : Theme.infoBorder
        visible: root.hasChannel && root.message.length > 0

        Text {
            textFormat: Text.PlainText
            id: stripText
            anchors.centerIn: parent
            width: Math.max(0, Math.min(implicitWidth, root.width - 40 - 32))
            text: root.message
            color: strip.isError ? "#ffd5da" : "#d5e6ff"
            font.pixelSize: Theme.font12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
