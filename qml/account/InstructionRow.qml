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

    radius: Theme.radius18
    color: Theme.surfaceInset
    border.width: Theme.stroke1
    border.color: Theme.surfaceLine
    implicitHeight: Math.max(texts.implicitHeight, copyButton.height) + 28

    Column {
        id: texts
        Accessible.role: Accessible.StaticText
        Accessible.name: row.label + ": " + row.value
        anchors.left: parent.left
        anchors.right: copyButton.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: Theme.space14
        anchors.rightMargin: Theme.space14
        spacing: Theme.space4

        Text {
            textFormat: Text.PlainText
            objectName: "instructionLabel"
            width: parent.width
            text: row.label
            color: row.textMuted
            font.pixelSize: Theme.font12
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
        anchors.rightMargin: Theme.space14
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.size112
        height: Theme.size46
        // Narrow padding: the label must fit the fixed 112 pixels.
        leftPadding: Theme.space12
        rightPadding: Theme.space12
        secondary: true
        enabled: row.copyable
        text: "Kopyala"
        accessibleName: row.label + " kopyala"
        onClicked: row.copyRequested(row.label, row.value)
    }
}
