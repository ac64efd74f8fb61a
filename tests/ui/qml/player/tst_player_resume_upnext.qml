import QtQuick
import QtTest
import qml

// MoviePlayerShell starting a title where it was left and offering the next
// episode, with the chrome in the scene and a controller double that walks
// through the states a real one reports.
Item {
    id: root
    width: 1400
    height: 800

    Component {
        id: controllerComponent
        QtObject {
            property string state: "idle"
            property bool paused: false
            property real volume: 1
            property bool muted: false
            property real positionSeconds: 0
            property real durationSeconds: 0
            property var audioTracks: []
            property var subtitleTracks: []
            property string activeContentKind: ""
            property string activeContentId: ""
            property var recommendedNextEpisode: ({})
            property var calls: []

            function note(call) { calls = calls.concat([call]); }
            function open(kind, id) {
                activeContentKind = kind;
                activeContentId = id;
                state = "resolving";
            }
            function seekTo(seconds) { note("seekTo:" + seconds); }
            function seekBy(seconds) { note("seekBy:" + seconds); }
            function playRecommendedNextEpisode() {
                note("playNext");
                open("episode", recommendedNextEpisode.id);
            }
            function stop() { note("stop"); }
            function pause() {}
            function resume() {}
            function refreshVideoLayout() {}
        }
    }

    Component {
        id: shellComponent
        MoviePlayerShell {
            width: 1200
            height: 700
            useOverlayWindow: false
        }
    }

    TestCase {
        name: "PlayerResumeAndUpNext"
        when: windowShown

        property var controller: null
        property var lookups: []
        property var saved: ({ "movie/m1": 4204, "episode/e1": 95 })

        // The product's values, read once: a test shortens them and cleanup() puts them back.
        property int productResumeNotice: 0
        property int productUpNextTick: 0
        function initTestCase() {
            productResumeNotice = Timings.resumeNotice;
            productUpNextTick = Timings.upNextTick;
        }
        function cleanup() {
            Timings.resumeNotice = productResumeNotice;
            Timings.upNextTick = productUpNextTick;
        }

        function lookup(kind, id) {
            lookups = lookups.concat([kind + "/" + id]);
            return saved[kind + "/" + id] || 0;
        }
        function makeShell(kind) {
            controller = createTemporaryObject(controllerComponent, root);
            lookups = [];
            var shell = createTemporaryObject(shellComponent, root, {
                controller: controller, contentKind: kind, resumeLookup: lookup
            });
            verify(shell);
            return shell;
        }
        function part(shell, name) {
            var found = findChild(shell, name);
            verify(found, "no part " + name);
            return found;
        }
        function seeks() {
            return controller.calls.filter(function (c) { return c.indexOf("seekTo:") === 0; });
        }

        function test_resumesOnceThePictureStarts() {
            var shell = makeShell("movie");
            controller.open("movie", "m1");
            controller.state = "opening";
            compare(seeks(), [], "no seek before the picture");
            compare(part(shell, "resumeNotice").visible, false);
            controller.state = "playing";
            compare(seeks(), ["seekTo:4204"]);
            tryCompare(part(shell, "resumeNotice"), "visible", true);
            compare(part(shell, "resumeNoticeText").text, "Kaldığın yerden devam ediliyor · 1:10:04");

            // Buffering and playing again, or a re-resolution of the same title, seek no more.
            controller.state = "buffering";
            controller.state = "playing";
            controller.state = "resolving";
            controller.state = "playing";
            compare(seeks(), ["seekTo:4204"]);
            compare(lookups, ["movie/m1"]);
        }

        function test_restartButtonSeeksToZeroAndHides() {
            var shell = makeShell("movie");
            controller.open("movie", "m1");
            controller.state = "playing";
            mouseClick(part(shell, "restartButton"));
            compare(seeks(), ["seekTo:4204", "seekTo:0"]);
            compare(part(shell, "resumeNotice").visible, false);
        }

        // The notice's time shortened from the product's 8 seconds (Timings' own table checks that).
        function test_noticeGoesAfterItsTime() {
            Timings.resumeNotice = 800;
            var shell = makeShell("movie");
            controller.open("movie", "m1");
            controller.state = "playing";
            verify(shell.resumeNoticeShown);
            wait(600);
            verify(shell.resumeNoticeShown, "still shown before its time");
            tryCompare(shell, "resumeNoticeShown", false, 2500);
        }

        function test_noResume_data() {
            return [
                { tag: "nothing saved", kind: "movie", id: "m2" },
                { tag: "another kind is playing", kind: "episode", id: "m1" }
            ];
        }
        function test_noResume(data) {
            var shell = makeShell("movie");
            controller.open(data.kind, data.id);
            controller.state = "playing";
            compare(seeks(), []);
            compare(part(shell, "resumeNotice").visible, false);
        }

        // Seconds of 150 ms instead of the product's 1000.
        function test_upNextCountsDownAndPlays() {
            Timings.upNextTick = 150;
            var shell = makeShell("episode");
            controller.recommendedNextEpisode = { id: "e2", title: "2. Bölüm: Dönüş" };
            controller.open("episode", "e1");
            controller.state = "playing";
            compare(part(shell, "upNextCard").visible, false, "no card while the episode plays");
            controller.state = "ended";
            tryCompare(part(shell, "upNextCard"), "visible", true);
            compare(part(shell, "upNextTitle").text, "2. Bölüm: Dönüş");
            compare(part(shell, "upNextCountdown").text, "10 saniye içinde başlıyor");
            tryCompare(part(shell, "upNextCountdown"), "text", "9 saniye içinde başlıyor", 1500);
            verify(controller.calls.indexOf("playNext") < 0);
            tryVerify(function () { return controller.calls.indexOf("playNext") >= 0; }, 11000);
            compare(controller.activeContentId, "e2");
            compare(part(shell, "upNextCard").visible, false);
        }

        function test_upNextButtons_data() {
            return [
                { tag: "play now", button: "upNextPlayButton", plays: true },
                { tag: "cancel", button: "upNextCancelButton", plays: false }
            ];
        }
        function test_upNextButtons(data) {
            // Seconds of 50 ms: the wait below outlasts the whole countdown.
            Timings.upNextTick = 50;
            var shell = makeShell("episode");
            controller.recommendedNextEpisode = { id: "e2", title: "İkinci" };
            controller.open("episode", "e1");
            controller.state = "playing";
            controller.state = "ended";
            mouseClick(part(shell, data.button));
            compare(controller.calls.indexOf("playNext") >= 0, data.plays);
            if (!data.plays) {
                compare(part(shell, "upNextCard").visible, false);
                wait(1000);
                verify(controller.calls.indexOf("playNext") < 0, "a cancelled card plays nothing later");
            }
        }

        function test_noUpNextWithoutANextEpisodeOrForAMovie_data() {
            return [
                { tag: "last episode", kind: "episode", next: {} },
                { tag: "movie", kind: "movie", next: { id: "e2", title: "X" } }
            ];
        }
        function test_noUpNextWithoutANextEpisodeOrForAMovie(data) {
            var shell = makeShell(data.kind);
            controller.recommendedNextEpisode = data.next;
            controller.open(data.kind, "x1");
            controller.state = "ended";
            compare(part(shell, "upNextCard").visible, false);
        }
    }
}
