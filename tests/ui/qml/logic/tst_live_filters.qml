import QtQuick
import QtTest
import qml
import "qrc:/qml/logic/LiveFilters.js" as LiveFilters

// The live filter vocabulary, the chip rows and the page rules, with the
// window's Turkish collation.
TestCase {
    name: "LiveFilters"

    function turkish(a, b) { return LiveUiHelpers.compareText(a, b); }
    function group(title, count, kind) {
        var g = { title: title };
        if (count !== undefined)
            g.count = count;
        if (kind !== undefined)
            g.kind = kind;
        return g;
    }
    function chipSummary(chips) {
        return chips.map(function (c) {
            return c.type !== undefined ? c.type + ":" + c.key + ":" + c.count + ":" + c.filter + ":" + c.label
                                        : c.title + ":" + c.count;
        });
    }

    // ---- parsers --------------------------------------------------------------------

    function test_parsers_data() {
        return [
            { tag: "code lower", fn: "normalizeLiveCountryCode", arg: "tr", expected: "TR" },
            { tag: "code noise", fn: "normalizeLiveCountryCode", arg: " d-e ", expected: "DE" },
            { tag: "code three", fn: "normalizeLiveCountryCode", arg: "usa", expected: "USA" },
            { tag: "code digits dropped", fn: "normalizeLiveCountryCode", arg: "T1R", expected: "TR" },
            { tag: "code one letter", fn: "normalizeLiveCountryCode", arg: "T", expected: "" },
            { tag: "code four letters", fn: "normalizeLiveCountryCode", arg: "ABCD", expected: "" },
            { tag: "code accented letter dropped", fn: "normalizeLiveCountryCode", arg: "Tü", expected: "" },
            { tag: "code empty", fn: "normalizeLiveCountryCode", arg: "", expected: "" },
            { tag: "code missing", fn: "normalizeLiveCountryCode", arg: undefined, expected: "" },

            { tag: "filter of code", fn: "buildLiveCountryFilter", arg: "de", expected: "country:DE" },
            { tag: "filter of three", fn: "buildLiveCountryFilter", arg: "Usa", expected: "country:USA" },
            { tag: "filter of nothing", fn: "buildLiveCountryFilter", arg: "", expected: "country:TR" },
            { tag: "filter of invalid", fn: "buildLiveCountryFilter", arg: "x", expected: "country:TR" },

            { tag: "from filter", fn: "parseLiveCountryCodeFromFilter", arg: "country:tr", expected: "TR" },
            { tag: "from filter spaced", fn: "parseLiveCountryCodeFromFilter", arg: " Country: de ", expected: "DE" },
            { tag: "from ulke", fn: "parseLiveCountryCodeFromFilter", arg: "ülke:az", expected: "AZ" },
            { tag: "from turkiye", fn: "parseLiveCountryCodeFromFilter", arg: "Türkiye", expected: "TR" },
            { tag: "from family filter", fn: "parseLiveCountryCodeFromFilter", arg: "family:GERMANY", expected: "" },
            { tag: "from bare code", fn: "parseLiveCountryCodeFromFilter", arg: "TR", expected: "" },
            { tag: "from empty country", fn: "parseLiveCountryCodeFromFilter", arg: "country:", expected: "" },
            { tag: "from long country", fn: "parseLiveCountryCodeFromFilter", arg: "country:ABCD", expected: "" },
            { tag: "from empty", fn: "parseLiveCountryCodeFromFilter", arg: "", expected: "" },

            { tag: "explicit tr", fn: "parseLiveCountryCodeFromExplicitGroupTitle", arg: "tr", expected: "TR" },
            { tag: "explicit USA", fn: "parseLiveCountryCodeFromExplicitGroupTitle", arg: " USA ", expected: "USA" },
            { tag: "explicit XXX", fn: "parseLiveCountryCodeFromExplicitGroupTitle", arg: "XXX", expected: "XXX" },
            { tag: "explicit prefixed", fn: "parseLiveCountryCodeFromExplicitGroupTitle", arg: "TR: Spor", expected: "" },
            { tag: "explicit word", fn: "parseLiveCountryCodeFromExplicitGroupTitle", arg: "Türk", expected: "" },
            { tag: "explicit dotless", fn: "parseLiveCountryCodeFromExplicitGroupTitle", arg: "ıt", expected: "" },

            { tag: "prefix colon", fn: "parseLiveCountryCodeFromGroupPrefix", arg: "TR: Ulusal", expected: "TR" },
            { tag: "prefix spaced dash", fn: "parseLiveCountryCodeFromGroupPrefix", arg: "de - Sport", expected: "DE" },
            { tag: "prefix dash", fn: "parseLiveCountryCodeFromGroupPrefix", arg: "de-Film", expected: "DE" },
            { tag: "prefix three", fn: "parseLiveCountryCodeFromGroupPrefix", arg: "USA: News", expected: "USA" },
            { tag: "prefix bar", fn: "parseLiveCountryCodeFromGroupPrefix", arg: "TR | Spor", expected: "" },
            { tag: "prefix space only", fn: "parseLiveCountryCodeFromGroupPrefix", arg: "TR Spor", expected: "" },
            { tag: "prefix too long", fn: "parseLiveCountryCodeFromGroupPrefix", arg: "ABCD: x", expected: "" },
            { tag: "prefix bare code", fn: "parseLiveCountryCodeFromGroupPrefix", arg: "TR", expected: "" },
            { tag: "prefix ex-yu", fn: "parseLiveCountryCodeFromGroupPrefix", arg: "Ex-Yu Sport", expected: "EX" },

            { tag: "canonical adults +18", fn: "canonicalLiveGroupTitle", arg: " Adults +18 ", expected: "Adults" },
            { tag: "canonical xxx:adults", fn: "canonicalLiveGroupTitle", arg: "XXX:Adults", expected: "Adults" },
            { tag: "canonical xxx adults", fn: "canonicalLiveGroupTitle", arg: "xxx adults", expected: "Adults" },
            { tag: "canonical trimmed", fn: "canonicalLiveGroupTitle", arg: "  TR: Spor ", expected: "TR: Spor" },
            { tag: "canonical other adult", fn: "canonicalLiveGroupTitle", arg: "Adults 4K", expected: "Adults 4K" },

            { tag: "family key", fn: "normalizeLiveCountryFamilyKey", arg: "  Latin \t America ", expected: "LATIN AMERICA" },
            { tag: "family key accents", fn: "normalizeLiveCountryFamilyKey", arg: "Türkiye", expected: "TURKIYE" },
            { tag: "family key empty", fn: "normalizeLiveCountryFamilyKey", arg: "   ", expected: "" },
            { tag: "family filter", fn: "buildLiveCountryFamilyFilter", arg: "latin america", expected: "family:LATIN AMERICA" },
            { tag: "family filter empty", fn: "buildLiveCountryFamilyFilter", arg: " ", expected: "" },
            { tag: "family from filter", fn: "parseLiveCountryFamilyFromFilter", arg: "family:latin   america", expected: "LATIN AMERICA" },
            { tag: "family from filter case", fn: "parseLiveCountryFamilyFromFilter", arg: "Family: Germany", expected: "GERMANY" },
            { tag: "family from country filter", fn: "parseLiveCountryFamilyFromFilter", arg: "country:TR", expected: "" },
            { tag: "family from plain title", fn: "parseLiveCountryFamilyFromFilter", arg: "LATIN AMERICA", expected: "" },

            { tag: "title latin sports", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "Latin America Sports", expected: "LATIN AMERICA" },
            { tag: "title latin", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "Latin America", expected: "LATIN AMERICA" },
            { tag: "title latinos", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "Latinos", expected: "LATINOS" },
            { tag: "title germany", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "Germany HD", expected: "GERMANY" },
            { tag: "title arab countries", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "Arab Countries News", expected: "ARAB COUNTRIES" },
            { tag: "title czech", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "Czech and  Slowak", expected: "CZECH AND SLOWAK" },
            { tag: "title ex-yu has a prefix code", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "EX-YU Sport", expected: "" },
            { tag: "title vip", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "VIP Sports", expected: "" },
            { tag: "title sport", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "SPORT HD", expected: "" },
            { tag: "title 7/24", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "7/24 Dizi", expected: "" },
            { tag: "title arabic", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "Arabic News", expected: "" },
            { tag: "title kurdish", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "Kurdish TV", expected: "" },
            { tag: "title prefixed", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "TR: Spor", expected: "" },
            { tag: "title explicit", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "TR", expected: "" },
            { tag: "title adults", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "XXX:Adults", expected: "ADULTS" },
            { tag: "title empty", fn: "parseLiveCountryFamilyFromGroupTitle", arg: "", expected: "" },

            { tag: "selection key country", fn: "currentSelectedLiveCountryKey", arg: "country:de", expected: "DE" },
            { tag: "selection key family", fn: "currentSelectedLiveCountryKey", arg: "family:latin america", expected: "LATIN AMERICA" },
            { tag: "selection key explicit", fn: "currentSelectedLiveCountryKey", arg: "TR", expected: "TR" },
            { tag: "selection key prefix", fn: "currentSelectedLiveCountryKey", arg: "TR: Spor", expected: "TR" },
            { tag: "selection key title family", fn: "currentSelectedLiveCountryKey", arg: "Germany HD", expected: "GERMANY" },
            { tag: "selection key other", fn: "currentSelectedLiveCountryKey", arg: "VIP Sports", expected: "" },
            { tag: "selection key all", fn: "currentSelectedLiveCountryKey", arg: "", expected: "" },
            { tag: "selection filter country", fn: "currentSelectedLiveCountryFilter", arg: "country:de", expected: "country:DE" },
            { tag: "selection filter turkiye", fn: "currentSelectedLiveCountryFilter", arg: "Türkiye", expected: "country:TR" },
            { tag: "selection filter family", fn: "currentSelectedLiveCountryFilter", arg: "family:latin america", expected: "family:LATIN AMERICA" },
            { tag: "selection filter title family", fn: "currentSelectedLiveCountryFilter", arg: "Germany HD", expected: "family:GERMANY" },
            { tag: "selection filter explicit", fn: "currentSelectedLiveCountryFilter", arg: "usa", expected: "country:USA" },
            { tag: "selection filter prefix", fn: "currentSelectedLiveCountryFilter", arg: "de-Film", expected: "country:DE" },
            { tag: "selection filter other", fn: "currentSelectedLiveCountryFilter", arg: "VIP Sports", expected: "" },
            { tag: "selection filter all", fn: "currentSelectedLiveCountryFilter", arg: "", expected: "" },

            { tag: "label TR", fn: "liveCountryCodeLabel", arg: "TR", expected: "Türkiye" },
            { tag: "label XXX", fn: "liveCountryCodeLabel", arg: "XXX", expected: "Adults" },
            { tag: "label DE", fn: "liveCountryCodeLabel", arg: "DE", expected: "DE" },
            { tag: "family label adults", fn: "liveCountryFamilyLabel", arg: "ADULTS", expected: "Adults" },
            { tag: "family label other", fn: "liveCountryFamilyLabel", arg: "LATIN AMERICA", expected: "LATIN AMERICA" },
        ];
    }
    function test_parsers(data) {
        compare(LiveFilters[data.fn](data.arg), data.expected);
    }

    // ---- merging --------------------------------------------------------------------

    function test_merging() {
        var merged = LiveFilters.normalizedLiveGroupsData([
            group("Adults +18", 4, "adult"), group("XXX:Adults", 6, "live"), group("   ", 3),
            group("TR", "5"), group("tr"), group("Türkiye", 2), group("Turkiye", 1, "")
        ]);
        compare(merged.length, 3);
        compare(merged[0].title, "Adults");
        compare(merged[0].count, 10);
        compare(merged[0].kind, "adult");
        compare(merged[1].title, "TR");
        compare(merged[1].count, 5);
        compare(merged[1].kind, "live");
        compare(merged[2].title, "Türkiye");
        compare(merged[2].count, 3);
        compare(LiveFilters.normalizedLiveGroupsData(undefined).length, 0);
    }

    // ---- chip rows ---------------------------------------------------------------------

    function test_chips_data() {
        var trGroups = [group("TR: Spor", 40), group("TR", 5), group("TR: Haber", 10)];
        var latin = [group("Latin America Sports", 12), group("Latin America", 4), group("Germany HD", 3)];
        var others = [group("Kurdish TV", 1), group("SPORT HD", 3), group("VIP Sports", 9),
                      group("Arabic News", 2), group("7/24 Dizi", 9)];
        var turkishTitles = [group("TR: Dizi", 5), group("TR: İnanç", 5), group("TR: Çocuk", 5),
                             group("TR: Ilgi", 5), group("TR: Cinema", 5), group("TR: Yerel", 8)];
        return [
            { tag: "explicit TR counts alone, first", groups: trGroups, selected: "country:TR",
              country: ["code:TR:5:country:TR:Türkiye"], labels: ["Türkiye 5"],
              sub: ["TR: Spor:40", "TR: Haber:10"], other: [] },
            { tag: "prefixes sum without explicit group", groups: [group("DE: Sport", 7), group("de-Film", 3)],
              selected: "",
              country: ["code:DE:10:country:DE:DE"], labels: ["DE 10"], sub: [], other: [] },
            { tag: "missing selected country put in front", groups: [group("DE: Sport", 7), group("de-Film", 3)],
              selected: "country:TR",
              country: ["code:TR:0:country:TR:Türkiye", "code:DE:10:country:DE:DE"], labels: ["Türkiye", "DE 10"],
              sub: [], other: [] },
            { tag: "TR first, then count, then label", selected: "",
              groups: [group("UK: News", 3), group("TR: Spor", 1), group("Germany HD", 9), group("AZ", 3), group("Albania", 3)],
              country: ["code:TR:1:country:TR:Türkiye", "family:GERMANY:9:family:GERMANY:GERMANY",
                        "family:ALBANIA:3:family:ALBANIA:ALBANIA", "code:AZ:3:country:AZ:AZ", "code:UK:3:country:UK:UK"],
              labels: ["Türkiye 1", "GERMANY 9", "ALBANIA 3", "AZ 3", "UK 3"], sub: [], other: [] },
            { tag: "latin america family", groups: latin, selected: "family:LATIN AMERICA",
              country: ["family:LATIN AMERICA:16:family:LATIN AMERICA:LATIN AMERICA",
                        "family:GERMANY:3:family:GERMANY:GERMANY"],
              labels: ["LATIN AMERICA 16", "GERMANY 3"],
              sub: ["Latin America Sports:12"], other: [] },
            { tag: "groups without family", groups: others, selected: "",
              country: [], labels: [], sub: [],
              other: ["7/24 Dizi:9", "VIP Sports:9", "SPORT HD:3", "Arabic News:2", "Kurdish TV:1"] },
            { tag: "adults merge into one family", groups: [group("Adults +18", 4), group("XXX:Adults", 6)], selected: "",
              country: ["family:ADULTS:10:family:ADULTS:Adults"], labels: ["Adults 10"], sub: [], other: [] },
            { tag: "XXX code reads Adults", groups: [group("XXX", 2)], selected: "",
              country: ["code:XXX:2:country:XXX:Adults"], labels: ["Adults 2"], sub: [], other: [] },
            { tag: "sub-groups in Turkish order", groups: turkishTitles, selected: "country:TR",
              country: ["code:TR:33:country:TR:Türkiye"], labels: ["Türkiye 33"],
              sub: ["TR: Yerel:8", "TR: Cinema:5", "TR: Çocuk:5", "TR: Dizi:5", "TR: Ilgi:5", "TR: İnanç:5"], other: [] },
            { tag: "chosen sub-group joins the other row", groups: trGroups, selected: "TR: Spor",
              country: ["code:TR:5:country:TR:Türkiye"], labels: ["Türkiye 5"],
              sub: ["TR: Spor:40", "TR: Haber:10"], other: ["TR: Spor:0"] },
            { tag: "unknown sub-group in front of both rows", groups: trGroups, selected: "TR: Belgesel",
              country: ["code:TR:5:country:TR:Türkiye"], labels: ["Türkiye 5"],
              sub: ["TR: Belgesel:0", "TR: Spor:40", "TR: Haber:10"], other: ["TR: Belgesel:0"] },
            { tag: "chosen family adds no other chip", groups: latin.concat(others), selected: "family:LATIN AMERICA",
              country: ["family:LATIN AMERICA:16:family:LATIN AMERICA:LATIN AMERICA",
                        "family:GERMANY:3:family:GERMANY:GERMANY"],
              labels: ["LATIN AMERICA 16", "GERMANY 3"],
              sub: ["Latin America Sports:12"],
              other: ["7/24 Dizi:9", "VIP Sports:9", "SPORT HD:3", "Arabic News:2", "Kurdish TV:1"] },
            { tag: "family title selection", groups: latin, selected: "Germany Sports",
              country: ["family:LATIN AMERICA:16:family:LATIN AMERICA:LATIN AMERICA",
                        "family:GERMANY:3:family:GERMANY:GERMANY"],
              labels: ["LATIN AMERICA 16", "GERMANY 3"],
              sub: ["Germany Sports:0", "Germany HD:3"], other: ["Germany Sports:0"] },
            { tag: "unknown family in front", groups: latin, selected: "family:NORDIC",
              country: ["family:NORDIC:0:family:NORDIC:NORDIC",
                        "family:LATIN AMERICA:16:family:LATIN AMERICA:LATIN AMERICA",
                        "family:GERMANY:3:family:GERMANY:GERMANY"],
              labels: ["NORDIC", "LATIN AMERICA 16", "GERMANY 3"], sub: [], other: [] },
            { tag: "chosen other group stays once", groups: others, selected: "VIP Sports",
              country: [], labels: [], sub: [],
              other: ["7/24 Dizi:9", "VIP Sports:9", "SPORT HD:3", "Arabic News:2", "Kurdish TV:1"] },
            { tag: "all channels", groups: trGroups.concat(others), selected: "",
              country: ["code:TR:5:country:TR:Türkiye"], labels: ["Türkiye 5"], sub: [],
              other: ["7/24 Dizi:9", "VIP Sports:9", "SPORT HD:3", "Arabic News:2", "Kurdish TV:1"] },
        ];
    }
    function test_chips(data) {
        var country = LiveFilters.liveCountryChips(data.groups, data.selected, turkish);
        compare(chipSummary(country), data.country);
        compare(country.map(LiveFilters.liveChipLabel), data.labels);
        compare(chipSummary(LiveFilters.liveSubgroupChips(data.groups, data.selected, turkish)), data.sub);
        compare(chipSummary(LiveFilters.liveGroupChips(data.groups, data.selected, turkish)), data.other);
    }

    // The collation really is Turkish: without it Ç and İ sort after Z.
    function test_turkish_collation() {
        var titles = ["Zeta", "İzmir", "Çocuk", "Dizi", "Istanbul", "Cinema", "ılık", "ilk", "Ödül", "Oyun"];
        compare(titles.slice().sort(turkish),
                ["Cinema", "Çocuk", "Dizi", "ılık", "Istanbul", "ilk", "İzmir", "Oyun", "Ödül", "Zeta"]);
        verify(turkish("TR 2", "TR 10") < 0);
        compare(turkish("adults", "Adults"), 0);
        var plain = LiveFilters.liveSubgroupChips([group("TR: Çocuk", 1), group("TR: Dizi", 1)], "country:TR");
        compare(chipSummary(plain), ["TR: Dizi:1", "TR: Çocuk:1"]);
    }

    // ---- page rules ------------------------------------------------------------------------

    function test_filter_request_data() {
        return [
            { tag: "all channels", search: " news ", group: "__all__", expected: { search: "news", group: "" } },
            { tag: "blank group is the default", search: "", group: "  ", expected: { search: "", group: "country:TR" } },
            { tag: "missing group is the default", search: undefined, group: undefined, expected: { search: "", group: "country:TR" } },
            { tag: "title trimmed", search: "x ", group: " TR: Spor ", expected: { search: "x", group: "TR: Spor" } },
            { tag: "filter unchanged", search: "", group: "family:LATIN AMERICA", expected: { search: "", group: "family:LATIN AMERICA" } },
        ];
    }
    function test_filter_request(data) {
        compare(LiveFilters.liveFilterRequest(data.search, data.group), data.expected);
    }

    function channels() {
        return [
            { id: "a", title: "A", playbackAllowed: false },
            { id: "b", title: "B", playbackAllowed: true },
            { id: "c", title: "C" },
        ];
    }

    function test_selection_data() {
        return [
            { tag: "kept while loaded", selected: "c", search: "", expected: "c" },
            { tag: "padded selection kept", selected: " c ", search: "", expected: "c" },
            { tag: "first playable", selected: "gone", search: "", expected: "b" },
            { tag: "nothing selected", selected: "", search: "", expected: "b" },
            { tag: "search takes the first result", selected: "gone", search: " x ", expected: "a" },
            { tag: "search keeps a loaded selection", selected: "c", search: "x", expected: "c" },
            { tag: "all locked", list: [{ id: "a", playbackAllowed: false }, { id: "b", playbackAllowed: false }],
              selected: "", search: "", expected: "a" },
            { tag: "empty list", list: [], selected: "c", search: "", expected: "" },
        ];
    }
    // A list model with the window model's interface.
    function modelOf(list) {
        return {
            count: list.length,
            get: function (row) { return list[row]; },
            indexOfId: function (id) {
                for (var i = 0; i < list.length; ++i)
                    if (list[i].id === id)
                        return i;
                return -1;
            }
        };
    }
    function test_selection(data) {
        var list = data.list !== undefined ? data.list : channels();
        compare(LiveFilters.syncedLiveSelectionId(list, data.selected, data.search), data.expected);
        compare(LiveFilters.syncedLiveSelectionId(modelOf(list), data.selected, data.search), data.expected);
    }

    function test_selected_item() {
        compare(LiveFilters.selectedLiveItem(channels(), "b").id, "b");
        compare(LiveFilters.selectedLiveItem(channels(), " c ").id, "c");
        compare(LiveFilters.selectedLiveItem([{ id: 1 }, { id: 2 }], "2").id, 2);
        compare(LiveFilters.selectedLiveItem(channels(), "gone").id, "a");
        compare(LiveFilters.selectedLiveItem(channels(), "").id, "a");
        compare(LiveFilters.selectedLiveItem([], "b"), null);
        compare(LiveFilters.selectedLiveItem(modelOf(channels()), "c").id, "c");
        compare(LiveFilters.selectedLiveItem(modelOf(channels()), "gone").id, "a");
        compare(LiveFilters.selectedLiveItem(modelOf([]), ""), null);
        verify(!LiveFilters.isPlayable(channels()[0]));
        verify(LiveFilters.isPlayable(channels()[2]));
        verify(!LiveFilters.isPlayable(null));
    }

    function test_paging_data() {
        return [
            { tag: "short list", hasMore: true, loadingMore: false, contentY: 0, height: 600, contentHeight: 608, expected: true },
            { tag: "near the end", hasMore: true, loadingMore: false, contentY: 5000, height: 600, contentHeight: 5900, expected: true },
            { tag: "far from the end", hasMore: true, loadingMore: false, contentY: 5000, height: 600, contentHeight: 5921, expected: false },
            { tag: "already loading", hasMore: true, loadingMore: true, contentY: 0, height: 600, contentHeight: 100, expected: false },
            { tag: "nothing more", hasMore: false, loadingMore: false, contentY: 0, height: 600, contentHeight: 100, expected: false },
        ];
    }
    function test_paging(data) {
        compare(LiveFilters.shouldLoadMoreLive(data), data.expected);
    }

    function test_count_text() {
        compare(LiveFilters.liveCountText(300, true), "Daha fazla yükleniyor");
        compare(LiveFilters.liveCountText(300, false), "300 kanal");
        compare(LiveFilters.liveCountText(0, false), "Bos");
    }

    function test_liveStartMoment_data() {
        return [
            { tag: "nothing live plays", active: null, id: "7", force: false, inPlayer: false, moment: "late" },
            { tag: "nothing live plays, player shown", active: null, id: "7", force: false, inPlayer: true, moment: "late" },
            { tag: "same channel", active: "7", id: "7", force: false, inPlayer: true, moment: "none" },
            { tag: "same channel, restart", active: "7", id: "7", force: true, inPlayer: true, moment: "early" },
            { tag: "zap in the live player", active: "7", id: "8", force: false, inPlayer: true, moment: "early" },
            { tag: "other channel from elsewhere", active: "7", id: "8", force: false, inPlayer: false, moment: "late" },
            { tag: "live controller idle", active: "", id: "8", force: false, inPlayer: true, moment: "early" },
            // The same channel again, as the player stands.
            { tag: "same channel playing", active: "7", id: "7", force: false, inPlayer: true, state: "playing", moment: "none" },
            { tag: "same channel opening", active: "7", id: "7", force: false, inPlayer: true, state: "opening", moment: "none" },
            { tag: "same channel failed", active: "7", id: "7", force: false, inPlayer: true, state: "error", moment: "early" },
            { tag: "same channel stopped", active: "7", id: "7", force: false, inPlayer: true, state: "stopped", moment: "early" },
            { tag: "same channel after leaving", active: "7", id: "7", force: false, inPlayer: false, state: "idle", moment: "late" },
        ];
    }
    function test_liveStartMoment(data) {
        compare(LiveFilters.liveStartMoment(data.active, data.id, data.force, data.inPlayer, data.state), data.moment);
    }

    function test_zap_data() {
        return [
            { tag: "next", count: 10, current: 3, step: 1, expected: 4 },
            { tag: "previous", count: 10, current: 3, step: -1, expected: 2 },
            { tag: "page down clamps", count: 10, current: 8, step: 6, expected: 9 },
            { tag: "page up clamps", count: 10, current: 2, step: -6, expected: 0 },
            { tag: "up at the top stays", count: 10, current: 0, step: -1, expected: 0 },
            { tag: "nothing selected starts at the top", count: 10, current: -1, step: 1, expected: 0 },
            { tag: "empty list", count: 0, current: -1, step: 1, expected: -1 },
        ];
    }
    function test_zap(data) {
        compare(LiveFilters.zapIndex(data.count, data.current, data.step), data.expected);
    }

    // Rows 2, 3 and 7 of ten are hidden (adult channels behind the parental lock).
    function test_zapPassesHiddenRows_data() {
        return [
            { tag: "over a run of hidden rows", current: 1, step: 1, expected: 4 },
            { tag: "back over them", current: 4, step: -1, expected: 1 },
            { tag: "page down onto a hidden row goes on", current: 5, step: 2, expected: 8 },
            { tag: "clamped to a hidden end falls back", current: 8, step: 6, hiddenEnd: true, expected: 8 },
            { tag: "nothing selected starts at the first shown", current: -1, step: 1, hiddenStart: true, expected: 1 },
            { tag: "up from the first shown stays", current: 1, step: -1, hiddenStart: true, expected: 1 },
        ];
    }
    function test_zapPassesHiddenRows(data) {
        var hidden = [2, 3, 7];
        if (data.hiddenEnd)
            hidden.push(9);
        if (data.hiddenStart)
            hidden.push(0);
        var shown = function (row) { return hidden.indexOf(row) < 0; };
        compare(LiveFilters.zapIndex(10, data.current, data.step, shown), data.expected);
        compare(LiveFilters.zapIndex(3, -1, 1, function () { return false; }), -1, "all hidden");
    }

    // The groups the lock hides: exactly those whose chip reads "Adults".
    function test_adultGroups_data() {
        return [
            { tag: "adults +18", group: "Adults +18", adult: true },
            { tag: "xxx:adults", group: "XXX:Adults", adult: true },
            { tag: "explicit code", group: "XXX", adult: true },
            { tag: "code prefix", group: "XXX: Premium", adult: true },
            { tag: "family title", group: "Adults 4K", adult: true },
            { tag: "family filter", group: "family:ADULTS", adult: true },
            { tag: "country filter", group: "country:XXX", adult: true },
            { tag: "country", group: "TR: Ulusal", adult: false },
            { tag: "turkiye filter", group: "country:TR", adult: false },
            { tag: "a topic", group: "VIP Sports", adult: false },
            { tag: "a word inside", group: "Documentary Adults", adult: false },
            { tag: "blank", group: "  ", adult: false },
            { tag: "missing", group: undefined, adult: false },
        ];
    }
    function test_adultGroups(data) {
        compare(LiveFilters.isAdultLiveGroup(data.group), data.adult);
    }

    // A selection settles on shown channels only; the selected one is left when it hides.
    function test_selectionSkipsHiddenChannels() {
        var list = [{ id: "x1", groupTitle: "Adults +18" }, { id: "a", groupTitle: "TR", playbackAllowed: false },
                    { id: "b", groupTitle: "TR" }];
        var shown = function (channel) { return !LiveFilters.isAdultLiveGroup(channel.groupTitle); };
        compare(LiveFilters.syncedLiveSelectionId(list, "", "", shown), "b");
        compare(LiveFilters.syncedLiveSelectionId(list, "x1", "", shown), "b");
        compare(LiveFilters.syncedLiveSelectionId(list, "x1", "ara", shown), "a");
        compare(LiveFilters.syncedLiveSelectionId(list, "x1", "", null), "x1");
        compare(LiveFilters.syncedLiveSelectionId([list[0]], "", "", shown), "");
        compare(LiveFilters.selectedLiveItem(list, "x1", shown).id, "a");
        compare(LiveFilters.selectedLiveItem([list[0]], "", shown), null);
        compare(LiveFilters.selectedLiveItem(list, "x1", null).id, "x1");
    }
}
