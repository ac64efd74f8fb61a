pragma ComponentBehavior: Bound
import QtQuick
import qml

// The "series" screen: search, group chips and the poster grid of series; a
// card opens the series' detail page. A plain view, like MoviesPage.
Item {
    id: page

    // ---- inputs ------------------------------------------------------------------
    property var items: null            // the series, filtered locally (a list model)
    property var groups: [""]
    property string selectedId: ""
    property string selectedGroup: ""
    property string searchText: ""
    property bool compact: false
    property color panel: Theme.playerCard
    property color surface: Theme.panelSoft
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted
    property color accent: Theme.accent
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
    signal seriesSelected(var series)

    readonly property alias browser: browser

    CatalogBrowser {
        id: browser
        objectName: "seriesBrowser"
        anchors.fill: parent
        kind: "series"
        items: page.items
        groups: page.groups
        selectedId: page.selectedId
        selectedGroup: page.selectedGroup
        searchText: page.searchText
        compact: page.compact
        panel: page.panel
        surface: page.surface
        textPrimary: page.textPrimary
        textMuted: page.textMuted
        accent: page.accent
        shellPadding: page.shellPadding
        sectionSpacing: page.sectionSpacing
        cardGap: page.cardGap
        posterCardWidth: page.posterCardWidth
        artworkBaseUrl: page.artworkBaseUrl
        onSearchEdited: function (text) { page.searchEdited(text); }
        onRefreshRequested: page.refreshRequested()
        onClearFiltersRequested: page.clearFiltersRequested()
        onGroupSelected: function (group) { page.groupSelected(group); }
        onItemSelected: function (record) { page.seriesSelected(record); }
    }
}
