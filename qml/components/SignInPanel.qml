import QtQuick

// The signed-out panel: one card centred in the window with the logo, the
// title and the login, registration or issued-code content. Scrolls when the
// window is too short for it.
Flickable {
    id: root

    required property var shell

    readonly property string screen: shell.currentScreen
    readonly property bool hasIssuedCode: shell.issuedCode.length > 0
    readonly property string contentKind: screen === "register" ? (hasIssuedCode ? "issued" : "intro") : "login"

    contentWidth: width
    contentHeight: Math.max(height, card.height + 32)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    GlassCard {
        id: card
        objectName: "signInCard"
        width: root.shell.authPanelWidth
        height: column.implicitHeight + 44
        x: Math.round((root.width - width) / 2)
        y: Math.round(Math.max(16, (root.contentHeight - height) / 2))

        Column {
            id: column
            anchors.top: parent.top
            anchors.topMargin: 22
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: root.shell.compactWindow ? 22 : 28
            anchors.rightMargin: root.shell.compactWindow ? 22 : 28
            spacing: 18

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 220
                height: 58
                source: "qrc:/branding/logo.png"
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
            }

            Column {
                width: parent.width
                spacing: 8

                Text {
                    objectName: "signInTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.screen === "register"
                          ? (root.hasIssuedCode ? "Hesabınız Oluşturuldu" : "Anonim ve Takip Edilemez")
                          : "Güvenli Erişim"
                    color: "#ffffff"
                    font.family: "Space Grotesk"
                    font.pixelSize: 24
                    font.bold: true
                }
                Text {
                    objectName: "signInSubtitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.screen === "register" && !root.hasIssuedCode
                          ? "Hiçbir veriniz saklanmaz. %100 gizlilik garantisi."
                          : "16 haneli özel erişim kodunuzu girin"
                    color: "#94a3b8"
                    font.pixelSize: 14
                }
            }

            Loader {
                objectName: "loginContentLoader"
                width: parent.width
                active: root.contentKind === "login"
                visible: active
                sourceComponent: LoginContent { shell: root.shell }
            }
            Loader {
                objectName: "registerIntroLoader"
                width: parent.width
                active: root.contentKind === "intro"
                visible: active
                sourceComponent: RegisterIntroContent { shell: root.shell }
            }
            Loader {
                objectName: "issuedCodeLoader"
                width: parent.width
                active: root.contentKind === "issued"
                visible: active
                sourceComponent: IssuedCodeContent { shell: root.shell }
            }
        }
    }
}
