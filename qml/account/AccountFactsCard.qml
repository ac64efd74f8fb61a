pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/Account.js" as Account

// The profile's account card: the package, its state, its end (when the service tells it) and
// the code, masked, with reveal and copy.
AccountCard {
    id: card

    // The account's user record and the clock (milliseconds) the days are counted by.
    property var user: ({})
    property real now: Date.now()

    signal copyCodeRequested(string code)
    signal packagesRequested()

    readonly property var standing: Account.accountStanding(card.user, card.now)

    height: facts.implicitHeight + 2 * margins
    margins: Theme.space22
    spacing: 0

    Column {
        id: facts
        width: parent.width
        spacing: Theme.space16

        Row {
            width: parent.width
            spacing: Theme.space12

            Text {
                objectName: "accountPackageTitle"
                textFormat: Text.PlainText
                width: Math.min(implicitWidth, parent.width - statusPill.width - parent.spacing)
                anchors.verticalCenter: parent.verticalCenter
                text: card.standing.packageTitle
                color: Theme.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Theme.font26
                font.bold: true
                wrapMode: Text.Wrap
            }
            Rectangle {
                id: statusPill
                anchors.verticalCenter: parent.verticalCenter
                width: statusText.implicitWidth + 28
                height: Theme.size32
                radius: Theme.radius16
                color: card.standing.active ? Theme.successFill : Theme.dangerFill
                border.width: Theme.stroke1
                border.color: card.standing.active ? Theme.success : Theme.danger

                Text {
                    id: statusText
                    objectName: "accountStatus"
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: card.standing.status
                    color: card.standing.active ? Theme.success : Theme.danger
                    font.pixelSize: Theme.font12
                    font.bold: true
                }
            }
        }

        Text {
            objectName: "accountPackageEnd"
            textFormat: Text.PlainText
            width: parent.width
            visible: text.length > 0
            text: card.standing.end.length > 0 ? "Bitiş: " + card.standing.end : ""
            color: Theme.textMuted
            font.pixelSize: Theme.font15
            wrapMode: Text.Wrap
        }

        Column {
            width: parent.width
            spacing: Theme.space6

            Text {
                textFormat: Text.PlainText
                text: "Erişim Kodu"
                color: Theme.textMuted
                font.pixelSize: Theme.font13
            }
            MaskedCodeRow {
                objectName: "accountCode"
                width: parent.width
                code: card.standing.code
                onCopyRequested: function (code) { card.copyCodeRequested(code); }
            }
        }

        AppButton {
            objectName: "accountPackagesButton"
            visible: !card.standing.active
            width: Math.max(160, implicitWidth)
            text: "Paket Satın Al"
            onClicked: card.packagesRequested()
        }
    }
}
