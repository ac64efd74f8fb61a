pragma ComponentBehavior: Bound
import QtQml
import "../logic/LiveFilters.js" as LiveFilters
import "../logic/LivePersonal.js" as LivePersonal
import "../logic/Parental.js" as Parental

// The live page's personal state for the window: the favourites view and its
// rows, where the page starts in a run, and the PIN entry's message; from
// these, where the selection settles and when autoplay waits. The window owns
// one, hands it the store, the client and the channel model, and tells it when
// a live listing is asked for and when it arrives; the rules are in
// LivePersonal.js, Parental.js and LiveFilters.js.
QtObject {
    id: state

    // ---- inputs ------------------------------------------------------------------
    property var store: null
    property var catalogue: null
    property var channelModel: null

    // ---- state -------------------------------------------------------------------
    // The "Favoriler" chip is chosen (the listing of every channel is asked for).
    property bool favouritesShown: false
    // The listing last asked for has answered at least once.
    property bool listingAnswered: false
    // A channel was played, or the remembered one restored, in this run.
    property bool started: false
    // The remembered channel the selection moves to once its listing arrives.
    property string pendingStartId: ""
    // The PIN entry's last failure, in the store's words.
    property string pinMessage: ""
    // The panel sent a PIN and waits for the store's answer.
    property bool unlockAsked: false

    readonly property bool locked: !!store && store.parentalLockActive
    readonly property var favourites: store ? store.favourites : []
    readonly property var favouriteIds: LivePersonal.favouriteIdSet(favourites)
    readonly property bool anyFavourite: LivePersonal.anyShown(favourites, locked)
    readonly property bool favouritesActive: favouritesShown && anyFavourite
    readonly property bool listingComplete: favouritesShown && listingAnswered && !!catalogue
                                            && !catalogue.liveHasMore && !catalogue.liveLoadingMore
    readonly property var favouriteRows: {
        var model = channelModel;
        // Read so that the rows are looked up again when the listing changes.
        var revision = model ? model.revision : 0;
        void revision;
        return LivePersonal.favouriteRows(favourites, function (id) { return model ? model.recordById(id) : null; },
                                          listingComplete, locked);
    }

    function isFavourite(id: var): var { return LivePersonal.isFavourite(favouriteIds, id); }
    // Handed to the list rules as a plain function: the object is named, not `this`.
    function shownChannel(channel: var): var { return !Parental.hidesRecord(channel, state.locked); }

    function listingRequested(): void { listingAnswered = false; }
    function listingArrived(): void {
        listingAnswered = true;
        pendingStartId = "";
        loadMoreIfUnresolved();
    }
    function loadMoreIfUnresolved(): void {
        if (favouritesActive && catalogue
                && LivePersonal.needsMoreListing(favouriteRows, catalogue.liveHasMore, catalogue.liveLoadingMore))
            catalogue.loadMoreLive();
    }

    // The page's first opening in this run: the remembered group and channel, once.
    function takeStart(): var {
        var plan = LivePersonal.startPlan(store ? store.lastChannelId : "", store ? store.lastChannelGroup : "",
                                          started, locked);
        started = true;
        if (plan)
            pendingStartId = plan.channelId;
        return plan;
    }
    // The selection to keep while a listing is on its way.
    function selectionTarget(selectedId: var): var { return pendingStartId.length > 0 ? pendingStartId : selectedId; }
    function listed(id: var): var { return !!channelModel && channelModel.indexOfId(id) >= 0; }
    // For the list rules: while locked, only the channels the lock leaves shown count.
    function channelFilter(): var { return locked ? shownChannel : null; }
    // The selected channel's record, else the first one shown, else null.
    function selectedChannel(selectedId: var): var { return LiveFilters.selectedLiveItem(channelModel, selectedId, channelFilter()); }
    // Where the selection settles once the list changed: the favourites view keeps a
    // listed channel (it goes on playing) or takes the first available favourite; the
    // ordinary list keeps to what the lock leaves shown.
    function settledSelectionId(selectedId: var, searchText: var): var {
        if (favouritesActive)
            return LivePersonal.favouriteSelectionId(favouriteRows, selectedId, listed(selectedId));
        return LiveFilters.syncedLiveSelectionId(channelModel, selectionTarget(selectedId), searchText, channelFilter());
    }
    // A remembered channel, or a favourite the listing has not reached yet, is on its
    // way: starting whatever else is selected would only be cut short.
    function holdsAutoplay(selectedId: var): var {
        return pendingStartId.length > 0 || (favouritesActive && !listed(selectedId));
    }

    function notePlayed(channel: var, selectedGroup: var): void {
        started = true;
        if (store && channel)
            store.rememberLastChannel(String(channel.id), LivePersonal.rememberedGroup(selectedGroup, favouritesShown));
    }
    function toggleFavourite(channel: var): void {
        if (store && channel)
            store.toggleFavourite(channel);
    }
    function unlock(pin: var): void {
        pinMessage = "";
        if (!store)
            return;
        unlockAsked = true;
        store.unlockParental(pin);
    }
    // The answer to the panel's own PIN. True when the panel says it, so the
    // window does not say it a second time in a toast.
    function takeUnlockResult(ok: var, message: var): var {
        if (!unlockAsked)
            return false;
        unlockAsked = false;
        pinMessage = ok ? "" : message;
        return !ok;
    }

    property Connections storeConnections: Connections {
        target: state.store
        ignoreUnknownSignals: true
        // Signing out closes the account's file: the next account starts its own run.
        function onAvailableChanged() {
            if (state.store.available)
                return;
            state.started = false;
            state.favouritesShown = false;
            state.pendingStartId = "";
            state.pinMessage = "";
            state.unlockAsked = false;
        }
    }
    property Connections catalogueConnections: Connections {
        target: state.catalogue
        ignoreUnknownSignals: true
        function onLiveLoadingMoreChanged() { state.loadMoreIfUnresolved(); }
    }
}
