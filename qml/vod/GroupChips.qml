pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml

// A horizontally scrolling row of group chips; the empty option is "all" and
// reads `allLabel`.
ListView {
    id: row

    property var options: []
    property string selected: ""
    property string allLabel: ""
    property color accent: Theme.accent
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted

    signal chosen(string option)

    implicitHeight: 52
    orientation: ListView.Horizontal
    spacing: 10
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: options

    delegate: Button {
        id: chip
        required property var modelData
        readonly property string option: String(modelData)
        readonly property bool active: option === row.selected

        objectName: "groupChip"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        height: 42
        leftPadding: 18
        rightPadding: 18
        topPadding: 0
        bottomPadding: 0
        hoverEnabled: false
        focusPolicy: Qt.NoFocus
        text: option.length > 0 ? option : row.allLabel
        font.pixelSize: 13
        font.bold: true
        onClicked: row.chosen(chip.option)

        contentItem: Text {
            textFormat: Text.PlainText
            text: chip.text
            font: chip.font
            color: chip.active ? row.textPrimary : row.textMuted
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 21
            color: chip.active ? "#22e50914" : "#10161f"
            border.width: 1
            border.color: chip.active ? row.accent : Theme.lineRaised
        }
    }
}
