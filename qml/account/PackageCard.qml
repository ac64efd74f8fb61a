pragma ComponentBehavior: Bound
import QtQuick
import qml

// One package on the "packages" screen: duration title, price, three feature
// lines and "Paketi Seç". The recommended package is outlined and its bullets
// are red. Nothing is cut: the title and price wrap, and the card says how
// tall it needs to be (neededHeight) so the page can make the row that tall.
GlassCard {
    id: card

    property string title: ""
    property string price: ""
    property var features: []
    property bool recommended: false
    property color textPrimary: Theme.textPrimary

    signal chosen()

    readonly property real neededHeight: 24 + body.implicitHeight + 14 + footer.implicitHeight + 24

    height: Math.max(392, neededHeight)
    color: recommended ? "#0b1019" : Theme.playerCard
    border.color: recommended ? "#44ff4b56" : Theme.pillBorder

    // A thin glow along the top edge.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: card.radius / 2
        anchors.rightMargin: card.radius / 2
        height: Theme.size5
        radius: Theme.radius3
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.35; color: card.recommended ? "#c7ff2432" : "#3ce50914" }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }

    Column {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.space24
        spacing: Theme.space14

        Text {
            textFormat: Text.PlainText
            objectName: "packageTitle"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            width: parent.width
            text: card.title
            color: card.textPrimary
            font.family: Theme.displayFont
            font.pixelSize: Theme.font34
            font.bold: true
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }

        // The price with "tek ödeme" on its baseline, or under it where the two do not fit a line.
        Item {
            id: priceLine
            readonly property bool together: priceText.implicitWidth + 8 + onceText.implicitWidth <= width
            width: parent.width
            height: together ? priceText.height : priceText.height + 4 + onceText.height

            Text {
                textFormat: Text.PlainText
                id: priceText
                objectName: "packagePrice"
                Accessible.role: Accessible.StaticText
                Accessible.name: text + " tek ödeme"
                width: Math.min(implicitWidth, parent.width)
                text: card.price
                color: card.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Theme.font32
                font.bold: true
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            }
            Text {
                textFormat: Text.PlainText
                id: onceText
                objectName: "packageOnce"
                x: priceLine.together ? priceText.width + 8 : 0
                y: priceLine.together ? priceText.baselineOffset - baselineOffset : priceText.height + 4
                text: "tek ödeme"
                color: "#95a0b3"
                font.pixelSize: Theme.font13
            }
        }

        Column {
            width: parent.width
            spacing: Theme.space12

            Repeater {
                model: card.features

                Row {
                    id: featureRow
                    required property string modelData
                    width: parent.width
                    spacing: Theme.space10

                    Rectangle {
                        objectName: "featureBullet"
                        y: 2
                        width: Theme.size14
                        height: Theme.size14
                        radius: 7
                        color: card.recommended ? Theme.accentStrong : "#2b3443"

                        Rectangle {
                            anchors.centerIn: parent
                            width: Theme.size6
                            height: Theme.size6
                            radius: Theme.radius3
                            color: Theme.textBright
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "featureText"
                        width: featureRow.width - 24
                        text: featureRow.modelData
                        color: card.textPrimary
                        font.pixelSize: Theme.font14
                        lineHeight: 1.2
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    Column {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.space24
        spacing: 0

        Item { width: Theme.size1; height: Theme.size8 }
        Rectangle {
            width: parent.width
            height: Theme.size1
            color: Theme.tile
        }
        Item { width: Theme.size1; height: Theme.size6 }
        AppButton {
            objectName: "choosePackageButton"
            width: parent.width
            text: "Paketi Seç"
            // Four of these on one screen: each says which package it picks.
            accessibleName: card.title + " paketi seç, " + card.price
            onClicked: card.chosen()
        }
    }
}
