pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml

// The series detail page's pill: compact (seasons, "Tekrar Dene") or regular
// (episodes); lit in the page accent while selected. An episode's pill also
// carries its watched mark and how far it was watched.
Button {
    id: control

    property bool compact: false
    property bool selected: false
    // The keyboard's place among the episodes.
    property bool keyboardFocus: false
    property color accent: Theme.accentStrong
    property color surface: Theme.panelSoft
    // The episode was watched to its end (a check at the corner).
    property bool watched: false
    // How far it was watched, 0..1 (a bar along the bottom; none at 0).
    property real progress: 0

    implicitHeight: compact ? 40 : 46
    leftPadding: compact ? 16 : 18
    rightPadding: leftPadding
    topPadding: 0
    bottomPadding: 0
    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.onPressAction: control.clicked()
    Accessible.name: control.text
    Accessible.selected: control.selected
    font.pixelSize: compact ? 13 : 14
    font.bold: true

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: control.enabled ? Theme.textBright : "#5f6878"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: Theme.radius14
        border.width: Theme.stroke1
        border.color: control.selected ? Theme.borderBright : Theme.chromeBorder
        color: {
            if (!control.enabled) return "#0d1118";
            if (control.selected) return control.accent;
            if (control.down) return "#1d2836";
            return control.surface;
        }
    }

    Rectangle {
        objectName: "resumeBar"
        visible: control.progress > 0
        x: 10
        y: control.height - 8
        width: Math.max(4, (control.width - 20) * Math.min(1, control.progress))
        height: Theme.size3
        radius: Theme.radius1_5
        color: control.selected ? Theme.textBright : Theme.accentStrong
    }
    Rectangle {
        objectName: "watchedMark"
        visible: control.watched
        x: control.width - width / 2 - 6
        y: -height / 2 + 6
        width: Theme.size18
        height: Theme.size18
        radius: Theme.radius9
        color: "#2ea043"
        border.width: Theme.stroke1
        border.color: Theme.borderBright

        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: "\u2713"
            color: Theme.textBright
            font.pixelSize: Theme.font12
            font.bold: true
        }
    }
    FocusRing {
        shown: control.activeFocus || control.keyboardFocus
    }
}
