import QtQuick
import qml

// One package on the "packages" screen: duration title, price, three feature
// lines and "Paketi Seç". The recommended package is outlined and its bullets
// are red.
GlassCard {
    id: card

    property string title: ""
    property string price: ""
    property var features: []
    property bool recommended: false
    property color textPrimary: Theme.textPrimary

    signal chosen()

    height: 392
    color: recommended ? "#0b1019" : Theme.playerCard
    border.color: recommended ? "#44ff4b56" : "#18ffffff"

    // A thin glow along the top edge.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: card.radius / 2
        anchors.rightMargin: card.radius / 2
        height: 5
        radius: 3
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.35; color: card.recommended ? "#c7ff2432" : "#3ce50914" }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 14

        Text {
            textFormat: Text.PlainText
            objectName: "packageTitle"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            width: parent.width
            text: card.title
            color: card.textPrimary
            font.family: Theme.displayFont
            font.pixelSize: 34
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Row {
            width: parent.width
            spacing: 8

            Text {
                textFormat: Text.PlainText
                id: priceText
                objectName: "packagePrice"
                Accessible.role: Accessible.StaticText
                Accessible.name: text + " tek ödeme"
                width: Math.min(implicitWidth, parent.width - onceText.implicitWidth - parent.spacing)
                text: card.price
                color: card.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: 32
                font.bold: true
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                id: onceText
                // On the price's baseline.
                y: priceText.baselineOffset - baselineOffset
                text: "tek ödeme"
                color: "#95a0b3"
                font.pixelSize: 13
            }
        }

        Column {
            width: parent.width
            spacing: 12

            Repeater {
                model: card.features

                Row {
                    id: featureRow
                    required property string modelData
                    width: parent.width
                    spacing: 10

                    Rectangle {
                        objectName: "featureBullet"
                        y: 2
                        width: 14
                        height: 14
                        radius: 7
                        color: card.recommended ? Theme.accentStrong : "#2b3443"

                        Rectangle {
                            anchors.centerIn: parent
                            width: 6
                            height: 6
                            radius: 3
                            color: Theme.textBright
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "featureText"
                        width: featureRow.width - 24
                        text: featureRow.modelData
                        color: card.textPrimary
                        font.pixelSize: 14
                        lineHeight: 1.2
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        spacing: 0

        Item { width: 1; height: 8 }
        Rectangle {
            width: parent.width
            height: 1
            color: "#14ffffff"
        }
        Item { width: 1; height: 6 }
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
