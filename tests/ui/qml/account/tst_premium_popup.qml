import QtQuick
import QtTest
import qml

// PremiumPopup alone over a page with a key-taking item and a click counter:
// nothing below it can be used while it is open, its buttons report intents.
Item {
    id: root
    width: 1400
    height: 900

    MouseArea {
        id: below
        property int clicks: 0
        property int wheels: 0
        anchors.fill: parent
        onClicked: below.clicks += 1
        onWheel: below.wheels += 1
    }
    // A page's list that takes the keys when it shows.
    Item {
        id: pageKeys
        property int presses: 0
        width: 10
        height: 10
        Keys.onPressed: pageKeys.presses += 1
    }

    Component {
        id: popupComponent
        PremiumPopup {
            anchors.fill: parent
            panelWidth: 700
        }
    }

    SignalSpy { id: trialSpy; signalName: "trialRequested" }
    SignalSpy { id: contactSpy; signalName: "contactRequested" }
    SignalSpy { id: packagesSpy; signalName: "packagesRequested" }

    TestCase {
        name: "PremiumPopup"
        when: windowShown

        property var popup: null

        function init() {
            below.clicks = 0;
            below.wheels = 0;
            pageKeys.presses = 0;
            pageKeys.forceActiveFocus();
            popup = createTemporaryObject(popupComponent, root, { open: true });
            verify(popup);
            for (var spy of [trialSpy, contactSpy, packagesSpy]) {
                spy.clear();
                spy.target = popup;
            }
            waitForRendering(popup);
        }

        function test_buttonsReportTheirIntents() {
            mouseClick(findChild(popup, "premiumTrialButton"));
            mouseClick(findChild(popup, "premiumContactButton"));
            mouseClick(findChild(popup, "premiumPackagesButton"));
            compare([trialSpy.count, contactSpy.count, packagesSpy.count], [1, 1, 1]);
            compare(below.clicks, 0);
        }

        function test_buttonLabelsAreNotCutAndShareARow() {
            var first = findChild(popup, "premiumTrialButton");
            for (var name of ["premiumTrialButton", "premiumContactButton", "premiumPackagesButton"]) {
                var button = findChild(popup, name);
                verify(!button.contentItem.truncated, name);
                compare(button.y, first.y, name);
            }
        }

        function test_mouseAndKeysStopAtThePopup() {
            mouseClick(popup, 10, 10);
            mouseDoubleClickSequence(popup, 20, 20);
            mouseClick(findChild(popup, "premiumCard"), 5, 5);
            mouseWheel(popup, 10, 10, 0, -120);
            compare(below.clicks, 0);
            compare(below.wheels, 0);

            // The keys are on the popup's default button: Down and Return stay in the popup.
            verify(findChild(popup, "premiumPackagesButton").activeFocus);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Return);
            compare(pageKeys.presses, 0);
        }

        function test_aPageTakingTheKeysGivesThemBackAndGetsThemOnClose() {
            pageKeys.forceActiveFocus();   // e.g. a carousel filled while the popup shows
            verify(findChild(popup, "premiumPackagesButton").activeFocus);
            keyClick(Qt.Key_Right);
            compare(pageKeys.presses, 0);

            popup.open = false;
            verify(!popup.visible);
            verify(pageKeys.activeFocus);
            keyClick(Qt.Key_Right);
            compare(pageKeys.presses, 1);
            mouseClick(root, 10, 10);
            compare(below.clicks, 1);
        }
    }
}
