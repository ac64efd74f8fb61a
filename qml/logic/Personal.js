.pragma library
.import "Items.js" as Items

// Rules of what the client remembers for the account, as the screens show it:
// the resume notice, the up-next countdown, the "continue watching" cards and
// what a click on one plays. Inputs are plain values; the store and the
// controllers stay with the callers.

// The countdown's length; how long a second lasts is the window's (Timings.upNextTick).
var upNextSeconds = 10;

// A value as text without the surrounding blanks ("" for nothing).
function trimmedText(value) {
    return Items.textOf(value).trim();
}

function numberOf(value) {
    var n = Number(value);
    return isFinite(n) ? n : 0;
}

function twoDigits(n) {
    return n < 10 ? "0" + n : String(n);
}

// h:mm:ss from an hour, m:ss under it.
function resumeClock(seconds) {
    var total = Math.floor(Math.max(0, numberOf(seconds)));
    var hours = Math.floor(total / 3600);
    var minutes = Math.floor((total % 3600) / 60);
    var secs = total % 60;
    if (hours > 0)
        return hours + ":" + twoDigits(minutes) + ":" + twoDigits(secs);
    return minutes + ":" + twoDigits(secs);
}

function resumeNoticeText(seconds) {
    return "Kaldığın yerden devam ediliyor · " + resumeClock(seconds);
}

// What the store is told of a track the user picked: the track's record, "off" for no
// subtitle, null when the list does not hold it (nothing to remember).
function chosenTrack(tracks, trackId) {
    var id = trimmedText(trackId);
    if (id === "off")
        return "off";
    var list = tracks || [];
    for (var i = 0; i < list.length; ++i) {
        if (list[i] && trimmedText(list[i].id) === id)
            return list[i];
    }
    return null;
}

// The store call that remembers a picked track, by the list it was picked from ("audio",
// else the subtitles); "" when the pick was not in the list, so nothing is remembered.
function trackChoiceCall(kind, track) {
    if (track === null)
        return "";
    return kind === "audio" ? "rememberAudioChoice" : "rememberSubtitleChoice";
}

function titleKey(kind, id) {
    var k = trimmedText(kind);
    var i = trimmedText(id);
    return k.length > 0 && i.length > 0 ? k + "/" + i : "";
}

// A title is being opened and its saved position has not been asked for yet.
// Asked once per title and player: a re-resolution of the same title after a
// failure must not jump back to the old position.
function shouldLookUpResume(state, key, checkedKey) {
    var s = trimmedText(state);
    return key.length > 0 && key !== checkedKey && (s === "resolving" || s === "opening");
}

// The picture is starting for the title whose position was looked up.
function shouldSeekToResume(state, key, pendingKey, pendingSeconds) {
    return trimmedText(state) === "playing" && key.length > 0 && key === pendingKey && numberOf(pendingSeconds) > 0;
}

// ---- up next -------------------------------------------------------------------

function nextEpisodeId(next) {
    return next ? trimmedText(next.id) : "";
}

function nextEpisodeTitle(next) {
    if (!next)
        return "";
    var title = trimmedText(next.title);
    return title.length > 0 ? title : "Sonraki bölüm";
}

// The card offers the next episode when this one ended, unless the user
// cancelled it for this very episode.
function upNextShown(kind, state, next, cancelledKey, key) {
    return trimmedText(kind) === "episode" && trimmedText(state) === "ended" && nextEpisodeId(next).length > 0
            && cancelledKey !== key;
}

function countdownText(secondsLeft) {
    var n = Math.max(0, Math.ceil(numberOf(secondsLeft)));
    return n + " saniye içinde başlıyor";
}

// ---- continue watching ---------------------------------------------------------

function progressOf(entry) {
    if (!entry)
        return 0;
    var p = numberOf(entry.progress);
    if (p <= 0) {
        var duration = numberOf(entry.durationSeconds);
        p = duration > 0 ? numberOf(entry.positionSeconds) / duration : 0;
    }
    return Math.min(1, Math.max(0, p));
}

// A card record the home carousel draws: a title, a subtitle (the series for
// an episode, what is left otherwise), the artwork and the progress.
function continueCard(entry) {
    var kind = trimmedText(entry && entry.kind);
    var title = trimmedText(entry && entry.title);
    var seriesTitle = trimmedText(entry && entry.seriesTitle);
    var duration = numberOf(entry && entry.durationSeconds);
    var left = Math.max(0, duration - numberOf(entry && entry.positionSeconds));
    var subtitle = kind === "episode" && seriesTitle.length > 0 ? seriesTitle
            : (duration > 0 ? remainingText(left) : "");
    return {
        kind: kind,
        id: trimmedText(entry && entry.id),
        seriesId: trimmedText(entry && entry.seriesId),
        title: title.length > 0 ? title : (kind === "episode" ? "Bölüm" : "Film"),
        groupTitle: subtitle,
        posterUrl: trimmedText(entry && entry.artwork),
        progress: progressOf(entry),
        entry: entry
    };
}

function continueCards(entries) {
    var cards = [];
    if (!entries)
        return cards;
    for (var i = 0; i < entries.length; ++i) {
        var card = continueCard(entries[i]);
        if ((card.kind === "movie" || card.kind === "episode") && card.id.length > 0)
            cards.push(card);
    }
    return cards;
}

function remainingText(seconds) {
    var minutes = Math.ceil(Math.max(0, numberOf(seconds)) / 60);
    if (minutes >= 60) {
        var hours = Math.floor(minutes / 60);
        var rest = minutes % 60;
        return rest > 0 ? hours + " sa " + rest + " dk kaldı" : hours + " sa kaldı";
    }
    return Math.max(1, minutes) + " dk kaldı";
}

// What a click on a card plays: { action: "movie", movie } for the movies
// path, { action: "episode", episode, series } for the series path, or
// { action: "none" } for a record that names nothing playable.
function playIntent(card) {
    var kind = trimmedText(card && card.kind);
    var id = trimmedText(card && card.id);
    if (id.length === 0)
        return { action: "none" };
    if (kind === "movie")
        return { action: "movie", movie: { id: id, title: trimmedText(card.title) } };
    if (kind === "episode") {
        var seriesId = trimmedText(card.seriesId);
        if (seriesId.length === 0)
            return { action: "none" };
        return { action: "episode", episode: { id: id, title: trimmedText(card.title), seriesId: seriesId },
                 series: { id: seriesId } };
    }
    return { action: "none" };
}

// ---- parental PIN --------------------------------------------------------------

// Exactly four digits; the store checks again.
function pinValid(text) {
    return /^[0-9]{4}$/.test(trimmedText(text));
}

function parentalStatusText(pinSet, unlocked, lost) {
    if (!pinSet)
        return "Ebeveyn kilidi kapalı. Bir PIN belirlersen yetişkin içerikler gizlenir.";
    if (lost)
        return "PIN kaydı okunamadı; kilit açık kalmaz. Erişim kodunuzla yeni bir PIN belirleyin.";
    return unlocked ? "Yetişkin içerikler bu oturum için açık."
                    : "Ebeveyn kilidi açık: yetişkin içerikler PIN girilene kadar gizli.";
}

// The toast after a PIN action: the store's own message on failure.
function pinResultText(action, ok, message) {
    if (!ok)
        return trimmedText(message).length > 0 ? trimmedText(message) : "İşlem tamamlanamadı.";
    if (action === "set" || action === "recover")
        return "PIN kaydedildi.";
    if (action === "clear")
        return "PIN kaldırıldı.";
    return "Yetişkin içerikler bu oturum için açıldı.";
}
