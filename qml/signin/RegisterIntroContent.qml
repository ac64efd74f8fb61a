pragma ComponentBehavior: Bound
import QtQuick
import qml

// Registration before a code exists: privacy note, the issue button, the way
// back to sign-in and the support links.
Column {
    id: root

    // Inputs.
    property bool busy: false

    // Intents.
    signal registerRequested()
    signal loginRequested()
    signal supportLinkActivated(string service)

    spacing: Theme.space16

    Rectangle {
        id: privacyBox
        width: parent.width
        height: privacyColumn.implicitHeight + 36
        radius: Theme.radius20
        border.width: Theme.stroke1
        border.color: Theme.pillBorder
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#111824" }
            GradientStop { position: 1.0; color: "#090d14" }
        }

        Column {
            id: privacyColumn
            anchors.fill: parent
            anchors.margins: Theme.space18
            spacing: Theme.space12

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Theme.space10

                Rectangle {
                    width: Theme.size28
                    height: Theme.size28
                    radius: Theme.radius14
                    color: "#18e50914"
                    border.width: Theme.stroke1
                    border.color: "#30e50914"
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: "✓"
                        color: "#ff4d5e"
                        font.pixelSize: Theme.font14
                        font.bold: true
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: "%100 Anonim & Şifreli Kayıt"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    color: Theme.textBright
                    font.family: Theme.displayFont
                    font.pixelSize: Theme.font14
                    font.bold: true
                }
            }

            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: "E-posta veya telefon gerekmez. Saniyeler içinde size özel 16 haneli kriptografik erişim kodunuz üretilir."
                color: Theme.textMuted
                font.pixelSize: Theme.font13
                lineHeight: 1.35
            }
        }
    }

    AppButton {
        objectName: "registerButton"
        width: parent.width
        height: Theme.size56
        text: root.busy ? "Şifreli Kod Üretiliyor..." : "HESAP NUMARAMI OLUŞTUR"
        enabled: !root.busy
        onClicked: root.registerRequested()
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.space6

        Text {
            textFormat: Text.PlainText
            text: "Zaten hesabınız var mı?"
            color: Theme.textMuted
            font.pixelSize: Theme.font15
        }
        LinkText {
            objectName: "registerLoginLink"
            text: "Giriş Yap"
            onActivated: root.loginRequested()
        }
    }

    Item {
        width: parent.width
        height: supportLinks.height + 4

        SupportLinks {
            id: supportLinks
            y: 4
            anchors.horizontalCenter: parent.horizontalCenter
            textMuted: Theme.textMuted
            onLinkActivated: function (service) { root.supportLinkActivated(service) }
        }
    }
}
