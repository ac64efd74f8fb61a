import QtQuick
import QtTest
import qml
import "qrc:/qml/logic/Vod.js" as Vod

// The movie and series rules, with the window's Turkish case mapping.
TestCase {
    name: "Vod"

    function lower(text) { return UiHelpers.toLower(text); }
    function ids(list) { return list.map(function (item) { return item.id; }); }

    readonly property var movies: [
        { id: "m1", title: "ILIK Rüzgâr", groupTitle: "Dram" },
        { id: "m2", title: "İstanbul Geceleri", groupTitle: "Aksiyon" },
        { id: "m3", title: "Yaz", groupTitle: "KOMEDİ" },
        { id: "m4", title: "Kış", groupTitle: "" },
        { id: "m5" }
    ]

    function test_filterItems_data() {
        return [
            { tag: "no filter keeps all, in order", search: "", group: "", ids: ["m1", "m2", "m3", "m4", "m5"] },
            { tag: "dotless i by Turkish rules", search: "ılık", group: "", ids: ["m1"] },
            { tag: "dotted capital İ", search: "istanbul", group: "", ids: ["m2"] },
            { tag: "the group is searched too", search: "komedi", group: "", ids: ["m3"] },
            { tag: "title and group joined by a space", search: "yaz komedi", group: "", ids: ["m3"] },
            { tag: "group without regard to case", search: "", group: "komedi", ids: ["m3"] },
            { tag: "search and group together", search: "gece", group: "aksiyon", ids: ["m2"] },
            { tag: "nothing matches", search: "uzay", group: "", ids: [] },
            { tag: "a group no item has", search: "", group: "Korku", ids: [] }
        ];
    }
    function test_filterItems(data) {
        compare(ids(Vod.filterItems(movies, data.search, data.group, lower)), data.ids);
    }
    function test_filterItemsToleratesMissingLists() {
        compare(Vod.filterItems(null, "a", "", lower), []);
        compare(Vod.filterItems(undefined, "", "", lower), []);
    }

    function test_groupOptions() {
        compare(Vod.movieGroupOptions([{ title: " Dram " }, { title: "" }, {}, { title: "Aksiyon" }, null]),
                ["", "Dram", "Aksiyon"]);
        compare(Vod.movieGroupOptions(null), [""]);
        compare(Vod.uniqueGroups([{ groupTitle: "Dram" }, { groupTitle: " Aile " }, { groupTitle: "Dram" },
                                  { groupTitle: "  " }, {}, { groupTitle: "Aile" }]),
                ["Dram", "Aile"]);
        compare(Vod.uniqueGroups([]), []);
    }

    function episode(id, season, number, title, allowed) {
        var e = { id: id, seasonNumber: season, episodeNumber: number, title: title };
        if (allowed !== undefined)
            e.playbackAllowed = allowed;
        return e;
    }

    function test_leadEpisode_data() {
        var e11 = episode("e11", 1, 1, "Bir");
        var e21 = episode("e21", 2, 1, "İki");
        return [
            { tag: "the featured episode", series: { featuredEpisode: e21, seasons: [{ episodes: [e11] }] }, lead: "e21" },
            { tag: "featured without id: first episode with one",
              series: { featuredEpisode: { title: "x" }, seasons: [{ episodes: [{ title: "no id" }] }, { episodes: [e21] }] },
              lead: "e21" },
            { tag: "seasons in order", series: { seasons: [{ episodes: [] }, { episodes: [e11, e21] }] }, lead: "e11" },
            { tag: "no episodes", series: { seasons: [{ episodes: [] }] }, lead: "" },
            { tag: "no seasons", series: { title: "Boş" }, lead: "" },
            { tag: "no series", series: null, lead: "" }
        ];
    }
    function test_leadEpisode(data) {
        var lead = Vod.leadEpisode(data.series);
        compare(lead ? lead.id : "", data.lead);
    }

    function test_seasonSync_data() {
        var seasons = [{ seasonNumber: 1 }, { seasonNumber: 2 }, { seasonNumber: 4 }];
        return [
            { tag: "the active episode's season", seasons: seasons, episode: episode("e", 4, 1, "x"), current: 0, index: 2 },
            { tag: "a season named nowhere keeps the index", seasons: seasons, episode: episode("e", 3, 1, "x"), current: 1, index: 1 },
            { tag: "no active episode clamps", seasons: seasons, episode: null, current: 7, index: 2 },
            { tag: "negative index clamps", seasons: seasons, episode: null, current: -3, index: 0 },
            { tag: "no seasons", seasons: [], episode: episode("e", 2, 1, "x"), current: 3, index: 0 },
            { tag: "missing numbers count by position", seasons: [{}, {}, {}], episode: episode("e", 2, 1, "x"), current: 0, index: 1 }
        ];
    }
    function test_seasonSync(data) {
        compare(Vod.syncedSeasonIndex(data.seasons, data.episode, data.current), data.index);
    }

    function test_sameEpisode_data() {
        var a = episode("e1", 1, 2, "Sis");
        return [
            { tag: "all four match", b: episode("e1", 1, 2, "Sis"), same: true },
            { tag: "other id", b: episode("e2", 1, 2, "Sis"), same: false },
            { tag: "other season", b: episode("e1", 2, 2, "Sis"), same: false },
            { tag: "other number", b: episode("e1", 1, 3, "Sis"), same: false },
            { tag: "other title", b: episode("e1", 1, 2, "Sis 2"), same: false },
            { tag: "none", b: null, same: false },
            { tag: "number and padded text id", a: episode(5, 1, 2, "Sis"), b: episode(" 5 ", 1, 2, "Sis"), same: true },
            { tag: "neither has an id", a: episode("", 1, 2, "Sis"), b: episode("", 1, 2, "Sis"), same: false }
        ];
    }
    function test_sameEpisode(data) {
        compare(Vod.sameEpisode(data.a !== undefined ? data.a : episode("e1", 1, 2, "Sis"), data.b), data.same);
    }

    function test_labelsAndLocks() {
        compare(Vod.seasonLabel({ seasonNumber: 3 }, 0), "3. Sezon");
        compare(Vod.seasonLabel({}, 1), "2. Sezon");
        compare(Vod.episodeLabel({ episodeNumber: 12 }, 0), "Bölüm 12");
        compare(Vod.episodeLabel({ episodeNumber: 0 }, 4), "Bölüm 5");
        // A missing flag is locked here; only true (or "true") plays.
        compare(Vod.isEpisodePlayable({}), false);
        compare(Vod.isEpisodePlayable({ playbackAllowed: false }), false);
        compare(Vod.isEpisodePlayable({ playbackAllowed: true }), true);
        compare(Vod.episodePlayTitle({ title: " Sis " }, { title: "Dizi A" }), "Sis");
        compare(Vod.episodePlayTitle({}, { title: "Dizi A" }), "Dizi A");
        compare(Vod.episodePlayTitle({}, null), "Dizi");
    }

    function test_cardSubtitles() {
        compare(Vod.movieSubtitle({ groupTitle: "Dram" }), "Dram");
        compare(Vod.movieSubtitle({}), "Film");
        compare(Vod.seriesSubtitle({ seasonCount: 2, episodeCount: 14, groupTitle: "Dram" }), "2 sezon | 14 bölüm");
        compare(Vod.seriesSubtitle({ seasonCount: 0, episodeCount: 3 }), "0 sezon | 3 bölüm");
        compare(Vod.seriesSubtitle({ seasonCount: 0, episodeCount: 0, groupTitle: "Aile" }), "Aile");
        compare(Vod.seriesSubtitle({}), "Dizi");
        // The first non-empty artwork field, in the order asked for.
        compare(Vod.artworkOf({ posterUrl: " ", artworkUrl: "a.jpg", logoUrl: "l.png" }, Vod.movieArtworkKeys), "a.jpg");
        compare(Vod.artworkOf({ logoUrl: "l.png" }, Vod.seriesArtworkKeys), "");
        compare(Vod.artworkOf(null, Vod.movieArtworkKeys), "");
    }

    function test_grid_data() {
        return [
            { tag: "2 items where 5 fit: two wide", count: 2, width: 1200, card: 222, gap: 18, columns: 5, used: 462 },
            { tag: "many items fill the columns", count: 40, width: 1200, card: 222, gap: 18, columns: 5, used: 1182 },
            { tag: "exact fit of 3", count: 9, width: 3 * 186 + 2 * 16, card: 186, gap: 16, columns: 3, used: 590 },
            { tag: "one px short of 3", count: 9, width: 3 * 186 + 2 * 16 - 1, card: 186, gap: 16, columns: 2, used: 388 },
            { tag: "never zero columns", count: 4, width: 100, card: 222, gap: 18, columns: 1, used: 222 },
            { tag: "empty grid", count: 0, width: 1200, card: 222, gap: 18, columns: 5, used: 0 }
        ];
    }
    function test_grid(data) {
        compare(Vod.gridColumns(data.width, data.card, data.gap), data.columns);
        compare(Vod.gridWidth(data.count, data.width, data.card, data.gap), data.used);
    }

    function test_loadMore_data() {
        return [
            { tag: "near the end", more: true, loading: false, bottom: 2700, content: 3000, view: 800, asks: true },
            { tag: "exactly 360 from the end", more: true, loading: false, bottom: 2640, content: 3000, view: 800, asks: false },
            { tag: "far from the end", more: true, loading: false, bottom: 1000, content: 3000, view: 800, asks: false },
            { tag: "nothing more", more: false, loading: false, bottom: 2990, content: 3000, view: 800, asks: false },
            { tag: "already loading", more: true, loading: true, bottom: 2990, content: 3000, view: 800, asks: false },
            { tag: "content shorter than the view", more: true, loading: false, bottom: 800, content: 600, view: 800, asks: false }
        ];
    }
    function test_loadMore(data) {
        compare(Vod.shouldLoadMore(data.more, data.loading, data.bottom, data.content, data.view), data.asks);
    }

    function test_gridStep_data() {
        return [
            { tag: "first key focuses the first", index: -1, key: "right", next: 0 },
            { tag: "right", index: 0, key: "right", next: 1 },
            { tag: "left at the start stays", index: 0, key: "left", next: -1 },
            { tag: "down a row", index: 1, key: "down", next: 5 },
            { tag: "down into a short last row", index: 6, key: "down", next: 9 },
            { tag: "down on the last row stays", index: 9, key: "down", next: -1 },
            { tag: "up from the first row stays", index: 3, key: "up", next: -1 },
            { tag: "up a row", index: 8, key: "up", next: 4 },
            { tag: "right at the end stays", index: 9, key: "right", next: -1 }
        ];
    }
    function test_gridStep(data) {
        // 10 items in rows of 4: 0-3, 4-7, 8-9.
        compare(Vod.gridStep(data.index, 10, 4, data.key), data.next);
    }

    // ---- what the series page remembers ------------------------------------------------------

    readonly property var rememberedSeries: ({
        id: "s1", title: "Uzak Şehir",
        seasons: [
            { seasonNumber: 1, episodes: [{ id: "e1", episodeNumber: 1, title: "Bedel", playbackAllowed: true },
                                          { id: "e2", episodeNumber: 2, title: "Sır", playbackAllowed: true }] },
            { seasonNumber: 2, episodes: [{ id: "e3", title: "Son", playbackAllowed: true },
                                          { title: "no id" }] }
        ]
    })

    function test_previousEpisode_data() {
        return [
            { tag: "within a season", id: "e2", previous: "e1" },
            { tag: "across seasons", id: "e3", previous: "e2" },
            { tag: "the first has none", id: "e1", previous: null },
            { tag: "not of this series", id: "x9", previous: null },
            { tag: "no id", id: "", previous: null }
        ];
    }
    function test_previousEpisode(data) {
        var found = Vod.previousEpisode(rememberedSeries, data.id);
        compare(found ? found.id : null, data.previous);
        compare(Vod.previousEpisode(null, "e2"), null);
    }

    function test_continueEpisode_data() {
        return [
            { tag: "the most recent of this series", row: [{ kind: "movie", id: "e1" },
                                                          { kind: "episode", id: "e9", progress: 0.1 },
                                                          { kind: "episode", id: "e3", progress: 0.4 },
                                                          { kind: "episode", id: "e1", progress: 0.8 }],
              id: "e3", label: "Devam et: 2. Sezon, 1. Bölüm", progress: 0.4 },
            { tag: "numbers from the records", row: [{ kind: "episode", id: "e2", progress: 2 }],
              id: "e2", label: "Devam et: 1. Sezon, 2. Bölüm", progress: 1 },
            { tag: "nothing of it in progress", row: [{ kind: "episode", id: "e9" }], id: null, label: "" },
            { tag: "an empty row", row: [], id: null, label: "" }
        ];
    }
    function test_continueEpisode(data) {
        var found = Vod.continueEpisode(rememberedSeries, data.row);
        compare(found ? found.episode.id : null, data.id);
        compare(Vod.continueLabel(found), data.label);
        if (found)
            compare(found.progress, data.progress);
    }

    function test_episodeAccessibleName_data() {
        return [
            { tag: "nothing watched", mark: null, name: "Bölüm 2: Sır" },
            { tag: "half way", mark: { watched: false, progress: 0.42 }, name: "Bölüm 2: Sır, %42 izlendi" },
            { tag: "watched", mark: { watched: true, progress: 0 }, name: "Bölüm 2: Sır, izlendi" },
            { tag: "watched and started again", mark: { watched: true, progress: 0.1 }, name: "Bölüm 2: Sır, %10 izlendi" },
            { tag: "a bad mark", mark: { watched: "yes", progress: "x" }, name: "Bölüm 2: Sır" }
        ];
    }
    function test_episodeAccessibleName(data) {
        var episode = rememberedSeries.seasons[0].episodes[1];
        compare(Vod.episodeAccessibleName(episode, 1, data.mark), data.name);
        compare(Vod.episodeAccessibleName({ title: "Kilitli" }, 4, data.mark).indexOf("Bölüm 5: Kilitli"), 0);
        verify(Vod.episodeAccessibleName({ title: "Kilitli" }, 4, null).endsWith(", kilitli"));
    }
}
