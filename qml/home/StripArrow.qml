pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml

// A round arrow button on the edge of a carousel strip, with a drawn chevron.
Button {
    id: control

    // -1 points left, +1 right.
    property int direction: 1

    width: Theme.size42
    height: Theme.size42
    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.onPressAction: control.clicked()
    Accessible.name: control.direction < 0 ? "Önceki içerikler" : "Sonraki içerikler"
    padding: 0

    contentItem: Canvas {
        onPaint: {
            var ctx = getContext("2d");
            var w = width;
            var h = height;
            ctx.reset();
            ctx.strokeStyle = Theme.textBright;
            ctx.lineWidth = 2.5;
            ctx.lineCap = "round";
            ctx.lineJoin = "round";
            var x0 = control.direction < 0 ? 0.62 : 0.38;
            var x1 = control.direction < 0 ? 0.38 : 0.62;
            ctx.beginPath();
            ctx.moveTo(x0 * w, 0.28 * h);
            ctx.lineTo(x1 * w, 0.5 * h);
            ctx.lineTo(x0 * w, 0.72 * h);
            ctx.stroke();
        }
    }
    background: Rectangle {
        radius: Theme.radius21
        color: control.down ? Theme.buttonBorder : Theme.pillFill
        border.width: Theme.stroke1
        border.color: Theme.chromeBorder
    }

    FocusRing {}
}
