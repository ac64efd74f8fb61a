pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml
import "../logic/Home.js" as Home

// One carousel of the home page: the title, a count pill, "Sayfayı Ziyaret
// Et", and a strip of cards with arrows that move a page at a time. Left and
// Right move a visible focus along the strip while it has the keys.
FocusScope {
    id: section

    property string title: ""
    property string kind: "movie"
    property var items: []
    property int cardWidth: 236
    property int cardHeight: 336
    property int cardGap: 18
    property string artworkBaseUrl: ""
    property color surface: Theme.panelSoft
    property color accent: Theme.accent
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted
    property bool viewAllShown: true
    // The "continue watching" row: cards show their progress and can be removed.
    property bool progressShown: false

    signal itemSelected(var record)
    signal itemRemoved(var record)
    signal viewAllRequested()

    readonly property int count: items ? items.length : 0
    readonly property alias strip: strip
    readonly property int pageStep: Home.pageStep(strip.width, cardWidth, cardGap)

    function scrollBy(direction) {
        var target = Home.arrowTarget(strip.contentX - strip.originX, cardWidth, cardGap, pageStep, count, direction);
        strip.positionViewAtIndex(target, ListView.Beginning);
    }
    function activateCurrent() {
        if (strip.currentIndex >= 0 && strip.currentIndex < count)
            itemSelected(items[strip.currentIndex]);
    }

    height: 430
    visible: count > 0

    Column {
        anchors.fill: parent
        spacing: Theme.space16

        Row {
            spacing: Theme.space12
            height: Theme.size42

            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.Heading
                Accessible.name: text
                text: section.title
                color: section.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Theme.font28
                font.bold: true
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: countText.implicitWidth + 24
                height: Theme.size32
                radius: Theme.radius16
                color: Theme.hoverWash

                Text {
                    textFormat: Text.PlainText
                    id: countText
                    objectName: "homeCountText"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    anchors.centerIn: parent
                    text: section.count + " içerik"
                    color: section.textMuted
                    font.pixelSize: Theme.font12
                    font.bold: true
                }
            }
            Button {
                id: viewAll
                objectName: "homeViewAllButton"
                anchors.verticalCenter: parent.verticalCenter
                height: Theme.size42
                leftPadding: Theme.space18
                rightPadding: Theme.space18
                hoverEnabled: false
                focusPolicy: Qt.TabFocus
                Keys.onReturnPressed: viewAll.clicked()
                Keys.onEnterPressed: viewAll.clicked()
                Accessible.name: viewAll.text + ": " + section.title
                Accessible.onPressAction: viewAll.clicked()
                visible: section.viewAllShown
                text: "Sayfayı Ziyaret Et"
                font.pixelSize: Theme.font13
                font.bold: true
                onClicked: section.viewAllRequested()
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: viewAll.text
                    font: viewAll.font
                    color: Theme.textBright
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: Theme.radius16
                    color: viewAll.down ? "#253041" : Theme.panelSoft
                    border.width: Theme.stroke1
                    border.color: Theme.chromeBorder
                }
                FocusRing {}
            }
        }

        Item {
            width: parent.width
            height: section.cardHeight

            ListView {
                id: strip
                objectName: "homeStrip"
                anchors.fill: parent
                anchors.leftMargin: Theme.space52
                anchors.rightMargin: Theme.space52
                orientation: ListView.Horizontal
                spacing: section.cardGap
                clip: true
                focus: true
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: section.title
                boundsBehavior: Flickable.StopAtBounds
                flickDeceleration: 2500
                maximumFlickVelocity: 6000
                highlightFollowsCurrentItem: false
                keyNavigationEnabled: true
                model: section.items

                Keys.onReturnPressed: section.activateCurrent()
                Keys.onEnterPressed: section.activateCurrent()
                Keys.onSpacePressed: section.activateCurrent()
                Keys.onDeletePressed: {
                    if (section.progressShown && strip.currentIndex >= 0 && strip.currentIndex < section.count)
                        section.itemRemoved(section.items[strip.currentIndex]);
                }
                onActiveFocusChanged: {
                    if (activeFocus && currentIndex < 0 && section.count > 0)
                        currentIndex = 0;
                }
                onCurrentIndexChanged: {
                    if (activeFocus)
                        positionViewAtIndex(currentIndex, ListView.Contain);
                }

                delegate: HomeCard {
                    id: card
                    required property var modelData
                    required property int index
                    objectName: "homeCard"
                    width: section.cardWidth
                    height: section.cardHeight
                    record: card.modelData
                    kind: section.kind
                    artworkBaseUrl: section.artworkBaseUrl
                    keyboardFocus: strip.activeFocus && strip.currentIndex === card.index
                    Accessible.selected: strip.currentIndex === card.index
                    surface: section.surface
                    accent: section.accent
                    textPrimary: section.textPrimary
                    textMuted: section.textMuted
                    progress: section.progressShown ? Number(card.modelData.progress) || 0 : -1
                    removable: section.progressShown
                    onRemoveRequested: section.itemRemoved(card.modelData)
                    onActivated: {
                        strip.currentIndex = card.index;
                        section.itemSelected(card.modelData);
                    }
                }
            }

            StripArrow {
                objectName: "homeArrowLeft"
                direction: -1
                Accessible.name: section.title + ": önceki sayfa"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: strip.contentX - strip.originX > 2
                onClicked: section.scrollBy(-1)
            }
            StripArrow {
                objectName: "homeArrowRight"
                direction: 1
                Accessible.name: section.title + ": sonraki sayfa"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: strip.contentWidth - (strip.contentX - strip.originX) - strip.width > 2
                onClicked: section.scrollBy(1)
            }
        }
    }
}
