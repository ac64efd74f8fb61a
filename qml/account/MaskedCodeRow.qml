pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/Account.js" as Account

// The account's code, masked until the user reveals it, with a copy button: the code the
// support team asks for.
Flow {
    id: root

    property string code: ""
    property int fontSize: 22
    property color textColor: Theme.textPrimary
    property bool revealed: false

    signal copyRequested(string code)

    readonly property bool hasCode: Account.codeDisplay(code, false) !== "-"

    spacing: Theme.space10

    Text {
        objectName: "maskedCodeText"
        textFormat: Text.PlainText
        height: revealButton.height
        verticalAlignment: Text.AlignVCenter
        text: Account.codeDisplay(root.code, root.revealed)
        color: root.textColor
        font.family: Theme.displayFont
        font.pixelSize: root.fontSize
        font.bold: true
        font.letterSpacing: root.revealed ? 1.2 : 0.6
        Accessible.role: Accessible.StaticText
        Accessible.name: root.revealed ? text : "Erişim kodu gizli"
    }
    Row {
        spacing: Theme.space8
        visible: root.hasCode

        AppButton {
            id: revealButton
            objectName: "maskedCodeRevealButton"
            secondary: true
            height: Theme.size40
            leftPadding: Theme.space14
            rightPadding: Theme.space14
            width: Math.max(84, implicitWidth)
            text: root.revealed ? "Gizle" : "Göster"
            onClicked: root.revealed = !root.revealed
        }
        AppButton {
            objectName: "maskedCodeCopyButton"
            secondary: true
            height: Theme.size40
            leftPadding: Theme.space14
            rightPadding: Theme.space14
            width: Math.max(96, implicitWidth)
            text: "Kopyala"
            onClicked: root.copyRequested(root.code)
        }
    }
}
