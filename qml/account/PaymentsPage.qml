pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import qml
import "../logic/Metrics.js" as Metrics
import "../logic/Packages.js" as Packages

// The "payments" screen: the user's payment reports with their state. A plain
// view: the window hands it the list and acts on the intents.
Item {
    id: page

    // ---- inputs ------------------------------------------------------------------
    property var requests: []
    property bool compact: false
    property int shellPadding: 24
    property int sectionSpacing: 20
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted

    // ---- intents -----------------------------------------------------------------
    signal backRequested()

    readonly property alias scroller: scroller

    Flickable {
        id: scroller
        objectName: "paymentsScroller"
        anchors.fill: parent
        ScrollBar.vertical: AccountScrollBar { flickable: scroller }
        contentWidth: width
        contentHeight: column.y + column.height + (page.compact ? 24 : 28)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: page.shellPadding
            y: page.compact ? 18 : 20
            width: Metrics.pageWidth(scroller.width, page.shellPadding)
            spacing: page.sectionSpacing

            AccountPageTitle {
                title: "Ödeme Bildirimi"
                spacing: Theme.space12
                textPrimary: page.textPrimary
                onBackRequested: page.backRequested()
            }

            Text {
                textFormat: Text.PlainText
                objectName: "paymentsEmptyText"
                visible: !page.requests || page.requests.length === 0
                text: "Henüz ödeme bildiriminiz yok."
                color: page.textMuted
                font.pixelSize: Theme.font15
            }

            Repeater {
                model: page.requests

                PaymentRequestRow {
                    id: requestRow
                    required property var modelData
                    readonly property var texts: Packages.paymentRequestTexts(requestRow.modelData)
                    objectName: "paymentRequestRow"
                    width: column.width
                    title: requestRow.texts.title
                    status: requestRow.texts.status
                    createdAt: requestRow.texts.createdAt
                    kind: requestRow.texts.kind
                    note: requestRow.texts.note
                    textPrimary: page.textPrimary
                    textMuted: page.textMuted
                }
            }
        }
    }
}
