import QtQuick
import QtTest
import "qrc:/qml/logic/Personal.js" as Personal

TestCase {
    name: "Personal"

    function test_resumeClock_data() {
        return [
            { tag: "nothing", seconds: 0, text: "0:00" },
            { tag: "not a number", seconds: NaN, text: "0:00" },
            { tag: "negative", seconds: -3, text: "0:00" },
            { tag: "seconds", seconds: 42.9, text: "0:42" },
            { tag: "minutes keep one digit", seconds: 245, text: "4:05" },
            { tag: "just under an hour", seconds: 3599, text: "59:59" },
            { tag: "an hour", seconds: 3600, text: "1:00:00" },
            { tag: "hours pad minutes and seconds", seconds: 4204, text: "1:10:04" },
            { tag: "numeric text", seconds: "125", text: "2:05" }
        ];
    }
    function test_resumeClock(data) {
        compare(Personal.resumeClock(data.seconds), data.text);
    }

    function test_noticeText() {
        compare(Personal.resumeNoticeText(4204), "Kaldığın yerden devam ediliyor · 1:10:04");
    }

    function test_lookUpAndSeek_data() {
        return [
            { tag: "opening a new title", state: "resolving", key: "movie/a", checked: "", lookUp: true },
            { tag: "opening without an id", state: "resolving", key: "", checked: "", lookUp: false },
            { tag: "same title re-resolved", state: "resolving", key: "movie/a", checked: "movie/a", lookUp: false },
            { tag: "already playing", state: "playing", key: "movie/b", checked: "movie/a", lookUp: false },
            { tag: "opening stage", state: "opening", key: "episode/b", checked: "movie/a", lookUp: true }
        ];
    }
    function test_lookUpAndSeek(data) {
        compare(Personal.shouldLookUpResume(data.state, data.key, data.checked), data.lookUp);
    }

    function test_seek_data() {
        return [
            { tag: "picture up", state: "playing", key: "movie/a", pending: "movie/a", seconds: 40, seek: true },
            { tag: "still opening", state: "opening", key: "movie/a", pending: "movie/a", seconds: 40, seek: false },
            { tag: "another title now", state: "playing", key: "movie/b", pending: "movie/a", seconds: 40, seek: false },
            { tag: "nothing saved", state: "playing", key: "movie/a", pending: "movie/a", seconds: 0, seek: false }
        ];
    }
    function test_seek(data) {
        compare(Personal.shouldSeekToResume(data.state, data.key, data.pending, data.seconds), data.seek);
    }

    function test_upNextShown_data() {
        var next = { id: "e2", title: "İki" };
        return [
            { tag: "episode ended", kind: "episode", state: "ended", next: next, cancelled: "", shown: true },
            { tag: "still playing", kind: "episode", state: "playing", next: next, cancelled: "", shown: false },
            { tag: "no next episode", kind: "episode", state: "ended", next: {}, cancelled: "", shown: false },
            { tag: "null next", kind: "episode", state: "ended", next: null, cancelled: "", shown: false },
            { tag: "a movie", kind: "movie", state: "ended", next: next, cancelled: "", shown: false },
            { tag: "cancelled here", kind: "episode", state: "ended", next: next, cancelled: "episode/e1", shown: false },
            { tag: "cancelled elsewhere", kind: "episode", state: "ended", next: next, cancelled: "episode/e0", shown: true }
        ];
    }
    function test_upNextShown(data) {
        compare(Personal.upNextShown(data.kind, data.state, data.next, data.cancelled, "episode/e1"), data.shown);
    }

    function test_continueCards() {
        var cards = Personal.continueCards([
            { kind: "movie", id: "m1", title: "Uzun Film", artwork: "/p/m1.jpg", positionSeconds: 4204,
              durationSeconds: 7200, progress: 0.5839 },
            { kind: "episode", id: "e1", title: "3. Bölüm", seriesId: "s1", seriesTitle: "Kuzey",
              positionSeconds: 60, durationSeconds: 0, progress: 0 },
            { kind: "movie", id: "", title: "kimliksiz" },
            { kind: "live", id: "c1", title: "kanal" },
            { kind: "movie", id: "m2", title: "", positionSeconds: 50, durationSeconds: 100 }
        ]);
        compare(cards.length, 3, "records without an id or of another kind are left out");
        compare(cards[0].title, "Uzun Film");
        compare(cards[0].groupTitle, "50 dk kaldı");
        compare(cards[0].posterUrl, "/p/m1.jpg");
        fuzzyCompare(cards[0].progress, 0.5839, 0.0001);
        compare(cards[1].groupTitle, "Kuzey", "an episode names its series");
        compare(cards[1].progress, 0, "no duration: no progress");
        compare(cards[2].title, "Film");
        compare(cards[2].progress, 0.5, "progress worked out when the record has none");
        compare(Personal.continueCards(null), []);
    }

    function test_remainingText_data() {
        return [
            { tag: "seconds round up to a minute", seconds: 20, text: "1 dk kaldı" },
            { tag: "minutes", seconds: 601, text: "11 dk kaldı" },
            { tag: "whole hours", seconds: 7200, text: "2 sa kaldı" },
            { tag: "hours and minutes", seconds: 3000 + 3600, text: "1 sa 50 dk kaldı" }
        ];
    }
    function test_remainingText(data) {
        compare(Personal.remainingText(data.seconds), data.text);
    }

    function test_chosenTrack_data() {
        var tracks = [{ id: "eng", language: "en" }, { id: "tur", language: "tr" }];
        return [
            { tag: "listed", tracks: tracks, id: "tur", expected: tracks[1] },
            { tag: "subtitle off", tracks: tracks, id: "off", expected: "off" },
            { tag: "not listed", tracks: tracks, id: "deu", expected: null },
            { tag: "no list", tracks: undefined, id: "eng", expected: null }
        ];
    }
    function test_chosenTrack(data) {
        compare(Personal.chosenTrack(data.tracks, data.id), data.expected);
    }

    // A pick goes to the store call of the list it came from; one not in its list to none.
    function test_trackChoiceCall_data() {
        return [
            { tag: "audio track", kind: "audio", track: { id: "tur" }, call: "rememberAudioChoice" },
            { tag: "subtitle track", kind: "subtitle", track: { id: "tur" }, call: "rememberSubtitleChoice" },
            { tag: "subtitles off", kind: "subtitle", track: "off", call: "rememberSubtitleChoice" },
            { tag: "audio not listed", kind: "audio", track: null, call: "" },
            { tag: "subtitle not listed", kind: "subtitle", track: null, call: "" }
        ];
    }
    function test_trackChoiceCall(data) {
        compare(Personal.trackChoiceCall(data.kind, data.track), data.call);
    }

    function test_playIntent_data() {
        return [
            { tag: "movie", card: { kind: "movie", id: "m1", title: "A" }, action: "movie", id: "m1", series: "" },
            { tag: "episode", card: { kind: "episode", id: "e1", seriesId: "s1", title: "B" }, action: "episode",
              id: "e1", series: "s1" },
            { tag: "episode without its series", card: { kind: "episode", id: "e1", seriesId: "" }, action: "none",
              id: "", series: "" },
            { tag: "no id", card: { kind: "movie", id: " " }, action: "none", id: "", series: "" },
            { tag: "null", card: null, action: "none", id: "", series: "" }
        ];
    }
    function test_playIntent(data) {
        var intent = Personal.playIntent(data.card);
        compare(intent.action, data.action);
        if (intent.action === "movie")
            compare(intent.movie.id, data.id);
        if (intent.action === "episode") {
            compare(intent.episode.id, data.id);
            compare(intent.series.id, data.series);
        }
    }

    function test_pinValid_data() {
        return [
            { tag: "four digits", pin: "0420", valid: true },
            { tag: "spaces around", pin: " 1234 ", valid: true },
            { tag: "three digits", pin: "123", valid: false },
            { tag: "five digits", pin: "12345", valid: false },
            { tag: "letters", pin: "12a4", valid: false },
            { tag: "Arabic-Indic digits", pin: "\u0661\u0662\u0663\u0664", valid: false },
            { tag: "empty", pin: "", valid: false },
            { tag: "undefined", pin: undefined, valid: false }
        ];
    }
    function test_pinValid(data) {
        compare(Personal.pinValid(data.pin), data.valid);
    }

    function test_pinResultText_data() {
        return [
            { tag: "set", action: "set", ok: true, message: "", text: "PIN kaydedildi." },
            { tag: "cleared", action: "clear", ok: true, message: "", text: "PIN kaldırıldı." },
            { tag: "unlocked", action: "unlock", ok: true, message: "", text: "Yetişkin içerikler bu oturum için açıldı." },
            { tag: "store's message", action: "unlock", ok: false, message: "PIN yanlış.", text: "PIN yanlış." },
            { tag: "no message", action: "set", ok: false, message: "", text: "İşlem tamamlanamadı." }
        ];
    }
    function test_pinResultText(data) {
        compare(Personal.pinResultText(data.action, data.ok, data.message), data.text);
    }
}
