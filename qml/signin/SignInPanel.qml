import QtQuick
import qml

// The signed-out panel: one card centred in the window with the logo, the
// title and the login, registration or issued-code content. Scrolls when the
// window is too short for it. Inputs in, intents out; the window keeps the
// code, the reveal and the acknowledgement.
Flickable {
    id: root

    // Inputs.
    property string screen: "login"
    property real panelWidth: 460
    property bool compact: false
    property bool busy: false
    property string errorText: ""
    property string code: ""
    property bool showCode: false
    property string issuedCode: ""
    property int revealedCount: 0
    property int scrambleSeed: 0
    property bool acknowledged: false

    // Intents.
    signal codeEdited(string code)
    signal showCodeToggled()
    signal signInRequested(string code)
    signal registerRequested()       // "Hesap Oluştur": to the registration screen
    signal issueCodeRequested()      // a new anonymous code
    signal loginRequested()          // back to the sign-in screen
    signal continueRequested()       // on to sign-in with the issued code
    signal supportLinkActivated(string service)
    signal copyCodeRequested()
    signal saveCodeRequested()
    signal acknowledgeToggled()

    readonly property bool hasIssuedCode: issuedCode.length > 0
    // No screen yet (the window has not chosen its first one): nothing is built.
    readonly property string contentKind: screen === "" ? "" : screen === "register" ? (hasIssuedCode ? "issued" : "intro") : "login"

    readonly property real errorGrowth: loginLoader.item ? (loginLoader.item as LoginContent).errorGrowth : 0

    contentWidth: width
    contentHeight: Math.max(height, card.height + 32)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    GlassCard {
        id: card
        objectName: "signInCard"
        width: root.panelWidth
        height: column.implicitHeight + 44
        x: Math.round((root.width - width) / 2)
        // Placed by its height without an error message beyond the line kept for one, so that a
        // message appearing (or a long one wrapping) never moves the card.
        y: Math.round(Math.max(16, (root.contentHeight - (height - root.errorGrowth)) / 2))

        Column {
            id: column
            anchors.top: parent.top
            anchors.topMargin: Theme.space22
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: root.compact ? 22 : 28
            anchors.rightMargin: root.compact ? 22 : 28
            spacing: Theme.space18

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Theme.size220
                height: Theme.size58
                source: "qrc:/branding/logo.png"
                fillMode: Image.PreserveAspectFit
                smooth: true
                // Off the GUI thread, like every image: the first image read loads all of
                // Qt's image-format plugins, which would hold the first frame back.
                asynchronous: true
                // Decoded at the size shown (no mipmaps: generating them costs a software
                // renderer more than the whole rest of a frame).
                sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
                sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
            }

            Column {
                width: parent.width
                spacing: Theme.space8

                Text {
                    textFormat: Text.PlainText
                    objectName: "signInTitle"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.screen === "register"
                          ? (root.hasIssuedCode ? "Hesabınız Oluşturuldu" : "Anonim ve Takip Edilemez")
                          : "Güvenli Erişim"
                    color: Theme.textBright
                    font.family: Theme.displayFont
                    font.pixelSize: Theme.font24
                    font.bold: true
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "signInSubtitle"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.screen === "register" && !root.hasIssuedCode
                          ? "Hiçbir veriniz saklanmaz. %100 gizlilik garantisi."
                          : "16 haneli özel erişim kodunuzu girin"
                    color: Theme.textFaint
                    font.pixelSize: Theme.font14
                }
            }

            Loader {
                id: loginLoader
                objectName: "loginContentLoader"
                width: parent.width
                active: root.contentKind === "login"
                visible: active
                sourceComponent: LoginContent {
                    code: root.code
                    showCode: root.showCode
                    busy: root.busy
                    errorText: root.errorText
                    onCodeEdited: function (code) { root.codeEdited(code) }
                    onShowCodeToggled: root.showCodeToggled()
                    onSignInRequested: function (code) { root.signInRequested(code) }
                    onRegisterRequested: root.registerRequested()
                }
            }
            Loader {
                objectName: "registerIntroLoader"
                width: parent.width
                active: root.contentKind === "intro"
                visible: active
                sourceComponent: RegisterIntroContent {
                    busy: root.busy
                    onRegisterRequested: root.issueCodeRequested()
                    onLoginRequested: root.loginRequested()
                    onSupportLinkActivated: function (service) { root.supportLinkActivated(service) }
                }
            }
            Loader {
                objectName: "issuedCodeLoader"
                width: parent.width
                active: root.contentKind === "issued"
                visible: active
                sourceComponent: IssuedCodeContent {
                    issuedCode: root.issuedCode
                    revealedCount: root.revealedCount
                    scrambleSeed: root.scrambleSeed
                    acknowledged: root.acknowledged
                    onCopyRequested: root.copyCodeRequested()
                    onSaveRequested: root.saveCodeRequested()
                    onAcknowledgeToggled: root.acknowledgeToggled()
                    onLoginRequested: root.loginRequested()
                    onContinueRequested: root.continueRequested()
                }
            }
        }
    }
}
