.pragma library
.import "Items.js" as Items
.import "LiveFilters.js" as LiveFilters

// What the parental lock hides while it is active: channels, movies, series,
// episodes, chips, cards, remembered titles and stored favourites whose group
// the live filters read as adult. `hides` is the one rule: every route that
// shows or plays something asks it (or a list rule built on it). Every rule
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

// The catalogue record a remembered title stands for: the movie, or an
// episode's series. `catalogue` answers movieById and seriesById (the client).
function catalogueRecord(title, catalogue) {
    if (!catalogue || !title)
        return null;
    var episode = Items.fieldText(title, "kind") === "episode";
    var found = episode ? catalogue.seriesById(Items.fieldText(title, "seriesId"))
                        : catalogue.movieById(Items.fieldText(title, "id"));
    return found && Items.fieldText(found, "id").length > 0 ? found : null;
}

// The rule. A record's own group decides; a remembered title that carries no
// group (kept before groups were) is judged by its catalogue record, and is
// hidden while that cannot be found: the lock never guesses in favour of showing.
function hides(record, locked, catalogue) {
    if (!locked || !record)
        return false;
    if (record.groupKnown === false) {
        var found = catalogueRecord(record, catalogue);
        return !found || LiveFilters.isAdultLiveGroup(groupOf(found));
    }
    return LiveFilters.isAdultLiveGroup(groupOf(record));
}

function hidesRecord(record, locked) {
    return hides(record, locked, null);
}

// An episode plays under its series' group (episodes carry none of their own);
// without its series record it is judged by what it carries.
function hidesEpisode(episode, series, locked) {
    return hides(series, locked, null) || hides(episode, locked, null);
}

// The continue-watching cards the lock leaves.
function shownTitles(cards, locked, catalogue) {
    if (!locked)
        return cards || [];
    return (cards || []).filter(function (card) { return !hides(card, true, catalogue); });
}

// The series a page falls back to when none is chosen: the first the lock leaves.
function firstShown(records, locked) {
    var list = records || [];
    for (var i = 0; i < list.length; ++i) {
        if (!hides(list[i], locked, null))
            return list[i];
    }
    return null;
}

// Said when a route is refused.
var refusedText = "Bu içerik ebeveyn kilidiyle korunuyor. Açmak için PIN'i girin.";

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
