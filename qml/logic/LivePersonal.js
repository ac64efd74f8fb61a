.pragma library
.import "Items.js" as Items
.import "LiveFilters.js" as LiveFilters
.import "Parental.js" as Parental

// The live page's personal rules: favourite channels (the "Favoriler" view
// built from the stored records) and where the page starts in a run (the last
// channel and its group). Inputs are plain values and lookups; the store and
// the catalogue stay with the callers.

// Favourites are listed against the listing of every channel: a stored channel
// the service offers is looked up there, and one missing from the whole
// listing is no longer offered.
var favouritesListing = LiveFilters.allChannelsArgument;

// { id: true } for each stored favourite, for the stars of the list rows.
function favouriteIdSet(favourites) {
    var set = {};
    var list = favourites || [];
    for (var i = 0; i < list.length; ++i) {
        var id = Items.fieldText(list[i], "id");
        if (id.length > 0)
            set[id] = true;
    }
    return set;
}

function isFavourite(set, id) {
    var key = Items.safeText(id);
    return key.length > 0 && !!set && set[key] === true;
}

function anyShown(favourites, locked) {
    return Parental.shownRecords(favourites, locked).length > 0;
}

// The rows of the "Favoriler" view, in stored order, adult ones left out while
// locked. `lookup(id)` gives the channel record the service lists (empty when
// it is not loaded); `complete` says the listing of every channel is fully
// loaded. A row's state is "available" (found: plays the listed record),
// "checking" (not found yet, more of the listing to come) or "unavailable".
function favouriteRows(favourites, lookup, complete, locked) {
    var rows = [];
    var list = Parental.shownRecords(favourites, locked);
    for (var i = 0; i < list.length; ++i) {
        var stored = list[i];
        var id = Items.fieldText(stored, "id");
        if (id.length === 0)
            continue;
        var listed = lookup ? lookup(id) : null;
        var found = !!listed && Items.fieldText(listed, "id").length > 0;
        rows.push({
            id: id,
            title: Items.fieldText(stored, "title").length > 0 ? Items.fieldText(stored, "title") : id,
            groupTitle: Items.fieldText(stored, "groupTitle"),
            logoUrl: Items.fieldText(stored, "logoUrl"),
            state: found ? "available" : (complete ? "unavailable" : "checking"),
            channel: found ? listed : null
        });
    }
    return rows;
}

// More of the listing is worth asking for while a favourite is still unresolved.
function needsMoreListing(rows, hasMore, loadingMore) {
    if (!hasMore || loadingMore)
        return false;
    for (var i = 0; i < rows.length; ++i) {
        if (rows[i].state === "checking")
            return true;
    }
    return false;
}

function favouriteHint(state) {
    if (state === "unavailable")
        return "Bu kanal artık yayında değil";
    if (state === "checking")
        return "Kanal aranıyor...";
    return "";
}

// Which channel id the selection settles on in the favourites view: the
// current one while the listing has it (a channel playing when the view opened
// keeps playing), else the first available favourite, else it stays.
function favouriteSelectionId(rows, selectedId, selectedListed) {
    if (selectedListed)
        return Items.safeText(selectedId);
    for (var i = 0; i < rows.length; ++i) {
        if (rows[i].state === "available")
            return rows[i].id;
    }
    return Items.safeText(selectedId);
}

// Where the live page starts on its first opening in a run: the remembered
// group and channel, or null to open as usual. Nothing is restored once a
// channel has been played in this run, and an adult group stays shut while
// the lock is on.
function startPlan(lastChannelId, lastGroup, alreadyStarted, locked) {
    var id = Items.safeText(lastChannelId);
    if (alreadyStarted || id.length === 0)
        return null;
    var group = Items.safeText(lastGroup);
    if (Parental.hidesGroup(group, locked))
        return null;
    return { channelId: id, group: group.length > 0 ? group : LiveFilters.allChannelsArgument };
}

// The group a played channel is remembered with: the filter on show, the
// listing of every channel for the favourites view.
function rememberedGroup(selectedGroup, favouritesShown) {
    return favouritesShown ? "" : Items.safeText(selectedGroup);
}
