pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/LiveFilters.js" as LiveFilters
import "../logic/LivePersonal.js" as LivePersonal
import "../logic/Parental.js" as Parental

// The live play path for the window: the filters the listing was asked with,
// the selected channel, starting a channel (or holding a locked one), autoplay
// on entering the screen, and the next or previous channel, decided from the
// channel model and the lock without the page. The screen and the inline
// player slot are the window's: asked for by signals, in the order the start
// needs them.
QtObject {
    id: flow

    // ---- inputs ------------------------------------------------------------------
    // The API client (a context property, so untyped).
    property var client: null
    // The live playback controller (may be missing).
    property var controller: null
    property CatalogListModel channelModel: null
    property LivePersonalState personal: null
    property string currentScreen: ""
    property bool playerVisible: false
    property string inlinePlaybackMode: "none"

    // ---- state -------------------------------------------------------------------
    property string selectedLiveId: ""
    property string selectedLiveGroup: LiveFilters.defaultLiveGroup
    property string liveSearchText: ""
    // The search text's and autoplay's pauses (ms).
    property int filterPause: 240
    property int autoplayPause: Timings.liveSettle

    readonly property bool inLivePlayer: playerVisible && inlinePlaybackMode === "live" && currentScreen === "live"

    // ---- intents for the window --------------------------------------------------
    // Another player (or the live one elsewhere) is to close before this one starts.
    signal otherPlayerCloseRequested()
    signal liveScreenRequested()
    // The inline live player is to show (true) or go (false).
    signal playerSlotRequested(bool shown)
    // The parental lock hides the channel asked for: the window says so.
    signal lockRefused()
    // A zap moved the selection to this row of the channel model.
    signal zapped(int row)
    // After a full-screen change: the page's player is to hand its surface over again.
    signal surfaceRepairRequested()

    function activeLiveId(): var {
        return controller && String(controller.activeContentKind || "") === "live" ? String(controller.activeChannelId) : null;
    }
    function selectedChannel(): var { return personal.selectedChannel(selectedLiveId); }

    function applyFilters(search: var, group: var) {
        var request = LiveFilters.liveFilterRequest(search, group);
        liveSearchText = request.search;
        selectedLiveGroup = request.group;
        personal.listingRequested();
        client.fetchLiveCatalog(1, LiveFilters.pageSize, request.search, request.group);
    }
    // The "Favoriler" chip: the stored favourites, looked up in the listing of every channel.
    function showFavourites() {
        applyFilters("", LivePersonal.favouritesListing);
        personal.favouritesShown = true;
    }
    // A filter the user chose (a group chip or the search field) leaves the favourites
    // view, whichever way it came. An edit of the search text is applied after a
    // pause, the rest at once.
    function chooseFilters(search: var, group: var, afterPause: bool) {
        personal.favouritesShown = false;
        if (afterPause) {
            liveSearchText = search;
            filterDebounce.restart();
        } else {
            applyFilters(search, group);
        }
    }
    // Enter, "Ara" or "Temizle": applied at once; a pending edit no longer waits.
    function applySearchNow(text: var) {
        filterDebounce.stop();
        chooseFilters(text, selectedLiveGroup, false);
    }
    // Entering the screen: the remembered start, else the filters as they were (an
    // adult group the lock hides is left).
    function enterScreen() {
        var start = personal.takeStart();
        if (start)
            applyFilters("", start.group);
        else
            applyFilters(liveSearchText, Parental.shownFilter(selectedLiveGroup, personal.locked));
        syncSelection();
        autoplay.restart();
    }
    function syncSelection() {
        channelModel.sync();
        var id = personal.settledSelectionId(selectedLiveId, liveSearchText);
        if (id !== selectedLiveId)
            selectedLiveId = id;
    }
    function listingArrived() {
        syncSelection();
        personal.listingArrived();
        if (currentScreen === "live")
            autoplay.restart();
    }

    function play(channel: var, forceRestart: var) {
        var id = LiveFilters.channelId(channel);
        if (id.length === 0)
            return;
        if (Parental.hidesRecord(channel, personal.locked)) {
            lockRefused();
            return;
        }
        if (playerVisible && !(inlinePlaybackMode === "live" && currentScreen === "live"))
            otherPlayerCloseRequested();
        if (currentScreen !== "live")
            liveScreenRequested();
        if (!LiveFilters.isPlayable(channel)) {
            // Stopped before the selection moves: the locked channel takes the
            // surface away from under the playing one.
            if (activeLiveId() !== null)
                controller.stop();
            selectedLiveId = id;
            playerSlotRequested(false);
            return;
        }
        var moment = !controller ? "none" : LiveFilters.liveStartMoment(activeLiveId(), id, !!forceRestart, inLivePlayer,
                                                                                String(controller.state));
        if (moment === "early")
            controller.playChannel(id);
        selectedLiveId = id;
        personal.notePlayed(channel, selectedLiveGroup);
        playerSlotRequested(true);
        if (moment === "late")
            controller.playChannel(id);
    }
    function ensureAutoplay(forceRestart: var) {
        if (currentScreen !== "live" || personal.holdsAutoplay(selectedLiveId))
            return;
        var item = selectedChannel();
        if (LiveFilters.channelId(item).length > 0)
            play(item, forceRestart);
    }

    // The next (step 1) or previous (-1) channel of the list plays, past the rows the lock hides.
    function zap(step: int) {
        if (!channelModel)
            return;
        var current = channelModel.indexOfId(LiveFilters.channelId(selectedChannel()));
        if (current < 0 && channelModel.count > 0)
            current = 0;
        var model = channelModel;
        var locked = personal.locked;
        var row = LiveFilters.zapIndex(model.count, current, step, locked ? function (r) {
            return !Parental.hidesRecord(model.get(r), locked);
        } : undefined);
        if (row < 0 || row === current)
            return;
        if (currentScreen === "live")
            play(model.get(row), false);
        zapped(row);
    }

    function repairSurface() { surfaceRepairRequested(); }

    readonly property Timer filterDebounce: Timer {
        interval: flow.filterPause
        onTriggered: flow.applyFilters(flow.liveSearchText, flow.selectedLiveGroup)
    }
    readonly property Timer autoplay: Timer {
        interval: flow.autoplayPause
        onTriggered: flow.ensureAutoplay(false)
    }
}
