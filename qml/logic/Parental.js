.pragma library
.import "Items.js" as Items
.import "LiveFilters.js" as LiveFilters

// What the parental lock hides while it is active: channels, chips, cards and
// stored favourites whose group the live filters read as adult. Every rule
// takes `locked` (the store's parentalLockActive) so that an unlocked run, or
// an account without a PIN, sees everything.

// A record's group: live channels and favourites carry "groupTitle", VOD
// records may carry "group" instead.
function groupOf(record) {
    var group = Items.fieldText(record, "groupTitle");
    return group.length > 0 ? group : Items.fieldText(record, "group");
}

function hidesGroup(groupOrFilter, locked) {
    return !!locked && LiveFilters.isAdultLiveGroup(groupOrFilter);
}

function hidesRecord(record, locked) {
    return !!locked && !!record && LiveFilters.isAdultLiveGroup(groupOf(record));
}

// Country chips are matched by their filter, group and sub-group chips by their title.
function hidesChip(chip, locked) {
    if (!locked || !chip)
        return false;
    var filter = Items.textOf(chip.filter);
    return LiveFilters.isAdultLiveGroup(filter.length > 0 ? filter : chip.title);
}

// What stays of a list while locked, by one of the rules above.
function kept(list, locked, hides) {
    var items = list || [];
    if (!locked)
        return items;
    return items.filter(function (item) { return !hides(item, true); });
}

function shownChips(chips, locked) {
    return kept(chips, locked, hidesChip);
}

// Group titles (movie and series chips): what is shown, and what the
// catalogue filters leave out.
function shownGroups(groups, locked) {
    return kept(groups, locked, hidesGroup);
}

function hiddenGroups(groups, locked) {
    if (!locked)
        return [];
    return (groups || []).filter(function (group) { return hidesGroup(group, true); });
}

// For short arrays only (carousels, favourites): the live list hides its rows
// in its view, the movie and series lists in their filter models.
function shownRecords(records, locked) {
    return kept(records, locked, hidesRecord);
}

// The live filter to show when the page opens or the lock comes back: an adult
// selection falls back to the default country.
function shownFilter(selectedGroup, locked) {
    return hidesGroup(selectedGroup, locked) ? LiveFilters.defaultLiveGroup : Items.textOf(selectedGroup);
}

// The PIN entry on the live page: what it says under the field.
function pinPanelText(message, busy) {
    if (busy)
        return "PIN denetleniyor...";
    var text = Items.safeText(message);
    return text.length > 0 ? text : "Yetişkin içerikleri bu oturum için açmak için PIN'i girin.";
}
