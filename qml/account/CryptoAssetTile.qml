import QtQuick
import qml

// A crypto asset in the payment modal: its badge in a white circle (our own
// drawing, or the symbol in text when there is none or it does not load),
// its name and symbol. The selected tile takes the asset's colours.
Rectangle {
    id: tile

    property string title: ""
    property string symbol: ""
    property string logo: ""
    property color accent: "#f4f6fb"
    property color selectedFill: Theme.panelSoft
    property bool selected: false
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted

    signal activated()

    readonly property bool logoShown: logoImage.status === Image.Ready

    width: 168
    height: 74
    radius: 20
    color: selected ? selectedFill : "#0c1119"
    border.width: 1
    border.color: selected ? accent : "#212a36"

    Accessible.role: Accessible.RadioButton
    Accessible.name: tile.title + " (" + tile.symbol + ")"
    Accessible.checkable: true
    Accessible.checked: tile.selected
    activeFocusOnTab: true
    Keys.onReturnPressed: tile.activated()
    Keys.onEnterPressed: tile.activated()
    Keys.onSpacePressed: tile.activated()
    Accessible.onPressAction: tile.activated()
    FocusRing {}

    Row {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        Rectangle {
            objectName: "assetBadge"
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 22
            color: "#ffffff"
            border.width: 1
            border.color: "#18ffffff"
            clip: true

            Image {
                id: logoImage
                objectName: "assetLogo"
                anchors.fill: parent
                anchors.margins: 7
                source: tile.logo
                sourceSize.width: 60
                sourceSize.height: 60
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                visible: tile.logoShown
            }
            Text {
                textFormat: Text.PlainText
                objectName: "assetSymbolFallback"
                anchors.centerIn: parent
                width: parent.width - 4
                horizontalAlignment: Text.AlignHCenter
                visible: !tile.logoShown
                text: tile.symbol
                color: "#0b0f17"
                font.family: Theme.displayFont
                font.bold: true
                font.pixelSize: tile.symbol.length > 3 ? 10 : 12
                elide: Text.ElideRight
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                textFormat: Text.PlainText
                objectName: "assetTitle"
                width: 84
                text: tile.title
                color: tile.textPrimary
                font.pixelSize: 15
                font.bold: true
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                objectName: "assetSymbol"
                width: 84
                text: tile.symbol
                color: tile.textMuted
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.activated()
    }
}
