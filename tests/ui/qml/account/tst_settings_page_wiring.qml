import QtQuick
import QtTest
import qml

// SettingsPageWiring over a recording store: each PIN intent reaches the store
// call of its own, with its PINs in order, and the lock's state comes back.
Item {
    id: root
    width: 1200
    height: 900

    QtObject {
        id: fakeStore
        property bool parentalPinSet: false
        property bool parentalUnlocked: false
        property bool parentalBusy: false
        property bool parentalPinLost: false
        property var calls: []
        function record(call) { calls = calls.concat([call]); }
        function setParentalPin(newPin, repeatedPin, currentPin) {
            record("set " + newPin + " " + repeatedPin + " " + currentPin);
        }
        function resetParentalPinWithCode(code, newPin, repeatedPin) {
            record("recover " + code + " " + newPin + " " + repeatedPin);
        }
        function clearParentalPin(currentPin) { record("clear " + currentPin); }
        function unlockParental(pin) { record("unlock " + pin); }
        function relockParental() { record("relock"); }
    }
    Component {
        id: wiredComponent
        SettingsPageWiring {
            width: root.width
            height: root.height
        }
    }

    TestCase {
        name: "SettingsPageWiring"
        when: windowShown

        function init() {
            fakeStore.calls = [];
            fakeStore.parentalPinSet = false;
            fakeStore.parentalUnlocked = false;
            fakeStore.parentalBusy = false;
        }

        function test_pinIntentsReachTheStore_data() {
            return [
                { tag: "set", signal: "pinSetRequested", args: ["2222", "2222", "1111"], call: "set 2222 2222 1111" },
                { tag: "first PIN", signal: "pinSetRequested", args: ["0420", "0420", ""], call: "set 0420 0420 " },
                { tag: "by code", signal: "pinRecoverRequested", args: ["ABCD", "0420", "0420"],
                  call: "recover ABCD 0420 0420" },
                { tag: "clear", signal: "pinClearRequested", args: ["1111"], call: "clear 1111" },
                { tag: "unlock", signal: "pinUnlockRequested", args: ["1111"], call: "unlock 1111" },
                { tag: "relock", signal: "relockRequested", args: [], call: "relock" }
            ];
        }
        function test_pinIntentsReachTheStore(data) {
            var page = createTemporaryObject(wiredComponent, root, { store: fakeStore });
            verify(page);
            page[data.signal].apply(page, data.args);
            compare(fakeStore.calls, [data.call]);
        }

        function test_lockStateFollowsTheStore() {
            var page = createTemporaryObject(wiredComponent, root, { store: fakeStore });
            verify(page);
            fakeStore.parentalPinSet = true;
            fakeStore.parentalBusy = true;
            verify(page.parentalPinSet && page.parentalBusy && !page.parentalUnlocked);
            fakeStore.parentalUnlocked = true;
            verify(page.parentalUnlocked);
        }

        function test_withoutAStoreNothingIsCalled() {
            var page = createTemporaryObject(wiredComponent, root);
            verify(page);
            verify(!page.parentalPinSet && !page.parentalUnlocked && !page.parentalBusy);
            page.pinUnlockRequested("1111");   // must not throw
            page.relockRequested();
        }
    }
}
