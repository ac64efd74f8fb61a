.pragma library
.import "Items.js" as Items

// Rules of the movie and episode player: clock text, when playback counts as
// started, when the controls may hide, volume steps, status texts and the
// entries of the track lists. The shell reads the controller and passes plain
// values in.

function finiteNumber(value) {
    var n = Number(value);
    return isFinite(n) ? n : 0;
}

function twoDigits(n) {
    return n < 10 ? "0" + n : String(n);
}

// MM:SS under an hour, H:MM:SS from an hour; nothing known reads "00:00".
function formatClock(seconds) {
    var total = Number(seconds);
    if (!isFinite(total) || total <= 0)
        return "00:00";
    total = Math.floor(total);
    var hours = Math.floor(total / 3600);
    var minutes = Math.floor((total % 3600) / 60);
    var secs = total % 60;
    if (hours > 0)
        return hours + ":" + twoDigits(minutes) + ":" + twoDigits(secs);
    return twoDigits(minutes) + ":" + twoDigits(secs);
}

// A first picture may arrive before "playing" is reported, so a known position
// or duration also counts.
function playbackStarted(state, positionSeconds, durationSeconds) {
    var s = Items.textOf(state);
    if (s === "playing" || s === "paused" || s === "buffering" || s === "ended")
        return true;
    return finiteNumber(positionSeconds) > 0 || finiteNumber(durationSeconds) > 0;
}

// Whether play/pause offers "play" (and pressing it resumes).
function pausedLook(hasController, paused, state) {
    if (!hasController || paused)
        return true;
    var s = Items.textOf(state);
    return s === "paused" || s === "stopped" || s === "ended" || s === "idle" || s === "error";
}

// The status card covers opening and failure.
function statusShown(state) {
    var s = Items.textOf(state);
    return s === "opening" || s === "resolving" || s === "error";
}

// Only a running picture may lose its controls; the pinning part is left to
// whoever tracks held sliders and open lists.
function autoHideAllowedUnpinned(started, paused, statusIsShown) {
    return !!started && !paused && !statusIsShown;
}

function autoHideAllowed(started, paused, statusIsShown, pinned) {
    return autoHideAllowedUnpinned(started, paused, statusIsShown) && !pinned;
}

function chromeShown(controlsVisible, pinned, started, state) {
    return !!controlsVisible || !!pinned || !started || Items.textOf(state) === "error";
}

// One key step of the volume, kept within 0..1 and free of float noise.
function steppedVolume(volume, delta) {
    var v = finiteNumber(volume) + finiteNumber(delta);
    v = Math.min(1, Math.max(0, v));
    return Math.round(v * 10000) / 10000;
}

function volumePercent(hasController, muted, volume) {
    if (!hasController)
        return 100;
    return Math.round(100 * (muted ? 0 : Math.min(1, Math.max(0, finiteNumber(volume)))));
}

function muteIconName(hasController, muted, volume) {
    return hasController && (muted || finiteNumber(volume) <= 0) ? "muted" : "volume";
}

function contentLabel(kind) {
    return Items.textOf(kind) === "episode" ? "Bölüm" : "Film";
}

function statusTitle(kind, failed) {
    return contentLabel(kind) + (failed ? " açılamadı" : " hazırlanıyor");
}

function statusMessage(kind, lastError) {
    var error = Items.textOf(lastError);
    if (error.length > 0)
        return error;
    return contentLabel(kind) + " bağlanıyor. İlk kare geldiğinde oynatıcı aktif hale gelir.";
}

function trackId(track) {
    return track ? Items.textOf(track.id) : "";
}

function listOf(tracks) {
    return tracks && typeof tracks !== "string" && tracks.length > 0 ? tracks : [];
}

// The subtitle list: "off" first, then the tracks. Track titles are bold when chosen.
function subtitleEntries(tracks) {
    var list = listOf(tracks);
    var entries = [{ id: "off", title: "Altyazı Kapalı", boldWhenSelected: false }];
    for (var i = 0; i < list.length; ++i) {
        var title = Items.textOf(list[i] ? list[i].title : "").trim();
        entries.push({ id: trackId(list[i]), title: title.length > 0 ? title : "Altyazı",
                       boldWhenSelected: true });
    }
    return entries;
}

function audioEntries(tracks) {
    var list = listOf(tracks);
    var entries = [];
    for (var i = 0; i < list.length; ++i) {
        var title = Items.textOf(list[i] ? list[i].title : "").trim();
        entries.push({ id: trackId(list[i]), title: title.length > 0 ? title : "Ses parçası",
                       boldWhenSelected: true });
    }
    return entries;
}

// A choice of audio only makes sense with two tracks or more.
function offersAudioChoice(tracks) {
    return listOf(tracks).length > 1;
}

// ---- picture modes -------------------------------------------------------------------------

// The picture modes in the order the players offer them (the controllers' "videoFillMode" values).
var pictureModes = [
    { id: "auto", title: "Otomatik" },
    { id: "fit", title: "Sığdır" },
    { id: "fill", title: "Doldur" },
    { id: "16:9", title: "16:9" },
    { id: "4:3", title: "4:3" },
    { id: "zoom-125", title: "Yakınlaştır %125" },
    { id: "zoom-150", title: "Yakınlaştır %150" },
    { id: "zoom-200", title: "Yakınlaştır %200" }
];

function pictureModeIndex(mode) {
    var id = Items.textOf(mode).trim().toLowerCase();
    for (var i = 0; i < pictureModes.length; ++i) {
        if (pictureModes[i].id === id)
            return i;
    }
    return -1;
}

// The mode's name as the player shows it; an unknown one reads as the automatic mode.
function pictureModeTitle(mode) {
    var i = pictureModeIndex(mode);
    return pictureModes[i < 0 ? 0 : i].title;
}

// The mode after this one (the picture key steps through them all and starts over).
function nextPictureMode(mode) {
    var i = pictureModeIndex(mode);
    return pictureModes[(i + 1) % pictureModes.length].id;
}

// Rows for the player's picture list (TrackListPopup entries).
function pictureModeEntries() {
    var out = [];
    for (var i = 0; i < pictureModes.length; ++i)
        out.push({ id: pictureModes[i].id, title: pictureModes[i].title, boldWhenSelected: true });
    return out;
}

// What the short notice says when the picture mode changes.
function pictureModeNotice(mode) {
    return "Görüntü: " + pictureModeTitle(mode);
}
