import QtQuick
import QtTest
import qml

// The waits the tests shorten are still the product's own.
TestCase {
    name: "Timings"

    function test_productValues_data() {
        return [
            { tag: "account refresh", key: "accountRefresh", value: 15000 },
            { tag: "update check", key: "updatePoll", value: 900000 },
            { tag: "toast", key: "toast", value: 3200 },
            { tag: "link notice", key: "linkNotice", value: 12000 },
            { tag: "code reveal pace", key: "codeRevealPace", value: 1 },
            { tag: "resume notice", key: "resumeNotice", value: 8000 },
            { tag: "up-next second", key: "upNextTick", value: 1000 },
            { tag: "controls auto-hide", key: "controlsHide", value: 3000 },
            { tag: "title bar auto-hide", key: "titleBarHide", value: 1500 },
            { tag: "live key settle", key: "liveSettle", value: 120 },
            { tag: "live held key", key: "liveHeldKey", value: 1000 },
            { tag: "live page built ahead", key: "livePageAhead", value: 1500 }
        ];
    }
    function test_productValues(data) {
        compare(Timings[data.key], data.value);
    }
}
