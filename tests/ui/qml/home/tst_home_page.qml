import QtQuick
import QtTest
import qml

// HomePage alone: the three previews as inputs, the intents watched with SignalSpy.
Item {
    id: root
    width: 1400
    height: 900

    function records(prefix, count) {
        var list = [];
        for (var i = 0; i < count; ++i)
            list.push({ id: prefix + i, title: prefix.toUpperCase() + " " + i, groupTitle: "Grup" });
        return list;
    }

    Component {
        id: pageComponent
        HomePage {
            width: root.width
            height: root.height
        }
    }

    SignalSpy { id: movieSpy; signalName: "movieSelected" }
    SignalSpy { id: seriesSpy; signalName: "seriesSelected" }
    SignalSpy { id: liveSpy; signalName: "liveSelected" }
    SignalSpy { id: openMoviesSpy; signalName: "openMoviesRequested" }
    SignalSpy { id: continueSpy; signalName: "continueSelected" }
    SignalSpy { id: removeSpy; signalName: "continueRemoved" }

    TestCase {
        name: "HomePage"
        when: windowShown

        property var page: null

        function init() {
            page = createTemporaryObject(pageComponent, root, {
                movieItems: root.records("m", 5),
                seriesItems: root.records("s", 12),
                liveItems: root.records("l", 3)
            });
            verify(page);
            for (var spy of [movieSpy, seriesSpy, liveSpy, openMoviesSpy, continueSpy, removeSpy]) {
                spy.clear();
                spy.target = page;
            }
            waitForRendering(page);
        }
        function section(name) { return findChild(page, name); }

        function test_sectionsShowTheirCountsAndHideWhenEmpty() {
            compare(findChild(section("homeMovies"), "homeCountText").text, "5 içerik");
            compare(findChild(section("homeSeries"), "homeCountText").text, "12 içerik");
            verify(section("homeLive").visible);
            page.liveItems = [];
            verify(!section("homeLive").visible);
            mouseClick(findChild(section("homeMovies"), "homeViewAllButton"));
            compare(openMoviesSpy.count, 1);
        }

        function test_arrowPagesTheStrip() {
            // A strip wide enough for 4 of its 5 cards: the right arrow aligns the fifth.
            page.width = 4 * 254 + 120 + 104 + 48;
            var movies = section("homeMovies");
            var strip = movies.strip;
            tryCompare(movies, "pageStep", 4);
            var left = findChild(movies, "homeArrowLeft");
            var right = findChild(movies, "homeArrowRight");
            verify(!left.visible);
            verify(right.visible);
            mouseClick(right);
            tryCompare(strip, "contentX", strip.contentWidth - strip.width); // as far as the list can scroll
            verify(!right.visible);
            verify(left.visible);
            mouseClick(left);
            tryCompare(strip, "contentX", 0);
        }

        function test_cardClicksReportTheirRecords() {
            mouseClick(findChild(section("homeMovies"), "homeCard"));
            compare(movieSpy.count, 1);
            compare(movieSpy.signalArguments[0][0].id, "m0");
            mouseClick(findChild(section("homeSeries"), "homeCard"));
            compare(seriesSpy.signalArguments[0][0].id, "s0");
            page.scroller.contentY = page.scroller.contentHeight - page.scroller.height;
            waitForRendering(page);
            mouseClick(findChild(section("homeLive"), "homeCard"));
            compare(liveSpy.signalArguments[0][0].id, "l0");
        }

        function test_keysMoveAlongAndBetweenCarousels() {
            var movies = section("homeMovies").strip;
            verify(movies.activeFocus); // the first carousel has the keys from the start
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Right);
            compare(movies.currentIndex, 2);
            keyClick(Qt.Key_Return);
            compare(movieSpy.signalArguments[0][0].id, "m2");
            keyClick(Qt.Key_Down);
            var series = section("homeSeries").strip;
            verify(series.activeFocus);
            for (var i = 0; i < 8; ++i)
                keyClick(Qt.Key_Right);
            compare(series.currentIndex, 8);
            // The focused card is scrolled into view.
            var card = series.itemAtIndex(8);
            verify(card.x + card.width <= series.contentX + series.width + 1);
            verify(card.keyboardFocus);
            keyClick(Qt.Key_Down);
            verify(section("homeLive").strip.activeFocus);
            keyClick(Qt.Key_Enter);
            compare(liveSpy.signalArguments[0][0].id, "l0");
            keyClick(Qt.Key_Down); // no carousel below: stays
            verify(section("homeLive").strip.activeFocus);
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Up);
            verify(movies.activeFocus);
        }

        function test_continueRowComesFirstWithProgressAndRemoval() {
            var row = section("homeContinue");
            verify(!row.visible, "hidden while nothing is unfinished");
            page.continueItems = [
                { kind: "movie", id: "m9", title: "Yarım Film", groupTitle: "50 dk kaldı", progress: 0.25 },
                { kind: "episode", id: "e4", seriesId: "s1", title: "4. Bölüm", groupTitle: "Dizi", progress: 0.5 }
            ];
            waitForRendering(page);
            verify(row.visible);
            verify(row.y < section("homeMovies").y);
            compare(findChild(row, "homeViewAllButton").visible, false);
            var card = row.strip.itemAtIndex(0);
            var fill = findChild(card, "homeCardProgressFill");
            fuzzyCompare(fill.width, findChild(card, "homeCardProgress").width * 0.25, 0.5);
            // The catalogue rows draw no bar and no remove control.
            var movieCard = findChild(section("homeMovies"), "homeCard");
            verify(!findChild(movieCard, "homeCardProgress").visible);
            verify(!findChild(movieCard, "homeCardRemove").visible);

            mouseClick(findChild(card, "homeCardRemove"));
            compare(removeSpy.count, 1);
            compare(removeSpy.signalArguments[0][0].id, "m9");
            compare(continueSpy.count, 0, "removing does not play");
            mouseClick(row.strip.itemAtIndex(1));
            compare(continueSpy.signalArguments[0][0].id, "e4");
            compare(movieSpy.count, 0);
        }
    }
}
