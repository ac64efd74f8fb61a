import QtQuick
import QtTest
import qml

// The drawn player icons: each paints where its shape is and leaves its
// neighbours' shapes empty, so a wrong shape or name shows.
Rectangle {
    id: root
    width: 200
    height: 200
    color: "#000000"

    Component {
        id: iconComponent
        PlayerIcon {
            width: 100
            height: 100
            color: "#ff0000"
        }
    }

    TestCase {
        name: "PlayerIcon"
        when: windowShown

        function test_shapes_data() {
            return [
                { tag: "play", painted: [[0.45, 0.5], [0.5, 0.5]], empty: [[0.85, 0.5], [0.5, 0.22]] },
                { tag: "pause", painted: [[0.34, 0.5], [0.66, 0.5]], empty: [[0.5, 0.5], [0.5, 0.1]] },
                { tag: "volume", painted: [[0.3, 0.5], [0.84, 0.5], [0.72, 0.5]], empty: [[0.68, 0.28], [0.1, 0.5]] },
                { tag: "muted", painted: [[0.3, 0.5], [0.79, 0.5], [0.68, 0.3]], empty: [[0.72, 0.5], [0.1, 0.5]] },
                { tag: "fullscreen", painted: [[0.18, 0.18], [0.82, 0.82], [0.28, 0.18]], empty: [[0.5, 0.5], [0.38, 0.32]] },
                { tag: "fullscreen-exit", painted: [[0.38, 0.32], [0.62, 0.68], [0.28, 0.32]],
                  empty: [[0.5, 0.5], [0.18, 0.18], [0.82, 0.82]] },
                { tag: "close", painted: [[0.5, 0.5], [0.24, 0.24], [0.76, 0.24]], empty: [[0.5, 0.2], [0.2, 0.5]] },
                { tag: "subtitle", painted: [[0.15, 0.5], [0.37, 0.42], [0.63, 0.58]], empty: [[0.5, 0.5], [0.5, 0.1]] },
                { tag: "audio", painted: [[0.3, 0.74], [0.6, 0.2], [0.4, 0.5]], empty: [[0.6, 0.5], [0.1, 0.1]] },
                { tag: "unknown name", painted: [], empty: [[0.5, 0.5], [0.3, 0.3], [0.7, 0.7]] }
            ];
        }
        function test_shapes(data) {
            var icon = createTemporaryObject(iconComponent, root, { name: data.tag === "unknown name" ? "nope" : data.tag });
            verify(icon);
            tryVerify(function () { return icon.available; });
            waitForRendering(icon);
            var image = grabImage(icon);
            for (var i = 0; i < data.painted.length; ++i) {
                var p = data.painted[i];
                var c = image.pixel(Math.round(p[0] * 100), Math.round(p[1] * 100));
                verify(c.a > 0.5 && c.r > 0.5 && c.g < 0.3, "painted at " + p + ": " + c);
            }
            for (var j = 0; j < data.empty.length; ++j) {
                var e = data.empty[j];
                var d = image.pixel(Math.round(e[0] * 100), Math.round(e[1] * 100));
                verify(d.a < 0.2 || d.r < 0.2, "empty at " + e + ": " + d);
            }
        }

        function test_colourFollowsTheInput() {
            var icon = createTemporaryObject(iconComponent, root, { name: "close" });
            waitForRendering(icon);
            icon.color = "#00ff00";
            waitForRendering(icon);
            tryVerify(function () {
                var c = grabImage(icon).pixel(50, 50);
                return c.g > 0.5 && c.r < 0.3;
            });
        }
    }
}
