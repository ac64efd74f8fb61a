pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import qml
import "../logic/Parental.js" as Parental
import "../logic/Personal.js" as Personal

// The PIN entry of the live page: opens the adult groups for this run. Drawn
// over the channel list, never over the player, whose native video window
// would cover it. The store checks the PIN; its answer comes back as `message`.
Rectangle {
    id: panel

    property string message: ""
    property bool busy: false

    signal pinEntered(string pin)
    signal cancelled()

    readonly property alias field: pinField

    implicitHeight: column.implicitHeight + 36
    radius: Theme.radius22
    color: Theme.panelStrong
    border.width: Theme.stroke1
    border.color: Theme.borderFocus

    function submit() {
        var pin = pinField.text.trim();
        pinField.text = "";
        if (Personal.pinValid(pin))
            panel.pinEntered(pin);
    }

    // Keys stay in the panel while it shows: Escape cancels, Enter in the field unlocks,
    // and focus goes back where it was when the panel closes.
    Keys.onPressed: function (event) { trap.handleKey(event); }
    Keys.onShortcutOverride: function (event) { trap.overrideShortcut(event); }
    ModalKeyTrap {
        id: trap
        panel: panel
        open: panel.visible
        initialFocus: pinField
        onCancelled: panel.cancelled()
        onAccepted: panel.submit()
    }
    // And the pointer: a press anywhere else in the window reaches nothing behind the panel.
    PressShield {
        objectName: "pinPressShield"
        host: panel.Window.window ? panel.Window.window.contentItem : null
        active: panel.visible
        keep: panel
    }
    Accessible.role: Accessible.Dialog
    Accessible.name: "Ebeveyn kilidi"

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.space18
        spacing: Theme.space12

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "Ebeveyn kilidi"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            color: Theme.textPrimary
            font.family: Theme.displayFont
            font.pixelSize: Theme.font20
            font.bold: true
        }
        Text {
            textFormat: Text.PlainText
            objectName: "livePinMessage"
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            Layout.fillWidth: true
            text: Parental.pinPanelText(panel.message, panel.busy)
            color: panel.message.length > 0 && !panel.busy ? Theme.danger : Theme.textMuted
            font.pixelSize: Theme.font13
            wrapMode: Text.Wrap
        }
        AppField {
            id: pinField
            objectName: "livePinField"
            Layout.fillWidth: true
            placeholderText: "4 haneli PIN"
            Accessible.name: "PIN"
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhDigitsOnly
            maximumLength: 4
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
            onAccepted: panel.submit()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space10

            AppButton {
                objectName: "livePinSubmit"
                Layout.fillWidth: true
                text: "Kilidi Aç"
                enabled: !panel.busy && Personal.pinValid(pinField.text)
                onClicked: panel.submit()
            }
            AppButton {
                objectName: "livePinCancel"
                Layout.fillWidth: true
                secondary: true
                text: "Vazgeç"
                onClicked: panel.cancelled()
            }
        }
    }
}
