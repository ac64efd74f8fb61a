pragma ComponentBehavior: Bound
import QtQuick
import qml

// Transient message at the bottom centre of the window.
Rectangle {
    id: root

    property string message: ""
    property color accentColor: Theme.info
    property color fillColor: Theme.infoFill
    property color textPrimary: Theme.textPrimary

    visible: message.length > 0
    height: Theme.size62
    width: Math.min(640, metrics.advanceWidth + 52)
    radius: Theme.radius8
    color: fillColor
    border.width: Theme.stroke1
    border.color: accentColor

    // Read as an alert, and spoken when it appears or changes.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message
    onMessageChanged: A11y.announce(root, message)

    TextMetrics {
        id: metrics
        font: label.font
        text: root.message
    }

    Text {
        textFormat: Text.PlainText
        id: label
        objectName: "toastText"
        anchors.fill: parent
        anchors.leftMargin: Theme.space26
        anchors.rightMargin: Theme.space26
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: root.message
        color: root.textPrimary
        font.pixelSize: Theme.font14
        font.bold: true
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
