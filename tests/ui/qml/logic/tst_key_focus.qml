import QtQuick
import QtTest
import "qrc:/qml/logic/KeyFocus.js" as KeyFocus

// The keyboard's place among controls that cannot take the focus, and a list's keyboard row.
TestCase {
    name: "KeyFocus"

    function test_step_data() {
        var row = ["close", "play", "mute"];
        return [
            { tag: "nothing yet: Tab starts at the first", controls: row, current: null, forward: true, next: "close" },
            { tag: "nothing yet: Shift+Tab starts at the last", controls: row, current: null, forward: false, next: "mute" },
            { tag: "on to the next", controls: row, current: "close", forward: true, next: "play" },
            { tag: "back to the previous", controls: row, current: "mute", forward: false, next: "play" },
            { tag: "past the last", controls: row, current: "mute", forward: true, next: null },
            { tag: "before the first", controls: row, current: "close", forward: false, next: null },
            { tag: "the current one went (hidden): from the start", controls: row, current: "subtitles", forward: true,
              next: "close" },
            { tag: "no control", controls: [], current: "close", forward: true, next: null }
        ];
    }
    function test_step(data) {
        compare(KeyFocus.step(data.controls, data.current, data.forward), data.next);
    }

    function test_moveRow_data() {
        return [
            { tag: "down", count: 3, row: 0, delta: 1, next: 1 },
            { tag: "stays at the last", count: 3, row: 2, delta: 1, next: 2 },
            { tag: "stays at the first", count: 3, row: 0, delta: -1, next: 0 },
            { tag: "no row yet: from the first", count: 3, row: -1, delta: 1, next: 1 },
            { tag: "a row past a shrunk list comes back", count: 2, row: 5, delta: -1, next: 1 },
            { tag: "empty", count: 0, row: 0, delta: 1, next: -1 }
        ];
    }
    function test_moveRow(data) {
        compare(KeyFocus.moveRow(data.count, data.row, data.delta), data.next);
    }

    function test_rowOf_data() {
        var entries = [{ id: "off" }, { id: "s1" }, { id: 7 }];
        return [
            { tag: "the chosen one", entries: entries, selected: "s1", row: 1 },
            { tag: "ids compared as text", entries: entries, selected: "7", row: 2 },
            { tag: "none chosen: the first", entries: entries, selected: "", row: 0 },
            { tag: "empty", entries: [], selected: "s1", row: -1 }
        ];
    }
    function test_rowOf(data) {
        compare(KeyFocus.rowOf(data.entries, data.selected), data.row);
    }
}
