pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import qml

// The frame of the account screens: a scrolling column with the title (and a
// back button where the screen has one) above the screen's own content.
Flickable {
    id: screen

    property string title: ""
    property bool showBack: false
    property bool compact: false
    property int shellPadding: 24
    property int sectionSpacing: 20
    // The width the content has.
    readonly property real columnWidth: column.width
    default property alias content: column.data

    signal backRequested()

    ScrollBar.vertical: AccountScrollBar { flickable: screen }

    contentWidth: width
    contentHeight: column.y + column.height + (compact ? 24 : 28)
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        x: screen.shellPadding
        y: screen.compact ? 18 : 20
        width: Math.max(320, screen.width - 2 * screen.shellPadding)
        spacing: screen.sectionSpacing

        Row {
            spacing: Theme.space12

            BackIconButton {
                objectName: "accountBackButton"
                Accessible.name: "Geri"
                visible: screen.showBack
                anchors.verticalCenter: parent.verticalCenter
                onClicked: screen.backRequested()
            }
            Text {
                textFormat: Text.PlainText
                objectName: "accountScreenTitle"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                anchors.verticalCenter: parent.verticalCenter
                text: screen.title
                color: Theme.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Theme.font42
                font.bold: true
            }
        }
    }
}
