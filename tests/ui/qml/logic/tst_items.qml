import QtQuick
import QtTest
import qml
import "qrc:/qml/logic/Items.js" as Items

TestCase {
    name: "Items"

    function test_safeAndNormalizedText_data() {
        return [
            { tag: "trimmed", value: "  Türkiye  ", safe: "Türkiye", ascii: "turkiye", lower: "  türkiye  " },
            { tag: "dotted capital I", value: "İSTANBUL", safe: "İSTANBUL", ascii: "istanbul", lower: "istanbul" },
            { tag: "dotless i stays", value: "Işık", safe: "Işık", ascii: "isık", lower: "ışık" },
            { tag: "accents", value: "Çağrı Ünlü Şöför", safe: "Çağrı Ünlü Şöför", ascii: "cagrı unlu sofor",
              lower: "çağrı ünlü şöför" },
            { tag: "undefined", value: undefined, safe: "", ascii: "", lower: "" },
            { tag: "null", value: null, safe: "", ascii: "", lower: "" },
            { tag: "number", value: 42, safe: "42", ascii: "42", lower: "42" }
        ];
    }
    function test_safeAndNormalizedText(data) {
        compare(Items.safeText(data.value), data.safe);
        compare(Items.normalizeAsciiText(data.value), data.ascii);
        compare(Items.normalizeText(data.value, UiHelpers.toLower), data.lower);
    }

    // Ids compared as trimmed text; a blank id matches nothing, not even another blank one.
    function test_sameId_data() {
        return [
            { tag: "equal text", a: "ch-1", b: "ch-1", same: true },
            { tag: "padded", a: " 7 ", b: "7", same: true },
            { tag: "number and text", a: 7, b: "7", same: true },
            { tag: "zero is an id", a: 0, b: "0", same: true },
            { tag: "case matters", a: "a", b: "A", same: false },
            { tag: "leading zero", a: "07", b: "7", same: false },
            { tag: "both empty", a: "", b: "", same: false },
            { tag: "both blank", a: "  ", b: " ", same: false },
            { tag: "missing", a: undefined, b: null, same: false },
            { tag: "one missing", a: "x", b: undefined, same: false }
        ];
    }
    function test_sameId(data) {
        compare(Items.sameId(data.a, data.b), data.same);
        compare(Items.sameId(data.b, data.a), data.same);
    }

    function test_fieldValue_data() {
        var plain = { title: "Kanal D", count: 0, missing: null, list: ["a", "b"], empty: [] };
        var mapOnly = { toMap: function () { return { title: "Kanal D", count: 0, list: ["a", "b"] }; } };
        var both = { title: "Kendi", toMap: function () { return { title: "Harita", extra: "x" }; } };
        var failing = { toMap: function () { throw new Error("no map"); } };
        return [
            { tag: "plain member", item: plain, key: "title", fallback: "?", expected: "Kanal D" },
            { tag: "zero is a value", item: plain, key: "count", fallback: 7, expected: 0 },
            { tag: "null member falls back", item: plain, key: "missing", fallback: "?", expected: "?" },
            { tag: "absent member falls back", item: plain, key: "nope", fallback: "?", expected: "?" },
            { tag: "map-only record", item: mapOnly, key: "title", fallback: "?", expected: "Kanal D" },
            { tag: "map-only zero", item: mapOnly, key: "count", fallback: 7, expected: 0 },
            { tag: "own member wins over map", item: both, key: "title", fallback: "?", expected: "Kendi" },
            { tag: "map fills a missing member", item: both, key: "extra", fallback: "?", expected: "x" },
            { tag: "failing conversion ignored", item: failing, key: "title", fallback: "?", expected: "?" },
            { tag: "missing item", item: undefined, key: "title", fallback: "?", expected: "?" },
            { tag: "empty key", item: plain, key: "", fallback: "?", expected: "?" },
            { tag: "default fallback is null", item: plain, key: "nope", fallback: undefined, expected: null }
        ];
    }
    function test_fieldValue(data) {
        compare(Items.fieldValue(data.item, data.key, data.fallback), data.expected);
    }

    function test_fieldTextAndList() {
        var mapOnly = { toMap: function () { return { title: "  Kanal D  ", list: ["a", "b"] }; } };
        compare(Items.fieldText(mapOnly, "title"), "Kanal D");
        compare(Items.fieldText(mapOnly, "nope"), "");
        compare(Items.fieldList(mapOnly, "list"), ["a", "b"]);
        compare(Items.fieldList({ list: [] }, "list"), []);
        compare(Items.fieldList({ list: "text" }, "list"), []);
        compare(Items.fieldList(null, "list"), []);
    }

    function test_artworkMonogram_data() {
        return [
            { tag: "two words", value: "kanal d", expected: "KD" },
            { tag: "four words", value: "  the last of us  ", expected: "TL" },
            { tag: "one word", value: "show", expected: "S" },
            { tag: "blank", value: "   ", expected: "CV" },
            { tag: "missing", value: undefined, expected: "CV" },
            { tag: "turkish dotted i", value: "istanbul ışıkları", expected: "İI" },
            { tag: "digits", value: "24 kitchen", expected: "2K" }
        ];
    }
    function test_artworkMonogram(data) {
        compare(Items.artworkMonogram(data.value, "CV", UiHelpers.toUpper), data.expected);
    }

    function test_artworkMonogramFallbackOfSeriesDetail() {
        compare(Items.artworkMonogram("", "DZ", UiHelpers.toUpper), "DZ");
    }

    function test_resolveArtworkUrl_data() {
        return [
            { tag: "protocol-relative", value: "//cdn.example.com/a.png", base: "http://api.local", expected: "https://cdn.example.com/a.png" },
            { tag: "slash path, base without slash", value: "/img/a.png", base: "http://api.local/v1", expected: "http://api.local/v1/img/a.png" },
            { tag: "slash path, base with slash", value: "/img/a.png", base: "http://api.local/v1/", expected: "http://api.local/v1/img/a.png" },
            { tag: "bare path", value: "img/a.png", base: "http://api.local", expected: "http://api.local/img/a.png" },
            { tag: "any scheme unchanged", value: "ftp://x/a.png", base: "http://api.local", expected: "ftp://x/a.png" },
            { tag: "data scheme unchanged", value: "data:image/png;base64,AAAA", base: "http://api.local", expected: "data:image/png;base64,AAAA" },
            { tag: "no base leaves it", value: "/img/a.png", base: "  ", expected: "/img/a.png" },
            { tag: "trimmed", value: "  https://x.y/a.png ", base: "", expected: "https://x.y/a.png" },
            { tag: "empty", value: "  ", base: "http://api.local", expected: "" }
        ];
    }
    function test_resolveArtworkUrl(data) {
        compare(Items.resolveArtworkUrl(data.value, data.base), data.expected);
    }

    function test_normalizeArtworkUrl_data() {
        return [
            { tag: "https kept", value: "https://cdn.example.com/a.png", base: "", expected: "https://cdn.example.com/a.png" },
            { tag: "relative joined", value: "/a.png", base: "http://127.0.0.1:8080", expected: "http://127.0.0.1:8080/a.png" },
            { tag: "protocol-relative", value: "//cdn.example.com/a.png", base: "", expected: "https://cdn.example.com/a.png" },
            { tag: "upper-case host normalised", value: "https://CDN.Example.com/a.png", base: "", expected: "https://cdn.example.com/a.png" },
            { tag: "ftp emptied", value: "ftp://x/a.png", base: "http://api.local", expected: "" },
            { tag: "file emptied", value: "file:///etc/passwd", base: "", expected: "" },
            { tag: "javascript emptied", value: "javascript:alert(1)", base: "", expected: "" },
            { tag: "qrc emptied", value: "qrc:/branding/logo.png", base: "", expected: "" },
            { tag: "unparsable web address encoded", value: "http://exa mple.com/a b.png", base: "", expected: "http://exa%20mple.com/a%20b.png" },
            { tag: "empty", value: "", base: "http://api.local", expected: "" }
        ];
    }
    function test_normalizeArtworkUrl(data) {
        compare(Items.normalizeArtworkUrl(data.value, data.base), data.expected);
    }

    function test_pageAccessors_data() {
        var record = { title: "  Kanal D  ", zero: 0, off: false, empty: "", missing: null, count: "12", bad: "x" };
        var mapOnly = { toMap: function () { return { title: " Harita ", count: 3 }; } };
        return [
            { tag: "home text keeps blanks", fn: "untrimmed", item: record, key: "title", fallback: undefined, expected: "  Kanal D  " },
            { tag: "home text fallback", fn: "untrimmed", item: record, key: "missing", fallback: "Film", expected: "Film" },
            { tag: "home text zero", fn: "untrimmed", item: record, key: "zero", fallback: "x", expected: "0" },
            { tag: "catalog text missing", fn: "untrimmed", item: record, key: "nope", fallback: undefined, expected: "" },
            { tag: "home text map-only", fn: "untrimmed", item: mapOnly, key: "title", fallback: undefined, expected: " Harita " },
            { tag: "detail text zero is empty", fn: "truthy", item: record, key: "zero", expected: "" },
            { tag: "detail text false is empty", fn: "truthy", item: record, key: "off", expected: "" },
            { tag: "detail text keeps blanks", fn: "truthy", item: record, key: "title", expected: "  Kanal D  " },
            { tag: "number from text", fn: "number", item: record, key: "count", fallback: undefined, expected: 12 },
            { tag: "number zero", fn: "number", item: record, key: "zero", fallback: 5, expected: 0 },
            { tag: "number not finite", fn: "number", item: record, key: "bad", fallback: 5, expected: 5 },
            { tag: "number missing default 0", fn: "number", item: record, key: "missing", fallback: undefined, expected: 0 },
            { tag: "number empty text", fn: "number", item: record, key: "empty", fallback: 7, expected: 7 },
            { tag: "number map-only", fn: "number", item: mapOnly, key: "count", fallback: undefined, expected: 3 }
        ];
    }
    function test_pageAccessors(data) {
        var result;
        if (data.fn === "untrimmed")
            result = Items.fieldTextUntrimmed(data.item, data.key, data.fallback);
        else if (data.fn === "truthy")
            result = Items.fieldTextTruthy(data.item, data.key);
        else
            result = Items.fieldNumber(data.item, data.key, data.fallback);
        compare(result, data.expected);
    }
}
