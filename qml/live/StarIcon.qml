pragma ComponentBehavior: Bound
import QtQuick
import qml

// Our own five-pointed star: filled for a favourite, outlined otherwise.
Canvas {
    id: star

    property bool filled: false
    property color color: Theme.textBright

    implicitWidth: Theme.size22
    implicitHeight: Theme.size22

    onFilledChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        var ctx = getContext("2d");
        ctx.reset();
        var size = Math.min(width, height);
        if (size <= 0)
            return;
        var c = star.color;
        var paint = "rgba(" + Math.round(c.r * 255) + "," + Math.round(c.g * 255) + "," + Math.round(c.b * 255)
                + "," + c.a + ")";
        var cx = width / 2;
        var cy = height / 2 + 0.04 * size;
        var outer = 0.46 * size;
        var inner = 0.19 * size;
        ctx.beginPath();
        for (var i = 0; i < 10; ++i) {
            var radius = i % 2 === 0 ? outer : inner;
            var angle = -Math.PI / 2 + i * Math.PI / 5;
            var x = cx + radius * Math.cos(angle);
            var y = cy + radius * Math.sin(angle);
            if (i === 0)
                ctx.moveTo(x, y);
            else
                ctx.lineTo(x, y);
        }
        ctx.closePath();
        ctx.lineJoin = "round";
        if (star.filled) {
            ctx.fillStyle = paint;
            ctx.fill();
        } else {
            ctx.lineWidth = Math.max(1.5, 0.08 * size);
            ctx.strokeStyle = paint;
            ctx.stroke();
        }
    }
}
