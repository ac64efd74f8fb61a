pragma ComponentBehavior: Bound
import QtQuick
import qml

// Shown instead of the signed-in shell while the account is blocked: the
// support links and a way to sign out.
Item {
    id: panel

    property real panelWidth: 720
    property bool shortWindow: false

    signal supportLinkRequested(string service)
    signal logoutRequested()

    GlassCard {
        anchors.centerIn: parent
        width: panel.panelWidth
        height: panel.shortWindow ? 220 : 250
        color: "#0a0d14"

        Column {
            anchors.fill: parent
            anchors.margins: 28
            spacing: 14

            Text {
                textFormat: Text.PlainText
                objectName: "blockedTitle"
                width: parent.width
                text: "Erişim Durdu"
                color: Theme.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: 44
                font.bold: true
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: "Hesabınız şu anda engelli. Destek ekibi ile iletişime geçerek tekrar aktivasyon talep edebilirsiniz."
                color: Theme.textMuted
                font.pixelSize: 16
                wrapMode: Text.Wrap
            }
            Flow {
                width: parent.width
                spacing: 12

                AppButton {
                    objectName: "blockedWhatsappButton"
                    width: Math.max(144, implicitWidth)
                    text: "WhatsApp"
                    onClicked: panel.supportLinkRequested("whatsapp")
                }
                AppButton {
                    objectName: "blockedTelegramButton"
                    width: Math.max(144, implicitWidth)
                    secondary: true
                    text: "Telegram"
                    onClicked: panel.supportLinkRequested("telegram")
                }
                AppButton {
                    objectName: "blockedLogoutButton"
                    width: Math.max(120, implicitWidth)
                    secondary: true
                    text: "Çıkış"
                    onClicked: panel.logoutRequested()
                }
            }
        }
    }
}
