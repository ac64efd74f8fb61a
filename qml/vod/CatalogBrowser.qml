import QtQuick
import QtQuick.Controls.Basic
import qml
import "../logic/Vod.js" as Vod

// The body of the movie and series catalogue pages: search with "Yenile" and
// "Filtreleri Temizle", the group chips, the poster grid, and the loading and
// empty boxes. The filter row stays in place while the grid scrolls, so the
// search is at hand anywhere in a long catalogue.
Item {
    id: browser

    // ---- inputs ------------------------------------------------------------------
    property var items: null            // catalogue model (or its filter proxy)
    property var groups: [""]
    property string selectedId: ""
    property string selectedGroup: ""
    property string searchText: ""
    property bool compact: false
    property string kind: "movie"       // "movie" or "series"
    property bool loadingMore: false
    property bool hasMore: false
    property color panel: Theme.panelStrong
    property color surface: Theme.panelSoft
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted
    property color accent: Theme.accentStrong
    property int shellPadding: 24
    property int sectionSpacing: 20
    property int cardGap: 18
    property int posterCardWidth: 222
    property string artworkBaseUrl: ""

    // ---- intents -----------------------------------------------------------------
    signal searchEdited(string text)
    signal refreshRequested()
    signal clearFiltersRequested()
    signal groupSelected(string group)
    signal itemSelected(var record)
    signal loadMoreRequested()

    readonly property bool movies: kind === "movie"
    readonly property int itemCount: items ? items.count : 0
    readonly property alias grid: grid
    readonly property alias searchField: searchField

    // The arrow keys work in the grid as soon as the page shows (a click in
    // the search field takes them for typing).
    function focusGrid() {
        if (visible && enabled && !searchField.activeFocus)
            grid.forceActiveFocus();
    }
    onVisibleChanged: focusGrid()
    onEnabledChanged: focusGrid()
    Component.onCompleted: focusGrid()

    function checkLoadMore() {
        if (!movies)
            return;
        if (Vod.shouldLoadMore(hasMore, loadingMore, grid.contentY - grid.originY + grid.height,
                               grid.contentHeight + grid.topMargin + grid.bottomMargin, grid.height))
            loadMoreRequested();
    }

    Column {
        id: filters
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: browser.shellPadding
        anchors.rightMargin: browser.shellPadding
        anchors.topMargin: browser.compact ? 18 : 22
        spacing: browser.sectionSpacing

        Flow {
            width: parent.width
            spacing: Theme.space12

            VodSearchField {
                id: searchField
                objectName: "catalogSearchField"
                width: browser.compact ? parent.width : Math.max(340, parent.width - 360)
                placeholderText: browser.movies ? "Film ara..." : "Dizi ara..."
                text: browser.searchText
                onEdited: function (text) { browser.searchEdited(text); }
                Keys.onDownPressed: grid.forceActiveFocus()
            }
            VodPillButton {
                objectName: "refreshButton"
                width: Math.max(126, implicitWidth)
                text: "Yenile"
                accent: browser.accent
                onClicked: browser.refreshRequested()
            }
            VodPillButton {
                objectName: "clearFiltersButton"
                width: Math.max(170, implicitWidth)   // the label never cut
                text: "Filtreleri Temizle"
                accent: browser.accent
                onClicked: browser.clearFiltersRequested()
            }
        }

        GroupChips {
            objectName: "groupChips"
            width: parent.width
            height: Theme.size52
            options: browser.groups
            selected: browser.selectedGroup
            allLabel: browser.movies ? "Tüm Filmler" : "Tüm Diziler"
            accent: browser.accent
            textPrimary: browser.textPrimary
            textMuted: browser.textMuted
            onChosen: function (option) { browser.groupSelected(option); }
        }
    }

    CatalogGrid {
        id: grid
        objectName: "catalogGrid"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: filters.bottom
        anchors.bottom: parent.bottom
        anchors.leftMargin: browser.shellPadding
        anchors.rightMargin: browser.shellPadding
        anchors.topMargin: browser.sectionSpacing
        bottomMargin: browser.compact ? 28 : 34
        model: browser.items
        kind: browser.kind
        selectedId: browser.selectedId
        cardWidth: browser.posterCardWidth
        gap: browser.cardGap
        artworkBaseUrl: browser.artworkBaseUrl
        surface: browser.surface
        accent: browser.accent
        textPrimary: browser.textPrimary
        textMuted: browser.textMuted
        onItemActivated: function (record) { browser.itemSelected(record); }
        onContentYChanged: browser.checkLoadMore()

        footer: Item {
            width: grid.usedWidth
            height: browser.movies && browser.loadingMore ? 64 + browser.sectionSpacing : 0

            Rectangle {
                objectName: "loadingMoreBox"
                visible: browser.movies && browser.loadingMore
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: Theme.size64
                radius: Theme.radius20
                color: "#0b1018"
                border.width: Theme.stroke1
                border.color: Theme.hairline

                Row {
                    anchors.centerIn: parent
                    spacing: Theme.space12

                    BusyIndicator {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Theme.size32
                        height: Theme.size32
                        running: parent.visible
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Daha fazla film yükleniyor"
                        color: browser.textMuted
                        font.pixelSize: Theme.font13
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "emptyBox"
        visible: browser.itemCount === 0 && !(browser.movies && browser.loadingMore)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: filters.bottom
        anchors.leftMargin: browser.shellPadding
        anchors.rightMargin: browser.shellPadding
        anchors.topMargin: browser.sectionSpacing
        height: 176
        radius: Theme.radius28
        color: browser.panel
        border.width: Theme.stroke1
        border.color: Theme.hairline

        Column {
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: Theme.space10

            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: browser.movies ? "Film bulunamadı" : "Dizi bulunamadı"
                color: browser.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Theme.font28
                font.bold: true
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Aramayı veya kategori seçimini değiştirip tekrar deneyin."
                color: browser.textMuted
                font.pixelSize: Theme.font14
                wrapMode: Text.Wrap
            }
        }
    }
}
