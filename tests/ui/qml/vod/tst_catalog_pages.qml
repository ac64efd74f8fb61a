import QtQuick
import QtTest
import qml

// MoviesPage and SeriesCatalogPage alone: a catalogue model over a client
// double, inputs set by the test, intents watched with SignalSpy.
Item {
    id: root
    width: 1300
    height: 900

    QtObject {
        id: fakeClient
        property var movies: []
    }
    CatalogListModel {
        id: movieModel
        client: fakeClient
        listProperty: "movies"
    }
    CatalogFilterModel {
        id: movieFilter
        sourceModel: movieModel
    }

    function movies(first, count) {
        var list = [];
        for (var i = first; i < first + count; ++i)
            list.push({ id: "m" + i, title: "Film " + i, groupTitle: i % 2 ? "Dram" : "Aksiyon" });
        return list;
    }
    // Every card the grid has made, in index order.
    function cards(grid) {
        var found = [];
        for (var i = 0; i < grid.count; ++i) {
            var item = grid.itemAtIndex(i);
            if (item)
                found.push(item);
        }
        return found;
    }

    Component {
        id: moviesComponent
        MoviesPage {
            width: root.width
            height: root.height
            items: movieFilter
            groups: ["", "Dram", "Aksiyon"]
            shellPadding: 24
            cardGap: 18
            posterCardWidth: 222
        }
    }
    Component {
        id: seriesComponent
        SeriesCatalogPage {
            width: root.width
            height: root.height
            items: movieFilter
            groups: ["", "Dram"]
        }
    }

    SignalSpy { id: selectedSpy; signalName: "movieSelected" }
    SignalSpy { id: searchSpy; signalName: "searchEdited" }
    SignalSpy { id: groupSpy; signalName: "groupSelected" }
    SignalSpy { id: moreSpy; signalName: "loadMoreRequested" }
    SignalSpy { id: refreshSpy; signalName: "refreshRequested" }
    SignalSpy { id: clearSpy; signalName: "clearFiltersRequested" }
    SignalSpy { id: seriesSpy; signalName: "seriesSelected" }

    TestCase {
        name: "CatalogPages"
        when: windowShown

        property var page: null

        function init() {
            fakeClient.movies = root.movies(1, 2);
            movieFilter.searchText = "";
            page = createTemporaryObject(moviesComponent, root);
            verify(page);
            for (var spy of [selectedSpy, searchSpy, groupSpy, moreSpy, refreshSpy, clearSpy]) {
                spy.clear();
                spy.target = page;
            }
            waitForRendering(page);
        }

        function test_fewCardsAreCentredAtTheirOwnWidth() {
            // 1252 wide (1300 - 2 × 24) fits 5 columns of 222 + 18; 2 items take exactly two.
            var grid = page.browser.grid;
            tryCompare(grid, "count", 2);
            var shown = root.cards(grid);
            compare(shown.length, 2);
            var left = shown[0].mapToItem(grid, 0, 0).x;
            var right = shown[1].mapToItem(grid, shown[1].width, 0).x;
            compare(right - left, 2 * 222 + 18);
            fuzzyCompare(left, grid.width - right, 1);
            compare(shown[0].mapToItem(grid, 0, 0).y, shown[1].mapToItem(grid, 0, 0).y);
        }

        function test_cardClickAndKeysSelectAMovie() {
            var grid = page.browser.grid;
            tryCompare(grid, "count", 2);
            mouseClick(root.cards(grid)[1]);
            compare(selectedSpy.count, 1);
            compare(selectedSpy.signalArguments[0][0].id, "m2");

            verify(grid.activeFocus); // the page hands the keys to its grid
            grid.currentIndex = 0;
            keyClick(Qt.Key_Right);
            compare(grid.currentIndex, 1);
            verify(root.cards(grid)[1].keyboardFocus);
            keyClick(Qt.Key_Return);
            compare(selectedSpy.count, 2);
            compare(selectedSpy.signalArguments[1][0].id, "m2");
        }

        function test_onlyTheUsersEditsAreReported() {
            var field = page.browser.searchField;
            page.searchText = "set by the window";
            compare(field.text, "set by the window");
            compare(searchSpy.count, 0);
            field.text = "";
            mouseClick(field);
            keyClick(Qt.Key_Y);
            keyClick(Qt.Key_O);
            compare(searchSpy.count, 2);
            compare(searchSpy.signalArguments[1][0], "yo");
            compare(field.placeholderText, "Film ara...");
        }

        function test_buttonsAndChipsReportIntents() {
            mouseClick(findChild(page, "refreshButton"));
            compare(refreshSpy.count, 1);
            mouseClick(findChild(page, "clearFiltersButton"));
            compare(clearSpy.count, 1);
            var chips = findChild(page, "groupChips");
            compare(chips.count, 3);
            chips.positionViewAtIndex(0, ListView.Beginning);
            var all = chips.itemAtIndex(0);
            compare(all.text, "Tüm Filmler");
            verify(all.active);
            mouseClick(chips.itemAtIndex(2));
            compare(groupSpy.count, 1);
            compare(groupSpy.signalArguments[0][0], "Aksiyon");
        }

        function test_scrollingNearTheEndAsksForMoreOnce() {
            fakeClient.movies = root.movies(1, 120);
            page.hasMore = true;
            var grid = page.browser.grid;
            tryCompare(grid, "count", 120);
            // As the client does: loading from the first request until the page is in.
            var markLoading = function () { page.loadingMore = true; };
            page.loadMoreRequested.connect(markLoading);
            grid.contentY = 400;
            compare(moreSpy.count, 0);
            grid.positionViewAtEnd();
            compare(moreSpy.count, 1);
            verify(page.loadingMore);
            grid.contentY -= 10;
            compare(moreSpy.count, 1);
            verify(findChild(page, "loadingMoreBox").visible);

            page.loadMoreRequested.disconnect(markLoading);
        }

        function test_shortContentAsksForNothing() {
            page.hasMore = true;
            var grid = page.browser.grid;
            grid.contentY = 0;
            grid.contentY = 1;
            compare(moreSpy.count, 0);
        }

        function test_emptyBoxUnlessMoreAreLoading() {
            var empty = findChild(page, "emptyBox");
            verify(!empty.visible);
            fakeClient.movies = [];
            tryCompare(page.browser, "itemCount", 0);
            verify(empty.visible);
            page.loadingMore = true;
            verify(!empty.visible);
            page.loadingMore = false;
            movieFilter.searchText = "yok böyle bir film";
            fakeClient.movies = root.movies(1, 5);
            verify(empty.visible);
        }

        function test_playerCoverHoldsTheShellOnlyWhileOpen() {
            var cover = page.playerCover;
            verify(!cover.visible);
            compare(cover.shell, null);
            page.currentMovie = { id: "m1", title: "Film 1", posterUrl: "https://img.example/p.jpg" };
            page.playerVisible = true;
            verify(cover.visible);
            verify(!page.browser.visible && !page.browser.enabled);
            verify(cover.shell);
            compare(cover.shell.contentKind, "movie");
            compare(cover.shell.artworkUrl, "https://img.example/p.jpg");
            page.playerVisible = false;
            compare(cover.shell, null);
            verify(page.browser.visible);
        }

        function test_seriesPageSpeaksOfSeries() {
            var series = createTemporaryObject(seriesComponent, root);
            fakeClient.movies = [{ id: "s1", title: "Yalı", groupTitle: "Dram", seasonCount: 2, episodeCount: 9,
                                   seasons: [] }];
            var grid = series.browser.grid;
            tryCompare(grid, "count", 1);
            var card = root.cards(grid)[0];
            compare(findChild(card, "cardBadge").visible, true);
            compare(findChild(card, "cardSubtitle").text, "2 sezon | 9 bölüm");
            compare(series.browser.searchField.placeholderText, "Dizi ara...");
            seriesSpy.clear();
            seriesSpy.target = series;
            mouseClick(card);
            compare(seriesSpy.count, 1);
            compare(seriesSpy.signalArguments[0][0].id, "s1");
            fakeClient.movies = [];
            tryCompare(series.browser, "itemCount", 0);
            var empty = findChild(series, "emptyBox");
            verify(empty.visible);
        }
    }
}
