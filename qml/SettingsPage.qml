import QtQuick
import qml
import "logic/Account.js" as Account
import "logic/Metrics.js" as Metrics

// The "settings" screen: the account's code, package, link state and
// subscription, and the ways on to packages, payments and contact.
AccountScreen {
    id: page

    // The account's user record.
    property var user: ({})
    property int cardGap: 18

    signal screenRequested(string screen)

    readonly property real cardWidth: compact ? columnWidth : Metrics.gridCardWidth(columnWidth, 280, 2, cardGap)

    title: "Ayarlar"
    showBack: true
    onBackRequested: screenRequested("profile")

    Flow {
        width: page.columnWidth
        spacing: 18

        Repeater {
            model: Account.settingsFacts(page.user)
            delegate: AccountCard {
                id: fact
                required property var modelData
                objectName: "settingsFact"
                width: page.cardWidth
                height: 126
                margins: 18
                spacing: 8

                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: fact.modelData.label
                    color: Theme.textMuted
                    font.pixelSize: 13
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "settingsFactValue"
                    width: parent.width
                    text: fact.modelData.value
                    color: Theme.textPrimary
                    font.family: Theme.displayFont
                    font.pixelSize: 22
                    font.bold: true
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }

    Row {
        spacing: 12

        AppButton {
            objectName: "settingsPackagesButton"
            width: Math.max(128, implicitWidth)
            leftPadding: 12
            rightPadding: 12
            text: "Paketler"
            onClicked: page.screenRequested("packages")
        }
        AppButton {
            objectName: "settingsPaymentsButton"
            width: Math.max(128, implicitWidth)
            leftPadding: 12
            rightPadding: 12
            secondary: true
            text: "Ödemeler"
            onClicked: page.screenRequested("payments")
        }
        AppButton {
            objectName: "settingsContactButton"
            width: Math.max(128, implicitWidth)
            leftPadding: 12
            rightPadding: 12
            secondary: true
            text: "İletişim"
            onClicked: page.screenRequested("contact")
        }
    }
}
