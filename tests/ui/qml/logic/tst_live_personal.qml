import QtQuick
import QtTest
import "qrc:/qml/logic/LivePersonal.js" as LivePersonal
import "qrc:/qml/logic/Parental.js" as Parental

// The live page's personal rules: what the parental lock hides, the
// favourites view built from stored records, and where the page starts.
TestCase {
    name: "LivePersonal"

    function chip(filter, title) { return { filter: filter, title: title }; }
    function ids(list) { return list.map(function (r) { return r.id; }).join(","); }

    function test_lockHidesAdultChipsOnlyWhileLocked() {
        var country = [chip("country:TR", undefined), chip("family:ADULTS", undefined), chip("country:XXX", undefined)];
        var groups = [{ title: "VIP Sports" }, { title: "Adults 4K" }];
        compare(Parental.shownChips(country, true).map(function (c) { return c.filter; }), ["country:TR"]);
        compare(Parental.shownChips(groups, true).map(function (c) { return c.title; }), ["VIP Sports"]);
        compare(Parental.shownChips(country, false).length, 3);
        compare(Parental.shownChips(null, true).length, 0);
        // Movie and series chips are plain titles; "" is every group.
        var titles = ["", "Dram", "Adults +18", "XXX:Adults"];
        compare(Parental.shownGroups(titles, true), ["", "Dram"]);
        compare(Parental.hiddenGroups(titles, true), ["Adults +18", "XXX:Adults"]);
        compare(Parental.shownGroups(titles, false), titles);
        compare(Parental.hiddenGroups(titles, false), []);
    }

    function test_lockHidesRecordsByTheirGroup_data() {
        return [
            { tag: "live channel", record: { id: "1", groupTitle: "XXX:Adults" }, hidden: true },
            { tag: "VOD group key", record: { id: "2", group: "Adults +18" }, hidden: true },
            { tag: "ordinary channel", record: { id: "3", groupTitle: "TR: Ulusal" }, hidden: false },
            { tag: "no group", record: { id: "4" }, hidden: false },
            { tag: "nothing", record: null, hidden: false },
        ];
    }
    function test_lockHidesRecordsByTheirGroup(data) {
        compare(Parental.hidesRecord(data.record, true), data.hidden);
        compare(Parental.hidesRecord(data.record, false), false, "unlocked shows everything");
    }

    function test_shownRecordsAndFilter() {
        var cards = [{ id: "a", groupTitle: "TR" }, { id: "b", groupTitle: "Adults +18" }, { id: "c" }];
        compare(ids(Parental.shownRecords(cards, true)), "a,c");
        compare(ids(Parental.shownRecords(cards, false)), "a,b,c");
        compare(Parental.shownFilter("family:ADULTS", true), "country:TR");
        compare(Parental.shownFilter("family:ADULTS", false), "family:ADULTS");
        compare(Parental.shownFilter("", true), "", "every channel stays every channel");
    }

    function test_pinPanelText() {
        compare(Parental.pinPanelText("PIN yanlış.", false), "PIN yanlış.");
        compare(Parental.pinPanelText("PIN yanlış.", true), "PIN denetleniyor...");
        verify(Parental.pinPanelText("", false).indexOf("PIN") >= 0);
    }

    // Stored favourites against the listing: found ones play the listed record,
    // missing ones wait for the rest of the listing, then read as unavailable.
    function test_favouriteRows_data() {
        return [
            { tag: "found while loading", listed: ["a"], complete: false, locked: false,
              states: "a:available,b:checking,x:checking" },
            { tag: "listing complete", listed: ["a"], complete: true, locked: false,
              states: "a:available,b:unavailable,x:unavailable" },
            { tag: "locked hides adult favourites", listed: ["a", "x"], complete: true, locked: true,
              states: "a:available,b:unavailable" },
        ];
    }
    function test_favouriteRows(data) {
        var stored = [{ id: "a", title: "Bir", groupTitle: "TR", logoUrl: "a.png" },
                      { id: " b ", title: "", groupTitle: "DE" },
                      { id: "x", title: "Gece", groupTitle: "Adults +18" },
                      { id: "", title: "boş" }];
        var lookup = function (id) {
            return data.listed.indexOf(id) >= 0 ? { id: id, title: "listed " + id, streamUrl: "u" } : {};
        };
        var rows = LivePersonal.favouriteRows(stored, lookup, data.complete, data.locked);
        compare(rows.map(function (r) { return r.id + ":" + r.state; }).join(","), data.states);
        compare(rows[0].title, "Bir", "the stored title is shown");
        compare(rows[0].logoUrl, "a.png");
        compare(rows[0].channel.title, "listed a", "the listed record is played");
        compare(rows[1].title, "b", "an untitled favourite shows its id");
        compare(rows[1].channel, null);
    }

    function test_moreListingOnlyForUnresolvedFavourites() {
        var checking = [{ state: "available" }, { state: "checking" }];
        var resolved = [{ state: "available" }, { state: "unavailable" }];
        verify(LivePersonal.needsMoreListing(checking, true, false));
        verify(!LivePersonal.needsMoreListing(checking, true, true), "a page is on its way");
        verify(!LivePersonal.needsMoreListing(checking, false, false), "nothing more to come");
        verify(!LivePersonal.needsMoreListing(resolved, true, false));
    }

    function test_favouriteSelection() {
        var rows = [{ id: "gone", state: "unavailable" }, { id: "a", state: "available" },
                    { id: "b", state: "available" }];
        compare(LivePersonal.favouriteSelectionId(rows, "b", true), "b");
        compare(LivePersonal.favouriteSelectionId(rows, "other", true), "other", "a listed channel keeps playing");
        compare(LivePersonal.favouriteSelectionId(rows, "other", false), "a");
        compare(LivePersonal.favouriteSelectionId(rows, "gone", false), "a");
        compare(LivePersonal.favouriteSelectionId([], "z", false), "z");
    }

    function test_favouriteIds() {
        var set = LivePersonal.favouriteIdSet([{ id: "a" }, { id: " b " }, { id: "" }, null]);
        verify(LivePersonal.isFavourite(set, "a"));
        verify(LivePersonal.isFavourite(set, " b"));
        verify(!LivePersonal.isFavourite(set, ""));
        verify(!LivePersonal.isFavourite(set, "c"));
        verify(!LivePersonal.isFavourite(set, "constructor"), "only stored ids count");
        verify(LivePersonal.anyShown([{ id: "a", groupTitle: "TR" }], true));
        verify(!LivePersonal.anyShown([{ id: "x", groupTitle: "XXX" }], true));
        verify(LivePersonal.anyShown([{ id: "x", groupTitle: "XXX" }], false));
    }

    function test_startPlan_data() {
        return [
            { tag: "remembered group and channel", id: "c7", group: "TR: Spor", started: false, locked: false,
              plan: "c7@TR: Spor" },
            { tag: "every channel", id: "c7", group: "", started: false, locked: false, plan: "c7@__all__" },
            { tag: "nothing remembered", id: " ", group: "TR: Spor", started: false, locked: false, plan: "none" },
            { tag: "already started this run", id: "c7", group: "TR: Spor", started: true, locked: false, plan: "none" },
            { tag: "adult group while locked", id: "x1", group: "family:ADULTS", started: false, locked: true,
              plan: "none" },
            { tag: "adult group unlocked", id: "x1", group: "family:ADULTS", started: false, locked: false,
              plan: "x1@family:ADULTS" },
        ];
    }
    function test_startPlan(data) {
        var plan = LivePersonal.startPlan(data.id, data.group, data.started, data.locked);
        compare(plan ? plan.channelId + "@" + plan.group : "none", data.plan);
    }

    function test_rememberedGroup() {
        compare(LivePersonal.rememberedGroup(" TR: Spor ", false), "TR: Spor");
        compare(LivePersonal.rememberedGroup("", true), "");
        compare(LivePersonal.rememberedGroup("country:DE", true), "", "favourites are found among every channel");
    }
}
