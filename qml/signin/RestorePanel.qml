pragma ComponentBehavior: Bound
import QtQuick
import qml

// Shown while a saved session is being restored at start.
Item {
    id: root

    property bool running: false
    property real panelWidth: 520
    property bool shortWindow: false

    GlassCard {
        anchors.centerIn: parent
        width: root.panelWidth
        height: root.shortWindow ? 196 : 220
        color: Theme.panelStrong

        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: root.shortWindow ? 12 : 18

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Theme.size54
                height: Theme.size54
                source: "qrc:/branding/icon.png"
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
            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Oturum geri yükleniyor"
                color: Theme.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Theme.font32
                font.bold: true
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Kayıtlı cihaz oturumu doğrulanıyor."
                color: Theme.textMuted
                font.pixelSize: Theme.font15
            }
            Spinner {
                objectName: "restoreBusyIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                running: root.running
            }
        }
    }
}
