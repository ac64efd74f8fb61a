pragma ComponentBehavior: Bound
import QtQuick
import qml

// A player icon drawn by us, so the controls look the same wherever the fonts
// lack the symbols: play, pause, volume, muted, fullscreen, fullscreen-exit,
// close, subtitle, audio, picture (the picture mode), previous and next
// (episodes). Coordinates are fractions of the box; an unknown
// name draws nothing.
Canvas {
    id: icon

    property string name: ""
    property color color: Theme.textBright

    implicitWidth: Theme.size20
    implicitHeight: Theme.size20

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    function cssColor(c) {
        return "rgba(" + Math.round(c.r * 255) + "," + Math.round(c.g * 255) + "," + Math.round(c.b * 255)
                + "," + c.a + ")";
    }

    onPaint: {
        var ctx = getContext("2d");
        ctx.reset();
        var w = width;
        var h = height;
        if (w <= 0 || h <= 0)
            return;
        var paint = cssColor(icon.color);
        ctx.fillStyle = paint;
        ctx.strokeStyle = paint;
        ctx.lineWidth = Math.max(1.8, 0.1 * w);
        ctx.lineCap = "round";
        ctx.lineJoin = "round";

        function polygon(points) {
            ctx.beginPath();
            ctx.moveTo(points[0][0] * w, points[0][1] * h);
            for (var i = 1; i < points.length; ++i)
                ctx.lineTo(points[i][0] * w, points[i][1] * h);
            ctx.closePath();
            ctx.fill();
        }
        function polyline(points) {
            ctx.beginPath();
            ctx.moveTo(points[0][0] * w, points[0][1] * h);
            for (var i = 1; i < points.length; ++i)
                ctx.lineTo(points[i][0] * w, points[i][1] * h);
            ctx.stroke();
        }
        function speaker() {
            polygon([[0.2, 0.4], [0.36, 0.4], [0.55, 0.22], [0.55, 0.78], [0.36, 0.6], [0.2, 0.6]]);
        }
        function arc(cx, cy, radius, from, to) {
            ctx.beginPath();
            ctx.arc(cx * w, cy * h, radius * w, from, to, false);
            ctx.stroke();
        }
        function dot(cx, cy, rx, ry) {
            ctx.beginPath();
            ctx.ellipse((cx - rx) * w, (cy - ry) * h, 2 * rx * w, 2 * ry * h);
            ctx.fill();
        }

        switch (icon.name) {
        case "play":
            polygon([[0.3, 0.2], [0.78, 0.5], [0.3, 0.8]]);
            break;
        case "pause":
            ctx.fillRect(0.25 * w, 0.2 * h, 0.18 * w, 0.6 * h);
            ctx.fillRect(0.57 * w, 0.2 * h, 0.18 * w, 0.6 * h);
            break;
        case "volume":
            speaker();
            arc(0.56, 0.5, 0.18, -0.75, 0.75);
            arc(0.56, 0.5, 0.28, -0.75, 0.75);
            break;
        case "muted":
            speaker();
            polyline([[0.68, 0.3], [0.9, 0.7]]);
            polyline([[0.9, 0.3], [0.68, 0.7]]);
            break;
        case "fullscreen":
            polyline([[0.18, 0.38], [0.18, 0.18], [0.38, 0.18]]);
            polyline([[0.62, 0.18], [0.82, 0.18], [0.82, 0.38]]);
            polyline([[0.82, 0.62], [0.82, 0.82], [0.62, 0.82]]);
            polyline([[0.38, 0.82], [0.18, 0.82], [0.18, 0.62]]);
            break;
        case "fullscreen-exit":
            // Corners point inwards; the arms reach out to the same box as "fullscreen".
            polyline([[0.18, 0.32], [0.38, 0.32], [0.38, 0.18]]);
            polyline([[0.62, 0.18], [0.62, 0.32], [0.82, 0.32]]);
            polyline([[0.82, 0.68], [0.62, 0.68], [0.62, 0.82]]);
            polyline([[0.38, 0.82], [0.38, 0.68], [0.18, 0.68]]);
            break;
        case "close":
            polyline([[0.24, 0.24], [0.76, 0.76]]);
            polyline([[0.76, 0.24], [0.24, 0.76]]);
            break;
        case "subtitle":
            ctx.strokeRect(0.15 * w, 0.22 * h, 0.7 * w, 0.56 * h);
            ctx.fillRect(0.28 * w, 0.38 * h, 0.18 * w, 0.08 * h);
            ctx.fillRect(0.28 * w, 0.54 * h, 0.18 * w, 0.08 * h);
            ctx.fillRect(0.54 * w, 0.38 * h, 0.18 * w, 0.08 * h);
            ctx.fillRect(0.54 * w, 0.54 * h, 0.18 * w, 0.08 * h);
            break;
        case "audio":
            // Two beamed notes.
            dot(0.3, 0.74, 0.12, 0.09);
            dot(0.68, 0.66, 0.12, 0.09);
            polyline([[0.4, 0.72], [0.4, 0.26]]);
            polyline([[0.78, 0.64], [0.78, 0.18]]);
            polygon([[0.4, 0.2], [0.78, 0.12], [0.78, 0.24], [0.4, 0.32]]);
            break;
        case "picture":
            // A screen with the picture's corners marked inside it.
            ctx.strokeRect(0.12 * w, 0.22 * h, 0.76 * w, 0.56 * h);
            polyline([[0.26, 0.46], [0.26, 0.36], [0.36, 0.36]]);
            polyline([[0.64, 0.36], [0.74, 0.36], [0.74, 0.46]]);
            polyline([[0.74, 0.54], [0.74, 0.64], [0.64, 0.64]]);
            polyline([[0.36, 0.64], [0.26, 0.64], [0.26, 0.54]]);
            break;
        case "previous":
            ctx.fillRect(0.22 * w, 0.24 * h, 0.1 * w, 0.52 * h);
            polygon([[0.78, 0.24], [0.36, 0.5], [0.78, 0.76]]);
            break;
        case "next":
            polygon([[0.22, 0.24], [0.64, 0.5], [0.22, 0.76]]);
            ctx.fillRect(0.68 * w, 0.24 * h, 0.1 * w, 0.52 * h);
            break;
        default:
            break;
        }
    }
}
