pragma ComponentBehavior: Bound
import QtQuick
import qml

// The "contact" screen: the support team on WhatsApp and Telegram.
AccountScreen {
    id: page

    signal screenRequested(string screen)
    signal supportLinkRequested(string service)

    title: "İletişim"
    showBack: true
    onBackRequested: screenRequested("profile")

    AccountCard {
        width: page.columnWidth
        height: 200
        margins: Theme.space24

        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: "Destek ekibine hızlı ulaşın"
            color: Theme.textPrimary
            font.family: Theme.displayFont
            font.pixelSize: Theme.font32
            font.bold: true
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: "Aktivasyon, paket ve ödeme süreçleri için WhatsApp veya Telegram kullanın."
            color: Theme.textMuted
            font.pixelSize: Theme.font15
            wrapMode: Text.Wrap
        }
        Row {
            spacing: Theme.space12

            AppButton {
                objectName: "contactWhatsappButton"
                width: Math.max(140, implicitWidth)
                text: "WhatsApp"
                onClicked: page.supportLinkRequested("whatsapp")
            }
            AppButton {
                objectName: "contactTelegramButton"
                width: Math.max(140, implicitWidth)
                secondary: true
                text: "Telegram"
                onClicked: page.supportLinkRequested("telegram")
            }
        }
    }
}
