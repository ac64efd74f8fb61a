// The controllers' interface, state model, transport, player session and video layout, against the
// fake libVLC and the stub backend.

#include "tests/support/playback_fixture.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>

using namespace playbacktest;
using corvale::playback::PlaybackCore;

// Drives the film and the live controller through opening, sound, seeking, pausing, stopping,
// library events and picture layout. A test usually starts an Env, which joins the fake libVLC to
// a stub backend, opens something, sets what the fake player reports and raises an event. It then
// checks both the controller's properties and the calls the fake recorded. Rules common to both
// classes run through withController, with a vodClass column choosing the class. The settings
// store is shared by all tests and emptied before each one, and controllers must be gone by the
// time cleanup() looks for unreleased libVLC objects.
class PlaybackControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initIdentity(); }
    // The fill mode is kept in the settings, so without this a value written by one test or row
    // would become the starting value of the next.
    void init() { QSettings().clear(); }
    // Runs after the test function has returned, when its local controllers and Env are already
    // destroyed. Whatever is still held then was left behind by a destructor.
    void cleanup() { verifyLibVlcReleased(); }

    void qmlInterfaceIsExactlyTheTable_data();
    void qmlInterfaceIsExactlyTheTable();
    void freshControllerValues_data();
    void freshControllerValues();
    void storedFillModeIsNormalised_data();
    void storedFillModeIsNormalised();
    void fillModeWriteStoresAndSignalsOnce();
    void volumeAndMuteWithoutPlayer_data();
    void volumeAndMuteWithoutPlayer();
    void mutedLevelAndOutputChoice();
    void audioOutputsStopAtFirstAccepted_data();
    void audioOutputsStopAtFirstAccepted();
    void instanceArgumentsAndEventAttachment();
    void instanceFailureEndsInError();
    void preparedInstanceServesTheFirstOpen_data();
    void preparedInstanceServesTheFirstOpen();
    void playerCreationFailureEndsInError();
    void liveOpenUsesCatalogueSourceAndFastCache();
    void mediaOptionsOfVodSources_data();
    void mediaOptionsOfVodSources();
    void deferredOpenWaitsForFirstHandle();
    void transportWithoutPlayerDoesNothing_data();
    void transportWithoutPlayerDoesNothing();
    void seekClamping_data();
    void seekClamping();
    void quickSeeksAddUp();
    void pauseOnEachClass_data();
    void pauseOnEachClass();
    void resumeRefusedChangesNothing();
    void stopKeepsIdsAndTracks();
    void pollTickReadsThePlayer();
    void bufferingAndStoppedRules();
    void errorAndEndSurviveTheFollowingStopped();
    void eventsOfDestroyedControllerAreDropped();
    void destructionReleasesPlayersBeforeInstance();
    void cropGeometryTable_data();
    void cropGeometryTable();
    void fitClearsCropAndGeometryRules();
};

// ---- interface ---------------------------------------------------------------------------

void PlaybackControllerTest::qmlInterfaceIsExactlyTheTable_data()
{
    // Other tests that run once per class call this method for their own rows, so a column added
    // here reaches those tests too.
    QTest::addColumn<bool>("vodClass");
    QTest::newRow("vod") << true;
    QTest::newRow("live") << false;
}

void PlaybackControllerTest::qmlInterfaceIsExactlyTheTable()
{
    QFETCH(bool, vodClass);
    // The names stand in declaration order, because the check below compares lists and not sets.
    // Moving a property within the class fails the test just as adding or removing one does.
    QStringList props{"state", "lastError", "activeChannelId", "activeContentId", "activeContentKind",
                      "activeTitle", "diagnosticsSessionId", "decoderMode", "busy", "paused", "volume", "muted",
                      "positionSeconds", "durationSeconds", "audioTracks", "selectedAudioTrackId", "subtitleTracks",
                      "selectedSubtitleTrackId", "recommendedNextEpisode", "videoFillMode", "liveFullscreenActive",
                      "activeVideoSlot"};
    QStringList invokables{"playChannel", "playVod", "retryCurrent", "stop", "pause", "resume", "togglePause",
                           "setVolume", "toggleMuted", "seekTo", "seekBy", "selectAudioTrack",
                           "selectSubtitleTrack", "playRecommendedNextEpisode", "setVideoSurfaceHandle",
                           "setVideoSurfaceGeometry", "refreshVideoLayout"};
    // The live class has no subtitle members. It has prepare() after the shared methods and four
    // reconnect and picture properties after the shared ones, so the additions go at the end of
    // each list.
    if (!vodClass) {
        props.removeAll("subtitleTracks");
        props.removeAll("selectedSubtitleTrackId");
        invokables.removeAll("selectSubtitleTrack");
        invokables << "prepare";
        // The live class's reconnect after the ladder and its held picture, after the shared table.
        props << "reconnectAttempt" << "reconnectSecondsLeft" << "pictureLost" << "reconnectDelaysMs";
    }
    const QMetaObject *meta = vodClass ? &VodPlaybackController::staticMetaObject
                                       : &LivePlaybackController::staticMetaObject;
    // Both classes must derive directly from QObject. With a class in between, members declared
    // there would lie below propertyOffset() and methodOffset() and escape the loops that follow.
    QCOMPARE(meta->superClass(), &QObject::staticMetaObject);

    QStringList seenProps;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        seenProps << QString::fromLatin1(p.name());
        // Every property not named here must be read-only from QML. The third name exists only in
        // the live class, so for the film class the condition simply never meets it.
        const bool writable = p.name() == QByteArray("videoFillMode") || p.name() == QByteArray("liveFullscreenActive")
                              || p.name() == QByteArray("reconnectDelaysMs");
        QCOMPARE(p.isWritable(), writable);
        QVERIFY(p.hasNotifySignal());
        QCOMPARE(p.notifySignal().name(), QByteArray(p.name()) + "Changed");
    }
    QCOMPARE(seenProps, props);

    QStringList signalNames;
    QStringList methodNames;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        const QString name = QString::fromLatin1(m.name());
        if (m.methodType() == QMetaMethod::Signal) {
            QCOMPARE(m.parameterCount(), 0);
            signalNames << name;
        } else if (methodNames.isEmpty() || methodNames.last() != name) { // playVod's default title is a clone
            // Anything that is not a signal has to be an invokable method. A public slot would
            // report the type Slot and fail here, even with a name that is on the list.
            QCOMPARE(m.methodType(), QMetaMethod::Method);
            methodNames << name;
        }
    }
    QStringList expectedSignals;
    for (const QString &p : props)
        expectedSignals << p + QStringLiteral("Changed");
    // Signals are expected in the order of the properties, one each, named after the property with
    // "Changed" added. A signal belonging to no property would make the list too long.
    QCOMPARE(signalNames, expectedSignals);
    QCOMPARE(methodNames, invokables);
    QCOMPARE(meta->method(meta->indexOfMethod("setVideoSurfaceHandle(int,qulonglong)")).isValid(), true);
}

void PlaybackControllerTest::freshControllerValues_data()
{
    qmlInterfaceIsExactlyTheTable_data();
}

void PlaybackControllerTest::freshControllerValues()
{
    QFETCH(bool, vodClass);
    // Runs without a backend object, so these values must come from the controller alone.
    withController(vodClass, nullptr, [&](auto &c) {
        QCOMPARE(c.state(), QStringLiteral("idle"));
        QCOMPARE(c.paused(), true);
        QCOMPARE(c.busy(), false);
        QCOMPARE(c.volume(), 1.0);
        QCOMPARE(c.muted(), false);
        QCOMPARE(c.decoderMode(), QStringLiteral("hardware"));
        QCOMPARE(c.activeVideoSlot(), 0);
        QCOMPARE(c.videoFillMode(), QStringLiteral("auto"));
        QCOMPARE(c.liveFullscreenActive(), false);
        QVERIFY(c.lastError().isEmpty());
        QVERIFY(c.audioTracks().isEmpty());
        QCOMPARE(c.core().cacheProfile(), QStringLiteral("fast"));
        QCOMPARE(c.core().activeCandidateIndex(), -1);
        // The live class does not declare this property. Reading an unknown name through
        // property() gives an invalid QVariant, which turns into an empty string instead of "off".
        QCOMPARE(c.property("selectedSubtitleTrackId").toString(), vodClass ? QStringLiteral("off") : QString());
    });
}

void PlaybackControllerTest::storedFillModeIsNormalised_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upper case with blank") << "FILL " << "fill";
    QTest::newRow("fill") << "fill" << "fill";
    QTest::newRow("fit") << "fit" << "fit";
    // Blanks are trimmed and letters lowered before the value is judged, so " Zoom-150" is kept as
    // "zoom-150". A word that is no known mode, such as "stretch", falls back to "auto".
    QTest::newRow("a later mode") << " Zoom-150" << "zoom-150";
    QTest::newRow("aspect") << "16:9" << "16:9";
    QTest::newRow("other word") << "stretch" << "auto";
    QTest::newRow("empty") << "" << "auto";
}

void PlaybackControllerTest::storedFillModeIsNormalised()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // Has to be written before the controllers exist, because the test expects them to hold the
    // stored mode from the start without any later call.
    QSettings().setValue(QStringLiteral("player/videoFillMode"), stored);
    VodPlaybackController vod(nullptr);
    LivePlaybackController live(nullptr);
    QCOMPARE(vod.videoFillMode(), expected);
    QCOMPARE(live.videoFillMode(), expected);
}

void PlaybackControllerTest::fillModeWriteStoresAndSignalsOnce()
{
    LivePlaybackController c(nullptr);
    QSignalSpy spy(&c, &LivePlaybackController::videoFillModeChanged);
    QVERIFY(c.setProperty("videoFillMode", QStringLiteral("Fill")));
    QCOMPARE(c.videoFillMode(), QStringLiteral("fill"));
    QCOMPARE(QSettings().value(QStringLiteral("player/videoFillMode")).toString(), QStringLiteral("fill"));
    // Plants a value that the controller would never write. If setting "fill" a second time stored
    // it again, the marker would be gone; its survival shows that an unchanged mode neither
    // signals nor writes.
    QSettings().setValue(QStringLiteral("player/videoFillMode"), QStringLiteral("marker"));
    c.setVideoFillMode(QStringLiteral("fill"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(QSettings().value(QStringLiteral("player/videoFillMode")).toString(), QStringLiteral("marker"));
    // The unknown word is turned into "auto" first. That differs from "fill", so there is a second
    // signal, and the settings receive "auto" and not the word that was passed in.
    c.setVideoFillMode(QStringLiteral("anything"));
    QCOMPARE(c.videoFillMode(), QStringLiteral("auto"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(QSettings().value(QStringLiteral("player/videoFillMode")).toString(), QStringLiteral("auto"));

    QSignalSpy full(&c, &LivePlaybackController::liveFullscreenActiveChanged);
    QVERIFY(c.setProperty("liveFullscreenActive", true));
    // The value is already true, so this repeated call must not signal; the count below stays at
    // one.
    c.setLiveFullscreenActive(true);
    QCOMPARE(full.count(), 1);
}

// ---- volume and audio ---------------------------------------------------------------------

void PlaybackControllerTest::volumeAndMuteWithoutPlayer_data()
{
    // Steps: "v:<value>" for setVolume, "m" for toggleMuted; then the expected volume and mute.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<double>("volume");
    QTest::addColumn<bool>("muted");
    QTest::newRow("above one") << QStringList{"v:1.7"} << 1.0 << false;
    // The level is held between 0 and 1, and reaching 0 counts as muted: -0.2 becomes 0.0 with
    // muted true, although toggleMuted() was never called.
    QTest::newRow("below zero") << QStringList{"v:-0.2"} << 0.0 << true;
    // A level of 0 is not remembered as audible. Nothing audible was set before it, so unmuting
    // goes back to the starting level of 1.0.
    QTest::newRow("unmute restores one when never audible") << QStringList{"v:-0.2", "m"} << 1.0 << false;
    QTest::newRow("unmute restores last audible") << QStringList{"v:0.4", "v:0", "m"} << 0.4 << false;
    // While muted, volume() reads 0.0 although 0.6 is still remembered. The row after this one
    // toggles again and gets 0.6 back.
    QTest::newRow("mute keeps last audible") << QStringList{"v:0.6", "m"} << 0.0 << true;
    QTest::newRow("mute then unmute") << QStringList{"v:0.6", "m", "m"} << 0.6 << false;
}

void PlaybackControllerTest::volumeAndMuteWithoutPlayer()
{
    QFETCH(QStringList, steps);
    QFETCH(double, volume);
    QFETCH(bool, muted);
    for (const bool vodClass : {true, false}) {
        withController(vodClass, nullptr, [&](auto &c) {
            // Steps run in order on one controller, since later ones depend on the remembered
            // level. For "v:0.4", mid(2) drops the two leading characters and leaves 0.4.
            for (const QString &step : steps) {
                if (step == QLatin1String("m"))
                    c.toggleMuted();
                else
                    c.setVolume(step.mid(2).toDouble());
            }
            QCOMPARE(c.volume(), volume);
            QCOMPARE(c.muted(), muted);
        });
    }
}

void PlaybackControllerTest::mutedLevelAndOutputChoice()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));

    c.setVolume(0.5);
    // Opening and setting the volume have already made audio calls. They are dropped so that the
    // check on output choice sees only what muting does.
    env.fake.clearCalls();
    c.toggleMuted();
    // Muted: the player keeps the last audible level and is muted; no output choice.
    QCOMPARE(env.fake.player(0).value("volume").toInt(), 50);
    QCOMPARE(env.fake.player(0).value("mute").toInt(), 1);
    QVERIFY(env.fake.calls("libvlc_audio_output_set").isEmpty());

    env.fake.clearCalls();
    // Unmuting sets the level again, lifts the mute and, unlike muting, does choose an audio
    // output. The player had kept 50 all along, so 0.5 comes back exactly.
    c.toggleMuted();
    QCOMPARE(c.volume(), 0.5);
    QCOMPARE(env.fake.player(0).value("volume").toInt(), 50);
    QCOMPARE(env.fake.player(0).value("mute").toInt(), 0);
    QVERIFY(!env.fake.calls("libvlc_audio_output_set").isEmpty());

    // A player that reports itself muted and silent after the settings is set right again.
    env.fake.ignoreAudioSets(2);
    // The fake is told to ignore two audio settings and to report itself silent and muted. A
    // controller that set the values once and never looked again would leave it like that;
    // reaching 80 and unmuted takes a second round.
    env.fake.setVolumeState(0, 0);
    env.fake.setMuteState(0, true);
    c.setVolume(0.8);
    QCOMPARE(env.fake.player(0).value("mute").toInt(), 0);
    QCOMPARE(env.fake.player(0).value("volume").toInt(), 80);
    QVERIFY(env.fake.errors().isEmpty());
}

void PlaybackControllerTest::audioOutputsStopAtFirstAccepted_data()
{
    QTest::addColumn<QStringList>("accepted");
    QTest::addColumn<QStringList>("tried");
    // Two names would be accepted here, but only the first is tried: the search ends at the first
    // success.
    QTest::newRow("mmdevice") << QStringList{"mmdevice", "wasapi"} << QStringList{"mmdevice"};
    QTest::newRow("directsound") << QStringList{"directsound"} << QStringList{"mmdevice", "wasapi", "directsound"};
    // An output outside the controller's own list is never asked for. All four names are tried and
    // refused, yet the volume must still reach 30, so a failed choice does not hold back the
    // level.
    QTest::newRow("none") << QStringList{"alsa"} << QStringList{"mmdevice", "wasapi", "directsound", "waveout"};
}

void PlaybackControllerTest::audioOutputsStopAtFirstAccepted()
{
    QFETCH(QStringList, accepted);
    QFETCH(QStringList, tried);
    Env env;
    QVERIFY(env.start());
    env.fake.setAudioOutputs(accepted);
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    // Starting playback may already have tried outputs. Clearing here ties the recorded attempts
    // to the setVolume() call alone.
    env.fake.clearCalls();
    c.setVolume(0.3);
    QStringList names;
    for (const QJsonValue &call : env.fake.calls("libvlc_audio_output_set"))
        names << call.toObject().value("name").toString();
    QCOMPARE(names, tried);
    QCOMPARE(env.fake.player(0).value("volume").toInt(), 30);
}

// ---- player session ----------------------------------------------------------------------

void PlaybackControllerTest::instanceArgumentsAndEventAttachment()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    LivePlaybackController c(env.api.get());
    // With the window handle known beforehand, playChannel() opens at once instead of waiting, so
    // the calls can be checked without running the event loop.
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral(" c1 "));

    const QJsonArray news = env.fake.calls("libvlc_new");
    QCOMPARE(news.size(), 1);
    QCOMPARE(news.at(0).toObject().value("args").toArray(),
             QJsonArray({"--quiet", "--no-video-title-show", "--http-reconnect", "--network-caching=400",
                         "--file-caching=300"}));
    QList<int> types;
    for (const QJsonValue &call : env.fake.calls("libvlc_event_attach"))
        types << call.toObject().value("type").toInt();
    // Compared in the order of attachment, so a missing, repeated or reordered subscription fails.
    // Five events are attached for the one player.
    QCOMPARE(types, (QList<int>{260, 259, 266, 262, 265}));
    QCOMPARE(env.fake.player(0).value("xwindow").toVariant().toULongLong(), kHandle);

    // The player is reused for later opens; the instance is never created twice.
    c.playChannel(QStringLiteral("c1"));
    QCOMPARE(env.fake.calls("libvlc_new").size(), 1);
    QCOMPARE(env.fake.calls("libvlc_media_player_new").size(), 1);
    QCOMPARE(env.fake.playerCount(), 1);
    QVERIFY(env.fake.errors().isEmpty());
}

void PlaybackControllerTest::instanceFailureEndsInError()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    // Makes a single creation fail. The first open uses that failure up, so the second one
    // succeeds and brings the number of libvlc_new calls to two.
    env.fake.failNew(1);
    LivePlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));
    QCOMPARE(c.state(), QStringLiteral("error"));
    QCOMPARE(c.lastError(), QStringLiteral("libVLC runtime yuklenemedi."));
    // An open that failed must not leave the controller busy, or the interface would go on waiting
    // for something that has already ended.
    QCOMPARE(c.busy(), false);

    // A failed creation is tried again at the next open.
    c.playChannel(QStringLiteral("c1"));
    QCOMPARE(c.state(), QStringLiteral("opening"));
    QCOMPARE(env.fake.calls("libvlc_new").size(), 2);
}

void PlaybackControllerTest::preparedInstanceServesTheFirstOpen_data()
{
    QTest::addColumn<bool>("creationFails");
    QTest::addColumn<bool>("plays");
    QTest::newRow("taken by the open") << false << true;
    QTest::newRow("failed ahead, made again by the open") << true << true;
    // Prepared and never used: released with the controller (cleanup checks every handle).
    QTest::newRow("never played") << false << false;
}

void PlaybackControllerTest::preparedInstanceServesTheFirstOpen()
{
    QFETCH(bool, creationFails);
    QFETCH(bool, plays);
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    if (creationFails)
        env.fake.failNew(1);
    {
        LivePlaybackController c(env.api.get());
        c.prepare();
        // The second call must not create another instance: the row without a failure still counts
        // one libvlc_new at the end, also after the prepare() that follows playback.
        c.prepare();
        QCOMPARE(c.state(), QStringLiteral("idle"));
        if (plays) {
            c.setVideoSurfaceHandle(0, kHandle);
            c.playChannel(QStringLiteral("c1"));
            QCOMPARE(c.state(), QStringLiteral("opening"));
            // When the creation made ahead fails, nothing is reported and the state stays "idle".
            // The open then makes its own attempt, which gives two calls; otherwise it takes the
            // prepared instance and one call is enough.
            QCOMPARE(env.fake.calls("libvlc_new").size(), creationFails ? 2 : 1);
            // An instance made ahead needs the same five arguments as one made by an open, since
            // they cannot be changed once it exists.
            QCOMPARE(env.fake.calls("libvlc_new").last().toObject().value("args").toArray().size(), 5);
            QCOMPARE(env.fake.calls("libvlc_media_player_play").size(), 1);
            c.prepare();
        }
    }
    // Counted after the block has destroyed the controller, so a creation caused by the last
    // prepare() or by the destruction itself would show up here.
    QCOMPARE(env.fake.calls("libvlc_new").size(), creationFails ? 2 : 1);
    QVERIFY(env.fake.errors().isEmpty());
}

void PlaybackControllerTest::playerCreationFailureEndsInError()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    // The instance is created normally and only the player fails, which gives a different message
    // from a failed instance and also a report to the backend.
    env.fake.failPlayerNew(1);
    LivePlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));
    QCOMPARE(c.state(), QStringLiteral("error"));
    QCOMPARE(c.lastError(), QStringLiteral("libVLC player baslatilamadi."));
    // The report travels over the network after playChannel() has returned, so the test waits for
    // it to arrive before reading its fields.
    QVERIFY(env.stub.waitForRequests("POST", "/me/live/c1/health", 1));
    const QJsonObject event = env.stub.requests("POST", "/me/live/c1/health").at(0).json();
    QCOMPARE(event.value("openErrorCode").toString(), QStringLiteral("player-init-failed"));
    QCOMPARE(event.value("event").toString(), QStringLiteral("failed"));
}

void PlaybackControllerTest::liveOpenUsesCatalogueSourceAndFastCache()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "  http://media.invalid/c1.ts  ", "Haber")}));
    LivePlaybackController c(env.api.get());
    // Made before the open so that it counts every change: "opening", "buffering" and "playing"
    // make the three expected at the end.
    QSignalSpy states(&c, &LivePlaybackController::stateChanged);
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));
    QCOMPARE(c.state(), QStringLiteral("opening"));
    QCOMPARE(c.activeContentKind(), QStringLiteral("live"));
    QCOMPARE(c.activeTitle(), QStringLiteral("Haber"));
    QCOMPARE(c.activeChannelId(), QStringLiteral("c1"));
    QCOMPARE(c.busy(), false);
    QCOMPARE(c.paused(), false); // play accepted
    QCOMPARE(env.fake.player(0).value("location").toString(), QStringLiteral("http://media.invalid/c1.ts"));
    // Live channels get short buffers, 400 and 300 ms, where films get 1200 and 1000. The list is
    // compared whole, so this source must add no header options.
    QCOMPARE(env.fake.mediaOptions(0),
             (QStringList{":network-caching=400", ":file-caching=300", ":avcodec-hw=any"}));
    const QJsonObject source = c.core().resolvedSource();
    QCOMPARE(source.value("deliveryMode").toString(), QStringLiteral("direct"));
    QCOMPARE(source.value("transport").toString(), QStringLiteral("hls"));
    // toInt() gives 0 for a missing key, so -1 also proves that the field is present.
    QCOMPARE(source.value("qualityRank").toInt(), -1);
    QCOMPARE(source.value("isVerified").toBool(), true);
    // The media object is released as soon as the player holds it.
    const QStringList names = env.fake.callNames();
    // Release must come directly after the player has been given the media. If neither call were
    // recorded, both lookups would give -1 and the comparison would still fail, so the check
    // cannot pass by accident.
    QCOMPARE(names.indexOf("libvlc_media_release"), names.indexOf("libvlc_media_player_set_media") + 1);
    QCOMPARE(env.fake.state().value("outstanding").toObject().value("media").toInt(), 1); // the player's

    env.raise(0, kBuffering, 40);
    QCOMPARE(c.state(), QStringLiteral("buffering"));
    env.raise(0, kPlaying);
    QCOMPARE(c.state(), QStringLiteral("playing"));
    QVERIFY(c.core().pollTimerActive());
    QCOMPARE(states.count(), 3);
}

void PlaybackControllerTest::mediaOptionsOfVodSources_data()
{
    QTest::addColumn<QJsonObject>("source");
    QTest::addColumn<QStringList>("extra");
    const QJsonObject headers{{"User-Agent", " HeaderAgent "}, {"Cookie", "h=1"}, {"Referer", "https://ref.one/"},
                              {"Referrer", "https://ref.two/"}};
    // The source's own userAgent beats the header and is trimmed to "Agent/1". The cookie has no
    // field of its own here and comes from the headers, and "Referer" is preferred when both
    // spellings are present.
    QTest::newRow("userAgent wins over header")
        << QJsonObject{{"userAgent", " Agent/1 "}, {"headers", headers}}
        << QStringList{":http-user-agent=Agent/1", ":http-cookie=h=1", ":http-referrer=https://ref.one/"};
    // A userAgent made of blanks counts as absent, so the header's value is used, trimmed. The
    // source's cookie field is filled in, and "c=2" wins over the header's "h=1".
    QTest::newRow("blank userAgent takes header")
        << QJsonObject{{"userAgent", "  "}, {"cookie", "c=2"}, {"headers", headers}}
        << QStringList{":http-user-agent=HeaderAgent", ":http-cookie=c=2", ":http-referrer=https://ref.one/"};
    QTest::newRow("only Referrer") << QJsonObject{{"headers", QJsonObject{{"Referrer", " https://r/ "}}}}
                                   << QStringList{":http-referrer=https://r/"};
    // A header that holds only blanks produces no option at all, not one with an empty value.
    QTest::newRow("nothing") << QJsonObject{{"headers", QJsonObject{{"User-Agent", " "}}}} << QStringList{};
}

void PlaybackControllerTest::mediaOptionsOfVodSources()
{
    QFETCH(QJsonObject, source);
    QFETCH(QStringList, extra);
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4", source));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    // The three fixed options come first and the row's additions follow in the order agent,
    // cookie, referrer. The lists are compared in order.
    QCOMPARE(env.fake.mediaOptions(0),
             QStringList({":network-caching=1200", ":file-caching=1000", ":avcodec-hw=any"}) + extra);
}

void PlaybackControllerTest::deferredOpenWaitsForFirstHandle()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    LivePlaybackController c(env.api.get());
    c.playChannel(QStringLiteral("c1"));
    QCOMPARE(c.state(), QStringLiteral("opening"));
    // While the open waits for a window the controller is busy and still counts as paused,
    // although its state already says "opening". No media object has been made yet.
    QCOMPARE(c.busy(), true);
    QCOMPARE(c.paused(), true);
    QVERIFY(env.fake.calls("libvlc_media_new_location").isEmpty());

    c.setVideoSurfaceHandle(2, kHandle); // no such slot
    c.setVideoSurfaceHandle(0, 0);       // no window yet
    // Gives an open that was wrongly queued by either call above the chance to run; without this
    // turn of the event loop the next check would prove nothing.
    QCoreApplication::processEvents();
    QVERIFY(env.fake.calls("libvlc_media_new_location").isEmpty());

    c.setVideoSurfaceHandle(0, kHandle);
    QVERIFY(env.fake.calls("libvlc_media_new_location").isEmpty()); // on the next event-loop turn
    // The open is queued by the handle and not run inside the setter, so it takes the event loop
    // to bring it about.
    QTRY_COMPARE(env.fake.calls("libvlc_media_new_location").size(), 1);
    QCOMPARE(c.busy(), false);
    QCOMPARE(env.fake.player(0).value("xwindow").toVariant().toULongLong(), kHandle);

    env.fake.clearCalls();
    c.setVideoSurfaceHandle(0, kHandle);
    QTest::qWait(20);
    // Setting the same handle again makes no library call, not even to pass the window on. The
    // short wait lets anything queued run before the record is read.
    QVERIFY(env.fake.calls().isEmpty());

    // A new handle goes to the player at once without reopening anything.
    c.setVideoSurfaceHandle(0, kHandle + 1);
    QTest::qWait(20);
    QCOMPARE(env.fake.callNames(), QStringList{"libvlc_media_player_set_xwindow"});
}

// ---- transport ---------------------------------------------------------------------------

void PlaybackControllerTest::transportWithoutPlayerDoesNothing_data()
{
    freshControllerValues_data();
}

void PlaybackControllerTest::transportWithoutPlayerDoesNothing()
{
    QFETCH(bool, vodClass);
    Env env;
    QVERIFY(env.start());
    withController(vodClass, env.api.get(), [&](auto &c) {
        // The string form of the signal is used because c is a different class on each pass, so
        // there is no single member pointer to name.
        QSignalSpy state(&c, SIGNAL(stateChanged()));
        QSignalSpy paused(&c, SIGNAL(pausedChanged()));
        QSignalSpy position(&c, SIGNAL(positionSecondsChanged()));
        c.pause();
        c.resume();
        c.togglePause();
        c.seekTo(10);
        c.seekBy(5);
        c.refreshVideoLayout();
        c.setVideoSurfaceGeometry(0, 100, 100);
        c.selectAudioTrack(QStringLiteral("a1"));
        c.retryCurrent();
        c.playRecommendedNextEpisode();
        QCOMPARE(state.count(), 0);
        QCOMPARE(paused.count(), 0);
        QCOMPARE(position.count(), 0);
        QVERIFY(env.fake.calls().isEmpty());
        // Retry and next episode must not ask the backend for anything when nothing has been
        // played, so silence is checked on the network side as well as in libVLC.
        QCOMPARE(env.stub.requestCount(), 0);
    });
}

void PlaybackControllerTest::seekClamping_data()
{
    QTest::addColumn<bool>("vodClass");
    QTest::addColumn<QString>("op");
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expectedMs");
    // Position 10 s of a 3600 s title.
    QTest::newRow("vod seekBy back past start") << true << "by" << -30.0 << qint64(0);
    // 10 s less 30 s would be -20 s, and the target is held at 0. Both classes respect this lower
    // limit.
    QTest::newRow("live seekBy back past start") << false << "by" << -30.0 << qint64(0);
    QTest::newRow("vod seekTo past end") << true << "to" << 5000.0 << qint64(3600000);
    // The live class does not cap the target at the duration: 5000 s goes out as 5000000 ms, while
    // the film class stops at 3600000 ms, the end of the title.
    QTest::newRow("live seekTo past end") << false << "to" << 5000.0 << qint64(5000000);
    QTest::newRow("vod seekTo negative") << true << "to" << -4.0 << qint64(0);
    QTest::newRow("vod seekBy forward") << true << "by" << 2.5 << qint64(12500);
}

void PlaybackControllerTest::seekClamping()
{
    QFETCH(bool, vodClass);
    QFETCH(QString, op);
    QFETCH(double, value);
    QFETCH(qint64, expectedMs);
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    withController(vodClass, env.api.get(), [&](auto &c) {
        // The same film is opened on both classes, so the differences in the rows come from the
        // controller's class and not from the content.
        QVERIFY(startVod(env, c));
        env.fake.setLength(0, 3600000);
        env.fake.setTime(0, 10000);
        // Playing makes the controller read time and length at once, which is what turns the
        // fake's 10000 and 3600000 ms into 10 s and 3600 s.
        env.raise(0, kPlaying);
        QCOMPARE(c.positionSeconds(), 10.0);
        QCOMPARE(c.durationSeconds(), 3600.0);
        env.fake.clearCalls();
        if (op == QLatin1String("to"))
            c.seekTo(value);
        else
            c.seekBy(value);
        const QJsonArray sets = env.fake.calls("libvlc_media_player_set_time");
        QCOMPARE(sets.size(), 1);
        QCOMPARE(sets.at(0).toObject().value("value").toVariant().toLongLong(), expectedMs);
        // The position shows the target as soon as the seek is sent, without waiting for a poll to
        // confirm it.
        QCOMPARE(c.positionSeconds(), expectedMs / 1000.0);
        // Only the VOD class polls the player 80 ms after a seek.
        env.fake.clearCalls();
        // Longer than the 80 ms follow-up and well short of the regular 500 ms poll, so a time
        // read in this gap can only be the follow-up.
        QTest::qWait(150);
        QCOMPARE(env.fake.calls("libvlc_media_player_get_time").isEmpty(), !vodClass);
    });
}

void PlaybackControllerTest::quickSeeksAddUp()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController c(env.api.get());
    qint64 nowMs = 1000000;
    // Only the settling of a seek is judged by this clock. The poll timers run in real time, which
    // is why the test moves nowMs by hand and still has to wait for polls.
    c.core().setClock([&nowMs] { return nowMs; });
    QVERIFY(startVod(env, c));
    env.fake.setLength(0, 3600000);
    env.fake.setTime(0, 10000);
    env.fake.setPlaying(0, true);
    env.raise(0, kPlaying);
    const auto lastSet = [&env] {
        return env.fake.calls("libvlc_media_player_set_time").last().toObject().value("value").toVariant().toLongLong();
    };

    // The player still reports the time before the seek when the follow-up poll reads it.
    c.seekBy(10);
    env.fake.setTime(0, 10400);
    QTest::qWait(150);
    // The player says 10.4 s, but the position holds the target of 10 + 10 = 20 s. Taking the
    // stale time would make the display jump back.
    QCOMPARE(c.positionSeconds(), 20.0);
    c.seekBy(10);
    // The second jump starts from the pending target: 20 + 10 = 30 s. Starting from the reported
    // 10.4 s would have sent 20400 ms and lost the first jump.
    QCOMPARE(lastSet(), qint64(30000));

    // Once the player has moved near the target, its own time counts again.
    env.fake.setTime(0, 30250);
    // 30.25 s lies close enough to the target of 30 s to count as arrival, so the reported time
    // takes over from the target.
    QTRY_COMPARE_WITH_TIMEOUT(c.positionSeconds(), 30.25, 2000);

    // A seek the player never carries out does not freeze the position for good.
    c.seekBy(10);
    env.fake.setTime(0, 31000);
    QTest::qWait(150);
    // The target is 30.25 + 10 = 40.25 s. The player is still far off at 31 s, so the target stays
    // on show until the settle time has passed.
    QCOMPARE(c.positionSeconds(), 40.25);
    nowMs += PlaybackCore::kSeekSettleMs;
    // Once the settle time is over, the next poll gives up the target and accepts the 31 s that
    // the player has reported all along.
    QTRY_COMPARE_WITH_TIMEOUT(c.positionSeconds(), 31.0, 2000);

    // While the player fills its buffer at the new place it reports no time at all (a slow source):
    // the target stays past the settle time, so the position never reads 0 (nor is saved as 0).
    c.seekBy(10);
    env.fake.setTime(0, 0);
    nowMs += PlaybackCore::kSeekSettleMs;
    QTest::qWait(650); // the follow-up poll and a regular one
    // The target is 31 + 10 = 41 s. A reported time of 0 is treated as no time, so here even an
    // expired settle time does not end the wait; only the real 41.2 s below does.
    QCOMPARE(c.positionSeconds(), 41.0);
    env.fake.setTime(0, 41200);
    QTRY_COMPARE_WITH_TIMEOUT(c.positionSeconds(), 41.2, 2000);
}

void PlaybackControllerTest::pauseOnEachClass_data()
{
    freshControllerValues_data();
}

void PlaybackControllerTest::pauseOnEachClass()
{
    QFETCH(bool, vodClass);
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    withController(vodClass, env.api.get(), [&](auto &c) {
        QVERIFY(startVod(env, c));
        env.fake.setPlaying(0, true);
        env.raise(0, kPlaying);
        c.pause();
        QCOMPARE(c.paused(), true);
        // The live class goes on reporting "playing" while paused, so paused() is the value to ask
        // on both classes; state() alone does not tell.
        QCOMPARE(c.state(), vodClass ? QStringLiteral("paused") : QStringLiteral("playing"));
        QCOMPARE(env.fake.calls("libvlc_media_player_set_pause").last().toObject().value("value").toInt(), 1);
        c.togglePause(); // resumes
        QCOMPARE(c.paused(), false);
        QCOMPARE(c.state(), QStringLiteral("playing"));
        c.togglePause(); // pauses again, the way pause() does
        QCOMPARE(c.state(), vodClass ? QStringLiteral("paused") : QStringLiteral("playing"));
    });
}

void PlaybackControllerTest::resumeRefusedChangesNothing()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    env.raise(0, kPlaying);
    c.pause();
    QSignalSpy state(&c, &VodPlaybackController::stateChanged);
    QSignalSpy paused(&c, &VodPlaybackController::pausedChanged);
    // The next play request is refused. The film must stay paused, and the spies, made after
    // pause(), show that it does not flicker to "playing" and back.
    env.fake.queuePlayResult(-1);
    c.resume();
    QCOMPARE(c.state(), QStringLiteral("paused"));
    QCOMPARE(c.paused(), true);
    QCOMPARE(state.count(), 0);
    QCOMPARE(paused.count(), 0);
}

void PlaybackControllerTest::stopKeepsIdsAndTracks()
{
    Env env;
    QVERIFY(env.start());
    const QJsonArray tracks{QJsonObject{{"id", "a1"}, {"language", "tr"}, {"title", "Türkçe"}}};
    env.onVod("movie", "m1",
              vodSource("http://media.invalid/m1.mp4",
                        {{"audioTracks", tracks}, {"selectedAudioTrackId", "a1"}, {"diagnosticsSessionId", "d1"}}));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    env.fake.setTime(0, 4000);
    env.raise(0, kPlaying);
    QCOMPARE(c.audioTracks().size(), 1);
    QCOMPARE(c.diagnosticsSessionId(), QStringLiteral("d1"));
    QVERIFY(env.stub.waitForRequests("POST", "/me/vod/movie/m1/health", 1));
    // Lets the report of the start arrive in full before stop(), so that it cannot be mistaken
    // later for one caused by stopping.
    StubBackend::settle(50);
    env.fake.clearCalls();

    c.stop();
    QCOMPARE(c.state(), QStringLiteral("idle"));
    QCOMPARE(c.busy(), false);
    QCOMPARE(c.paused(), true);
    QCOMPARE(c.positionSeconds(), 0.0);
    // Ids, kind, tracks and the chosen track outlive the stop, while the position, the resolved
    // source and the poll timer do not. Code that reads an id must therefore not take it as a sign
    // that something is playing.
    QCOMPARE(c.activeContentId(), QStringLiteral("m1"));
    QCOMPARE(c.activeContentKind(), QStringLiteral("movie"));
    QCOMPARE(c.selectedAudioTrackId(), QStringLiteral("a1"));
    QCOMPARE(c.audioTracks().size(), 1);
    QVERIFY(c.core().resolvedSource().isEmpty());
    QVERIFY(!c.core().pollTimerActive());
    QCOMPARE(env.fake.callNames().count("libvlc_media_player_stop"), 1);
    // No diagnostics event for a stop.
    env.stub.clearRequests();
    StubBackend::settle(100);
    QCOMPARE(env.stub.requestCount(), 0);
    // The Stopped event that follows leaves "idle" alone.
    env.raise(0, kStopped);
    // A Stopped event turns a playing film into "stopped", but after stop() the state must remain
    // "idle".
    QCOMPARE(c.state(), QStringLiteral("idle"));
}

// The controller's next read of the player's time (its poll, every half second).
static void awaitPoll(Env &env)
{
    // The count is taken before waiting, so earlier reads do not satisfy it. Whatever the test set
    // on the fake beforehand has been read at least once when this returns.
    const qsizetype reads = env.fake.calls("libvlc_media_player_get_time").size();
    QTRY_VERIFY_WITH_TIMEOUT(env.fake.calls("libvlc_media_player_get_time").size() > reads, 2000);
}

void PlaybackControllerTest::pollTickReadsThePlayer()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    env.fake.setTime(0, 1500);
    env.fake.setLength(0, 90000);
    env.fake.setPlaying(0, true);
    env.raise(0, kPlaying);
    QCOMPARE(c.positionSeconds(), 1.5);
    QCOMPARE(c.durationSeconds(), 90.0);
    QCOMPARE(c.paused(), false);
    // The 500 ms poll follows the player, including a pause made outside the controller.
    env.fake.setTime(0, 2750);
    env.fake.setPlaying(0, false);
    QTRY_COMPARE_WITH_TIMEOUT(c.positionSeconds(), 2.75, 2000);
    // No event told the controller about this: the poll alone noticed that the player is no longer
    // playing.
    QCOMPARE(c.paused(), true);
    // Past the start, a while with no time, and at times no length either (a jump or a pause
    // settling under load), keeps the place.
    for (const qint64 length : {qint64(90000), qint64(0)}) {
        env.fake.setTime(0, 0);
        env.fake.setLength(0, length);
        awaitPoll(env);
        // A time of 0 in the middle of a film is not believed. In the second pass the length is 0
        // as well, and then the known duration of 90 s has to survive too.
        QCOMPARE(c.positionSeconds(), 2.75);
        QCOMPARE(c.durationSeconds(), 90.0);
    }
    env.fake.setLength(0, 90000);
    env.fake.setTime(0, 4000);
    QTRY_COMPARE_WITH_TIMEOUT(c.positionSeconds(), 4.0, 2000);
    // Back at the start, times below 1 ms read as 0.
    c.seekTo(0);
    // After the jump to 0 there is no later place to hold on to, so a meaningless time of -1 must
    // come out as 0 and never as a negative position.
    env.fake.setTime(0, -1);
    awaitPoll(env);
    QCOMPARE(c.positionSeconds(), 0.0);
}

// ---- events ------------------------------------------------------------------------------

void PlaybackControllerTest::bufferingAndStoppedRules()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    // 100 % never leaves the state it finds.
    env.raise(0, kBuffering, 100);
    QCOMPARE(c.state(), QStringLiteral("opening"));
    // Anything below 100 counts as still filling, even 99.5. The 100 that follows leaves
    // "buffering" as it is, because no Playing event has come yet for this film.
    env.raise(0, kBuffering, 99.5);
    QCOMPARE(c.state(), QStringLiteral("buffering"));
    env.raise(0, kBuffering, 100);
    QCOMPARE(c.state(), QStringLiteral("buffering"));
    env.fake.setPlaying(0, true);
    env.raise(0, kPlaying);
    QCOMPARE(c.state(), QStringLiteral("playing"));
    // libVLC reports Playing before its buffer is full and not again after a refill: once the
    // picture has started, a full buffer means playing again.
    env.raise(0, kBuffering, 30);
    QCOMPARE(c.state(), QStringLiteral("buffering"));
    env.raise(0, kBuffering, 100);
    QCOMPARE(c.state(), QStringLiteral("playing"));
    c.pause();
    QCOMPARE(c.paused(), true);
    // A paused film still filling its buffer stays paused, also once the buffer is full.
    env.raise(0, kBuffering, 40);
    QCOMPARE(c.state(), QStringLiteral("paused"));
    env.raise(0, kBuffering, 100);
    QCOMPARE(c.state(), QStringLiteral("paused"));
    // ...but any Buffering event means the player is not paused.
    env.fake.setPlaying(0, true);
    env.raise(0, kBuffering, 100);
    // The two values differ here on purpose: the player reports that it is running, so paused()
    // turns false, while the state waits for the Playing event on the next line.
    QCOMPARE(c.state(), QStringLiteral("paused"));
    QCOMPARE(c.paused(), false);
    env.raise(0, kPlaying);
    QVERIFY(c.core().pollTimerActive());
    env.raise(0, kStopped);
    QCOMPARE(c.state(), QStringLiteral("stopped"));
    QCOMPARE(c.paused(), true);
    // The poll stops together with the player; otherwise it would go on reading a player that has
    // nothing to report.
    QVERIFY(!c.core().pollTimerActive());

    // What libVLC raised before or during a stop, still queued when the user stopped, changes
    // nothing: the closed player stays idle.
    QVERIFY(startVod(env, c));
    env.fake.setPlaying(0, true);
    env.raise(0, kPlaying);
    QCOMPARE(c.state(), QStringLiteral("playing"));
    QVERIFY(env.fake.raiseEvent(0, kBuffering, 20));
    QVERIFY(env.fake.raiseEvent(0, kStopped));
    // raiseEvent() only hands the event to the fake's thread. Waiting for that thread, without
    // handling anything here, leaves both events in the queue behind the coming stop().
    QVERIFY(env.fake.waitIdle()); // raised and queued, not yet handled
    c.stop();
    env.pump();
    QCOMPARE(c.state(), QStringLiteral("idle"));
    // The next playback hears its own events.
    QVERIFY(startVod(env, c));
    // The events dropped above belonged to the closed playback. This check makes sure that the
    // controller does not stay deaf once a new one has started.
    env.raise(0, kPlaying);
    QCOMPARE(c.state(), QStringLiteral("playing"));
}

void PlaybackControllerTest::errorAndEndSurviveTheFollowingStopped()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));

    // A finished movie stays "ended" at its duration, as libVLC's Stopped follows.
    VodPlaybackController vod(env.api.get());
    QVERIFY(startVod(env, vod));
    env.fake.setLength(0, 120000);
    // The last known time is 119.4 s, but a finished film must read exactly its duration, 120 s,
    // and not the last time that happened to be polled.
    env.fake.setTime(0, 119400);
    env.raise(0, kPlaying);
    QVERIFY(env.fake.raiseEvent(0, kEndReached));
    QVERIFY(env.fake.raiseEvent(0, kStopped, 0, 3));
    // Both events are already raised when the controller handles the first, so the Stopped arrives
    // right behind the end and gets its chance to overwrite "ended".
    env.pump();
    QCOMPARE(vod.state(), QStringLiteral("ended"));
    QCOMPARE(vod.positionSeconds(), 120.0);
    QCOMPARE(vod.paused(), true);
    // Until a new playback, a retry or stop().
    vod.stop();
    QCOMPARE(vod.state(), QStringLiteral("idle"));

    // A live stream that ends exhausts its one candidate: "error" stays through the Stopped.
    LivePlaybackController live(env.api.get());
    live.setVideoSurfaceHandle(0, kHandle);
    live.playChannel(QStringLiteral("c1"));
    // Index 1 is the live controller's player. The film's controller still exists and keeps player
    // 0.
    env.raise(1, kPlaying);
    QVERIFY(env.fake.raiseEvent(1, kEndReached));
    QVERIFY(env.fake.raiseEvent(1, kStopped, 0, 3));
    env.pump();
    QCOMPARE(live.state(), QStringLiteral("error"));
    QCOMPARE(live.lastError(), QStringLiteral("Canli yayin sona erdi."));
    // Retry works from the error state without picking the channel again and goes straight back to
    // "opening", because the window handle is still known.
    live.retryCurrent();
    QCOMPARE(live.state(), QStringLiteral("opening"));
}

void PlaybackControllerTest::eventsOfDestroyedControllerAreDropped()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    QSignalSpy *spy = nullptr;
    {
        auto c = std::make_unique<VodPlaybackController>(env.api.get());
        QVERIFY(startVod(env, *c));
        // Delivered to the callback on the fake's thread, posted, but not yet handled...
        for (const int type : {kBuffering, kPlaying, kError, kStopped, kEndReached})
            QVERIFY(env.fake.raiseEvent(0, type, 10));
        QVERIFY(env.fake.waitIdle());
        // Made on the heap because it has to outlive the block: the counts are read after the
        // controller it watches has been destroyed.
        spy = new QSignalSpy(c.get(), &VodPlaybackController::stateChanged);
        // ...when the controller goes away (its destruction reports "idle" itself).
    }
    QCOMPARE(spy->count(), 1);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The count stays at the one change reported by the destruction. A queued event that still
    // reached the controller would raise it or touch freed memory.
    QCOMPARE(spy->count(), 1);
    delete spy;
    QVERIFY2(env.fake.errors().isEmpty(), qPrintable(env.fake.errors().join('\n')));
    // The callback never calls libVLC: the fake reports such calls as errors, none here.
}

void PlaybackControllerTest::destructionReleasesPlayersBeforeInstance()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    auto c = std::make_unique<VodPlaybackController>(env.api.get());
    QVERIFY(startVod(env, *c));
    env.raise(0, kPlaying);
    QSignalSpy state(c.get(), &VodPlaybackController::stateChanged);
    env.fake.clearCalls();
    c.reset();
    QCOMPARE(state.count(), 1);
    // The player must stop before it is released, and the instance goes last because the player
    // was made from it. No media release appears, as the controller gave up its media object when
    // the player took it.
    QCOMPARE(env.fake.callNames().filter(QRegularExpression("stop|release")),
             (QStringList{"libvlc_media_player_stop", "libvlc_media_player_release", "libvlc_release"}));
    QVERIFY(env.fake.errors().isEmpty());
}

// ---- layout ------------------------------------------------------------------------------

void PlaybackControllerTest::cropGeometryTable_data()
{
    QTest::addColumn<bool>("vodClass");
    QTest::addColumn<bool>("liveContent");
    QTest::addColumn<bool>("fullscreen");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<QSize>("surface");
    QTest::addColumn<QString>("geometry");
    const QSize hd(1920, 1080);
    // The texts read width x height + left + top. A square surface can show 1080 of the 1920
    // columns, and centring leaves (1920 - 1080) / 2 = 420 on the left.
    QTest::newRow("square pixels, square surface") << true << false << false << hd << "" << QSize(1000, 1000)
                                                   << "1080x1080+420+0";
    QTest::newRow("vod class, live in window") << true << true << false << hd << "" << QSize(1000, 1000)
                                               << "1019x1019+450+30";
    QTest::newRow("live class, live in window") << false << true << false << hd << "" << QSize(1000, 1000)
                                                << "1080x1080+420+0";
    // The surface already has the picture's shape, so the crop is only the edge taken off live
    // content in a window of the film class: 1811 of 1920 and 1019 of 1080 are both about 0.943.
    // Full screen and the live class, in the next two rows, keep the whole picture.
    QTest::newRow("vod class, live, same ratio") << true << true << false << hd << "" << hd << "1811x1019+54+30";
    QTest::newRow("vod class, live, full screen") << true << true << true << hd << "" << hd << "1920x1080+0+0";
    QTest::newRow("live class, live, same ratio") << false << true << false << hd << "" << hd << "1920x1080+0+0";
    // The full width of 640 is kept and the height becomes 640 * 9 / 16 = 360, which removes (480
    // - 360) / 2 = 60 lines at the top and as many at the bottom.
    QTest::newRow("4:3 in 16:9") << true << false << false << QSize(640, 480) << "" << hd << "640x360+0+60";
    // By its pixels alone 720x576 is 1.25 wide and would lose lines. The reported aspect says that
    // it is shown as 16:9, which fits the surface, so nothing is cut.
    QTest::newRow("anamorphic 16:9") << true << false << false << QSize(720, 576) << "16:9" << hd << "720x576+0+0";
    QTest::newRow("aspect as a number") << false << false << false << QSize(720, 576) << " 1.7777777777777777 " << hd
                                        << "720x576+0+0";
    // An aspect that cannot be read is ignored, and the shape comes from the pixels: the result
    // equals the 4:3 row, which has no aspect at all.
    QTest::newRow("unreadable aspect") << false << false << false << QSize(640, 480) << "wide" << hd
                                       << "640x360+0+60";
}

void PlaybackControllerTest::cropGeometryTable()
{
    QFETCH(bool, vodClass);
    QFETCH(bool, liveContent);
    QFETCH(bool, fullscreen);
    QFETCH(QSize, picture);
    QFETCH(QString, aspect);
    QFETCH(QSize, surface);
    QFETCH(QString, geometry);
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    withController(vodClass, env.api.get(), [&](auto &c) {
        c.setVideoFillMode(QStringLiteral("fill"));
        c.setLiveFullscreenActive(fullscreen);
        c.setVideoSurfaceGeometry(0, surface.width(), surface.height());
        if (liveContent) {
            c.setVideoSurfaceHandle(0, kHandle);
            c.playChannel(QStringLiteral("c1"));
        } else {
            QVERIFY(startVod(env, c));
        }
        // The size is given only after the open, when player 0 exists. The Playing event below
        // then triggers the layout that uses it together with the surface size set earlier.
        env.fake.setVideoSize(0, picture.width(), picture.height());
        if (!aspect.isEmpty())
            env.fake.setAspectRatio(0, aspect.toUtf8().constData());
        env.raise(0, kPlaying);
        QCOMPARE(env.fake.player(0).value("crop").toString(), geometry);
        // Every aspect text libVLC handed out went back to libvlc_free.
        QCOMPARE(env.fake.state().value("outstanding").toObject().value("strings").toInt(), 0);
    });
}

void PlaybackControllerTest::fitClearsCropAndGeometryRules()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController c(env.api.get());
    c.setVideoSurfaceGeometry(0, 1000, 1000);
    QVERIFY(startVod(env, c));
    // "fill" before the first picture: libVLC knows no size yet, nothing is set until Playing.
    c.setVideoFillMode(QStringLiteral("fill"));
    QVERIFY(env.fake.calls("libvlc_video_set_crop_geometry").isEmpty());
    env.fake.setVideoSize(0, 1920, 1080);
    env.raise(0, kPlaying);
    QCOMPARE(env.fake.player(0).value("crop").toString(), QStringLiteral("1080x1080+420+0"));

    // Geometry: another slot index is ignored, a repeated size is not laid out again.
    env.fake.clearCalls();
    c.setVideoSurfaceGeometry(2, 500, 100);
    c.setVideoSurfaceGeometry(0, 1000, 1000);
    // Slot 2 does not exist and 1000x1000 is already known, so neither call may lay the picture
    // out again.
    QVERIFY(env.fake.calls("libvlc_video_set_crop_geometry").isEmpty());
    c.setVideoSurfaceGeometry(0, 1920, 1080);
    QCOMPARE(env.fake.player(0).value("crop").toString(), QStringLiteral("1920x1080+0+0"));

    // refreshVideoLayout clears the crop and lays out again.
    env.fake.clearCalls();
    c.refreshVideoLayout();
    const QJsonArray crops = env.fake.calls("libvlc_video_set_crop_geometry");
    // A refresh lays out even though nothing has changed: first the crop is cleared with a null
    // geometry, then the same crop is set once more.
    QCOMPARE(crops.size(), 2);
    QVERIFY(crops.at(0).toObject().value("geometry").isNull());
    QCOMPARE(crops.at(1).toObject().value("geometry").toString(), QStringLiteral("1920x1080+0+0"));

    // "fit" clears the crop at every layout.
    c.setVideoFillMode(QStringLiteral("fit"));
    QVERIFY(env.fake.player(0).value("crop").isNull());
    env.raise(0, kPlaying);
    // Playing lays the picture out again, as it did for "fill" above. The crop has to stay null
    // here, so the mode is respected at later layouts too.
    QVERIFY(env.fake.player(0).value("crop").isNull());
}

QTEST_GUILESS_MAIN(PlaybackControllerTest)
#include "playback_controller_test.moc"
