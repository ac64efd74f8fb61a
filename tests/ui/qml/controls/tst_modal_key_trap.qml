import QtQuick
import QtTest
import qml

// ModalKeyTrap on a small panel over a page whose button has the keys: while open the keys stay
// in the panel (Tab and Shift+Tab cycle its controls, Escape cancels, Enter that no control took
// accepts, nothing reaches the page), and focus goes back to the page's button when it closes.
Item {
    id: root
    width: 800
    height: 600

    Row {
        AppButton {
            id: pageButton
            objectName: "pageButton"
            property int presses: 0
            text: "Sayfa"
            onClicked: pageButton.presses += 1
        }
        AppButton {
            id: pageOther
            text: "Diğer"
        }
    }

    Rectangle {
        id: panel
        property bool open: false
        x: 200
        y: 200
        width: 400
        height: 200
        visible: open
        Keys.onPressed: function (event) { trap.handleKey(event); }
        Keys.onShortcutOverride: function (event) { trap.overrideShortcut(event); }
        ModalKeyTrap {
            id: trap
            panel: panel
            open: panel.open
            initialFocus: okButton
        }
        Column {
            AppField { id: field; placeholderText: "Alan" }
            AppButton { id: okButton; text: "Tamam" }
            AppButton { id: cancelButton; text: "Vazgeç" }
        }
    }

    SignalSpy { id: cancelledSpy; target: trap; signalName: "cancelled" }
    SignalSpy { id: acceptedSpy; target: trap; signalName: "accepted" }
    SignalSpy { id: okSpy; target: okButton; signalName: "clicked" }

    TestCase {
        name: "ModalKeyTrap"
        when: windowShown

        function init() {
            panel.open = false;
            pageButton.presses = 0;
            cancelledSpy.clear();
            acceptedSpy.clear();
            okSpy.clear();
            pageButton.forceActiveFocus();
            panel.open = true;
        }

        function test_tabCyclesInsideAndNothingLeaks() {
            verify(okButton.activeFocus);
            var seen = [];
            for (var i = 0; i < 6; ++i) {
                keyClick(Qt.Key_Tab);
                verify(field.activeFocus || okButton.activeFocus || cancelButton.activeFocus);
                seen.push(field.activeFocus ? "field" : okButton.activeFocus ? "ok" : "cancel");
            }
            // In reading order, round and round: after the last control the first.
            compare(seen, ["cancel", "field", "ok", "cancel", "field", "ok"]);
            keyClick(Qt.Key_Backtab);
            verify(field.activeFocus);
            keyClick(Qt.Key_Backtab);
            verify(cancelButton.activeFocus);
            keyClick(Qt.Key_Space);
            compare(pageButton.presses, 0);
        }

        function test_escapeCancelsAndEnterPressesTheFocusedControl() {
            keyClick(Qt.Key_Return);
            compare(okSpy.count, 1);
            compare(acceptedSpy.count, 0);
            field.forceActiveFocus();
            keyClick(Qt.Key_Return);      // the field takes no Return: the panel's default
            compare(acceptedSpy.count, 1);
            keyClick(Qt.Key_Escape);
            compare(cancelledSpy.count, 1);
            compare(pageButton.presses, 0);
        }

        function test_focusTakenBackAndReturnedOnClose() {
            pageOther.forceActiveFocus();   // something behind grabs the keys
            verify(okButton.activeFocus);
            panel.open = false;
            verify(pageButton.activeFocus);
            keyClick(Qt.Key_Return);
            compare(pageButton.presses, 1);
        }
    }
}
