import QtQuick
import QtTest
import "qrc:/qml/logic/Metrics.js" as Metrics

TestCase {
    name: "Metrics"

    function test_grid_data() {
        return [
            { tag: "two of 280 in 600", width: 600, min: 280, max: 2, gap: 18, columns: 2, card: 291 },
            { tag: "one when too narrow", width: 500, min: 280, max: 2, gap: 18, columns: 1, card: 500 },
            { tag: "capped by max", width: 2000, min: 200, max: 4, gap: 16, columns: 4, card: 488 },
            { tag: "exact fit", width: 596, min: 290, max: 6, gap: 16, columns: 2, card: 290 },
            { tag: "never zero", width: 10, min: 280, max: 3, gap: 18, columns: 1, card: 10 }
        ];
    }
    function test_grid(data) {
        compare(Metrics.gridColumns(data.width, data.min, data.max, data.gap), data.columns);
        compare(Metrics.gridCardWidth(data.width, data.min, data.max, data.gap), data.card);
    }

    function test_fontScale_data() {
        return [
            { tag: "1100", width: 1100, scale: 0.9 },
            { tag: "1279", width: 1279, scale: 0.9 },
            { tag: "1280", width: 1280, scale: 1.0 },
            { tag: "1600", width: 1600, scale: 1.0 },
            { tag: "1920", width: 1920, scale: 1.1 },
            { tag: "2560", width: 2560, scale: 1.2 }
        ];
    }
    function test_fontScale(data) {
        compare(Metrics.fontScaleForWidth(data.width), data.scale);
    }

    function test_panelWidths_data() {
        return [
            { tag: "register wide", width: 1600, compact: false, screen: "register", auth: 560 },
            { tag: "register compact", width: 1100, compact: true, screen: "register", auth: 520 },
            { tag: "login wide", width: 1600, compact: false, screen: "login", auth: 460 },
            { tag: "login compact", width: 1100, compact: true, screen: "login", auth: 440 },
            { tag: "tiny window", width: 400, compact: true, screen: "register", auth: 368 }
        ];
    }
    function test_panelWidths(data) {
        compare(Metrics.authPanelWidth(data.width, data.compact, data.screen), data.auth);
    }

    function test_otherPanels() {
        compare(Metrics.restorePanelWidth(1600, false), 520);
        compare(Metrics.restorePanelWidth(1100, true), 460);
        compare(Metrics.blockedPanelWidth(1600, false), 720);
        compare(Metrics.modalPanelWidth(1100, true), 1068);
        compare(Metrics.premiumPanelWidth(1600, false), 700);
        compare(Metrics.pageWidth(1600, 24), 1552);
        compare(Metrics.pageWidth(300, 18), 320);
        compare(Metrics.posterCardWidth(true, true), 186);
        compare(Metrics.posterCardWidth(false, true), 204);
        compare(Metrics.posterCardWidth(false, false), 222);
    }

    // The channel list and the player always fit the row: the list keeps at
    // least 360 pixels and the player gets what is left (a row of 932 is the
    // page at the window's minimum width).
    function test_liveChannelListWidth_data() {
        return [
            { tag: "1600 wide: preferred", row: 1552, compact: false, list: 600 },
            { tag: "1366 wide: 40 %", row: 1318, compact: false, list: 527 },
            { tag: "1280 wide: 40 %", row: 1232, compact: false, list: 493 },
            { tag: "compact 1100: 40 %", row: 1052, compact: true, list: 421 },
            { tag: "minimum width: floor", row: 932, compact: true, list: 373 },
            { tag: "narrower still: 360", row: 700, compact: true, list: 360 },
            { tag: "compact cap", row: 1600, compact: true, list: 500 }
        ];
    }
    function test_liveChannelListWidth(data) {
        var list = Metrics.liveChannelListWidth(data.row, data.compact);
        compare(list, data.list);
        if (data.row >= 900)
            verify(data.row - 20 - list >= 520, "the player keeps room: " + (data.row - 20 - list));
    }
}
