import QtQuick
import QtTest
import "qrc:/qml/logic/Player.js" as Player

TestCase {
    name: "Player"

    function test_formatClock_data() {
        return [
            { tag: "zero", seconds: 0, text: "00:00" },
            { tag: "negative", seconds: -5, text: "00:00" },
            { tag: "not a number", seconds: NaN, text: "00:00" },
            { tag: "infinite", seconds: Infinity, text: "00:00" },
            { tag: "undefined", seconds: undefined, text: "00:00" },
            { tag: "fraction rounds down", seconds: 9.99, text: "00:09" },
            { tag: "minutes", seconds: 754, text: "12:34" },
            { tag: "just under an hour", seconds: 3599, text: "59:59" },
            { tag: "an hour", seconds: 3600, text: "1:00:00" },
            { tag: "hours", seconds: 2 * 3600 + 5 * 60 + 7, text: "2:05:07" },
            { tag: "numeric text", seconds: "65", text: "01:05" }
        ];
    }
    function test_formatClock(data) {
        compare(Player.formatClock(data.seconds), data.text);
    }

    function test_playbackStarted_data() {
        return [
            { tag: "idle", state: "idle", position: 0, duration: 0, started: false },
            { tag: "opening", state: "opening", position: 0, duration: 0, started: false },
            { tag: "resolving", state: "resolving", position: 0, duration: 0, started: false },
            { tag: "error", state: "error", position: 0, duration: 0, started: false },
            { tag: "stopped", state: "stopped", position: 0, duration: 0, started: false },
            { tag: "playing", state: "playing", position: 0, duration: 0, started: true },
            { tag: "paused", state: "paused", position: 0, duration: 0, started: true },
            { tag: "buffering", state: "buffering", position: 0, duration: 0, started: true },
            { tag: "ended", state: "ended", position: 0, duration: 0, started: true },
            { tag: "opening with a position", state: "opening", position: 0.2, duration: 0, started: true },
            { tag: "opening with a duration", state: "opening", position: 0, duration: 5400, started: true },
            { tag: "no numbers", state: "opening", position: NaN, duration: undefined, started: false }
        ];
    }
    function test_playbackStarted(data) {
        compare(Player.playbackStarted(data.state, data.position, data.duration), data.started);
    }

    function test_pausedLook_data() {
        return [
            { tag: "no controller", has: false, paused: false, state: "playing", look: true },
            { tag: "paused flag", has: true, paused: true, state: "playing", look: true },
            { tag: "playing", has: true, paused: false, state: "playing", look: false },
            { tag: "buffering", has: true, paused: false, state: "buffering", look: false },
            { tag: "opening", has: true, paused: false, state: "opening", look: false },
            { tag: "paused state", has: true, paused: false, state: "paused", look: true },
            { tag: "stopped", has: true, paused: false, state: "stopped", look: true },
            { tag: "ended", has: true, paused: false, state: "ended", look: true },
            { tag: "idle", has: true, paused: false, state: "idle", look: true },
            { tag: "error", has: true, paused: false, state: "error", look: true }
        ];
    }
    function test_pausedLook(data) {
        compare(Player.pausedLook(data.has, data.paused, data.state), data.look);
    }

    function test_statusShown_data() {
        return [
            { tag: "opening", state: "opening", shown: true },
            { tag: "resolving", state: "resolving", shown: true },
            { tag: "error", state: "error", shown: true },
            { tag: "buffering", state: "buffering", shown: false },
            { tag: "playing", state: "playing", shown: false },
            { tag: "idle", state: "idle", shown: false }
        ];
    }
    function test_statusShown(data) {
        compare(Player.statusShown(data.state), data.shown);
    }

    function test_autoHideAllowed_data() {
        return [
            { tag: "running", started: true, paused: false, status: false, pinned: false, allowed: true },
            { tag: "not started", started: false, paused: false, status: false, pinned: false, allowed: false },
            { tag: "paused", started: true, paused: true, status: false, pinned: false, allowed: false },
            { tag: "status card", started: true, paused: false, status: true, pinned: false, allowed: false },
            { tag: "pinned", started: true, paused: false, status: false, pinned: true, allowed: false }
        ];
    }
    function test_autoHideAllowed(data) {
        compare(Player.autoHideAllowed(data.started, data.paused, data.status, data.pinned), data.allowed);
        compare(Player.autoHideAllowedUnpinned(data.started, data.paused, data.status),
                data.allowed || data.pinned);
    }

    function test_chromeShown_data() {
        return [
            { tag: "visible", visible: true, pinned: false, started: true, state: "playing", shown: true },
            { tag: "hidden", visible: false, pinned: false, started: true, state: "playing", shown: false },
            { tag: "hidden but pinned", visible: false, pinned: true, started: true, state: "playing", shown: true },
            { tag: "hidden before start", visible: false, pinned: false, started: false, state: "opening", shown: true },
            { tag: "hidden in error", visible: false, pinned: false, started: true, state: "error", shown: true }
        ];
    }
    function test_chromeShown(data) {
        compare(Player.chromeShown(data.visible, data.pinned, data.started, data.state), data.shown);
    }

    function test_steppedVolume_data() {
        return [
            { tag: "up", volume: 0.5, delta: 0.05, result: 0.55 },
            { tag: "down", volume: 0.5, delta: -0.05, result: 0.45 },
            { tag: "up clamps at 1", volume: 0.98, delta: 0.05, result: 1 },
            { tag: "down clamps at 0", volume: 0.02, delta: -0.05, result: 0 },
            { tag: "no float noise", volume: 0.3, delta: 0.05, result: 0.35 },
            { tag: "unknown volume counts as 0", volume: undefined, delta: 0.05, result: 0.05 }
        ];
    }
    function test_steppedVolume(data) {
        compare(Player.steppedVolume(data.volume, data.delta), data.result);
    }

    function test_volumeAndMuteLook_data() {
        return [
            { tag: "no controller", has: false, muted: false, volume: 0, percent: 100, icon: "volume" },
            { tag: "full", has: true, muted: false, volume: 1, percent: 100, icon: "volume" },
            { tag: "rounded", has: true, muted: false, volume: 0.456, percent: 46, icon: "volume" },
            { tag: "muted", has: true, muted: true, volume: 0.8, percent: 0, icon: "muted" },
            { tag: "silent", has: true, muted: false, volume: 0, percent: 0, icon: "muted" }
        ];
    }
    function test_volumeAndMuteLook(data) {
        compare(Player.volumePercent(data.has, data.muted, data.volume), data.percent);
        compare(Player.muteIconName(data.has, data.muted, data.volume), data.icon);
    }

    function test_statusTexts_data() {
        return [
            { tag: "movie opening", kind: "movie", failed: false, error: "",
              title: "Film hazırlanıyor", message: "Film bağlanıyor. İlk kare geldiğinde oynatıcı aktif hale gelir." },
            { tag: "episode opening", kind: "episode", failed: false, error: "",
              title: "Bölüm hazırlanıyor", message: "Bölüm bağlanıyor. İlk kare geldiğinde oynatıcı aktif hale gelir." },
            { tag: "movie failed", kind: "movie", failed: true, error: "Kaynak bulunamadı (404)",
              title: "Film açılamadı", message: "Kaynak bulunamadı (404)" },
            { tag: "episode failed without a message", kind: "episode", failed: true, error: "",
              title: "Bölüm açılamadı", message: "Bölüm bağlanıyor. İlk kare geldiğinde oynatıcı aktif hale gelir." },
            { tag: "unknown kind reads as a movie", kind: "", failed: false, error: undefined,
              title: "Film hazırlanıyor", message: "Film bağlanıyor. İlk kare geldiğinde oynatıcı aktif hale gelir." }
        ];
    }
    function test_statusTexts(data) {
        compare(Player.statusTitle(data.kind, data.failed), data.title);
        compare(Player.statusMessage(data.kind, data.error), data.message);
    }

    function test_subtitleEntries() {
        compare(Player.subtitleEntries([]), [{ id: "off", title: "Altyazı Kapalı", boldWhenSelected: false }]);
        compare(Player.subtitleEntries(undefined).length, 1);
        var entries = Player.subtitleEntries([{ id: 3, title: "Türkçe" }, { id: "en", title: "  " }]);
        compare(entries.length, 3);
        compare(entries[0].id, "off");
        compare(entries[1], { id: "3", title: "Türkçe", boldWhenSelected: true });
        compare(entries[2].title, "Altyazı");
    }

    function test_audioEntries_data() {
        return [
            { tag: "none", tracks: [], offers: false, titles: [] },
            { tag: "one", tracks: [{ id: "1", title: "Türkçe" }], offers: false, titles: ["Türkçe"] },
            { tag: "two, one untitled", tracks: [{ id: "1", title: "Türkçe" }, { id: "2" }], offers: true,
              titles: ["Türkçe", "Ses parçası"] },
            { tag: "a string is no list", tracks: "ab", offers: false, titles: [] }
        ];
    }
    function test_audioEntries(data) {
        compare(Player.offersAudioChoice(data.tracks), data.offers);
        compare(Player.audioEntries(data.tracks).map(function (e) { return e.title; }), data.titles);
    }

    // The picture key walks every mode and starts over; unknown or old stored values read as
    // the automatic mode.
    function test_pictureModes_data() {
        return [
            { tag: "automatic first", mode: "auto", next: "fit", title: "Otomatik" },
            { tag: "fit", mode: "fit", next: "fill", title: "Sığdır" },
            { tag: "fill", mode: "fill", next: "16:9", title: "Doldur" },
            { tag: "16:9", mode: "16:9", next: "4:3", title: "16:9" },
            { tag: "4:3 then the zooms", mode: "4:3", next: "zoom-125", title: "4:3" },
            { tag: "zoom 150", mode: "zoom-150", next: "zoom-200", title: "Yakınlaştır %150" },
            { tag: "the last starts over", mode: "zoom-200", next: "auto", title: "Yakınlaştır %200" },
            { tag: "case and blanks", mode: " FILL ", next: "16:9", title: "Doldur" },
            { tag: "unknown", mode: "stretch", next: "auto", title: "Otomatik" },
            { tag: "nothing", mode: undefined, next: "auto", title: "Otomatik" }
        ];
    }
    function test_pictureModes(data) {
        compare(Player.nextPictureMode(data.mode), data.next);
        compare(Player.pictureModeTitle(data.mode), data.title);
        compare(Player.pictureModeNotice(data.mode), "Görüntü: " + data.title);
    }
    function test_pictureModeEntriesAreTheControllersValues() {
        var ids = Player.pictureModeEntries().map(function (e) { return e.id; });
        compare(ids, ["auto", "fit", "fill", "16:9", "4:3", "zoom-125", "zoom-150", "zoom-200"]);
    }
}
