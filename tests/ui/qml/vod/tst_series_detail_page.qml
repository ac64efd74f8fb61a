import QtQuick
import QtTest
import qml
import "qrc:/qml/logic/Vod.js" as Vod

// SeriesDetailPage alone: a series record, the lead episode and a controller
// double as inputs; intents watched with SignalSpy.
Item {
    id: root
    width: 1400
    height: 900

    QtObject {
        id: fakeController
        property string lastError: ""
        property string state: "idle"
        property string activeContentKind: ""
        property int activeVideoSlot: 0
        property bool paused: false
        property bool muted: false
        property real volume: 1
        property real positionSeconds: 0
        property real durationSeconds: 0
        property var audioTracks: []
        property var subtitleTracks: []
    }

    function ep(id, season, number, allowed) {
        var e = { id: id, title: "Bölüm " + id, seasonNumber: season, episodeNumber: number };
        if (allowed !== undefined)
            e.playbackAllowed = allowed;
        return e;
    }
    readonly property var yali: ({
        id: "s1", title: "Yalı Sırları",
        seasons: [
            { seasonNumber: 1, episodes: [ep("a1", 1, 1, true), ep("a2", 1, 2, true), ep("a3", 1, 3)] },
            { seasonNumber: 2, episodes: [ep("b1", 2, 1, true), ep("b2", 2, 2, false)] }
        ],
        featuredEpisode: ep("b1", 2, 1, true)
    })
    readonly property var konak: ({
        id: "s2", title: "Konak",
        seasons: [{ seasonNumber: 1, episodes: [ep("k1", 1, 1, true)] }, { seasonNumber: 2, episodes: [] }]
    })

    Component {
        id: pageComponent
        SeriesDetailPage {
            width: root.width
            height: root.height
            controller: fakeController
        }
    }

    SignalSpy { id: playSpy; signalName: "playEpisodeRequested" }
    SignalSpy { id: exitSpy; signalName: "exitDetailRequested" }
    SignalSpy { id: retrySpy; signalName: "retryPlaybackRequested" }

    TestCase {
        name: "SeriesDetailPage"
        when: windowShown

        property var page: null

        // The pills the page shows now, in order.
        function pills(name) {
            var repeater = findChild(page, name === "seasonPill" ? "seasonRepeater" : "episodeRepeater");
            var found = [];
            for (var i = 0; i < repeater.count; ++i)
                found.push(repeater.itemAt(i));
            return found;
        }
        function selectedSeason() {
            var lit = pills("seasonPill").filter(function (p) { return p.selected; });
            return lit.length === 1 ? lit[0].text : lit.length + " lit";
        }

        function init() {
            fakeController.lastError = "";
            page = createTemporaryObject(pageComponent, root, {
                series: root.yali,
                episode: Vod.leadEpisode(root.yali)
            });
            verify(page);
            for (var spy of [playSpy, exitSpy, retrySpy]) {
                spy.clear();
                spy.target = page;
            }
            waitForRendering(page);
        }

        // The store's marks on the pills (labels and look otherwise as before), read again when
        // the store's revision moves; "Devam et" plays the episode in progress.
        function test_episodePillsShowTheStoresMarks() {
            var marks = { b1: { watched: true, progress: 0 }, b2: { watched: false, progress: 0.5 } };
            page.titleMark = function (kind, id) { return kind === "episode" ? marks[id] || null : null; };
            page.titleMarksRevision = 1;
            waitForRendering(page);
            var shown = pills("episodePill");
            compare(shown.map(function (p) { return p.text; }), ["Bölüm 1", "Bölüm 2"]);
            verify(findChild(shown[0], "watchedMark").visible);
            verify(!findChild(shown[0], "resumeBar").visible);
            verify(!findChild(shown[1], "watchedMark").visible);
            verify(findChild(shown[1], "resumeBar").visible);
            compare(shown[0].Accessible.name, "Bölüm 1: Bölüm b1, izlendi");
            compare(shown[1].Accessible.name, "Bölüm 2: Bölüm b2, %50 izlendi, kilitli");

            marks.b1 = { watched: true, progress: 0.25 };
            page.titleMarksRevision = 2;
            verify(findChild(pills("episodePill")[0], "resumeBar").visible);

            verify(!findChild(page, "continueButton").visible);
            page.continueWatching = [{ kind: "movie", id: "a1" }, { kind: "episode", id: "a2", progress: 0.4 }];
            var resume = findChild(page, "continueButton");
            tryVerify(function () { return resume.visible; });
            compare(resume.text, "Devam et: 1. Sezon, 2. Bölüm");
            mouseClick(resume);
            compare(playSpy.count, 1);
            compare(playSpy.signalArguments[0][0].id, "a2");
            compare(selectedSeason(), "1. Sezon");
        }

        function test_opensOnTheLeadEpisodesSeason() {
            compare(findChild(page, "seriesTitle").text, "Yalı Sırları");
            compare(selectedSeason(), "2. Sezon");
            compare(findChild(page, "episodesHeading").text, "2. Sezon");
            var shown = pills("episodePill");
            compare(shown.map(function (p) { return p.text; }), ["Bölüm 1", "Bölüm 2"]);
            verify(shown[0].selected && shown[0].enabled);
            verify(!shown[1].selected && !shown[1].enabled); // locked
        }

        function test_episodeClickPlaysAndStaysActive() {
            mouseClick(pills("seasonPill")[0]);
            compare(findChild(page, "episodesHeading").text, "1. Sezon");
            waitForRendering(page); // the new pills laid out
            var shown = pills("episodePill");
            verify(!shown[2].enabled); // no flag: locked here
            mouseClick(shown[2]);
            compare(playSpy.count, 0);
            mouseClick(shown[1]);
            compare(playSpy.count, 1);
            compare(playSpy.signalArguments[0][0].id, "a2");
            compare(playSpy.signalArguments[0][1].id, "s1");
            verify(pills("episodePill")[1].selected);
            // The window's lead changing does not move the user's choice.
            page.episode = root.yali.seasons[1].episodes[0];
            verify(pills("episodePill")[1].selected);
            compare(selectedSeason(), "1. Sezon");
        }

        function test_anotherSeriesStartsFromItsOwnLead() {
            mouseClick(pills("seasonPill")[0]);
            waitForRendering(page);
            mouseClick(pills("episodePill")[0]);
            compare(playSpy.count, 1);
            page.series = root.konak;
            page.episode = Vod.leadEpisode(root.konak);
            compare(findChild(page, "seriesTitle").text, "Konak");
            compare(selectedSeason(), "1. Sezon");
            verify(pills("episodePill")[0].selected);
            // An empty season says so.
            mouseClick(pills("seasonPill")[1]);
            compare(pills("episodePill").length, 0);
            verify(!page.episodeFlow.visible);
        }

        function test_noEpisodesMeansNoActiveEpisode() {
            page.series = { id: "s3", title: "Yakında", seasons: [{ seasonNumber: 1, episodes: [] }] };
            page.episode = null;
            compare(selectedSeason(), "0 lit");
        }

        function test_keysMoveAndPlay() {
            var flow = page.episodeFlow;
            verify(flow.activeFocus); // the page hands the keys to its episodes
            keyClick(Qt.Key_Right);   // the first key lands on the first episode
            verify(pills("episodePill")[0].keyboardFocus);
            keyClick(Qt.Key_Right);
            verify(pills("episodePill")[1].keyboardFocus);
            keyClick(Qt.Key_Return);  // locked: nothing plays
            compare(playSpy.count, 0);
            keyClick(Qt.Key_Left);
            keyClick(Qt.Key_Enter);
            compare(playSpy.count, 1);
            compare(playSpy.signalArguments[0][0].id, "b1");
        }

        function test_errorCardCloseAndNoSeries() {
            var card = findChild(page, "playbackErrorCard");
            verify(!card.visible);
            fakeController.lastError = "Bölüm açılamadı.";
            verify(card.visible);
            waitForRendering(page);
            compare(findChild(page, "playbackErrorText").text, "Bölüm açılamadı.");
            mouseClick(findChild(page, "retryPlaybackButton"));
            compare(retrySpy.count, 1);

            mouseClick(findChild(page, "detailCloseButton"));
            compare(exitSpy.count, 1);

            page.series = null;
            verify(findChild(page, "noSeriesCard").visible);
            verify(!findChild(page, "seriesHeaderCard").visible);
            verify(!findChild(page, "episodesCard").visible);
        }

        function test_playerCoverHidesTheDetails() {
            page.playerVisible = true;
            verify(page.playerCover.visible);
            verify(page.playerCover.shell);
            compare(page.playerCover.shell.contentKind, "episode");
            verify(!findChild(page, "detailScroller").visible);
            page.playerVisible = false;
            compare(page.playerCover.shell, null);
        }
    }
}
