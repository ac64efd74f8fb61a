import QtQuick
import QtQuick.Window
import qml

// The movies page as the window wires it: a CatalogListModel following the
// client's "movies" list, the filter proxy bound to the search text, and the
// real MoviesPage on the proxy. The benchmark sets searchText here, as the
// window's moviesSearchText does, so the proxy and the search field both follow.
Window {
    id: root
    width: 1600
    height: 900
    visible: true
    color: Theme.windowColor

    property QtObject movieClient: null
    property string artworkBaseUrl: ""
    property string searchText: ""
    // The grid asks for more only near its end; counted, never answered.
    property int loadMoreRequests: 0

    readonly property Item grid: page.browser.grid
    readonly property alias movieModel: movieModel
    readonly property alias movieFilterModel: movieFilterModel

    CatalogListModel {
        id: movieModel
        client: root.movieClient
        listProperty: "movies"
    }
    CatalogFilterModel {
        id: movieFilterModel
        sourceModel: movieModel
        searchText: root.searchText
        group: ""
    }

    MoviesPage {
        id: page
        anchors.fill: parent
        items: movieFilterModel
        groups: ["", "Aksiyon", "Dram", "Komedi", "Belgesel", "Çocuk", "Korku", "Bilim Kurgu", "Yerli"]
        searchText: root.searchText
        hasMore: true
        loadingMore: false
        artworkBaseUrl: root.artworkBaseUrl
        onLoadMoreRequested: root.loadMoreRequests += 1
    }
}
