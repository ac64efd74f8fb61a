import QtQuick
import QtTest
import qml

// SettingsPage alone: clearing the history asks first and reports only a
// confirmed choice; the parental PIN actions report only well-formed PINs.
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
    SignalSpy { id: setPinSpy; signalName: "pinSetRequested" }
    SignalSpy { id: clearPinSpy; signalName: "pinClearRequested" }
    SignalSpy { id: unlockSpy; signalName: "pinUnlockRequested" }
    SignalSpy { id: relockSpy; signalName: "relockRequested" }
    SignalSpy { id: recoverSpy; signalName: "pinRecoverRequested" }

    TestCase {
        name: "SettingsPage"
        when: windowShown

        property var page: null

        function init() {
            page = createTemporaryObject(pageComponent, root, { user: { code: "ABCD1234" } });
            verify(page);
            for (var spy of [clearSpy, setPinSpy, clearPinSpy, unlockSpy, relockSpy, recoverSpy]) {
                spy.clear();
                spy.target = page;
            }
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
    
        function test_pinActions_data() {
            return [
                { tag: "first PIN", pinSet: false, unlocked: false, current: "", fresh: "0420", repeated: "0420",
                  button: "settingsSetPinButton", spy: "set", args: ["0420", "0420", ""] },
                { tag: "a slip in the repeat goes to the store to refuse", pinSet: false, unlocked: false, current: "",
                  fresh: "0420", repeated: "0402", button: "settingsSetPinButton", spy: "set", args: ["0420", "0402", ""] },
                { tag: "change needs the current PIN", pinSet: true, unlocked: false, current: "1111", fresh: "2222",
                  repeated: "2222", button: "settingsSetPinButton", spy: "set", args: ["2222", "2222", "1111"] },
                { tag: "a lost PIN asks for the access code", pinSet: true, lost: true, unlocked: false, current: "",
                  code: "ABCD 2345", fresh: "2222", repeated: "2222", button: "settingsSetPinButton", spy: "recover",
                  args: ["ABCD 2345", "2222", "2222"] },
                { tag: "unlock", pinSet: true, unlocked: false, current: "1111", fresh: "",
                  button: "settingsUnlockButton", spy: "unlock", args: ["1111"] },
                { tag: "remove", pinSet: true, unlocked: true, current: "1111", fresh: "",
                  button: "settingsClearPinButton", spy: "clear", args: ["1111"] },
                { tag: "relock", pinSet: true, unlocked: true, current: "", fresh: "",
                  button: "settingsRelockButton", spy: "relock", args: [] }
            ];
        }
        function test_pinActions(data) {
            page.parentalPinSet = data.pinSet;
            page.parentalUnlocked = data.unlocked;
            page.parentalPinLost = !!data.lost;
            waitForRendering(page);
            compare(part("settingsAccessCode").visible, !!data.lost);
            compare(part("settingsCurrentPin").visible, data.pinSet && !data.lost);
            part("settingsCurrentPin").text = data.current;
            part("settingsNewPin").text = data.fresh;
            part("settingsRepeatPin").text = data.repeated || "";
            part("settingsAccessCode").text = data.code || "";
            var button = part(data.button);
            verify(button.visible && button.enabled);
            // The last row clicked the same spot: sooner, this press is a double click, which
            // a button does not report as a click.
            wait(Qt.styleHints.mouseDoubleClickInterval + 50);
            mouseClick(button);
            var spy = { set: setPinSpy, unlock: unlockSpy, clear: clearPinSpy, relock: relockSpy,
                        recover: recoverSpy }[data.spy];
            compare(spy.count, 1);
            compare(spy.signalArguments[0].length, data.args.length);
            for (var i = 0; i < data.args.length; ++i)
                compare(spy.signalArguments[0][i], data.args[i]);
            compare(part("settingsCurrentPin").text, "", "a PIN does not stay in the field");
            compare(part("settingsNewPin").text, "");
            compare(part("settingsRepeatPin").text, "");
            compare(part("settingsAccessCode").text, "", "nor the code");
        }

        function test_pinButtonsWaitForFourDigits_data() {
            return [
                { tag: "three digits", pinSet: false, current: "", fresh: "123", button: "settingsSetPinButton" },
                { tag: "not repeated", pinSet: false, current: "", fresh: "1234", repeated: "", button: "settingsSetPinButton" },
                { tag: "change without the current PIN", pinSet: true, current: "", fresh: "1234",
                  button: "settingsSetPinButton" },
                { tag: "unlock with a short PIN", pinSet: true, current: "12", fresh: "", button: "settingsUnlockButton" },
                { tag: "remove without a PIN", pinSet: true, current: "", fresh: "", button: "settingsClearPinButton" }
            ];
        }
        function test_pinButtonsWaitForFourDigits(data) {
            page.parentalPinSet = data.pinSet;
            part("settingsCurrentPin").text = data.current;
            part("settingsNewPin").text = data.fresh;
            part("settingsRepeatPin").text = data.repeated === undefined ? data.fresh : data.repeated;
            verify(!part(data.button).enabled);
            // Even a programmatic press reports nothing.
            page.submitNewPin();
            page.submitUnlock();
            page.submitClear();
            compare(setPinSpy.count + unlockSpy.count + clearPinSpy.count, 0);
        }
    }
}
