import QtQuick
import QtTest
import qml

// MoviePlayerShell alone, its chrome drawn in the scene (no overlay window),
// with a controller double that records every call.
Item {
    id: root
    width: 1400
    height: 800

    // Keys the shell lets through end up here.
    Item {
        id: keySink
        anchors.fill: parent
        property var passed: []
        Keys.onPressed: (event) => { keySink.passed = keySink.passed.concat([event.key]); }
    }

    Component {
        id: controllerComponent
        QtObject {
            property string state: "idle"
            property string lastError: ""
            property bool paused: false
            property real volume: 0.5
            property bool muted: false
            property real positionSeconds: 0
            property real durationSeconds: 0
            property var audioTracks: []
            property string selectedAudioTrackId: ""
            property var subtitleTracks: []
            property string selectedSubtitleTrackId: "off"
            property string activeContentKind: "movie"
            property int activeVideoSlot: 0
            property string videoFillMode: "auto"
            property var recommendedNextEpisode: ({})
            property var calls: []

            function note(call) { calls = calls.concat([call]); }
            function pause() { note("pause"); }
            function resume() { note("resume"); }
            function togglePause() { note("togglePause"); }
            function seekBy(seconds) { note("seekBy:" + seconds); }
            function seekTo(seconds) { note("seekTo:" + seconds); }
            function setVolume(value) { note("setVolume:" + value); volume = value; }
            function toggleMuted() { note("toggleMuted"); muted = !muted; }
            function selectAudioTrack(id) { note("selectAudioTrack:" + id); selectedAudioTrackId = id; }
            function selectSubtitleTrack(id) { note("selectSubtitleTrack:" + id); selectedSubtitleTrackId = id; }
            function stop() { note("stop"); }
            function refreshVideoLayout() { note("refreshVideoLayout"); }
            function setVideoSurfaceHandle(slot, handle) { note("surfaceHandle:" + slot + ":" + handle); }
            function setVideoSurfaceGeometry(slot, width, height) { note("surfaceSize:" + slot); }
        }
    }

    // Stands in for the native surface host: same inputs, a made-up handle.
    Component {
        id: fakeSurfaceComponent
        Item {
            objectName: "fakeSurfaceHost"
            property var controller: null
            property int slotIndex: -1
            function syncSurfaceBinding() {
                if (controller)
                    controller.setVideoSurfaceHandle(slotIndex, 77);
            }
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

    SignalSpy { id: closeSpy; signalName: "closeRequested" }
    SignalSpy { id: fullscreenSpy; signalName: "toggleWindowFullscreenRequested" }

    TestCase {
        name: "MoviePlayerShell"
        when: windowShown

        property var shell: null
        property var controller: null

        function init() {
            controller = createTemporaryObject(controllerComponent, root);
            shell = createShell({ controller: controller });
            keySink.passed = [];
        }
        function createShell(properties) {
            var created = createTemporaryObject(shellComponent, keySink, properties);
            verify(created);
            closeSpy.target = created;
            fullscreenSpy.target = created;
            closeSpy.clear();
            fullscreenSpy.clear();
            return created;
        }

        // Popups, list rows and loaded items are reached through the item tree.
        function findItem(item, name) {
            if (!item)
                return null;
            if (item.objectName === name)
                return item;
            var kids = item.children;
            for (var i = 0; kids && i < kids.length; ++i) {
                var found = findItem(kids[i], name);
                if (found)
                    return found;
            }
            return null;
        }
        function part(name) {
            var found = findChild(shell, name);
            verify(found, "no part " + name);
            return found;
        }
        function entry(list, name) {
            var found = findItem(list.contentItem, name);
            verify(found, "no entry " + name);
            return found;
        }
        function play() {
            controller.state = "playing";
            controller.positionSeconds = 12;
            controller.durationSeconds = 5400;
        }
        function callsStartingWith(prefix) {
            return controller.calls.filter(function (c) { return c.indexOf(prefix) === 0; });
        }

        function test_keys_data() {
            return [
                { tag: "Space toggles pause", key: Qt.Key_Space, call: "togglePause" },
                { tag: "Left seeks back", key: Qt.Key_Left, call: "seekBy:-10" },
                { tag: "Right seeks on", key: Qt.Key_Right, call: "seekBy:10" },
                { tag: "Up raises the volume", key: Qt.Key_Up, volume: 0.5, call: "setVolume:0.55" },
                { tag: "Up stops at 1", key: Qt.Key_Up, volume: 0.98, call: "setVolume:1" },
                { tag: "Down lowers the volume", key: Qt.Key_Down, volume: 0.5, call: "setVolume:0.45" },
                { tag: "Down stops at 0", key: Qt.Key_Down, volume: 0.02, call: "setVolume:0" },
                { tag: "M mutes", key: Qt.Key_M, call: "toggleMuted" },
                { tag: "F asks for full screen", key: Qt.Key_F, fullscreen: true },
                { tag: "Return asks for full screen", key: Qt.Key_Return, fullscreen: true },
                { tag: "Enter asks for full screen", key: Qt.Key_Enter, fullscreen: true },
                { tag: "other keys pass", key: Qt.Key_B, passes: true },
                { tag: "N is for episodes", key: Qt.Key_N, passes: true },
                { tag: "Escape is the window's", key: Qt.Key_Escape, passes: true },
                { tag: "modified keys are the window's", key: Qt.Key_F, modifiers: Qt.ControlModifier, passes: true },
                { tag: "nothing without a controller", key: Qt.Key_Space, noController: true, passes: true }
            ];
        }
        function test_keys(data) {
            if (data.noController)
                shell = createShell({ controller: null });
            if (data.volume !== undefined)
                controller.volume = data.volume;
            verify(shell.activeFocus, "the shell takes the focus when created");
            shell.controlsVisible = false;
            controller.calls = [];
            keyClick(data.key, data.modifiers === undefined ? Qt.NoModifier : data.modifiers);
            if (data.passes) {
                compare(keySink.passed[keySink.passed.length - 1], data.key);
                compare(controller.calls, []);
                compare(fullscreenSpy.count, 0);
                return;
            }
            compare(keySink.passed, [], "the key is consumed");
            compare(controller.calls, data.call ? [data.call] : []);
            compare(fullscreenSpy.count, data.fullscreen ? 1 : 0);
            verify(shell.controlsVisible, "a key shows the controls");
        }

        // The picture key steps through the modes and names the new one for a moment; the list
        // in the controls picks one directly; both go to the controller's videoFillMode.
        function test_pictureModeFromKeyAndList() {
            play();
            shell.pictureNoticeMs = 150;
            verify(!part("pictureNotice").visible);
            keyClick(Qt.Key_A);
            compare(controller.videoFillMode, "fit");
            verify(part("pictureNotice").visible);
            compare(part("pictureNoticeText").text, "Görüntü: Sığdır");
            keyClick(Qt.Key_A);
            compare(controller.videoFillMode, "fill");
            compare(part("pictureNoticeText").text, "Görüntü: Doldur");
            tryVerify(function () { return !part("pictureNotice").visible; }, 1000);

            mouseClick(part("pictureButton"));
            verify(shell.pictureListOpen);
            verify(shell.controlsPinned, "an open list keeps the controls up");
            var list = part("pictureList");
            tryVerify(function () { return list.opened; });
            compare(list.selectedId, "fill");
            tryVerify(function () { return findItem(list.contentItem, "pictureEntry_16:9") !== null; });
            mouseClick(entry(list, "pictureEntry_16:9"));
            compare(controller.videoFillMode, "16:9");
            verify(!shell.pictureListOpen);
            compare(part("pictureNoticeText").text, "Görüntü: 16:9");
        }

        // An episode's previous and next: buttons and keys, only where there is one.
        function test_previousAndNextEpisode() {
            shell = createShell({ controller: controller, contentKind: "episode" });
            var spy = createTemporaryObject(episodeSpy, root, { target: shell });
            controller.activeContentKind = "episode";
            play();
            verify(part("previousEpisodeButton").visible);
            verify(!part("previousEpisodeButton").enabled);
            verify(!part("nextEpisodeButton").enabled);
            keyClick(Qt.Key_N);
            compare(spy.count, 0);

            shell.previousEpisode = { id: "e1", title: "Bedel" };
            controller.recommendedNextEpisode = { id: "e3", title: "Son" };
            mouseClick(part("previousEpisodeButton"));
            keyClick(Qt.Key_N);
            keyClick(Qt.Key_P);
            compare(spy.count, 3);
            compare([spy.signalArguments[0][0].id, spy.signalArguments[1][0].id, spy.signalArguments[2][0].id],
                    ["e1", "e3", "e1"]);
            // A film has neither.
            shell = createShell({ controller: controller, contentKind: "movie" });
            verify(!part("previousEpisodeButton").visible);
            verify(!part("nextEpisodeButton").visible);
        }
        Component {
            id: episodeSpy
            SignalSpy { signalName: "episodeRequested" }
        }

        function test_focusReturnsWhenShownAgain() {
            var other = createTemporaryObject(focusTaker, root);
            other.forceActiveFocus();
            verify(!shell.activeFocus);
            shell.visible = false;
            shell.visible = true;
            verify(shell.activeFocus);
        }
        Component {
            id: focusTaker
            Item { focus: true }
        }

        function test_hidingStopsOnlyItsOwnPlayback_data() {
            return [
                { tag: "own kind playing", kind: "movie", state: "playing", stops: true },
                { tag: "own kind failed", kind: "movie", state: "error", stops: true },
                { tag: "own kind idle", kind: "movie", state: "idle", stops: false },
                { tag: "another kind", kind: "episode", state: "playing", stops: false },
                { tag: "nothing active", kind: "", state: "opening", stops: false }
            ];
        }
        function test_hidingStopsOnlyItsOwnPlayback(data) {
            controller.activeContentKind = data.kind;
            controller.state = data.state;
            controller.calls = [];
            shell.visible = false;
            compare(callsStartingWith("stop").length, data.stops ? 1 : 0);
        }

        function test_surfaceHostWhileItsKindPlays() {
            shell = createShell({ controller: controller, contentKind: "episode",
                                  videoSurfaceComponent: fakeSurfaceComponent });
            compare(shell.surfaceHost, null);
            controller.calls = [];
            controller.activeContentKind = "episode";
            verify(shell.surfaceHost);
            compare(shell.surfaceHost.controller, controller);
            compare(controller.calls, ["surfaceHandle:0:77"]);
            controller.activeContentKind = "movie";
            compare(shell.surfaceHost, null);
        }

        function test_togglePlayback_data() {
            return [
                { tag: "playing pauses", state: "playing", paused: false, call: "pause" },
                { tag: "buffering pauses", state: "buffering", paused: false, call: "pause" },
                { tag: "paused resumes", state: "paused", paused: true, call: "resume" },
                { tag: "paused flag resumes", state: "playing", paused: true, call: "resume" },
                { tag: "ended resumes", state: "ended", paused: false, call: "resume" }
            ];
        }
        function test_togglePlayback(data) {
            controller.state = data.state;
            controller.paused = data.paused;
            controller.calls = [];
            var button = part("playPauseButton");
            verify(button.enabled);
            compare(button.iconName, data.call === "resume" ? "play" : "pause");
            mouseClick(button);
            compare(controller.calls, [data.call]);
        }

        function test_playButtonWaitsForTheStream() {
            controller.state = "opening";
            verify(!part("playPauseButton").enabled);
            controller.state = "idle";
            verify(!part("playPauseButton").enabled);
            controller.state = "buffering";
            verify(part("playPauseButton").enabled);
        }

        function test_seekPreviewSeeksOnlyOnRelease() {
            var timeline = part("timeline");
            verify(!timeline.enabled, "no duration, no seeking");
            controller.state = "playing";
            controller.durationSeconds = 100;
            controller.positionSeconds = 20;
            verify(timeline.enabled);
            compare(part("positionText").text, "00:20");
            compare(part("durationText").text, "01:40");
            controller.calls = [];

            // Grab the handle where it stands: the preview starts at the position.
            var y = timeline.height / 2;
            var handleX = timeline.leftPadding + 0.2 * (timeline.availableWidth - 18) + 9;
            mousePress(timeline, handleX, y);
            fuzzyCompare(shell.seekPreviewSeconds, 20, 0.5);
            verify(shell.controlsPinned, "a held timeline pins the controls");
            mouseMove(timeline, timeline.width * 0.5, y, -1, Qt.LeftButton);
            mouseMove(timeline, timeline.width * 0.75, y, -1, Qt.LeftButton);
            var preview = shell.seekPreviewSeconds;
            verify(preview > 60 && preview < 90, "preview " + preview);
            // Playback moves on underneath; the timeline keeps showing the preview.
            controller.positionSeconds = 21;
            compare(timeline.value, preview);
            compare(part("positionText").text, shell.formatClock(preview));
            compare(callsStartingWith("seekTo"), []);

            mouseRelease(timeline, timeline.width * 0.75, y);
            compare(callsStartingWith("seekTo"), ["seekTo:" + shell.seekPreviewSeconds]);
            verify(Math.abs(shell.seekPreviewSeconds - preview) < 1);
            verify(!shell.controlsPinned);
            compare(part("positionText").text, "00:21");
        }

        function test_artworkAddress_data() {
            return [
                { tag: "relative path", url: "/posters/a.jpg", base: "http://127.0.0.1:1/",
                  source: "http://127.0.0.1:1/posters/a.jpg" },
                { tag: "web address", url: "http://127.0.0.1:1/b.png", base: "", source: "http://127.0.0.1:1/b.png" },
                { tag: "local file refused", url: "file:///etc/passwd", base: "https://api.example.com", source: "" },
                { tag: "script refused", url: "javascript:alert(1)", base: "", source: "" },
                { tag: "no artwork", url: "", base: "https://api.example.com", source: "" }
            ];
        }
        function test_artworkAddress(data) {
            // Nothing listens there: the load fails at once, and the failure is reported.
            if (data.source.length > 0)
                ignoreWarning(new RegExp("Connection refused"));
            shell = createShell({ controller: controller, artworkUrl: data.url, artworkBaseUrl: data.base });
            compare(String(part("poster").source), data.source);
            if (data.source.length > 0)
                tryCompare(part("poster"), "status", Image.Error);
            verify(!part("poster").visible, "nothing loaded, nothing shown");
        }

        function test_subtitleChoice_data() {
            return [
                { tag: "a track", choose: "s2", selectedBefore: "off" },
                { tag: "off", choose: "off", selectedBefore: "s1" }
            ];
        }
        function test_subtitleChoice(data) {
            play();
            var button = part("subtitleButton");
            verify(!button.visible, "no tracks, no button");
            shell.subtitleListOpen = true;
            verify(!shell.subtitleListOpen, "the list never opens without tracks");

            controller.subtitleTracks = [{ id: "s1", title: "Türkçe" }, { id: "s2", title: "English" }];
            controller.selectedSubtitleTrackId = data.selectedBefore;
            verify(button.visible);
            mouseClick(button);
            var list = part("subtitleList");
            tryCompare(list, "opened", true);
            verify(button.activeLook);
            verify(shell.controlsPinned);

            var off = entry(list, "subtitleEntry_off");
            compare(off.text, "Altyazı Kapalı");
            verify(off.y < entry(list, "subtitleEntry_s1").y, "\"off\" comes first");
            compare(entry(list, "subtitleEntry_s2").text, "English");
            verify(entry(list, "subtitleEntry_" + data.selectedBefore).selected);
            verify(!entry(list, "subtitleEntry_" + data.choose).selected);

            shell.controlsVisible = false;
            controller.calls = [];
            mouseClick(entry(list, "subtitleEntry_" + data.choose));
            compare(controller.calls, ["selectSubtitleTrack:" + data.choose]);
            verify(!shell.subtitleListOpen);
            tryCompare(list, "visible", false);
            verify(shell.controlsVisible);
            verify(entry(list, "subtitleEntry_" + data.choose).selected);
        }

        function test_subtitleListClosesWhenTracksGo() {
            controller.subtitleTracks = [{ id: "s1", title: "Türkçe" }];
            mouseClick(part("subtitleButton"));
            var list = part("subtitleList");
            tryCompare(list, "opened", true);
            controller.subtitleTracks = [];
            verify(!shell.subtitleListOpen);
            tryCompare(list, "visible", false);
            verify(!part("subtitleButton").visible);
        }

        function test_subtitleButtonTogglesItsList() {
            controller.subtitleTracks = [{ id: "s1", title: "Türkçe" }];
            var button = part("subtitleButton");
            mouseClick(button);
            tryCompare(part("subtitleList"), "opened", true);
            // The press on the button itself must not close the list only to reopen it.
            mouseClick(button);
            verify(!shell.subtitleListOpen);
            tryCompare(part("subtitleList"), "visible", false);
            mouseClick(button);
            tryCompare(part("subtitleList"), "opened", true);
            // A press elsewhere closes it.
            mouseClick(part("videoArea"), 300, 200);
            tryCompare(part("subtitleList"), "visible", false);
            verify(!shell.subtitleListOpen);
        }

        function test_audioButtonNeedsTwoTracks_data() {
            return [
                { tag: "none", tracks: [], shown: false },
                { tag: "one", tracks: [{ id: "a1", title: "Türkçe" }], shown: false },
                { tag: "two", tracks: [{ id: "a1", title: "Türkçe" }, { id: "a2", title: "" }], shown: true }
            ];
        }
        function test_audioButtonNeedsTwoTracks(data) {
            controller.audioTracks = data.tracks;
            compare(part("audioButton").visible, data.shown);
            shell.audioListOpen = true;
            compare(shell.audioListOpen, data.shown);
        }

        function test_audioChoice() {
            play();
            controller.audioTracks = [{ id: "a1", title: "Türkçe" }, { id: "a2", title: "" }];
            controller.selectedAudioTrackId = "a1";
            controller.subtitleTracks = [{ id: "s1", title: "Türkçe" }];
            shell.subtitleListOpen = true;

            // An open list holds the pointer: the first click beside it only closes it.
            mouseClick(part("audioButton"));
            verify(!shell.subtitleListOpen);
            verify(!shell.audioListOpen, "a click outside an open list reaches nothing else");
            mouseClick(part("audioButton"));
            var list = part("audioList");
            tryCompare(list, "opened", true);
            shell.subtitleListOpen = true;
            verify(!shell.audioListOpen, "one list at a time");
            shell.audioListOpen = true;
            verify(!shell.subtitleListOpen, "one list at a time");
            verify(shell.controlsPinned);
            compare(entry(list, "audioEntry_a1").text, "Türkçe");
            compare(entry(list, "audioEntry_a2").text, "Ses parçası");
            verify(entry(list, "audioEntry_a1").selected);
            verify(!entry(list, "audioEntry_a2").selected);

            shell.controlsVisible = false;
            controller.calls = [];
            mouseClick(entry(list, "audioEntry_a2"));
            compare(controller.calls, ["selectAudioTrack:a2"]);
            verify(!shell.audioListOpen);
            verify(shell.controlsVisible);

            // Open again; the tracks drop to one: the list closes and the button goes.
            mouseClick(part("audioButton"));
            tryCompare(list, "opened", true);
            controller.audioTracks = [{ id: "a1", title: "Türkçe" }];
            verify(!shell.audioListOpen);
            tryCompare(list, "visible", false);
            verify(!part("audioButton").visible);
        }

        function test_statusCard_data() {
            return [
                { tag: "movie opening", kind: "movie", state: "opening", error: "", shown: true, busy: true,
                  title: "Film hazırlanıyor", message: "Film bağlanıyor. İlk kare geldiğinde oynatıcı aktif hale gelir." },
                { tag: "episode resolving", kind: "episode", state: "resolving", error: "", shown: true, busy: true,
                  title: "Bölüm hazırlanıyor", message: "Bölüm bağlanıyor. İlk kare geldiğinde oynatıcı aktif hale gelir." },
                { tag: "movie error", kind: "movie", state: "error", error: "Kaynak bulunamadı", shown: true, busy: false,
                  title: "Film açılamadı", message: "Kaynak bulunamadı" },
                { tag: "markup stays text", kind: "episode", state: "error", error: "<b>Hata</b>", shown: true,
                  busy: false, title: "Bölüm açılamadı", message: "<b>Hata</b>" },
                { tag: "error after the start", kind: "movie", state: "error", error: "Bağlantı koptu", position: 30,
                  shown: false },
                { tag: "buffering", kind: "movie", state: "buffering", error: "", shown: false },
                { tag: "idle", kind: "movie", state: "idle", error: "", shown: false }
            ];
        }
        function test_statusCard(data) {
            shell = createShell({ controller: controller, contentKind: data.kind });
            controller.state = data.state;
            controller.lastError = data.error;
            if (data.position)
                controller.positionSeconds = data.position;
            var card = part("statusCard");
            compare(card.visible, data.shown);
            if (!data.shown)
                return;
            compare(part("statusTitle").text, data.title);
            compare(part("statusMessage").text, data.message);
            compare(part("statusMessage").textFormat, Text.PlainText);
            compare(part("statusBusy").running, data.busy);
        }

        function test_controlsHideAfterTheDelayWhilePlaying() {
            shell.hideDelay = 150;
            verify(shell.controlsVisible);
            play();
            tryCompare(shell, "controlsVisible", false, 2000);
            tryCompare(part("controlBar"), "visible", false, 2000);
            verify(!part("closeFrame").visible);
            // Pointer movement over the video brings them back.
            mouseMove(part("videoArea"), 400, 300);
            verify(shell.controlsVisible);
            tryCompare(shell, "controlsVisible", false, 2000);
        }

        function test_controlsStay_data() {
            return [
                { tag: "paused", set: function (c, s) { c.paused = true; }, clear: function (c, s) { c.paused = false; } },
                { tag: "status card", set: function (c, s) { c.state = "opening"; c.positionSeconds = 0; c.durationSeconds = 0; },
                  clear: function (c, s) { c.state = "playing"; c.positionSeconds = 1; } },
                { tag: "error", set: function (c, s) { c.state = "error"; }, clear: function (c, s) { c.state = "playing"; } },
                { tag: "volume slider held", set: function (c, s) { s.volumeSliderHeld = true; },
                  clear: function (c, s) { s.volumeSliderHeld = false; } },
                { tag: "subtitle list open", set: function (c, s) { c.subtitleTracks = [{ id: "s1", title: "TR" }]; s.subtitleListOpen = true; },
                  clear: function (c, s) { s.subtitleListOpen = false; } }
            ];
        }
        function test_controlsStay(data) {
            shell.hideDelay = 150;
            play();
            tryCompare(shell, "controlsVisible", false, 2000);
            data.set(controller, shell);
            verify(shell.controlsVisible, "shown as the condition starts");
            shell.showControls();
            wait(500);
            verify(shell.controlsVisible, "never hidden meanwhile");
            verify(part("controlBar").visible);
            data.clear(controller, shell);
            tryCompare(shell, "controlsVisible", false, 2000);
        }

        function test_closeAndFullScreenButtons() {
            mouseClick(part("closeButton"));
            compare(closeSpy.count, 1);
            var button = part("fullscreenButton");
            compare(button.iconName, "fullscreen");
            mouseClick(button);
            compare(fullscreenSpy.count, 1);
            controller.calls = [];
            shell.windowIsFullscreen = true;
            compare(button.iconName, "fullscreen-exit");
            compare(controller.calls, ["refreshVideoLayout"]);
            compare(part("videoArea").width, shell.width);
        }

        function test_volumeControls() {
            controller.volume = 0.4;
            compare(part("volumePercent").percent, 40);
            compare(part("muteButton").iconName, "volume");
            mouseClick(part("muteButton"));
            compare(controller.calls, ["toggleMuted"]);
            compare(part("muteButton").iconName, "muted");
            compare(part("volumeSlider").value, 0);
            compare(part("volumePercent").percent, 0);
        }
    }
}
