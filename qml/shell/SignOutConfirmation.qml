pragma ComponentBehavior: Bound
import QtQuick
import qml

// The question before signing out from the header: the access code is the only
// way back into the account, so the user is reminded of it once.
Rectangle {
    id: root

    property bool open: false
    property real fontScale: 1.0
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted
    property color borderSoft: Theme.borderSoft

    signal cancelRequested()
    signal signOutRequested()

    color: Theme.dialogScrim
    opacity: open ? 1 : 0
    visible: opacity > 0
    Accessible.role: Accessible.Dialog
    Accessible.name: "Oturumu kapat"

    // Holds the keys while open: Escape answers "no", Tab stays on the two answers.
    onOpenChanged: {
        if (open)
            cancelButton.forceActiveFocus();
    }
    Keys.onEscapePressed: root.cancelRequested()

    Behavior on opacity {
        NumberAnimation { duration: 160 }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.open
        hoverEnabled: true
        onClicked: root.cancelRequested()
    }

    Rectangle {
        objectName: "signOutConfirmCard"
        anchors.centerIn: parent
        width: 460
        height: 250
        radius: Theme.radius20
        color: Theme.dialogFill
        border.width: Theme.stroke1
        border.color: root.borderSoft

        MouseArea {
            anchors.fill: parent
            enabled: root.open
        }

        Column {
            anchors.fill: parent
            anchors.margins: Theme.space24
            anchors.topMargin: 30
            spacing: Theme.space14

            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 16
                text: "Oturum kapatılsın mı?"
                color: root.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Math.round(22 * root.fontScale)
                font.bold: true
            }
            Text {
                objectName: "signOutConfirmText"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Yeniden giriş yapmak için erişim kodunuz gerekir. Kodunuzu kaydetmediyseniz "
                      + "çıkış yaptıktan sonra hesabınıza bir daha ulaşamazsınız."
                color: root.textMuted
                font.pixelSize: Math.round(14 * root.fontScale)
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.space26
            spacing: Theme.space12

            AppButton {
                id: cancelButton
                objectName: "signOutConfirmCancel"
                secondary: true
                width: Theme.size130
                text: "Vazgeç"
                KeyNavigation.tab: signOutButton
                KeyNavigation.backtab: signOutButton
                onClicked: root.cancelRequested()
            }
            AppButton {
                id: signOutButton
                objectName: "signOutConfirmAccept"
                width: Theme.size130
                text: "Çıkış Yap"
                KeyNavigation.tab: cancelButton
                KeyNavigation.backtab: cancelButton
                onClicked: root.signOutRequested()
            }
        }
    }
}
