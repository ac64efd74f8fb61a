import QtQuick
import QtQuick.Controls.Basic
import qml

// A 46 × 46 round button of the player's control bar: slate ("secondary") or
// red (the full-screen button), with a symbol for a label.
Button {
    id: control

    property bool secondary: true
    // Lit while what it opens is open (the audio menu).
    property bool activeLook: false
    property int symbolSize: 20

    implicitWidth: 46
    implicitHeight: 46
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font.pixelSize: control.symbolSize
        color: control.secondary || control.enabled ? Theme.textBright : "#bbd0d8"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitWidth: 46
        implicitHeight: 46
        radius: width / 2
        color: {
            if (control.secondary) {
                if (!control.enabled) return "#42091019";
                if (control.down) return "#96182231";
                if (control.hovered) return "#7d141d29";
                return control.activeLook ? "#7d111925" : "#640c121a";
            }
            if (!control.enabled) return "#7a4a1318";
            if (control.down) return "#f0c40711";
            if (control.hovered) return "#ebf21c28";
            return "#dce50914";
        }
        border.width: control.secondary ? 1 : 0
        border.color: {
            if (!control.enabled) return "#12ffffff";
            if (control.activeLook) return "#7affffff";
            if (control.hovered) return "#54ffffff";
            return "#2effffff";
        }
    }
}
