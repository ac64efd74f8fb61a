pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml

// The catalogue pages' search field with a drawn magnifier. Only the user's
// own edits are reported (`edited`), not text set by the page.
TextField {
    id: control

    signal edited(string text)

    implicitHeight: Theme.size56
    leftPadding: Theme.space52
    rightPadding: Theme.space18
    color: Theme.textPrimary
    placeholderTextColor: Theme.placeholder
    selectionColor: Theme.accentGlow
    selectedTextColor: Theme.textPrimary
    font.pixelSize: Theme.font15
    verticalAlignment: TextInput.AlignVCenter
    hoverEnabled: false
    Accessible.name: placeholderText.replace("...", "")
    Accessible.searchEdit: true

    onTextEdited: edited(text)

    FocusRing {
        radiusOf: 18
    }

    background: Rectangle {
        radius: Theme.radius18
        color: "#0f141d"
        border.width: Theme.stroke1
        border.color: control.activeFocus ? "#4a5f7d" : "#243141"

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.space1
            height: Math.round(parent.height * 0.42)
            radius: Theme.radius17
            color: Theme.hoverWash
        }

        Canvas {
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            width: Theme.size18
            height: Theme.size18
            onPaint: {
                var ctx = getContext("2d");
                var s = width;
                ctx.reset();
                ctx.strokeStyle = Theme.placeholder;
                ctx.lineWidth = 2;
                ctx.lineCap = "round";
                ctx.beginPath();
                ctx.arc(0.42 * s, 0.42 * s, 0.28 * s, 0, 2 * Math.PI);
                ctx.stroke();
                ctx.beginPath();
                ctx.moveTo(0.66 * s, 0.66 * s);
                ctx.lineTo(0.9 * s, 0.9 * s);
                ctx.stroke();
            }
        }
    }
}
