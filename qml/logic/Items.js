.pragma library

// Tolerant reading of catalogue records, text normalisation, monograms and
// artwork addresses. Case mapping that depends on the language is passed in
// (the window hands over its Turkish-aware functions).

function textOf(value) {
    return (value === undefined || value === null) ? "" : String(value);
}

function safeText(value) {
    return textOf(value).trim();
}

// Ids arrive as text, padded text or numbers: two are the same when their
// trimmed texts are, and an empty id is nobody's (records whose ids were
// dropped must not all match an empty selection).
function sameId(a, b) {
    var id = safeText(a);
    return id.length > 0 && id === safeText(b);
}

// Lower-cased for searches and group comparisons; `lower` maps the case by
// the user's language (plain lower-casing without it).
function normalizeText(value, lower) {
    var text = textOf(value);
    return lower ? String(lower(text)) : text.toLowerCase();
}

// Accents dropped and lower-cased: "Türkiye" → "turkiye". The dotless ı has no
// decomposition and stays.
function normalizeAsciiText(value) {
    var text = textOf(value);
    if (text.length === 0)
        return "";
    return text.normalize("NFKD").replace(/[\u0300-\u036f]/g, "").trim().toLowerCase();
}

function isPresent(value) {
    return value !== undefined && value !== null;
}

// A record's member, else the member of its map conversion (toMap()), else the fallback.
function fieldValue(item, key, fallback) {
    if (fallback === undefined)
        fallback = null;
    if (!isPresent(item) || !isPresent(key) || String(key).length === 0)
        return fallback;
    var own;
    try {
        own = item[key];
    } catch (e) {
        own = undefined;
    }
    if (isPresent(own))
        return own;
    var converted = null;
    try {
        if (typeof item.toMap === "function")
            converted = item.toMap();
    } catch (e) {
        converted = null;
    }
    if (isPresent(converted)) {
        var mapped;
        try {
            mapped = converted[key];
        } catch (e) {
            mapped = undefined;
        }
        if (isPresent(mapped))
            return mapped;
    }
    return fallback;
}

function fieldText(item, key) {
    return safeText(fieldValue(item, key, ""));
}

function fieldList(item, key) {
    var value = fieldValue(item, key, []);
    if (isPresent(value) && typeof value !== "string" && value.length > 0)
        return value;
    return [];
}

// Initials of the first two words, upper-cased with `upper` (plain without it).
function artworkMonogram(value, fallback, upper) {
    var words = safeText(value).split(/\s+/).filter(function (w) { return w.length > 0; });
    var letters = "";
    for (var i = 0; i < words.length && i < 2; ++i) {
        var first = String.fromCodePoint(words[i].codePointAt(0));
        letters += upper ? String(upper(first)) : first.toUpperCase();
    }
    if (letters.length > 0)
        return letters;
    return fallback === undefined ? "CV" : fallback;
}

var schemePattern = /^[A-Za-z][A-Za-z0-9+.\-]*:/;

// Relative artwork paths hang off the API base address, protocol-relative ones get https.
function resolveArtworkUrl(value, baseUrl) {
    var text = safeText(value);
    if (text.length === 0)
        return "";
    if (text.indexOf("//") === 0)
        return "https:" + text;
    if (schemePattern.test(text))
        return text;
    var base = safeText(baseUrl);
    if (base.length === 0)
        return text;
    if (base.charAt(base.length - 1) !== "/")
        base += "/";
    if (text.charAt(0) === "/")
        text = text.slice(1);
    return base + text;
}

function isWebScheme(protocol) {
    var p = String(protocol).toLowerCase();
    return p === "http:" || p === "https:";
}

// Only web addresses reach the image loader; anything else becomes empty.
function normalizeArtworkUrl(value, baseUrl) {
    var resolved = resolveArtworkUrl(value, baseUrl);
    if (resolved.length === 0)
        return "";
    var parsed = null;
    try {
        parsed = new URL(resolved);
    } catch (e) {
        parsed = null;
    }
    if (parsed !== null)
        return isWebScheme(parsed.protocol) ? parsed.toString() : "";
    // Unparsable: still never hand a non-web scheme to the loader.
    var scheme = resolved.match(schemePattern);
    if (scheme && !isWebScheme(scheme[0]))
        return "";
    try {
        return encodeURI(resolved);
    } catch (e) {
        return resolved;
    }
}

// ---- the page documents' own accessors ---------------------------------------
// HomePage and SeriesCatalogPage read text untrimmed (HomePage with a fallback
// for missing values), SeriesDetailPage treats every false-like value as empty,
// and the three read numbers through fieldNumber. MoviesPage reads members directly.

// Untrimmed text; null or undefined give the fallback (empty by default).
function fieldTextUntrimmed(item, key, fallback) {
    var value = fieldValue(item, key, null);
    if (value === null)
        return fallback === undefined || fallback === null ? "" : String(fallback);
    return String(value);
}

// Untrimmed text; any false-like value (0, false, "", null) gives empty.
function fieldTextTruthy(item, key) {
    var value = fieldValue(item, key, null);
    return value ? String(value) : "";
}

// The value as a number, the fallback (0 by default) when missing or not finite.
function fieldNumber(item, key, fallback) {
    var value = fieldValue(item, key, null);
    var number = (value === null || value === "") ? NaN : Number(value);
    if (isFinite(number))
        return number;
    return fallback === undefined ? 0 : fallback;
}
