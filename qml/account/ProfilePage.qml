pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/Metrics.js" as Metrics

// The "profile" screen: where the account stands (package, state, end, the code with reveal
// and copy), then four cards leading to the account areas.
AccountScreen {
    id: page

    property int cardGap: 18
    // The account's user record.
    property var user: ({})

    signal screenRequested(string screen)
    signal copyCodeRequested(string code)

    readonly property real cardWidth: compact ? columnWidth : Metrics.gridCardWidth(columnWidth, 280, 2, cardGap)

    title: "Profil"

    AccountFactsCard {
        objectName: "accountFactsCard"
        width: page.columnWidth
        user: page.user
        onCopyCodeRequested: function (code) { page.copyCodeRequested(code); }
        onPackagesRequested: page.screenRequested("packages")
    }

    Flow {
        width: page.columnWidth
        spacing: Theme.space18

        Repeater {
            model: [
                { title: "Profil Ayarları", text: "Kullanıcı ve bağlantı bilgilerini görüntüleyin.",
                  button: "Ayarlar", target: "settings" },
                { title: "Paketler", text: "Aktif paketleri görüp satın alım talebi oluşturun.",
                  button: "Paketleri Gör", target: "packages" },
                { title: "Ödeme Bildirimi", text: "Ödeme taleplerinin durumunu takip edin.",
                  button: "Bildirimleri Gör", target: "payments" },
                { title: "İletişim", text: "Destek ekibine WhatsApp veya Telegram üzerinden ulaşın.",
                  button: "İletişime Geç", target: "contact" }
            ]
            delegate: AccountCard {
                id: card
                required property var modelData
                objectName: "profileCard_" + card.modelData.target
                width: page.cardWidth
                height: 210

                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: card.modelData.title
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    color: Theme.textPrimary
                    font.family: Theme.displayFont
                    font.pixelSize: Theme.font26
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: card.modelData.text
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    color: Theme.textMuted
                    font.pixelSize: Theme.font14
                    wrapMode: Text.Wrap
                }
                AppButton {
                    objectName: "profileButton_" + card.modelData.target
                    width: Math.max(160, implicitWidth)
                    text: card.modelData.button
                    secondary: card.modelData.target !== "packages"
                    onClicked: page.screenRequested(card.modelData.target)
                }
            }
        }
    }
}
