.pragma library
.import "Items.js" as Items
.import "LiveFilters.js" as LiveFilters
.import "Vod.js" as Vod

// Rules of the home page: the random previews of the three carousels, which
// channels count as Turkish, the cards' texts, the carousels' page step, and
// when a carousel may be rebuilt. The random source is passed in (a function
// returning [0, 1), like Math.random) so that tests can fix it.

var previewLimit = 12;

// An unbiased Fisher–Yates shuffle of a copy; the input is left alone.
function shuffledItems(items, random) {
    var copy = [];
    var list = items || [];
    for (var k = 0; k < list.length; ++k)
        copy.push(list[k]);
    for (var i = copy.length - 1; i > 0; --i) {
        var j = Math.floor(random() * (i + 1));
        var swap = copy[i];
        copy[i] = copy[j];
        copy[j] = swap;
    }
    return copy;
}

function limitOf(limit) {
    var n = Math.floor(Number(limit));
    return isFinite(n) && n > 0 ? n : previewLimit;
}

// Rows a preview visits at most, per card. A visit reads a record out of the
// model (tens of microseconds): a catalogue with few playable or accepted
// records (everything locked, no Turkish channel) must not be walked whole
// each time home shows.
var previewVisitsPerCard = 32;

// Up to `limit` records of `list` (an array or a list model), chosen at
// random among those `accept` keeps: the playable ones first, then the rest,
// each part in random order. The list is visited in a random order and the
// visit stops once `limit` playable records are found, so a preview of a huge
// catalogue costs about `limit` visits, not one per record; the result is
// the same as shuffling both parts whole and cutting. Where playable records
// are scarce the visit ends after previewVisitsPerCard visits per card, with
// what it found by then.
function pickPreview(list, limit, random, accept, playable) {
    var n = limitOf(limit);
    var count = LiveFilters.listCount(list);
    var visits = Math.min(count, n * previewVisitsPerCard);
    var order = [];
    var first = [];
    var rest = [];
    for (var r = 0; r < visits && first.length < n; ++r) {
        // Lazily drawn random permutation of the rows.
        var j = r + Math.floor(random() * (count - r));
        var row = order[j] === undefined ? j : order[j];
        order[j] = order[r] === undefined ? r : order[r];
        var item = LiveFilters.listAt(list, row);
        if (!item || (accept && !accept(item)))
            continue;
        if (playable(item))
            first.push(item);
        else if (rest.length < n)
            rest.push(item);
    }
    return first.concat(rest).slice(0, n);
}

function isMoviePlayable(movie) {
    return Items.fieldValue(movie, "playbackAllowed", true) !== false;
}

// A series plays when its featured episode has an id and says it may play.
function isSeriesPlayable(series) {
    var featured = Items.fieldValue(series, "featuredEpisode", null);
    if (!featured || Items.fieldText(featured, "id").length === 0)
        return false;
    var allowed = Items.fieldValue(featured, "playbackAllowed", null);
    return allowed !== null && allowed !== false;
}

// The rows of a list from `from` on, as a list model (a carousel topped up
// looks only at the rows that came after its last build).
function rowsFrom(list, from) {
    if (!from)
        return list;
    var count = LiveFilters.listCount(list);
    return {
        count: Math.max(0, count - from),
        get: function (row) { return LiveFilters.listAt(list, from + row); }
    };
}

function buildMoviePreview(movies, limit, random, from) {
    return pickPreview(rowsFrom(movies, from), limit, random, null, isMoviePlayable);
}
function buildSeriesPreview(series, limit, random, from) {
    return pickPreview(rowsFrom(series, from), limit, random, null, isSeriesPlayable);
}
function buildLivePreview(channels, limit, random, from) {
    return pickPreview(rowsFrom(channels, from), limit, random, isTurkishLivePreviewItem, LiveFilters.isPlayable);
}

// Turkish by the group read as a filter, by the group's or the title's
// country prefix, else by the words "turkiye"/"turkey" in either.
function isTurkishLivePreviewItem(item) {
    var group = Items.fieldText(item, "groupTitle");
    var title = Items.fieldText(item, "title");
    var code = LiveFilters.parseLiveCountryCodeFromFilter(group);
    if (code.length > 0)
        return code === "TR";
    code = LiveFilters.parseLiveCountryCodeFromGroupPrefix(group);
    if (code.length > 0)
        return code === "TR";
    code = LiveFilters.parseLiveCountryCodeFromGroupPrefix(title);
    if (code.length > 0)
        return code === "TR";
    var text = Items.normalizeAsciiText(group + " " + title);
    return text.indexOf("turkiye") >= 0 || text.indexOf("turkey") >= 0;
}

// ---- cards ---------------------------------------------------------------------

function defaultLabel(kind) {
    return kind === "live" ? "Canli TV" : (kind === "series" ? "Dizi" : "Film");
}

function cardTitle(kind, record) {
    var title = Items.fieldText(record, "title");
    return title.length > 0 ? title : defaultLabel(kind);
}

function cardSubtitle(kind, record) {
    if (kind === "series") {
        var seasons = Items.fieldNumber(record, "seasonCount", 0);
        var episodes = Items.fieldNumber(record, "episodeCount", 0);
        if (seasons > 0 || episodes > 0)
            return seasons + " sezon | " + episodes + " bölüm";
    }
    var group = Items.fieldText(record, "groupTitle");
    return group.length > 0 ? group : defaultLabel(kind);
}

function cardArtwork(kind, record) {
    return kind === "live" ? Items.fieldText(record, "logoUrl") : Vod.artworkOf(record, Vod.movieArtworkKeys);
}

// ---- the strip -----------------------------------------------------------------

function pageStep(listWidth, cardWidth, gap) {
    return Math.max(1, Math.floor((listWidth - 120) / (cardWidth + gap)));
}

// The index an arrow brings to the start of the strip (direction -1 or +1).
function arrowTarget(contentX, cardWidth, gap, step, count, direction) {
    if (count <= 0)
        return 0;
    var current = Math.round(contentX / (cardWidth + gap));
    return Math.max(0, Math.min(count - 1, current + direction * step));
}

// ---- when a carousel is built anew -----------------------------------------------
// A carousel keeps its cards while home shows, so nothing moves under the
// pointer. It is built anew when home is entered or the user signs in, and it
// is topped up (its cards kept, new ones added after them) when it holds fewer
// than the limit and its list has grown. A build that leaves a carousel short
// has seen every row, so a top-up needs to look only at the rows added since.
// While home is hidden nothing is built: entering home builds everything once.
function shouldTopUp(homeShown, shownCount, listCount, listCountAtBuild) {
    return homeShown && shownCount < previewLimit && listCount > listCountAtBuild;
}

var builders = { movie: buildMoviePreview, series: buildSeriesPreview, live: buildLivePreview };

// One carousel after its list (array or model) changed: the cards to show and
// the row count the next top-up starts from. A new, shorter listing counts its
// growth from its own length.
function afterListChange(kind, shown, list, rowsAtBuild, homeShown, random) {
    var count = LiveFilters.listCount(list);
    var from = Math.min(rowsAtBuild, count);
    if (!shouldTopUp(homeShown, shown.length, count, from))
        return { cards: shown, rowsAtBuild: from };
    return { cards: toppedUp(shown, builders[kind](list, previewLimit, random, from)), rowsAtBuild: count };
}

// The shown cards followed by fresh picks that are not among them, up to the limit.
function toppedUp(shown, fresh) {
    var result = (shown || []).slice(0, previewLimit);
    var ids = {};
    for (var i = 0; i < result.length; ++i)
        ids[Items.fieldText(result[i], "id")] = true;
    for (var k = 0; k < fresh.length && result.length < previewLimit; ++k) {
        var id = Items.fieldText(fresh[k], "id");
        if (!ids.hasOwnProperty(id)) {
            ids[id] = true;
            result.push(fresh[k]);
        }
    }
    return result;
}
