pragma ComponentBehavior: Bound
import QtQuick
import qml
import "logic/Vod.js" as Vod

// The "movies" screen: search, group chips and the poster grid that pages in
// more movies as it scrolls; a card opens the movie player over the page.
// A plain view: the window hands it the state and acts on the intents.
Item {
    id: page

    // ---- inputs ------------------------------------------------------------------
    property var items: null            // the movies, filtered locally (a list model)
    property var groups: [""]
    property var currentMovie: null
    property var controller: null
    property Component videoSurfaceComponent: null
    property string selectedId: ""
    property string selectedGroup: ""
    property string searchText: ""
    property bool playerVisible: false
    property bool windowFullscreen: false
    // function(kind, id) -> where a title starts again (0: the beginning).
    property var resumeLookup: null
    // function(kind, track): the user's own audio ("audio") or subtitle ("subtitle") choice, to remember.
    property var trackMemory: null
    property bool loadingMore: false
    property bool hasMore: false
    property bool compact: false
    property color panelStrong: Theme.panelStrong
    property color panelSoft: Theme.panelSoft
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
    signal movieSelected(var movie)
    signal loadMoreRequested()
    signal closePlayerRequested()
    signal toggleWindowFullscreenRequested()

    readonly property alias browser: browser
    readonly property alias playerCover: cover

    CatalogBrowser {
        id: browser
        objectName: "moviesBrowser"
        anchors.fill: parent
        visible: !page.playerVisible
        enabled: !page.playerVisible
        kind: "movie"
        items: page.items
        groups: page.groups
        selectedId: page.selectedId
        selectedGroup: page.selectedGroup
        searchText: page.searchText
        compact: page.compact
        loadingMore: page.loadingMore
        hasMore: page.hasMore
        panel: page.panelStrong
        surface: page.panelSoft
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
        onItemSelected: function (record) { page.movieSelected(record); }
        onLoadMoreRequested: page.loadMoreRequested()
    }

    PlayerCover {
        id: cover
        objectName: "moviePlayerCover"
        anchors.fill: parent
        open: page.playerVisible
        controller: page.controller
        videoSurfaceComponent: page.videoSurfaceComponent
        contentKind: "movie"
        artworkUrl: Vod.artworkOf(page.currentMovie, Vod.movieArtworkKeys)
        artworkBaseUrl: page.artworkBaseUrl
        textPrimary: page.textPrimary
        textMuted: page.textMuted
        compact: page.compact
        windowIsFullscreen: page.windowFullscreen
        resumeLookup: page.resumeLookup
        trackMemory: page.trackMemory
        onCloseRequested: page.closePlayerRequested()
        onToggleWindowFullscreenRequested: page.toggleWindowFullscreenRequested()
    }
}
