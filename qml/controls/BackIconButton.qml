pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml

// Square back button with a drawn left arrow.
Button {
    id: control

    implicitWidth: Theme.size58
    implicitHeight: Theme.size56
    padding: 0
    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.onPressAction: control.clicked()
    Accessible.name: control.text.length > 0 ? control.text : "Geri"
    opacity: enabled ? 1 : 0.45
    scale: down ? 0.97 : 1

    Behavior on scale {
        NumberAnimation { duration: Theme.duration140; easing.type: Easing.OutCubic }
    }

    contentItem: Item {
        Canvas {
            anchors.centerIn: parent
            width: Theme.size22
            height: Theme.size18
            onPaint: {
                var ctx = getContext("2d");
                ctx.reset();
                ctx.strokeStyle = Theme.textSoft;
                ctx.lineWidth = 2.6;
                ctx.lineCap = "round";
                ctx.lineJoin = "round";
                ctx.beginPath();
                ctx.moveTo(17, 2.5);
                ctx.lineTo(8, 9);
                ctx.lineTo(17, 15.5);
                ctx.moveTo(8.5, 9);
                ctx.lineTo(20, 9);
                ctx.stroke();
            }
        }
    }

    background: Rectangle {
        radius: Theme.radius12
        border.width: Theme.stroke1
        border.color: control.down ? "#3b4557" : "#2a3443"
        gradient: Gradient {
            GradientStop { position: 0.0; color: control.down ? "#222c39" : "#1b2432" }
            GradientStop { position: 1.0; color: control.down ? "#161d28" : "#101722" }
        }
    }

    FocusRing {}
}
