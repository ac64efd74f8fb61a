.pragma library
.import "Items.js" as Items

// Rules of the movie and series pages: filtering, group options, the lead
// episode of a series, season and episode labels, the grid's columns, card
// subtitles and when the movie grid asks for the next page. Case mapping that
// depends on the language is passed in as `lower`.

// The first page of a listing the pages ask for (the client's own are ApiClient::k*FirstPageSize).
var moviePageSize = 120;
var seriesPageSize = 200;

var movieArtworkKeys = ["posterUrl", "artworkUrl", "streamImageUrl", "stream_icon", "logoUrl"];
var seriesArtworkKeys = ["posterUrl", "artworkUrl", "streamImageUrl", "stream_icon"];
var detailArtworkKeys = ["posterUrl", "artworkUrl", "streamImageUrl"];

// How close to the end of the movie grid (in pixels) the next page is asked for.
var loadMoreDistance = 360;

function lowered(value, lower) {
    return Items.normalizeText(value, lower);
}

// Items whose "title groupTitle" contains the search and, with a group chosen,
// whose group is that group (both without regard to case); order kept.
function filterItems(items, search, group, lower) {
    var list = items || [];
    var needle = lowered(search, lower);
    var wanted = lowered(group, lower);
    var kept = [];
    for (var i = 0; i < list.length; ++i) {
        var item = list[i];
        var groupTitle = Items.textOf(Items.fieldValue(item, "groupTitle", ""));
        if (needle.length > 0) {
            var haystack = lowered(Items.textOf(Items.fieldValue(item, "title", "")) + " " + groupTitle, lower);
            if (haystack.indexOf(needle) < 0)
                continue;
        }
        if (wanted.length > 0 && lowered(groupTitle, lower) !== wanted)
            continue;
        kept.push(item);
    }
    return kept;
}

// "" (all) and the trimmed, non-empty title of every movie group, in order.
function movieGroupOptions(groups) {
    var options = [""];
    var list = groups || [];
    for (var i = 0; i < list.length; ++i) {
        var title = Items.fieldText(list[i], "title");
        if (title.length > 0)
            options.push(title);
    }
    return options;
}

// The distinct trimmed, non-empty group titles in order of first appearance.
function uniqueGroups(items) {
    var seen = {};
    var groups = [];
    var list = items || [];
    for (var i = 0; i < list.length; ++i) {
        var title = Items.fieldText(list[i], "groupTitle");
        if (title.length === 0 || seen.hasOwnProperty(title))
            continue;
        seen[title] = true;
        groups.push(title);
    }
    return groups;
}

function hasId(record) {
    return Items.fieldText(record, "id").length > 0;
}

// The series' featured episode when it has an id, else the first episode with
// an id (seasons and episodes in list order), else null.
function leadEpisode(series) {
    if (!series)
        return null;
    var featured = Items.fieldValue(series, "featuredEpisode", null);
    if (featured && hasId(featured))
        return featured;
    var seasons = Items.fieldList(series, "seasons");
    for (var s = 0; s < seasons.length; ++s) {
        var episodes = Items.fieldList(seasons[s], "episodes");
        for (var e = 0; e < episodes.length; ++e) {
            if (hasId(episodes[e]))
                return episodes[e];
        }
    }
    return null;
}

// The number a record carries, else its position + 1.
function numberOr(record, key, index) {
    var number = Items.fieldNumber(record, key, 0);
    return number > 0 ? number : index + 1;
}

function seasonLabel(season, index) {
    return numberOr(season, "seasonNumber", index) + ". Sezon";
}

function episodeLabel(episode, index) {
    return "Bölüm " + numberOr(episode, "episodeNumber", index);
}

// Only an episode that says so is playable (a missing flag counts as locked).
function isEpisodePlayable(episode) {
    var allowed = Items.fieldValue(episode, "playbackAllowed", false);
    return allowed === true || allowed === "true";
}

function sameEpisode(a, b) {
    if (!a || !b)
        return false;
    return Items.sameId(Items.fieldText(a, "id"), Items.fieldText(b, "id"))
            && Items.fieldNumber(a, "seasonNumber", 0) === Items.fieldNumber(b, "seasonNumber", 0)
            && Items.fieldNumber(a, "episodeNumber", 0) === Items.fieldNumber(b, "episodeNumber", 0)
            && Items.fieldText(a, "title") === Items.fieldText(b, "title");
}

function clampIndex(index, count) {
    if (count <= 0)
        return 0;
    return Math.max(0, Math.min(count - 1, index));
}

// The season to show: the active episode's season when it names one, else the
// current index clamped into the list.
function syncedSeasonIndex(seasons, activeEpisode, currentIndex) {
    var list = seasons || [];
    if (list.length === 0)
        return 0;
    var wanted = activeEpisode ? Items.fieldNumber(activeEpisode, "seasonNumber", 0) : 0;
    if (wanted > 0) {
        for (var i = 0; i < list.length; ++i) {
            if (numberOr(list[i], "seasonNumber", i) === wanted)
                return i;
        }
    }
    return clampIndex(currentIndex, list.length);
}

// Columns of a poster grid and the width the used columns take.
function gridColumns(width, cardWidth, gap) {
    return Math.max(1, Math.floor((width + gap) / (cardWidth + gap)));
}
function gridWidth(count, width, cardWidth, gap) {
    var used = Math.min(Math.max(0, count), gridColumns(width, cardWidth, gap));
    return used <= 0 ? 0 : used * cardWidth + (used - 1) * gap;
}

function posterHeight(cardWidth) {
    return Math.round(cardWidth * 1.48);
}

function movieSubtitle(movie) {
    var group = Items.fieldText(movie, "groupTitle");
    return group.length > 0 ? group : "Film";
}

function seriesSubtitle(series) {
    var seasons = Items.fieldNumber(series, "seasonCount", 0);
    var episodes = Items.fieldNumber(series, "episodeCount", 0);
    if (seasons > 0 || episodes > 0)
        return seasons + " sezon | " + episodes + " bölüm";
    var group = Items.fieldText(series, "groupTitle");
    return group.length > 0 ? group : "Dizi";
}

// The first non-empty of the given artwork fields.
function artworkOf(record, keys) {
    for (var i = 0; i < keys.length; ++i) {
        var url = Items.fieldText(record, keys[i]);
        if (url.length > 0)
            return url;
    }
    return "";
}

// The title an episode plays under: its own, else the series', else "Dizi".
function episodePlayTitle(episode, series) {
    var title = Items.fieldText(episode, "title");
    if (title.length === 0)
        title = Items.fieldText(series, "title");
    return title.length > 0 ? title : "Dizi";
}

// Whether the movie grid should ask for its next page, scrolled to viewBottom
// of contentHeight. Content shorter than the view asks nothing by itself.
function shouldLoadMore(hasMore, loadingMore, viewBottom, contentHeight, viewHeight) {
    if (!hasMore || loadingMore)
        return false;
    if (contentHeight <= viewHeight)
        return false;
    return viewBottom > contentHeight - loadMoreDistance;
}

// Keyboard moves in a grid of `columns`: the new index, or -1 to stay.
function gridStep(index, count, columns, key) {
    if (count <= 0)
        return -1;
    if (index < 0 || index >= count)
        return 0;
    var next = index;
    if (key === "left")
        next = index - 1;
    else if (key === "right")
        next = index + 1;
    else if (key === "up")
        next = index - columns;
    else if (key === "down")
        next = Math.min(count - 1, index + columns);
    if (next < 0 || next >= count)
        return -1;
    return next === index ? -1 : next;
}

// ---- what the series page remembers --------------------------------------------------------

// The series' episodes in its own order (seasons, then episodes), each with its season's index.
function orderedEpisodes(series) {
    var out = [];
    var seasons = Items.fieldList(series, "seasons");
    for (var s = 0; s < seasons.length; ++s) {
        var episodes = Items.fieldList(seasons[s], "episodes");
        for (var e = 0; e < episodes.length; ++e) {
            if (hasId(episodes[e]))
                out.push({ episode: episodes[e], seasonIndex: s, episodeIndex: e });
        }
    }
    return out;
}

// The episode before the one with this id in the series' order, or null.
function previousEpisode(series, episodeId) {
    var id = Items.safeText(episodeId);
    if (!series || id.length === 0)
        return null;
    var list = orderedEpisodes(series);
    for (var i = 0; i < list.length; ++i) {
        if (Items.sameId(Items.fieldText(list[i].episode, "id"), id))
            return i > 0 ? list[i - 1].episode : null;
    }
    return null;
}

// The episode of this series that is in progress: the most recent of the continue-watching
// entries (most recent first) that is one of its episodes. { episode, seasonIndex,
// episodeIndex, progress } or null.
function continueEpisode(series, continueWatching) {
    if (!series || !continueWatching || continueWatching.length === 0)
        return null;
    var list = orderedEpisodes(series);
    for (var c = 0; c < continueWatching.length; ++c) {
        var entry = continueWatching[c];
        if (!entry || Items.fieldText(entry, "kind") !== "episode")
            continue;
        var id = Items.fieldText(entry, "id");
        for (var i = 0; i < list.length; ++i) {
            if (Items.sameId(Items.fieldText(list[i].episode, "id"), id))
                return { episode: list[i].episode, seasonIndex: list[i].seasonIndex,
                         seasonNumber: numberOr(Items.fieldList(series, "seasons")[list[i].seasonIndex],
                                                "seasonNumber", list[i].seasonIndex),
                         episodeIndex: list[i].episodeIndex,
                         progress: Math.max(0, Math.min(1, Items.fieldNumber(entry, "progress", 0))) };
        }
    }
    return null;
}

function continueLabel(found) {
    if (!found)
        return "";
    // The season's number is the page's label of it; the season record is not needed here.
    return "Devam et: " + (found.seasonNumber > 0 ? found.seasonNumber : found.seasonIndex + 1) + ". Sezon, "
            + numberOr(found.episode, "episodeNumber", found.episodeIndex) + ". Bölüm";
}

// A store mark ({ watched, progress }) read tolerantly.
function markOf(mark) {
    var watched = !!mark && mark.watched === true;
    var progress = mark ? Number(mark.progress) : 0;
    if (!isFinite(progress) || progress < 0)
        progress = 0;
    return { watched: watched, progress: Math.min(1, progress) };
}

// What a screen reader says for an episode pill: its label, its title, its marks.
function episodeAccessibleName(episode, index, mark) {
    var name = episodeLabel(episode, index);
    var title = Items.fieldText(episode, "title").trim();
    if (title.length > 0)
        name += ": " + title;
    var m = markOf(mark);
    if (m.progress > 0)
        name += ", %" + Math.round(100 * m.progress) + " izlendi";
    else if (m.watched)
        name += ", izlendi";
    if (!isEpisodePlayable(episode))
        name += ", kilitli";
    return name;
}
