import QtQuick
import qml
import "logic/Account.js" as Account
import "logic/Metrics.js" as Metrics

// The "settings" screen: the account's code, package, link state and
// subscription, the ways on to packages, payments and contact, and clearing
// what the client remembers (asked once more before it goes).
AccountScreen {
    id: page

    // The account's user record.
    property var user: ({})
    property int cardGap: 18

    // Whether the "clear history" question is being asked.
    property bool confirmingClear: false

    signal screenRequested(string screen)
    signal clearHistoryRequested()

    readonly property real cardWidth: compact ? columnWidth : Metrics.gridCardWidth(columnWidth, 280, 2, cardGap)

    title: "Ayarlar"
    showBack: true
    onBackRequested: screenRequested("profile")
    onVisibleChanged: confirmingClear = false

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

    AccountCard {
        objectName: "settingsPrivacy"
        width: page.columnWidth
        height: privacyColumn.implicitHeight + 36
        margins: 18
        spacing: 0

        Column {
            id: privacyColumn
            width: parent.width
            spacing: 12

            Text {
                textFormat: Text.PlainText
                text: "Gizlilik"
                color: Theme.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: 22
                font.bold: true
            }
            Text {
                textFormat: Text.PlainText
                objectName: "settingsPrivacyText"
                width: parent.width
                text: page.confirmingClear
                      ? "Bu hesabın izleme geçmişi, kaldığın yerler ve favori kanalları bu bilgisayardan silinecek. Emin misin?"
                      : "İzlediklerin ve favori kanalların yalnızca bu bilgisayarda, bu hesap için saklanır."
                color: page.confirmingClear ? Theme.danger : Theme.textMuted
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Row {
                spacing: 12

                AppButton {
                    objectName: "settingsClearHistoryButton"
                    visible: !page.confirmingClear
                    secondary: true
                    leftPadding: 16
                    rightPadding: 16
                    text: "İzleme geçmişini temizle"
                    onClicked: page.confirmingClear = true
                }
                AppButton {
                    objectName: "settingsClearHistoryConfirm"
                    visible: page.confirmingClear
                    leftPadding: 16
                    rightPadding: 16
                    text: "Temizle"
                    onClicked: {
                        page.confirmingClear = false;
                        page.clearHistoryRequested();
                    }
                }
                AppButton {
                    objectName: "settingsClearHistoryCancel"
                    visible: page.confirmingClear
                    secondary: true
                    leftPadding: 16
                    rightPadding: 16
                    text: "Vazgeç"
                    onClicked: page.confirmingClear = false
                }
            }
        }
    }
}
