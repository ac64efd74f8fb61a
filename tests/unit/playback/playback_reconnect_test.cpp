// A live channel whose recovery ladder has ended reconnects by itself: growing pauses, the
// catalogue address and then, turn about, the backend's source; "recovered" once it plays; the
// countdown; ↻ skipping the pause; nothing more once the user has moved on; the picture said lost
// from the ladder's start until a stream plays again.

#include "tests/support/playback_fixture.h"

#include <QElapsedTimer>

using namespace playbacktest;

namespace {

const QString kC1Url = QStringLiteral("http://media.invalid/c1.ts");
const QString kRelayUrl = QStringLiteral("http://media.invalid/c1-relay.ts");
const QString kHealth = QStringLiteral("/me/live/c1/health");

QVariantList delays(std::initializer_list<int> ms)
{
    QVariantList out;
    for (int v : ms)
        out << v;
    return out;
}

QStringList healthEvents(const StubBackend &stub)
{
    QStringList out;
    for (const StubBackend::Request &r : stub.requests("POST", kHealth)) {
        const QJsonObject report = r.json();
        out << report.value("event").toString() + QLatin1Char('/') + report.value("openErrorCode").toString();
    }
    return out;
}

// Locations opened by libVLC, in order.
QStringList openedLocations(Env &env)
{
    QStringList out;
    for (const QJsonValue &v : env.fake.calls("libvlc_media_new_location"))
        out << v.toObject().value("location").toString();
    return out;
}

struct Live
{
    Env env;
    std::unique_ptr<LivePlaybackController> c;

    bool start(const QVariantList &pauses)
    {
        if (!env.start() || !env.loadChannels({channel("c1", kC1Url), channel("c2", "http://media.invalid/c2.ts")}))
            return false;
        env.stub.on("GET", QStringLiteral("/me/native/live/c1/playback"),
                    StubBackend::json(QJsonObject{{"url", kRelayUrl}, {"transport", "hls"}}));
        c = std::make_unique<LivePlaybackController>(env.api.get());
        c->setReconnectDelaysMs(pauses);
        c->setVideoSurfaceHandle(0, kHandle);
        c->playChannel(QStringLiteral("c1"));
        env.raise(0, kPlaying);
        return c->state() == QLatin1String("playing");
    }

    // The stream goes away: libVLC can open nothing, and the playing one ends.
    void outage()
    {
        env.fake.setPlayResult(-1);
        env.raise(0, kEndReached);
        env.raise(0, kStopped);
    }
};

} // namespace

class PlaybackReconnectTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initIdentity(); }
    void cleanup() { verifyLibVlcReleased(); }

    void endedLadderReconnectsWithGrowingPauses();
    void outageThatOutlastsThePausesKeepsTheLastOne();
    void streakStartsOverOnlyOnceDataFlows();
    void retrySkipsTheCountdown();
    void tryThatNeitherPlaysNorFailsIsGivenUp();
    void leavingTheChannelEndsTheReconnect_data();
    void leavingTheChannelEndsTheReconnect();
    void failuresNoRetryMendsDoNotReconnect();
    void delaysFallBackToTheDefault();
};

void PlaybackReconnectTest::endedLadderReconnectsWithGrowingPauses()
{
    // Outlive the controller, whose destruction still reports its reconnect ending.
    QList<qint64> attemptTimes;
    QList<int> attempts;
    QElapsedTimer clock;
    clock.start();
    Live live;
    QVERIFY(live.start(delays({300, 400, 600})));
    LivePlaybackController &c = *live.c;
    connect(&c, &LivePlaybackController::reconnectAttemptChanged, this, [&] {
        attempts << c.reconnectAttempt();
        attemptTimes << clock.elapsed();
    });
    // The picture is said lost once, as the ladder starts, while its last frame is still shown.
    QList<bool> lost;
    int playsWhenLost = -1;
    connect(&c, &LivePlaybackController::pictureLostChanged, this, [&] {
        lost << c.pictureLost();
        if (c.pictureLost())
            playsWhenLost = live.env.fake.calls("libvlc_media_player_play").size();
    });

    live.outage();
    // The ladder ended as it always did, and reported it; the reconnect comes after it.
    QCOMPARE(c.state(), QStringLiteral("error"));
    QCOMPARE(c.lastError(), QStringLiteral("Canli yayin sona erdi."));
    QCOMPARE(c.reconnectAttempt(), 1);
    QCOMPARE(c.reconnectSecondsLeft(), 1);
    QCOMPARE(lost, QList<bool>{true});
    QCOMPARE(playsWhenLost, 1);

    // Tries 1 and 2 reopen the catalogue address; try 3 asks the backend for a relay restart.
    QTRY_COMPARE_WITH_TIMEOUT(c.reconnectAttempt(), 4, 5000);
    QCOMPARE(attempts.mid(0, 4), (QList<int>{1, 2, 3, 4}));
    // Each pause at least as long as asked (timers may fire a little early: 10 %).
    QVERIFY2(attemptTimes.at(1) - attemptTimes.at(0) >= 270, qPrintable(QString::number(attemptTimes.at(1) - attemptTimes.at(0))));
    QVERIFY(attemptTimes.at(2) - attemptTimes.at(1) >= 360);
    QVERIFY(attemptTimes.at(3) - attemptTimes.at(2) >= 540);
    const QStringList resolutions = queries(live.env.stub, "GET", "/me/native/live/c1/playback");
    QCOMPARE(resolutions.size(), 1);
    QVERIFY2(resolutions.first().contains("forceRelayRestart=1"), qPrintable(resolutions.first()));
    const QStringList opened = openedLocations(live.env);
    // First open, then each try: hardware and software on the same address.
    QCOMPARE(opened.mid(1), (QStringList{kC1Url, kC1Url, kC1Url, kC1Url, kRelayUrl, kRelayUrl}));

    // The stream is back: try 4 (catalogue again) opens and plays, and that is a recovery.
    live.env.fake.setPlayResult(0);
    QTRY_VERIFY_WITH_TIMEOUT(c.state() == QLatin1String("opening"), 5000);
    QCOMPARE(openedLocations(live.env).last(), kC1Url);
    QCOMPARE(c.reconnectAttempt(), 4);
    live.env.raise(0, kPlaying);
    QCOMPARE(c.state(), QStringLiteral("playing"));
    QCOMPARE(c.reconnectAttempt(), 0);
    QCOMPARE(c.lastError(), QString());
    QCOMPARE(lost, (QList<bool>{true, false}));

    QVERIFY(live.env.stub.waitForRequests("POST", kHealth, 6));
    QTRY_VERIFY(healthEvents(live.env.stub).last() == QLatin1String("recovered/"));
    const QStringList events = healthEvents(live.env.stub);
    QCOMPARE(events.first(), QStringLiteral("playing/"));
    // One terminal report for the ladder and one for each try that failed, nothing else between.
    QCOMPARE(events.mid(1, events.size() - 2), QStringList(4, QStringLiteral("failed/fallback-exhausted")));

    // Once it plays nothing is tried again.
    const int plays = live.env.fake.calls("libvlc_media_player_play").size();
    QTest::qWait(700);
    QCOMPARE(live.env.fake.calls("libvlc_media_player_play").size(), plays);
}

void PlaybackReconnectTest::outageThatOutlastsThePausesKeepsTheLastOne()
{
    QList<int> secondsShown;
    QElapsedTimer clock;
    QList<qint64> times;
    Live live;
    QVERIFY(live.start(delays({50, 100, 200})));
    LivePlaybackController &c = *live.c;
    connect(&c, &LivePlaybackController::reconnectSecondsLeftChanged, this,
            [&] { secondsShown << c.reconnectSecondsLeft(); });
    connect(&c, &LivePlaybackController::reconnectAttemptChanged, this, [&] { times << clock.elapsed(); });
    clock.start();
    live.outage();
    QTRY_COMPARE_WITH_TIMEOUT(c.reconnectAttempt(), 7, 5000);
    // Tries 4 to 7 all wait the last pause.
    for (int i = 4; i < times.size(); ++i)
        QVERIFY2(times.at(i) - times.at(i - 1) >= 180, qPrintable(QString::number(times.at(i) - times.at(i - 1))));
    // The countdown showed the whole second before each try and 0 while it ran.
    QVERIFY(secondsShown.contains(1));
    QVERIFY(secondsShown.contains(0));
    // Backend and catalogue take turns from try 3: tries 3, 5 (and 7, under way) asked the backend.
    QTRY_VERIFY(live.env.stub.requestCount("GET", "/me/native/live/c1/playback") >= 2);
}

void PlaybackReconnectTest::streakStartsOverOnlyOnceDataFlows()
{
    QList<int> attempts;
    Live live;
    QVERIFY(live.start(delays({300, 60000})));
    LivePlaybackController &c = *live.c;
    connect(&c, &LivePlaybackController::reconnectAttemptChanged, this, [&] { attempts << c.reconnectAttempt(); });
    live.outage();
    QTRY_COMPARE_WITH_TIMEOUT(c.reconnectAttempt(), 2, 5000);
    live.env.fake.setPlayResult(0);
    c.retryCurrent();
    live.env.raise(0, kPlaying);
    QCOMPARE(c.reconnectAttempt(), 0);

    // Playing, but no data came: the next failure goes on with the long pause.
    live.outage();
    QCOMPARE(c.reconnectAttempt(), 3);
    QCOMPARE(c.reconnectSecondsLeft(), 60);

    live.env.fake.setPlayResult(0);
    c.retryCurrent();
    live.env.raise(0, kPlaying);
    live.env.raise(0, kBuffering, 100);
    // Data flowed: a later outage begins again with the first (short) pause.
    attempts.clear();
    live.outage();
    QTRY_COMPARE_WITH_TIMEOUT(c.reconnectAttempt(), 2, 5000);
    QCOMPARE(attempts, (QList<int>{1, 2}));
}

void PlaybackReconnectTest::tryThatNeitherPlaysNorFailsIsGivenUp()
{
    Live live;
    QVERIFY(live.start(delays({100})));
    LivePlaybackController &c = *live.c;
    c.core().setReconnectTryTimeoutMs(300);
    live.outage();
    QCOMPARE(c.reconnectAttempt(), 1);
    // The stream answers again but libVLC, opening it, never says Playing nor fails.
    live.env.fake.setPlayResult(0);
    QTRY_COMPARE_WITH_TIMEOUT(c.state(), QStringLiteral("opening"), 2000);
    // Given up after its deadline, reported as a failed try, and the next one follows.
    QTRY_COMPARE_WITH_TIMEOUT(c.reconnectAttempt(), 2, 2000);
    QVERIFY(c.pictureLost());
    QTRY_VERIFY(healthEvents(live.env.stub).contains(QStringLiteral("failed/reconnect-timeout")));
    QTRY_COMPARE_WITH_TIMEOUT(c.state(), QStringLiteral("opening"), 2000);
    live.env.raise(0, kPlaying);
    QCOMPARE(c.reconnectAttempt(), 0);
    QVERIFY(!c.pictureLost());
    // A try that played has no deadline left to fire.
    QTest::qWait(500);
    QCOMPARE(c.state(), QStringLiteral("playing"));
}

void PlaybackReconnectTest::retrySkipsTheCountdown()
{
    Live live;
    QVERIFY(live.start(delays({60000})));
    LivePlaybackController &c = *live.c;
    live.outage();
    QCOMPARE(c.reconnectSecondsLeft(), 60);
    const int plays = live.env.fake.calls("libvlc_media_player_play").size();
    c.retryCurrent();
    // Tried at once (hardware, software), failed, and the next try waits its pause.
    QCOMPARE(live.env.fake.calls("libvlc_media_player_play").size(), plays + 2);
    QCOMPARE(c.reconnectAttempt(), 2);
    QCOMPARE(c.reconnectSecondsLeft(), 60);
}

void PlaybackReconnectTest::leavingTheChannelEndsTheReconnect_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("stop") << "stop";
    QTest::newRow("another channel") << "zap";
    QTest::newRow("a movie") << "vod";
    QTest::newRow("controller gone") << "destroy";
}

void PlaybackReconnectTest::leavingTheChannelEndsTheReconnect()
{
    QFETCH(QString, action);
    Live live;
    QVERIFY(live.start(delays({100})));
    live.outage();
    QCOMPARE(live.c->reconnectAttempt(), 1);
    live.env.fake.setPlayResult(0);
    if (action == QLatin1String("stop"))
        live.c->stop();
    else if (action == QLatin1String("zap"))
        live.c->playChannel(QStringLiteral("c2"));
    else if (action == QLatin1String("vod"))
        live.c->playVod(QStringLiteral("movie"), QStringLiteral("m1"));
    else
        live.c.reset();
    if (live.c) {
        QCOMPARE(live.c->reconnectAttempt(), 0);
        QCOMPARE(live.c->reconnectSecondsLeft(), 0);
        QVERIFY(!live.c->pictureLost());
    }
    QTest::qWait(400);
    QVERIFY(!openedLocations(live.env).mid(1).contains(kC1Url));
    QCOMPARE(live.env.stub.requestCount("GET", "/me/native/live/c1/playback"), 0);
}

void PlaybackReconnectTest::failuresNoRetryMendsDoNotReconnect()
{
    Live live;
    QVERIFY(live.start(delays({50})));
    // A channel the catalogue does not have: no retry can find it.
    live.c->playChannel(QStringLiteral("nope"));
    QCOMPARE(live.c->state(), QStringLiteral("error"));
    QCOMPARE(live.c->reconnectAttempt(), 0);
    QTest::qWait(200);
    QCOMPARE(live.c->reconnectAttempt(), 0);
}

void PlaybackReconnectTest::delaysFallBackToTheDefault()
{
    LivePlaybackController c(nullptr);
    QCOMPARE(c.reconnectDelaysMs(), delays({1000, 2000, 4000, 8000, 15000, 30000}));
    QSignalSpy changed(&c, &LivePlaybackController::reconnectDelaysMsChanged);
    c.setReconnectDelaysMs(delays({10, 20}));
    QCOMPARE(c.reconnectDelaysMs(), delays({10, 20}));
    c.setReconnectDelaysMs(QVariantList{10, QStringLiteral("x")});
    QCOMPARE(c.reconnectDelaysMs(), delays({1000, 2000, 4000, 8000, 15000, 30000}));
    c.setReconnectDelaysMs({});
    QCOMPARE(changed.count(), 2);
}

QTEST_GUILESS_MAIN(PlaybackReconnectTest)
#include "playback_reconnect_test.moc"
