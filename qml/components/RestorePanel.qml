import QtQuick
import QtQuick.Controls.Basic

// Shown while a saved session is being restored at start.
Item {
    id: root

    required property var shell
    property bool running: false

    GlassCard {
        anchors.centerIn: parent
        width: root.shell.restorePanelWidth
        height: root.shell.shortWindow ? 196 : 220
        color: root.shell.panelStrong

        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: root.shell.shortWindow ? 12 : 18

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 54
                height: 54
                source: "qrc:/branding/icon.png"
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Oturum geri yükleniyor"
                color: root.shell.textPrimary
                font.family: "Space Grotesk"
                font.pixelSize: 32
                font.bold: true
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Kayıtlı cihaz oturumu doğrulanıyor."
                color: root.shell.textMuted
                font.pixelSize: 15
            }
            BusyIndicator {
                objectName: "restoreBusyIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 44
                height: 44
                running: root.running
                palette.dark: root.shell.accentStrong
            }
        }
    }
}
