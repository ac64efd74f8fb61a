pragma ComponentBehavior: Bound
import QtQml
import qml

// The catalogue list models, their local filters and the account's personal
// state, as one input for the documents that show them.
QtObject {
    property CatalogListModel movieModel: null
    property CatalogFilterModel movieFilterModel: null
    property CatalogListModel seriesModel: null
    property CatalogFilterModel seriesFilterModel: null
    property CatalogListModel liveChannelModel: null
    property LivePersonalState livePersonal: null
    // The personal store (a context property, may be missing).
    property var store: null
}
