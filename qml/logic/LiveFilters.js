.pragma library
.import "Items.js" as Items

// The live page's filter vocabulary and chip rows, built from the groups the
// service reports, and the small rules of the page (filter arguments, the
// selected channel, paging, zapping).
//
// A live filter is empty (all channels), "country:CC", "family:KEY" or a group
// title in its canonical form. Ordering by label or title takes a comparison
// function `compare(a, b)` (Turkish collation in the window); without one the
// texts are compared by code point.

var defaultLiveGroup = "country:TR";
var allChannelsArgument = "__all__";
var pageSize = 300;

// Multi-word family names, tried in this order.
var familyRoots = ["LATIN AMERICA", "ARAB COUNTRIES", "CZECH AND SLOWAK", "EX-YU"];
// First words that name a topic or a language rather than a country family.
var nonFamilyWords = ["VIP", "SPORT", "ARABIC", "KURDISH", "7/24"];
var adultTitles = ["adults +18", "xxx adults", "xxx:adults"];

function ascii(value) {
    return Items.normalizeAsciiText(value);
}

function plainCompare(a, b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

function comparator(compare) {
    return typeof compare === "function" ? compare : plainCompare;
}

function countOf(value) {
    var n = Number(value);
    return isFinite(n) ? n : 0;
}

// ---- titles and country codes ------------------------------------------------

function canonicalLiveGroupTitle(value) {
    var title = Items.textOf(value).trim();
    if (adultTitles.indexOf(ascii(title)) >= 0)
        return "Adults";
    return title;
}

// Letters A–Z only, upper-cased; 2 or 3 of them make a code, anything else none ("").
function normalizeLiveCountryCode(value) {
    var code = Items.textOf(value).replace(/[^A-Za-z]/g, "").toUpperCase();
    return (code.length === 2 || code.length === 3) ? code : "";
}

function buildLiveCountryFilter(code) {
    var normalized = normalizeLiveCountryCode(code);
    return normalized.length > 0 ? "country:" + normalized : defaultLiveGroup;
}

function parseLiveCountryCodeFromFilter(group) {
    var value = ascii(group);
    if (value.length === 0)
        return "";
    if (value === "turkiye")
        return "TR";
    if (value.indexOf("country:") === 0)
        return normalizeLiveCountryCode(value.slice(8).trim());
    if (value.indexOf("ulke:") === 0)
        return normalizeLiveCountryCode(value.slice(5).trim());
    return "";
}

// "tr", "USA": the whole title is the code.
function parseLiveCountryCodeFromExplicitGroupTitle(title) {
    var value = ascii(canonicalLiveGroupTitle(title));
    return /^[a-z]{2,3}$/.test(value) ? value.toUpperCase() : "";
}

function familyRootOfKey(key) {
    for (var i = 0; i < familyRoots.length; ++i) {
        var root = familyRoots[i];
        if (key === root || key.indexOf(root + " ") === 0)
            return root;
    }
    return "";
}

// "TR: Ulusal", "de - Sport": a code, optional spaces, then ":" or "-".
// ("Ex-Yu Sport" reads as the code "EX" here, as the service reads it too.)
function parseLiveCountryCodeFromGroupPrefix(title) {
    var match = /^([a-z]{2,3}) *[:\-]/.exec(ascii(canonicalLiveGroupTitle(title)));
    return match ? match[1].toUpperCase() : "";
}

// ---- families -------------------------------------------------------------------

function normalizeLiveCountryFamilyKey(value) {
    return ascii(value).replace(/\s+/g, " ").trim().toUpperCase();
}

function buildLiveCountryFamilyFilter(key) {
    var normalized = normalizeLiveCountryFamilyKey(key);
    return normalized.length > 0 ? "family:" + normalized : "";
}

function parseLiveCountryFamilyFromFilter(group) {
    var value = ascii(group);
    if (value.indexOf("family:") !== 0)
        return "";
    return normalizeLiveCountryFamilyKey(value.slice(7));
}

function parseLiveCountryFamilyFromGroupTitle(title) {
    var canonical = canonicalLiveGroupTitle(title);
    var key = normalizeLiveCountryFamilyKey(canonical);
    if (key.length === 0)
        return "";
    if (parseLiveCountryCodeFromExplicitGroupTitle(canonical).length > 0
            || parseLiveCountryCodeFromGroupPrefix(canonical).length > 0)
        return "";
    var root = familyRootOfKey(key);
    if (root.length > 0)
        return root;
    var first = key.split(" ")[0];
    return nonFamilyWords.indexOf(first) >= 0 ? "" : first;
}

// ---- labels ------------------------------------------------------------------------

function liveCountryCodeLabel(code) {
    if (code === "TR")
        return "Türkiye";
    if (code === "XXX")
        return "Adults";
    return code;
}

function liveCountryFamilyLabel(key) {
    return key === "ADULTS" ? "Adults" : key;
}

// "Türkiye 5" for a chip with a count, the label alone otherwise.
function liveChipLabel(chip) {
    if (!chip)
        return "";
    var label = Items.textOf(chip.label !== undefined ? chip.label : chip.title);
    var count = countOf(chip.count);
    return count > 0 ? label + " " + count : label;
}

// ---- adult content ------------------------------------------------------------------

// Country keys that stand for adult channels: the keys the chips label "Adults".
var adultCountryKeys = ["XXX", "ADULTS"];

// A group title or a filter ("family:ADULTS", "country:XXX") of adult channels,
// read the way the chips read it, so a group is hidden exactly when its chip
// would say "Adults".
function isAdultLiveGroup(groupOrFilter) {
    if (Items.textOf(groupOrFilter).trim().length === 0)
        return false;
    return adultCountryKeys.indexOf(currentSelectedLiveCountryKey(groupOrFilter)) >= 0;
}

// ---- groups ---------------------------------------------------------------------------

// The service's groups with canonical titles, merged when their ASCII forms
// agree: the first keeps its title and kind, counts add up.
function normalizedLiveGroupsData(groups) {
    var merged = [];
    var byKey = {};
    var list = groups || [];
    for (var i = 0; i < list.length; ++i) {
        var group = list[i];
        var title = canonicalLiveGroupTitle(Items.fieldValue(group, "title", ""));
        if (title.length === 0)
            continue;
        var key = ascii(title);
        var count = countOf(Items.fieldValue(group, "count", 0));
        if (Object.prototype.hasOwnProperty.call(byKey, key)) {
            merged[byKey[key]].count += count;
            continue;
        }
        var kind = Items.fieldText(group, "kind");
        byKey[key] = merged.length;
        merged.push({ title: title, count: count, kind: kind.length > 0 ? kind : "live" });
    }
    return merged;
}

function byCountThen(textOfItem, compare) {
    var cmp = comparator(compare);
    return function (a, b) {
        if (a.count !== b.count)
            return b.count - a.count;
        var byText = cmp(textOfItem(a), textOfItem(b));
        if (byText !== 0)
            return byText;
        return plainCompare(textOfItem(a), textOfItem(b));
    };
}

// ---- the current selection ---------------------------------------------------------------

function currentSelectedLiveCountryKey(selectedGroup) {
    var candidates = [
        parseLiveCountryCodeFromFilter(selectedGroup),
        parseLiveCountryFamilyFromFilter(selectedGroup),
        parseLiveCountryCodeFromExplicitGroupTitle(selectedGroup),
        parseLiveCountryCodeFromGroupPrefix(selectedGroup),
        parseLiveCountryFamilyFromGroupTitle(selectedGroup)
    ];
    for (var i = 0; i < candidates.length; ++i) {
        if (candidates[i].length > 0)
            return candidates[i];
    }
    return "";
}

function currentSelectedLiveCountryFilter(selectedGroup) {
    var code = parseLiveCountryCodeFromFilter(selectedGroup);
    if (code.length > 0)
        return "country:" + code;
    var family = parseLiveCountryFamilyFromFilter(selectedGroup);
    if (family.length === 0)
        family = parseLiveCountryFamilyFromGroupTitle(selectedGroup);
    if (family.length > 0)
        return "family:" + family;
    code = parseLiveCountryCodeFromExplicitGroupTitle(selectedGroup);
    if (code.length === 0)
        code = parseLiveCountryCodeFromGroupPrefix(selectedGroup);
    return code.length > 0 ? "country:" + code : "";
}

function selectionCode(selectedGroup) {
    var code = parseLiveCountryCodeFromFilter(selectedGroup);
    if (code.length === 0)
        code = parseLiveCountryCodeFromExplicitGroupTitle(selectedGroup);
    if (code.length === 0)
        code = parseLiveCountryCodeFromGroupPrefix(selectedGroup);
    return code;
}

function selectionFamily(selectedGroup) {
    var family = parseLiveCountryFamilyFromFilter(selectedGroup);
    return family.length > 0 ? family : parseLiveCountryFamilyFromGroupTitle(selectedGroup);
}

// A selection that is a group title rather than a country or family filter.
function isGroupTitleSelection(selectedGroup) {
    var group = Items.textOf(selectedGroup);
    return group.length > 0 && parseLiveCountryCodeFromFilter(group).length === 0
            && parseLiveCountryFamilyFromFilter(group).length === 0;
}

// ---- chip rows ----------------------------------------------------------------------------------

function countryChip(type, key) {
    return {
        type: type,
        key: key,
        count: 0,
        filter: type === "code" ? "country:" + key : "family:" + key,
        label: type === "code" ? liveCountryCodeLabel(key) : liveCountryFamilyLabel(key)
    };
}

function liveCountryChips(groups, selectedGroup, compare) {
    var merged = normalizedLiveGroupsData(groups);
    var chips = [];
    var buckets = {};
    var explicitCodes = {};
    function bucket(type, key) {
        var id = type + ":" + key;
        if (!Object.prototype.hasOwnProperty.call(buckets, id)) {
            buckets[id] = countryChip(type, key);
            chips.push(buckets[id]);
        }
        return buckets[id];
    }

    var i, code;
    for (i = 0; i < merged.length; ++i) {
        code = parseLiveCountryCodeFromExplicitGroupTitle(merged[i].title);
        if (code.length > 0) {
            bucket("code", code).count += merged[i].count;
            explicitCodes[code] = true;
        }
    }
    for (i = 0; i < merged.length; ++i) {
        var title = merged[i].title;
        if (parseLiveCountryCodeFromExplicitGroupTitle(title).length > 0)
            continue;
        code = parseLiveCountryCodeFromGroupPrefix(title);
        if (code.length > 0) {
            // An explicit group of the code alone speaks for the country.
            if (!explicitCodes[code])
                bucket("code", code).count += merged[i].count;
            continue;
        }
        var family = parseLiveCountryFamilyFromGroupTitle(title);
        if (family.length > 0)
            bucket("family", family).count += merged[i].count;
    }

    var ordered = byCountThen(function (chip) { return chip.label; }, compare);
    chips.sort(function (a, b) {
        var aFirst = a.type === "code" && a.key === "TR";
        var bFirst = b.type === "code" && b.key === "TR";
        if (aFirst !== bFirst)
            return aFirst ? -1 : 1;
        return ordered(a, b);
    });

    var selectedKey = currentSelectedLiveCountryKey(selectedGroup);
    var selectedFilter = currentSelectedLiveCountryFilter(selectedGroup);
    if (selectedKey.length > 0 && selectedFilter.length > 0) {
        var present = chips.some(function (chip) { return chip.key === selectedKey; });
        if (!present)
            chips.unshift(countryChip(selectionCode(selectedGroup).length > 0 ? "code" : "family", selectedKey));
    }
    return chips;
}

function liveSubgroupChips(groups, selectedGroup, compare) {
    var code = selectionCode(selectedGroup);
    var family = selectionFamily(selectedGroup);
    if (code.length === 0 && family.length === 0)
        return [];

    function belongs(title) {
        if (title.length === 0 || parseLiveCountryCodeFromExplicitGroupTitle(title).length > 0)
            return false;
        if (code.length > 0 && parseLiveCountryCodeFromGroupPrefix(title) === code)
            return true;
        return family.length > 0 && parseLiveCountryFamilyFromGroupTitle(title) === family
                && normalizeLiveCountryFamilyKey(title) !== family;
    }

    var merged = normalizedLiveGroupsData(groups);
    var chips = [];
    var seen = {};
    for (var i = 0; i < merged.length; ++i) {
        var title = merged[i].title;
        if (!belongs(title) || Object.prototype.hasOwnProperty.call(seen, title))
            continue;
        seen[title] = true;
        chips.push({ title: title, count: merged[i].count, kind: "live" });
    }
    chips.sort(byCountThen(function (chip) { return chip.title; }, compare));

    var selected = Items.textOf(selectedGroup);
    if (isGroupTitleSelection(selected) && !Object.prototype.hasOwnProperty.call(seen, selected)
            && belongs(canonicalLiveGroupTitle(selected)))
        chips.unshift({ title: selected, count: 0, kind: "live" });
    return chips;
}

function liveGroupChips(groups, selectedGroup, compare) {
    var merged = normalizedLiveGroupsData(groups);
    var chips = [];
    for (var i = 0; i < merged.length; ++i) {
        var title = merged[i].title;
        if (parseLiveCountryCodeFromExplicitGroupTitle(title).length > 0
                || parseLiveCountryCodeFromGroupPrefix(title).length > 0
                || parseLiveCountryFamilyFromGroupTitle(title).length > 0)
            continue;
        chips.push({ title: title, count: merged[i].count, kind: merged[i].kind });
    }
    chips.sort(byCountThen(function (chip) { return chip.title; }, compare));

    var selected = Items.textOf(selectedGroup);
    if (isGroupTitleSelection(selected) && !chips.some(function (chip) { return chip.title === selected; }))
        chips.unshift({ title: selected, count: 0, kind: "live" });
    return chips;
}

// ---- page rules -----------------------------------------------------------------------------------

// The arguments of a filter change: the search trimmed; "__all__" means every
// channel (an empty group), a blank group the default country.
function liveFilterRequest(search, group) {
    var text = Items.textOf(search).trim();
    var value;
    if (group === allChannelsArgument) {
        value = "";
    } else {
        value = Items.textOf(group).trim();
        if (value.length === 0)
            value = defaultLiveGroup;
    }
    return { search: text, group: value };
}

function isPlayable(channel) {
    return !!channel && Items.fieldValue(channel, "playbackAllowed", true) !== false;
}

function channelId(channel) {
    return channel ? Items.fieldText(channel, "id") : "";
}

// When playing channel `id` starts it: "none" (it already plays), "early" (a
// zap in the live player: libVLC opens it before the selection moves, while the
// page follows) or "late" (once the window shows the live player).
// `activeId` is the live controller's channel, null when it plays nothing live.
// `playerState`, when given, is the live controller's state: a channel that was stopped, failed
// or never started is played again when asked for, one the player is busy with is left alone.
function liveStartMoment(activeId, id, forceRestart, inLivePlayer, playerState) {
    var playingLive = activeId !== null && activeId !== undefined;
    var busy = playerState === undefined || playerState === "playing" || playerState === "buffering"
            || playerState === "opening" || playerState === "resolving";
    if (playingLive && Items.textOf(activeId) === id && !forceRestart && busy)
        return "none";
    return playingLive && inLivePlayer ? "early" : "late";
}

// `channels` is an array of records or a list model offering `count`,
// `get(row)` and `indexOfId(id)` (the window's live channel model).
function isModel(list) {
    return !!list && typeof list.get === "function" && list.count !== undefined;
}

function listCount(list) {
    if (!list)
        return 0;
    if (!isModel(list))
        return list.length;
    // Read so that a binding is evaluated again when the rows change.
    void list.revision;
    return list.count;
}

function listAt(list, row) {
    return isModel(list) ? list.get(row) : list[row];
}

function indexOfChannel(channels, selectedId) {
    var id = Items.safeText(selectedId);
    if (!channels || id.length === 0)
        return -1;
    if (typeof channels.indexOfId === "function")
        return channels.indexOfId(id);
    var count = listCount(channels);
    for (var i = 0; i < count; ++i) {
        if (Items.sameId(channelId(listAt(channels, i)), id))
            return i;
    }
    return -1;
}

// The first row `accept` keeps (every row without it), -1 when none. Stops at
// the first kept row: hidden rows are few and come in runs.
function firstAccepted(channels, accept, alsoPlayable) {
    var count = listCount(channels);
    for (var i = 0; i < count; ++i) {
        var channel = listAt(channels, i);
        if ((!accept || accept(channel)) && (!alsoPlayable || isPlayable(channel)))
            return i;
    }
    return -1;
}

// The selected channel, else the first loaded one `accept` keeps, else null.
function selectedLiveItem(channels, selectedId, accept) {
    var row = indexOfChannel(channels, selectedId);
    if (row >= 0 && (!accept || accept(listAt(channels, row))))
        return listAt(channels, row);
    row = accept ? firstAccepted(channels, accept, false) : (listCount(channels) > 0 ? 0 : -1);
    return row >= 0 ? listAt(channels, row) : null;
}

// The id the selection settles on after the list changed; `accept`, when
// given, leaves out channels that are not shown.
function syncedLiveSelectionId(channels, selectedId, searchText, accept) {
    var count = listCount(channels);
    if (count === 0)
        return "";
    var id = Items.safeText(selectedId);
    var row = indexOfChannel(channels, id);
    if (row >= 0 && (!accept || accept(listAt(channels, row))))
        return id;
    var first = firstAccepted(channels, accept, false);
    if (first < 0)
        return "";
    if (Items.textOf(searchText).trim().length > 0)
        return channelId(listAt(channels, first));
    var playable = firstAccepted(channels, accept, true);
    return channelId(listAt(channels, playable >= 0 ? playable : first));
}

// Page in more while the list is short or its end is near.
function shouldLoadMoreLive(s) {
    if (!s.hasMore || s.loadingMore)
        return false;
    if (s.contentHeight <= s.height + 8)
        return true;
    return s.contentY + s.height >= s.contentHeight - 320;
}

function liveCountText(count, loadingMore) {
    if (loadingMore)
        return "Daha fazla yükleniyor";
    return count > 0 ? count + " kanal" : "Bos";
}

// The row a zapping key moves to: `step` rows from `current` (-1 when nothing
// is selected), clamped to the list; -1 when the list is empty.
// With `shown(row)` given, rows it refuses are passed over (channels the
// parental lock hides): the move lands on the nearest shown row at or beyond
// its target, else the nearest one short of it, else stays.
function zapIndex(count, current, step, shown) {
    if (count <= 0)
        return -1;
    var target = current < 0 ? 0 : Math.max(0, Math.min(count - 1, current + step));
    if (typeof shown !== "function")
        return target;
    var direction = current < 0 || step >= 0 ? 1 : -1;
    var row;
    for (row = target; row >= 0 && row < count; row += direction) {
        if (shown(row))
            return row;
    }
    for (row = target - direction; row !== current && row >= 0 && row < count; row -= direction) {
        if (shown(row))
            return row;
    }
    return current < 0 ? -1 : current;
}
