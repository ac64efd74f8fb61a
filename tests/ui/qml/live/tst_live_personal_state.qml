import QtQuick
import QtTest
import qml

// LivePersonalState over a real channel model: the selected channel, where the
// selection settles when the list changes, and when autoplay waits.
TestCase {
    id: testCase
    name: "LivePersonalState"

    QtObject {
        id: fakeStore
        property bool available: true
        property bool parentalLockActive: false
        property var favourites: []
        property string lastChannelId: ""
        property string lastChannelGroup: ""
    }
    QtObject {
        id: fakeClient
        property var liveChannels: []
        property bool liveHasMore: false
        property bool liveLoadingMore: false
        function loadMoreLive() {}
    }
    CatalogListModel {
        id: channelModel
        client: fakeClient
        listProperty: "liveChannels"
    }
    LivePersonalState {
        id: personal
        store: fakeStore
        catalogue: fakeClient
        channelModel: channelModel
    }

    // An adult channel first, an unplayable one, then an ordinary one.
    readonly property var channels: [{ id: "x", title: "Gece", groupTitle: "XXX: Adults" },
                                     { id: "b", title: "Kilitli", groupTitle: "TR: Spor", playbackAllowed: false },
                                     { id: "a", title: "Bir", groupTitle: "TR: Ulusal" }]
    readonly property var favouriteSets: ({
        ordinary: [{ id: "gone", title: "Eski", groupTitle: "TR" }, { id: "a", title: "Bir", groupTitle: "TR: Ulusal" }],
        adultOnly: [{ id: "x", title: "Gece", groupTitle: "XXX: Adults" }]
    })

    function arrange(data) {
        fakeClient.liveChannels = channels;
        channelModel.sync();
        fakeStore.favourites = favouriteSets[data.favourites || "ordinary"];
        fakeStore.parentalLockActive = !!data.locked;
        personal.favouritesShown = !!data.shown;
        personal.pendingStartId = data.pending || "";
    }

    function test_settledSelection_data() {
        return [
            { tag: "favourites keep a listed channel playing", shown: true, selected: "b", expected: "b" },
            { tag: "favourites take the first available one", shown: true, selected: "zz", expected: "a" },
            { tag: "favourites chip with none shown is the ordinary list", shown: true, favourites: "adultOnly",
              locked: true, selected: "zz", expected: "a" },
            { tag: "ordinary list keeps a listed channel", selected: "b", expected: "b" },
            { tag: "ordinary list starts on the first playable one shown", selected: "zz", locked: true, expected: "a" },
            { tag: "the lock passes over an adult channel", selected: "x", locked: true, expected: "a" },
            { tag: "a search takes the first row shown", selected: "zz", search: "k", locked: true, expected: "b" },
            { tag: "a remembered channel wins over the selection", selected: "a", pending: "b", expected: "b" }
        ];
    }
    function test_settledSelection(data) {
        arrange(data);
        compare(personal.settledSelectionId(data.selected, data.search || ""), data.expected);
    }

    function test_selectedChannel_data() {
        return [
            { tag: "the selected one", selected: "b", expected: "b" },
            { tag: "unknown: the first row", selected: "zz", expected: "x" },
            { tag: "locked: the first row shown", selected: "x", locked: true, expected: "b" }
        ];
    }
    function test_selectedChannel(data) {
        arrange(data);
        compare(personal.selectedChannel(data.selected).id, data.expected);
    }

    function test_autoplayHold_data() {
        return [
            { tag: "nothing on its way", selected: "zz", holds: false },
            { tag: "a remembered channel", selected: "a", pending: "b", holds: true },
            { tag: "favourites with the selection listed", shown: true, selected: "a", holds: false },
            { tag: "favourites with the selection not listed yet", shown: true, selected: "zz", holds: true },
            { tag: "favourites chip with none shown", shown: true, favourites: "adultOnly", locked: true,
              selected: "zz", holds: false }
        ];
    }
    function test_autoplayHold(data) {
        arrange(data);
        compare(personal.holdsAutoplay(data.selected), data.holds);
    }
}
