import QtQuick
import QtTest
import "qrc:/qml/logic/Parental.js" as Parental

// The one rule of the parental lock, as every route asks it: a record's group
// decides; a remembered title without a group is judged by its catalogue record
// and stays hidden while there is none; nothing is hidden without the lock.
TestCase {
    name: "Parental"

    // A catalogue as the client answers it: empty maps for what it does not list.
    readonly property var catalogue: ({
        movieById: function (id) {
            return { m1: { id: "m1", groupTitle: "Dram" }, m2: { id: "m2", groupTitle: "Adults +18" } }[id] || {};
        },
        seriesById: function (id) {
            return { s1: { id: "s1", groupTitle: "Dram" }, s2: { id: "s2", groupTitle: "XXX:Adults" } }[id] || {};
        }
    })

    function test_hides_data() {
        return [
            { tag: "adult channel", record: { id: "x1", groupTitle: "Adults +18" }, hidden: true },
            { tag: "ordinary channel", record: { id: "tr1", groupTitle: "TR: Ulusal" }, hidden: false },
            { tag: "adult movie by its group key", record: { id: "m", group: "XXX Adults" }, hidden: true },
            { tag: "family filter as a group", record: { id: "f", groupTitle: "family:ADULTS" }, hidden: true },
            { tag: "no group at all", record: { id: "n" }, hidden: false },
            { tag: "remembered adult movie", record: { kind: "movie", id: "m9", groupTitle: "Adults +18", groupKnown: true },
              hidden: true },
            { tag: "remembered ordinary movie", record: { kind: "movie", id: "m9", groupTitle: "Dram", groupKnown: true },
              hidden: false },
            { tag: "older record, catalogue says adult", record: { kind: "movie", id: "m2", groupKnown: false },
              hidden: true },
            { tag: "older record, catalogue says ordinary", record: { kind: "movie", id: "m1", groupKnown: false },
              hidden: false },
            { tag: "older record not in the catalogue", record: { kind: "movie", id: "gone", groupKnown: false },
              hidden: true },
            { tag: "older episode of an adult series", record: { kind: "episode", id: "e", seriesId: "s2",
              groupKnown: false }, hidden: true },
            { tag: "older episode of an ordinary series", record: { kind: "episode", id: "e", seriesId: "s1",
              groupKnown: false }, hidden: false },
            { tag: "older record without a catalogue", record: { kind: "movie", id: "m1", groupKnown: false },
              noCatalogue: true, hidden: true },
            { tag: "nothing", record: null, hidden: false }
        ];
    }
    function test_hides(data) {
        var from = data.noCatalogue ? null : catalogue;
        compare(Parental.hides(data.record, true, from), data.hidden);
        compare(Parental.hides(data.record, false, from), false, "the lock off hides nothing");
    }

    function test_routesBuiltOnTheRule() {
        var cards = [{ kind: "movie", id: "m1", groupKnown: false }, { kind: "movie", id: "m2", groupKnown: false },
                     { kind: "episode", id: "e1", seriesId: "s1", groupTitle: "Dram", groupKnown: true }];
        compare(Parental.shownTitles(cards, true, catalogue).map(function (c) { return c.id; }), ["m1", "e1"]);
        compare(Parental.shownTitles(cards, false, catalogue).length, 3);
        // An episode plays under its series' group.
        verify(Parental.hidesEpisode({ id: "e" }, { id: "s2", groupTitle: "Adults +18" }, true));
        verify(!Parental.hidesEpisode({ id: "e" }, { id: "s1", groupTitle: "Dram" }, true));
        verify(!Parental.hidesEpisode({ id: "e" }, { id: "s2", groupTitle: "Adults +18" }, false));
        // The series page's fallback is the first series the lock leaves.
        var series = [{ id: "s2", groupTitle: "Adults +18" }, { id: "s1", groupTitle: "Dram" }];
        compare(Parental.firstShown(series, true).id, "s1");
        compare(Parental.firstShown(series, false).id, "s2");
        compare(Parental.firstShown([series[0]], true), null);
    }
}
