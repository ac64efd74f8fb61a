import QtQuick
import QtTest
import qml

// SettingsPage alone: clearing the history asks first and reports only a confirmed choice.
Item {
    id: root
    width: 1200
    height: 900

    Component {
        id: pageComponent
        SettingsPage {
            width: root.width
            height: root.height
        }
    }

    SignalSpy { id: clearSpy; signalName: "clearHistoryRequested" }

    TestCase {
        name: "SettingsPage"
        when: windowShown

        property var page: null

        function init() {
            page = createTemporaryObject(pageComponent, root, { user: { code: "ABCD1234" } });
            verify(page);
            clearSpy.clear();
            clearSpy.target = page;
            waitForRendering(page);
        }
        function part(name) {
            var found = findChild(page, name);
            verify(found, "no part " + name);
            return found;
        }

        function test_clearHistory_data() {
            return [
                { tag: "confirmed", answer: "settingsClearHistoryConfirm", cleared: 1 },
                { tag: "cancelled", answer: "settingsClearHistoryCancel", cleared: 0 }
            ];
        }
        function test_clearHistory(data) {
            var ask = part("settingsClearHistoryButton");
            compare(part("settingsClearHistoryConfirm").visible, false);
            mouseClick(ask);
            waitForRendering(page); // the row lays out the two answers
            compare(clearSpy.count, 0, "the first press only asks");
            verify(part("settingsPrivacyText").text.indexOf("Emin misin?") >= 0);
            verify(!ask.visible);
            mouseClick(part(data.answer));
            compare(clearSpy.count, data.cleared);
            verify(ask.visible, "the question goes either way");
            compare(part("settingsClearHistoryConfirm").visible, false);
        }
    }
}
