pragma ComponentBehavior: Bound
import QtQuick
import qml

// A crypto asset in the payment modal: its badge in a white circle (our own
// drawing, or the symbol in text when there is none or it does not load),
// its name and symbol. The selected tile takes the asset's colours. It grows
// to its name (up to maximumWidth, where a longer name wraps), so no name is cut.
Rectangle {
    id: tile

    property string title: ""
    property string symbol: ""
    property string logo: ""
    property color accent: Theme.textSoft
    property color selectedFill: Theme.panelSoft
    property bool selected: false
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted
    // The widest the tile may grow (the row it sits in).
    property real maximumWidth: 10000

    signal activated()

    // Padding, badge and spacing around the texts.
    readonly property real textRoom: width - 14 - 44 - 12 - 14

    readonly property bool logoShown: logoImage.status === Image.Ready

    width: Math.min(maximumWidth, Math.max(168, 14 + 44 + 12 + Math.max(titleText.implicitWidth, symbolText.implicitWidth) + 14))
    height: Math.max(74, textColumn.implicitHeight + 28)
    radius: Theme.radius20
    color: selected ? selectedFill : Theme.surfaceInset
    border.width: Theme.stroke1
    border.color: selected ? accent : Theme.surfaceLine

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
        anchors.margins: Theme.space14
        spacing: Theme.space12

        Rectangle {
            objectName: "assetBadge"
            anchors.verticalCenter: parent.verticalCenter
            width: Theme.size44
            height: Theme.size44
            radius: Theme.radius22
            color: Theme.textBright
            border.width: Theme.stroke1
            border.color: Theme.pillBorder
            clip: true

            Image {
                id: logoImage
                objectName: "assetLogo"
                anchors.fill: parent
                anchors.margins: 7
                source: tile.logo
                sourceSize.width: Theme.size60
                sourceSize.height: Theme.size60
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
                color: Theme.surfaceDeep
                font.family: Theme.displayFont
                font.bold: true
                font.pixelSize: tile.symbol.length > 3 ? 10 : 12
                elide: Text.ElideRight
            }
        }

        Column {
            id: textColumn
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                textFormat: Text.PlainText
                id: titleText
                objectName: "assetTitle"
                width: Math.min(implicitWidth, tile.textRoom)
                text: tile.title
                color: tile.textPrimary
                font.pixelSize: Theme.font15
                font.bold: true
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            }
            Text {
                textFormat: Text.PlainText
                id: symbolText
                objectName: "assetSymbol"
                width: Math.min(implicitWidth, tile.textRoom)
                text: tile.symbol
                color: tile.textMuted
                font.pixelSize: Theme.font12
                wrapMode: Text.WrapAnywhere
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.activated()
    }
}
