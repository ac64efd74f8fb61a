pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/Items.js" as Items
import "../logic/Vod.js" as Vod

// The virtualised poster grid of a catalogue (only visible cards exist), over
// a catalogue list model or its filter proxy. The used columns are centred;
// arrow keys move a visible focus, Enter opens the focused card.
GridView {
    id: grid

    // "movie" or "series": the card's subtitle and badge.
    property string kind: "movie"
    property string selectedId: ""
    property int cardWidth: 222
    property int gap: 18
    property string artworkBaseUrl: ""
    property color surface: Theme.panelSoft
    property color accent: Theme.accent
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted

    signal itemActivated(var record)

    readonly property int columns: Vod.gridColumns(width, cardWidth, gap)
    readonly property int usedWidth: Vod.gridWidth(count, width, cardWidth, gap)
    readonly property int cardHeight: Vod.posterHeight(cardWidth) + 82

    function activateCurrent() {
        if (currentIndex < 0 || currentIndex >= count || !model)
            return;
        itemActivated(model.get(currentIndex));
    }

    // The cells are cardWidth + gap wide; the margins leave exactly the used
    // columns and centre them (the last column's gap falls outside).
    leftMargin: Math.max(0, Math.floor((width - usedWidth) / 2))
    rightMargin: Math.max(0, width - leftMargin - usedWidth - gap - 0.5)
    cellWidth: cardWidth + gap
    cellHeight: cardHeight + gap
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: true
    highlightFollowsCurrentItem: false
    activeFocusOnTab: true
    cacheBuffer: cellHeight
    Accessible.role: Accessible.List
    Accessible.name: kind === "series" ? "Diziler" : "Filmler"

    // A vertical grid does not move its view sideways when the margins change.
    onLeftMarginChanged: contentX = -leftMargin
    Keys.onReturnPressed: activateCurrent()
    Keys.onEnterPressed: activateCurrent()
    Keys.onSpacePressed: activateCurrent()
    onActiveFocusChanged: {
        if (activeFocus && currentIndex < 0 && count > 0)
            currentIndex = 0;
    }
    onCurrentIndexChanged: {
        if (activeFocus && currentIndex >= 0)
            positionViewAtIndex(currentIndex, GridView.Contain);
    }

    delegate: PosterCard {
        id: cell
        required property int index
        // Roles named unlike the card's own properties (a role named "title"
        // would declare a second title beside the card's).
        required property var record
        required property string itemId
        required property string artwork

        objectName: "posterCard"
        width: grid.cardWidth
        height: grid.cardHeight
        title: Items.fieldText(cell.record, "title")
        subtitle: grid.kind === "series" ? Vod.seriesSubtitle(cell.record) : Vod.movieSubtitle(cell.record)
        badge: grid.kind === "series" ? "Dizi" : ""
        artworkUrl: cell.artwork
        artworkBaseUrl: grid.artworkBaseUrl
        selected: Items.sameId(cell.itemId, grid.selectedId)
        keyboardFocus: grid.activeFocus && cell.index === grid.currentIndex
        surface: grid.surface
        accent: grid.accent
        textPrimary: grid.textPrimary
        textMuted: grid.textMuted
        onActivated: {
            grid.currentIndex = cell.index;
            grid.itemActivated(cell.record);
        }
    }
}
