pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import qml

// Shown instead of the signed-in shell while the account is blocked: the support links, the
// account's code (masked, with copy) that the support team will ask for, and a way to sign
// out. The card is as tall as its content and scrolls inside a window too short for it.
Item {
    id: panel

    property real panelWidth: 720
    property bool shortWindow: false
    // The account's code.
    property string code: ""

    signal supportLinkRequested(string service)
    signal logoutRequested()
    signal copyCodeRequested(string code)

    GlassCard {
        id: card
        objectName: "blockedCard"
        anchors.centerIn: parent
        width: panel.panelWidth
        height: Math.min(Math.max(panel.shortWindow ? 220 : 250, content.implicitHeight + 56), panel.height - 32)
        color: "#0a0d14"
        clip: true

        Flickable {
            id: scroller
            objectName: "blockedScroller"
            anchors.fill: parent
            anchors.margins: Theme.space28
            contentWidth: width
            contentHeight: content.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: AccountScrollBar { flickable: scroller }

            Column {
                id: content
                width: scroller.width
                spacing: Theme.space14

                Text {
                    textFormat: Text.PlainText
                    objectName: "blockedTitle"
                    width: parent.width
                    text: "Erişim Durdu"
                    color: Theme.textPrimary
                    font.family: Theme.displayFont
                    font.pixelSize: 44
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: "Hesabınız şu anda engelli. Destek ekibi ile iletişime geçerek tekrar aktivasyon talep edebilirsiniz."
                    color: Theme.textMuted
                    font.pixelSize: Theme.font16
                    wrapMode: Text.Wrap
                }
                Column {
                    width: parent.width
                    spacing: Theme.space6
                    visible: blockedCode.hasCode

                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: "Destek ekibine bu erişim kodunu iletin:"
                        color: Theme.textMuted
                        font.pixelSize: Theme.font13
                        wrapMode: Text.Wrap
                    }
                    MaskedCodeRow {
                        id: blockedCode
                        objectName: "blockedCode"
                        width: parent.width
                        code: panel.code
                        fontSize: 20
                        onCopyRequested: function (code) { panel.copyCodeRequested(code); }
                    }
                }
                Flow {
                    width: parent.width
                    spacing: Theme.space12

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
}
