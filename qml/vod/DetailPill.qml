import QtQuick
import QtQuick.Controls.Basic
import qml

// The series detail page's pill: compact (seasons, "Tekrar Dene") or regular
// (episodes); lit in the page accent while selected.
Button {
    id: control

    property bool compact: false
    property bool selected: false
    // The keyboard's place among the episodes.
    property bool keyboardFocus: false
    property color accent: Theme.accentStrong
    property color surface: Theme.panelSoft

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
        radius: 14
        border.width: 1
        border.color: control.selected ? "#52ffffff" : "#24ffffff"
        color: {
            if (!control.enabled) return "#0d1118";
            if (control.selected) return control.accent;
            if (control.down) return "#1d2836";
            return control.surface;
        }
    }

    FocusRing {
        shown: control.activeFocus || control.keyboardFocus
    }
}
