import QtQuick
import QtTest
import qml
import "qrc:/qml/logic/Home.js" as Home

// The home page's rules with a fixed random source.
TestCase {
    name: "Home"

    // A repeatable source in [0, 1).
    function seeded(seed) {
        var state = seed;
        return function () {
            state = (state * 1103515245 + 12345) % 2147483648;
            return state / 2147483648;
        };
    }
    function ids(list) { return list.map(function (item) { return item.id; }); }
    function movies(playable, locked) {
        var list = [];
        for (var i = 0; i < playable; ++i)
            list.push({ id: "p" + i, title: "Film " + i });
        for (var k = 0; k < locked; ++k)
            list.push({ id: "l" + k, title: "Kilitli " + k, playbackAllowed: false });
        return list;
    }
    function distinct(list) {
        var seen = {};
        for (var i = 0; i < list.length; ++i)
            seen[list[i]] = true;
        return Object.keys(seen).length === list.length;
    }

    function test_shuffleKeepsItsInput() {
        var input = [1, 2, 3, 4, 5, 6];
        var out = Home.shuffledItems(input, seeded(7));
        compare(input, [1, 2, 3, 4, 5, 6]);
        compare(out.slice().sort(), [1, 2, 3, 4, 5, 6]);
        // Always the last choice: every element moves one place (i swaps with i).
        compare(Home.shuffledItems([1, 2, 3], function () { return 0.999; }), [1, 2, 3]);
        compare(Home.shuffledItems([1, 2, 3], function () { return 0; }), [2, 3, 1]);
    }

    function test_moviePreview_data() {
        return [
            { tag: "30 playable, 5 locked: 12 playable", playable: 30, locked: 5, limit: 12, size: 12, playableFirst: 12 },
            { tag: "3 playable, 20 locked: the 3 first", playable: 3, locked: 20, limit: 12, size: 12, playableFirst: 3 },
            { tag: "fewer than the limit", playable: 2, locked: 1, limit: 12, size: 3, playableFirst: 2 },
            { tag: "limit 0 means 12", playable: 40, locked: 0, limit: 0, size: 12, playableFirst: 12 },
            { tag: "missing limit means 12", playable: 40, locked: 0, limit: undefined, size: 12, playableFirst: 12 },
            { tag: "a limit of 5", playable: 40, locked: 0, limit: 5, size: 5, playableFirst: 5 },
            { tag: "empty catalogue", playable: 0, locked: 0, limit: 12, size: 0, playableFirst: 0 }
        ];
    }
    function test_moviePreview(data) {
        for (var seed = 1; seed <= 5; ++seed) {
            var preview = ids(Home.buildMoviePreview(movies(data.playable, data.locked), data.limit, seeded(seed)));
            compare(preview.length, data.size);
            verify(distinct(preview));
            for (var i = 0; i < preview.length; ++i)
                compare(preview[i].charAt(0), i < data.playableFirst ? "p" : "l", preview.join(","));
        }
    }

    function test_previewOfAHugeLockedListVisitsFewRows() {
        // A model of 50,000 locked movies that counts the rows read: the preview still has its
        // cards, from a bounded visit, not from a walk over every row.
        var reads = 0;
        var model = { count: 50000, revision: 0, indexOfId: function () { return -1; },
                      get: function (row) { ++reads; return { id: "l" + row, playbackAllowed: false }; } };
        var preview = Home.buildMoviePreview(model, 12, seeded(4));
        compare(preview.length, 12);
        verify(distinct(ids(preview)));
        verify(reads <= 12 * Home.previewVisitsPerCard, reads);
        // Without Turkish channels the live preview is empty, after as few reads.
        reads = 0;
        var foreign = { count: 50000, revision: 0, indexOfId: function () { return -1; },
                        get: function (row) { ++reads; return { id: "de" + row, title: "ARD", groupTitle: "DE: Ulusal" }; } };
        compare(Home.buildLivePreview(foreign, 12, seeded(4)), []);
        verify(reads <= 12 * Home.previewVisitsPerCard, reads);
    }

    function test_previewIsRandomAndFair() {
        // Every playable movie turns up somewhere over many draws; the order differs between draws.
        var seen = {};
        var random = seeded(11);
        var first = ids(Home.buildMoviePreview(movies(30, 0), 12, random)).join(",");
        var differs = false;
        for (var run = 0; run < 60; ++run) {
            var preview = ids(Home.buildMoviePreview(movies(30, 0), 12, random));
            differs = differs || preview.join(",") !== first;
            preview.forEach(function (id) { seen[id] = true; });
        }
        verify(differs);
        compare(Object.keys(seen).length, 30);
    }

    function test_seriesPreviewPutsUnplayableFeaturedLast() {
        var list = [
            { id: "noflag", featuredEpisode: { id: "e1" } },
            { id: "locked", featuredEpisode: { id: "e2", playbackAllowed: false } },
            { id: "noid", featuredEpisode: { playbackAllowed: true } },
            { id: "nofeatured" },
            { id: "ok1", featuredEpisode: { id: "e3", playbackAllowed: true } },
            { id: "ok2", featuredEpisode: { id: "e4", playbackAllowed: true } }
        ];
        for (var seed = 1; seed <= 5; ++seed) {
            var preview = ids(Home.buildSeriesPreview(list, 12, seeded(seed)));
            compare(preview.length, 6);
            compare(preview.slice(0, 2).sort(), ["ok1", "ok2"]);
        }
    }

    function test_turkishChannel_data() {
        return [
            { tag: "prefix code TR", item: { title: "TRT 1", groupTitle: "TR: Ulusal" }, turkish: true },
            { tag: "prefix code DE", item: { title: "Sport 1", groupTitle: "DE: Sport" }, turkish: false },
            { tag: "by the words", item: { title: "Kanal", groupTitle: "Türkiye Ulusal" }, turkish: true },
            { tag: "english word", item: { title: "Turkey News", groupTitle: "News" }, turkish: true },
            { tag: "group as a filter", item: { title: "X", groupTitle: "country:tr" }, turkish: true },
            { tag: "filter of another country wins over words", item: { title: "Türkiye", groupTitle: "ulke:DE" }, turkish: false },
            { tag: "the title's prefix", item: { title: "TR - Haber", groupTitle: "Haber" }, turkish: true },
            { tag: "the title's other prefix", item: { title: "UK: Türkiye Belgesel", groupTitle: "Belgesel" }, turkish: false },
            { tag: "nothing Turkish", item: { title: "CNN", groupTitle: "News" }, turkish: false }
        ];
    }
    function test_turkishChannel(data) {
        compare(Home.isTurkishLivePreviewItem(data.item), data.turkish);
    }

    function test_livePreviewKeepsTurkishOnly() {
        var channels = [
            { id: "tr1", title: "TRT 1", groupTitle: "TR: Ulusal" },
            { id: "de1", title: "ARD", groupTitle: "DE: Ulusal" },
            { id: "tr2", title: "Kanal", groupTitle: "TR: Spor", playbackAllowed: false },
            { id: "tr3", title: "Haber", groupTitle: "Türkiye Haber" }
        ];
        var preview = ids(Home.buildLivePreview(channels, 12, seeded(3)));
        compare(preview.length, 3);
        compare(preview[2], "tr2");
        compare(preview.slice(0, 2).sort(), ["tr1", "tr3"]);
        compare(Home.buildLivePreview([{ id: "de", title: "ARD", groupTitle: "DE: Ulusal" }], 12, seeded(3)), []);
    }

    function test_topUpLooksOnlyAtNewRows() {
        var list = movies(5, 0);
        var shown = Home.buildMoviePreview(list, 12, seeded(5));
        compare(shown.length, 5);
        list = list.concat([{ id: "n1" }, { id: "n2" }]);
        verify(Home.shouldTopUp(true, shown.length, list.length, 5));
        var fresh = Home.buildMoviePreview(list, 12, seeded(9), 5);
        compare(ids(fresh).sort(), ["n1", "n2"]);
        var topped = Home.toppedUp(shown, fresh);
        compare(ids(topped).slice(0, 5), ids(shown)); // the cards shown stay where they were
        compare(ids(topped).slice(5).sort(), ["n1", "n2"]);
        // Never past the limit, never twice the same record.
        compare(Home.toppedUp(movies(10, 0), movies(14, 0)).length, 12);
        compare(ids(Home.toppedUp(movies(2, 0), movies(3, 0))), ["p0", "p1", "p2"]);
    }

    function test_topUpRule_data() {
        return [
            { tag: "short carousel, list grew", shown: true, count: 5, rows: 40, atBuild: 20, topUp: true },
            { tag: "full carousel", shown: true, count: 12, rows: 400, atBuild: 300, topUp: false },
            { tag: "home hidden", shown: false, count: 5, rows: 40, atBuild: 20, topUp: false },
            { tag: "list did not grow", shown: true, count: 5, rows: 20, atBuild: 20, topUp: false }
        ];
    }
    function test_topUpRule(data) {
        compare(Home.shouldTopUp(data.shown, data.count, data.rows, data.atBuild), data.topUp);
    }

    // A carousel after its list changed: which cards it shows and where the
    // next top-up starts counting.
    function test_afterListChange_data() {
        return [
            { tag: "short carousel, list grew", shown: 3, rows: 6, atBuild: 3, home: true, cards: 6, next: 6 },
            { tag: "home hidden keeps cards and count", shown: 3, rows: 6, atBuild: 3, home: false, cards: 3, next: 3 },
            { tag: "new shorter listing counts from its length", shown: 3, rows: 2, atBuild: 40, home: true, cards: 3, next: 2 },
            { tag: "full carousel", shown: 12, rows: 40, atBuild: 20, home: true, cards: 12, next: 20 }
        ];
    }
    function test_afterListChange(data) {
        var shown = movies(data.shown, 0);
        var list = movies(data.rows, 0);
        var next = Home.afterListChange("movie", shown, list, data.atBuild, data.home, seeded(4));
        compare(next.cards.length, data.cards);
        compare(next.rowsAtBuild, data.next);
        compare(ids(next.cards).slice(0, data.shown), ids(shown)); // the cards shown stay
    }

    function test_cards() {
        compare(Home.cardTitle("live", {}), "Canli TV");
        compare(Home.cardTitle("series", { title: " " }), "Dizi");
        compare(Home.cardTitle("movie", { title: "Yol" }), "Yol");
        compare(Home.cardSubtitle("series", { seasonCount: 2, episodeCount: 8, groupTitle: "Dram" }), "2 sezon | 8 bölüm");
        compare(Home.cardSubtitle("series", { groupTitle: "Dram" }), "Dram");
        compare(Home.cardSubtitle("movie", {}), "Film");
        compare(Home.cardSubtitle("live", { groupTitle: "TR: Ulusal" }), "TR: Ulusal");
        compare(Home.cardArtwork("live", { posterUrl: "p.jpg", logoUrl: "l.png" }), "l.png");
        compare(Home.cardArtwork("movie", { posterUrl: "", stream_icon: "s.png", logoUrl: "l.png" }), "s.png");
    }

    function test_arrows_data() {
        return [
            // 5 cards of 236 + 18, strip 1136 wide: page step 4.
            { tag: "right from the start", x: 0, direction: 1, count: 5, target: 4 },
            { tag: "left from the end", x: 4 * 254, direction: -1, count: 5, target: 0 },
            { tag: "clamped at the end", x: 2 * 254, direction: 1, count: 5, target: 4 },
            { tag: "rounded position", x: 1.4 * 254, direction: 1, count: 20, target: 5 },
            { tag: "no cards", x: 0, direction: 1, count: 0, target: 0 }
        ];
    }
    function test_arrows(data) {
        var step = Home.pageStep(1136, 236, 18);
        compare(step, 4);
        compare(Home.arrowTarget(data.x, 236, 18, step, data.count, data.direction), data.target);
        compare(Home.pageStep(100, 236, 18), 1);
    }
}
