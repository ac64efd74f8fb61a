import QtQuick
import QtTest
import qml

// LivePageWiring over a real LivePersonalState and a recording store: the
// favourites and the lock reach the page, its star and PIN intents the store.
Item {
    id: root
    width: 1400
    height: 800

    QtObject {
        id: fakeStore
        property bool available: true
        property bool parentalLockActive: false
        property bool parentalBusy: false
        property var favourites: []
        property string lastChannelId: ""
        property string lastChannelGroup: ""
        property var calls: []
        function toggleFavourite(channel) { calls = calls.concat(["star " + channel.id]); }
        function unlockParental(pin) { calls = calls.concat(["unlock " + pin]); }
    }
    QtObject {
        id: fakeClient
        property var liveChannels: [{ id: "a", title: "Bir", groupTitle: "TR: Ulusal" },
                                    { id: "x", title: "Gece", groupTitle: "XXX: Adults" }]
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
        id: personalState
        store: fakeStore
        catalogue: fakeClient
        channelModel: channelModel
    }
    Component {
        id: wiredComponent
        LivePageWiring {
            width: root.width
            height: root.height
            channelModel: channelModel
            personal: personalState
        }
    }

    TestCase {
        name: "LivePageWiring"
        when: windowShown

        function cleanup() {
            fakeStore.calls = [];
            fakeStore.favourites = [];
            fakeStore.parentalLockActive = false;
            fakeStore.parentalBusy = false;
            personalState.favouritesShown = false;
            personalState.pinMessage = "";
        }

        function test_personalStateReachesThePage() {
            var page = createTemporaryObject(wiredComponent, root);
            verify(page);
            verify(!page.favouritesChipShown);
            fakeStore.favourites = [{ id: "a", title: "Bir", groupTitle: "TR: Ulusal" },
                                    { id: "x", title: "Gece", groupTitle: "XXX: Adults" }];
            personalState.favouritesShown = true;
            verify(page.favouritesChipShown && page.favouritesActive);
            verify(page.favouriteIds["a"] === true);
            compare(page.favouriteRows.map(function (r) { return r.id; }), ["a", "x"]);
            fakeStore.parentalLockActive = true;
            fakeStore.parentalBusy = true;
            verify(page.parentalLocked && page.pinBusy);
            compare(page.favouriteRows.map(function (r) { return r.id; }), ["a"], "the lock hides the adult row");
            personalState.pinMessage = "PIN yanlış.";
            compare(page.pinMessage, "PIN yanlış.");
        }

        function test_starAndPinReachTheStore() {
            var page = createTemporaryObject(wiredComponent, root);
            verify(page);
            personalState.pinMessage = "PIN yanlış.";
            page.favouriteToggled(channelModel.get(0));
            page.pinEntered("1234");
            compare(fakeStore.calls, ["star a", "unlock 1234"]);
            compare(page.pinMessage, "", "a new attempt clears the last failure");
        }
    }
}
