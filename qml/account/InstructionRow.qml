pragma ComponentBehavior: Bound
import QtQuick
import qml

// One payment instruction (recipient, IBAN, wallet, amount, account number)
// with its copy button. The value wraps at any character, so an address of
// any length is shown whole.
Rectangle {
    id: row

    property string label: ""
    property string value: ""
    property bool copyable: true
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted

    signal copyRequested(string label, string value)

    radius: 18
    color: Theme.surfaceInset
    border.width: 1
    border.color: Theme.surfaceLine
    implicitHeight: Math.max(texts.implicitHeight, copyButton.height) + 28

    Column {
        id: texts
        Accessible.role: Accessible.StaticText
        Accessible.name: row.label + ": " + row.value
        anchors.left: parent.left
        anchors.right: copyButton.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 4

        Text {
            textFormat: Text.PlainText
            objectName: "instructionLabel"
            width: parent.width
            text: row.label
            color: row.textMuted
            font.pixelSize: 12
            font.bold: true
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            objectName: "instructionValue"
            width: parent.width
            text: row.value
            color: row.textPrimary
            font.family: Theme.displayFont
            font.pixelSize: 17
            font.bold: true
            wrapMode: Text.WrapAnywhere
        }
    }

    AppButton {
        id: copyButton
        objectName: "copyButton"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 112
        height: 46
        // Narrow padding: the label must fit the fixed 112 pixels.
        leftPadding: 12
        rightPadding: 12
        secondary: true
        enabled: row.copyable
        text: "Kopyala"
        accessibleName: row.label + " kopyala"
        onClicked: row.copyRequested(row.label, row.value)
    }
}
