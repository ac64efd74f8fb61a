pragma ComponentBehavior: Bound
import QtQuick
import qml

// The top row of an account screen: a back button and the screen's title.
Row {
    id: root

    property string title: ""
    property color textPrimary: Theme.textPrimary

    signal backRequested()

    spacing: Theme.space14

    BackIconButton {
        objectName: "accountBackButton"
        Accessible.name: "Geri"
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.backRequested()
    }
    Text {
        textFormat: Text.PlainText
        objectName: "accountPageTitle"
        Accessible.role: Accessible.Heading
        Accessible.name: text
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        color: root.textPrimary
        font.family: Theme.displayFont
        font.pixelSize: Theme.font42
        font.bold: true
    }
}
