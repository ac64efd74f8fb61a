pragma ComponentBehavior: Bound
import QtQuick
import qml
import "logic/Focus.js" as Focus

// The "home" screen: the titles to continue (when there are any), then three
// carousels (movies, series, Turkish live channels) of previews the window picks. A plain view: the window hands it the
// previews and acts on the intents. Left/Right move along a carousel, Up/Down
// between carousels, Enter plays or opens the focused card.
FocusScope {
    id: page

    // ---- inputs ------------------------------------------------------------------
    property var movieItems: []
    property var seriesItems: []
    property var liveItems: []
    // Cards of unfinished titles, most recent first.
    property var continueItems: []
    property bool compactWindow: false
    property color panelColor: Theme.panelStrong
    property color surfaceColor: Theme.panelSoft
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted
    property color accentColor: Theme.accent
    property int shellPadding: 24
    property int sectionSpacing: 20
    property int cardGap: 18
    property int cardWidth: 236
    property int cardHeight: 336
    property string artworkBaseUrl: ""

    // ---- intents -----------------------------------------------------------------
    signal movieSelected(var movie)
    signal seriesSelected(var series)
    signal liveSelected(var live)
    signal continueSelected(var card)
    signal continueRemoved(var card)
    signal openMoviesRequested()
    signal openSeriesRequested()
    signal openLiveRequested()

    readonly property var sections: [continueSection, movieSection, seriesSection, liveSection]
    readonly property alias scroller: scroller

    // Up/Down: the next shown carousel above or below takes the keys.
    function moveSection(step) {
        var current = -1;
        for (var i = 0; i < sections.length; ++i) {
            if (sections[i].activeFocus)
                current = i;
        }
        for (var next = current + step; next >= 0 && next < sections.length; next += step) {
            if (sections[next].visible) {
                focusSection(sections[next]);
                return;
            }
        }
    }
    function focusSection(section) {
        section.strip.forceActiveFocus();
        if (section.strip.currentIndex < 0)
            section.strip.currentIndex = 0;
        var top = section.mapToItem(column, 0, 0).y;
        if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top - 12);
        else if (top + section.height > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(scroller.contentHeight - scroller.height, top + section.height - scroller.height + 12);
    }
    // The first shown carousel takes the keys unless one has them already, or (once the page
    // shows) something else shown has them.
    function focusFirstSection() {
        if (!visible)
            return;
        var current = page.Window.activeFocusItem;
        if (current && current !== page.Window.contentItem && Focus.shownInWindow(current) && !page.opening)
            return;
        for (var i = 0; i < sections.length; ++i) {
            if (sections[i].activeFocus)
                return;
        }
        for (var k = 0; k < sections.length; ++k) {
            if (sections[k].visible) {
                sections[k].strip.forceActiveFocus();
                if (sections[k].strip.currentIndex < 0)
                    sections[k].strip.currentIndex = 0;
                return;
            }
        }
    }

    Keys.onUpPressed: moveSection(-1)
    Keys.onDownPressed: moveSection(1)
    // True while the page is coming into view: it takes the keys then whatever had them.
    property bool opening: false
    onVisibleChanged: {
        opening = visible;
        focusFirstSection();
        opening = false;
    }
    Component.onCompleted: {
        opening = true;
        focusFirstSection();
        opening = false;
    }

    Flickable {
        id: scroller
        objectName: "homeScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.y + column.height + (page.compactWindow ? 28 : 34)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: page.shellPadding
            y: page.compactWindow ? 18 : 22
            width: Math.max(320, scroller.width - 2 * page.shellPadding)
            spacing: page.sectionSpacing

            HomeCarousel {
                id: continueSection
                // Filled after the page showed: the first filled carousel takes the keys.
                onVisibleChanged: page.focusFirstSection()
                objectName: "homeContinue"
                width: parent.width
                title: "İzlemeye Devam Et"
                kind: "continue"
                items: page.continueItems
                viewAllShown: false
                progressShown: true
                cardWidth: page.cardWidth
                cardHeight: page.cardHeight
                cardGap: page.cardGap
                artworkBaseUrl: page.artworkBaseUrl
                surface: page.surfaceColor
                accent: page.accentColor
                textPrimary: page.textPrimary
                textMuted: page.textMuted
                onItemSelected: function (record) { page.continueSelected(record); }
                onItemRemoved: function (record) { page.continueRemoved(record); }
                onCountChanged: page.focusFirstSection()
            }
            HomeCarousel {
                id: movieSection
                // Filled after the page showed: the first filled carousel takes the keys.
                onVisibleChanged: page.focusFirstSection()
                objectName: "homeMovies"
                width: parent.width
                title: "Filmler"
                kind: "movie"
                items: page.movieItems
                cardWidth: page.cardWidth
                cardHeight: page.cardHeight
                cardGap: page.cardGap
                artworkBaseUrl: page.artworkBaseUrl
                surface: page.surfaceColor
                accent: page.accentColor
                textPrimary: page.textPrimary
                textMuted: page.textMuted
                onItemSelected: function (record) { page.movieSelected(record); }
                onViewAllRequested: page.openMoviesRequested()
                onCountChanged: page.focusFirstSection()
            }
            HomeCarousel {
                id: seriesSection
                // Filled after the page showed: the first filled carousel takes the keys.
                onVisibleChanged: page.focusFirstSection()
                objectName: "homeSeries"
                width: parent.width
                title: "Diziler"
                kind: "series"
                items: page.seriesItems
                cardWidth: page.cardWidth
                cardHeight: page.cardHeight
                cardGap: page.cardGap
                artworkBaseUrl: page.artworkBaseUrl
                surface: page.surfaceColor
                accent: page.accentColor
                textPrimary: page.textPrimary
                textMuted: page.textMuted
                onItemSelected: function (record) { page.seriesSelected(record); }
                onViewAllRequested: page.openSeriesRequested()
                onCountChanged: page.focusFirstSection()
            }
            HomeCarousel {
                id: liveSection
                // Filled after the page showed: the first filled carousel takes the keys.
                onVisibleChanged: page.focusFirstSection()
                objectName: "homeLive"
                width: parent.width
                title: "Canli TV"
                kind: "live"
                items: page.liveItems
                cardWidth: page.cardWidth
                cardHeight: page.cardHeight
                cardGap: page.cardGap
                artworkBaseUrl: page.artworkBaseUrl
                surface: page.surfaceColor
                accent: page.accentColor
                textPrimary: page.textPrimary
                textMuted: page.textMuted
                onItemSelected: function (record) { page.liveSelected(record); }
                onViewAllRequested: page.openLiveRequested()
                onCountChanged: page.focusFirstSection()
            }
        }
    }
}
