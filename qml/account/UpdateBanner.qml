pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/Account.js" as Account

// The strip under the header that announces a newer version, shows the
// download's progress or its failure, and starts the update.
Rectangle {
    id: banner

    property var payload: ({})
    property bool offered: false          // a newer version the user has not put off
    property bool inProgress: false
    property real progress: 0
    property string errorText: ""
    property bool isMacOS: false

    signal installRequested()
    signal dismissRequested(string version)

    readonly property bool shown: offered || inProgress || errorText.length > 0
    readonly property var texts: Account.bannerTexts({ inProgress: inProgress, progress: progress, error: errorText,
                                                       isMacOS: isMacOS, payload: payload })
    readonly property string latestVersion: payload && payload.latestVersion !== undefined
                                            ? String(payload.latestVersion).trim() : ""

    height: shown ? 118 : 0
    visible: shown
    clip: true
    color: "#167cb6ff"
    border.width: Theme.stroke1
    border.color: Theme.infoBorder

    Row {
        anchors.fill: parent
        anchors.margins: Theme.space18
        spacing: Theme.space16

        // The text takes what the buttons leave.
        Column {
            width: Math.max(120, parent.width - (installButton.visible ? installButton.width + parent.spacing : 0)
                                 - (dismissButton.visible ? dismissButton.width + parent.spacing : 0))
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.space4

            Text {
                textFormat: Text.PlainText
                objectName: "updateHeadline"
                width: parent.width
                text: banner.texts.headline
                color: Theme.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Theme.font16
                font.bold: true
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                objectName: "updateText"
                width: parent.width
                text: banner.texts.text
                color: Theme.textMuted
                font.pixelSize: Theme.font14
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Rectangle {
                objectName: "updateProgressTrack"
                visible: banner.inProgress
                width: parent.width
                height: Theme.size8
                radius: Theme.radius4
                color: Theme.chromeBorder

                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, banner.progress))
                    height: parent.height
                    radius: Theme.radius4
                    color: Theme.success
                }
            }
        }

        AppButton {
            id: installButton
            objectName: "updateInstallButton"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(220, implicitWidth)
            leftPadding: Theme.space12
            rightPadding: Theme.space12
            secondary: true
            visible: !banner.inProgress
            enabled: banner.payload && String(banner.payload.downloadUrl || "").trim().length > 0
            text: Account.primaryActionLabel(banner.isMacOS)
            onClicked: banner.installRequested()
        }
        AppButton {
            id: dismissButton
            objectName: "updateDismissButton"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(120, implicitWidth)
            leftPadding: Theme.space12
            rightPadding: Theme.space12
            secondary: true
            visible: banner.offered
            enabled: !banner.inProgress
            text: "Daha Sonra"
            onClicked: banner.dismissRequested(banner.latestVersion)
        }
    }
}
