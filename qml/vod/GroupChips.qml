pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml

// A horizontally scrolling row of group chips; the empty option is "all" and
// reads `allLabel`. One Tab stop: Left and Right move along the chips, Enter or
// Space chooses one.
ListView {
    id: row

    property var options: []
    property string selected: ""
    property string allLabel: ""
    property color accent: Theme.accent
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted

    signal chosen(string option)

    implicitHeight: Theme.size52
    orientation: ListView.Horizontal
    spacing: Theme.space10
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: options
    activeFocusOnTab: true
    keyNavigationEnabled: true
    highlightFollowsCurrentItem: false
    Accessible.role: Accessible.List
    Accessible.name: "Kategoriler"

    function chooseCurrent() {
        if (currentIndex >= 0 && currentIndex < count)
            chosen(String(options[currentIndex]));
    }
    // The keys start on the chosen chip.
    onActiveFocusChanged: {
        if (activeFocus) {
            var index = options ? options.indexOf(selected) : -1;
            currentIndex = index >= 0 ? index : 0;
            positionViewAtIndex(currentIndex, ListView.Contain);
        }
    }
    onCurrentIndexChanged: {
        if (activeFocus)
            positionViewAtIndex(currentIndex, ListView.Contain);
    }
    Keys.onReturnPressed: chooseCurrent()
    Keys.onEnterPressed: chooseCurrent()
    Keys.onSpacePressed: chooseCurrent()

    delegate: Button {
        id: chip
        required property var modelData
        required property int index
        readonly property string option: String(modelData)
        readonly property bool active: option === row.selected

        objectName: "groupChip"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        height: Theme.size42
        leftPadding: Theme.space18
        rightPadding: Theme.space18
        topPadding: 0
        bottomPadding: 0
        hoverEnabled: false
        focusPolicy: Qt.NoFocus
        Accessible.selected: chip.active
        Accessible.onPressAction: chip.clicked()
        Accessible.name: chip.text
        text: option.length > 0 ? option : row.allLabel
        font.pixelSize: Theme.font13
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
            radius: Theme.radius21
            color: chip.active ? "#22e50914" : "#10161f"
            border.width: Theme.stroke1
            border.color: chip.active ? row.accent : Theme.lineRaised
        }
        FocusRing {
            shown: chip.ListView.isCurrentItem && row.activeFocus
            radiusOf: 21
        }
    }
}
