pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import qml

// Covers the signed-in shell while the account has no active subscription:
// a trial request, the support contact and the way to the packages. Nothing
// below it can be used; the window-wide shortcuts still work.
Rectangle {
    id: root

    // ---- inputs ------------------------------------------------------------------
    property bool open: false
    property real panelWidth: 700
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted

    // ---- intents -----------------------------------------------------------------
    signal trialRequested()
    signal contactRequested()
    signal packagesRequested()

    color: Theme.scrim
    visible: open

    // Tab cycles the popup's buttons; no other key leaks to the page below. The window's
    // shortcuts stay (Escape still asks to quit).
    Keys.onPressed: function (event) {
        if (event.key === Qt.Key_Escape)
            return;
        trap.handleKey(event);
    }
    Keys.onReleased: function (event) { event.accepted = true; }
    ModalKeyTrap {
        id: trap
        panel: root
        open: root.open
        initialFocus: packagesButton
    }
    Accessible.role: Accessible.Dialog
    Accessible.name: "Premium Erişim"

    MouseArea {
        readonly property bool backdrop: true
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: function (wheel) { wheel.accepted = true; }
    }

    Rectangle {
        id: card
        objectName: "premiumCard"
        anchors.centerIn: parent
        width: root.panelWidth
        // As tall as its content; in a short window the texts scroll and the buttons stay.
        height: Math.min(content.implicitHeight + 16 + actions.height + 40, root.height - 32)
        radius: Theme.cardRadius
        color: Theme.surfaceDeep
        border.width: Theme.stroke1
        border.color: Theme.borderSoft
        clip: true

        Flickable {
            id: scroller
            objectName: "premiumScroller"
            x: 22
            y: 20
            width: parent.width - 44
            anchors.bottom: actions.top
            anchors.bottomMargin: Theme.space16
            contentWidth: width
            contentHeight: content.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: AccountScrollBar { flickable: scroller }

            Column {
                id: content
                width: scroller.width
                spacing: Theme.space16

                Rectangle {
                    width: Theme.size112
                    height: Theme.size34
                    radius: Theme.radius17
                    color: "#33e50914"

                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: "Premium Erişim"
                        color: Theme.dangerText
                        font.pixelSize: Theme.font12
                        font.bold: true
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "premiumTitle"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    width: parent.width
                    text: "Tüm içeriklere erişmek için aktif bir paket satın alın"
                    color: root.textPrimary
                    font.family: Theme.displayFont
                    font.pixelSize: Theme.font34
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: "Giriş başarılı. Paketiniz aktif olunca katalogların tamamı açılacak."
                    color: root.textMuted
                    font.pixelSize: Theme.font15
                    wrapMode: Text.Wrap
                }
            }
        }

        // Narrow padding keeps the three in one row; they still grow to
        // their labels where the font is wider than planned, and wrap in
        // a narrow window.
        Flow {
            id: actions
            objectName: "premiumActions"
            x: 22
            width: parent.width - 44
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.space20
            spacing: Theme.space12

            AppButton {
                objectName: "premiumTrialButton"
                width: Math.max(190, implicitWidth)
                leftPadding: Theme.space10
                rightPadding: Theme.space10
                text: "Test Yapmak İstiyorum"
                onClicked: root.trialRequested()
            }
            AppButton {
                objectName: "premiumContactButton"
                width: Math.max(220, implicitWidth)
                leftPadding: Theme.space10
                rightPadding: Theme.space10
                secondary: true
                text: "WhatsApp ile İletişime Geç"
                onClicked: root.contactRequested()
            }
            AppButton {
                id: packagesButton
                objectName: "premiumPackagesButton"
                width: Math.max(170, implicitWidth)
                leftPadding: Theme.space10
                rightPadding: Theme.space10
                secondary: true
                text: "Paket Satın Al"
                onClicked: root.packagesRequested()
            }
        }
    }
}
