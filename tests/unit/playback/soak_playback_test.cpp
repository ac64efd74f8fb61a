// Hundreds of cycles of what a viewer does (play a channel, zap, stop, open a movie and close it)
// against the fake libVLC: every cycle ends in the state it should, the players and media of a cycle
// are freed within it, and memory stays flat once warmed up.

#include "tests/support/ProcessMemory.h"
#include "tests/support/playback_fixture.h"

#include <QFile>

#include <malloc.h>
#include <unistd.h>

using namespace playbacktest;

namespace {

constexpr int kCycles = 300;
constexpr int kWarmUpCycles = 30;
constexpr qint64 kMaxGrowthBytes = 10 * 1024 * 1024;

using corvale::test::residentBytes;

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

} // namespace

class SoakPlaybackTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initIdentity(); }
    void cleanup() { verifyLibVlcReleased(); }
    void playZapStopAndMoviesForHundredsOfCycles();
};

void SoakPlaybackTest::playZapStopAndMoviesForHundredsOfCycles()
{
    Env env;
    QVERIFY(env.start());
    env.fake.setAutoEvents(true);
    QJsonArray channels;
    for (int i = 0; i < 4; ++i)
        channels.append(channel(QStringLiteral("c%1").arg(i), QStringLiteral("http://media.invalid/c%1.ts").arg(i)));
    QVERIFY(env.loadChannels(channels));
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));

    LivePlaybackController live(env.api.get());
    live.setVideoSurfaceHandle(0, kHandle);
    const auto reaches = [](auto &controller, const char *state) {
        return QTest::qWaitFor([&] { return controller.state() == QLatin1String(state); }, 5000);
    };

    qint64 warmedUp = 0;
    long livePlayers = -1;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        const QString from = QStringLiteral("c%1").arg(cycle % 4);
        const QString to = QStringLiteral("c%1").arg((cycle + 1) % 4);
        live.playChannel(from);
        QVERIFY2(reaches(live, "playing"), qPrintable(QStringLiteral("cycle %1 play: %2").arg(cycle).arg(live.state())));
        live.playChannel(to);
        QVERIFY2(reaches(live, "playing"), qPrintable(QStringLiteral("cycle %1 zap: %2").arg(cycle).arg(live.state())));
        QCOMPARE(live.activeChannelId(), to);
        live.stop();
        QCOMPARE(live.state(), QStringLiteral("idle"));
        QVERIFY(!live.busy());

        {
            VodPlaybackController vod(env.api.get());
            QVERIFY(startVod(env, vod));
            QVERIFY2(reaches(vod, "playing"), qPrintable(QStringLiteral("cycle %1 movie: %2").arg(cycle).arg(vod.state())));
        }
        env.pump();
        // The movie's player and media went with its controller; the live controller keeps its own players
        // from cycle to cycle instead of making new ones.
        if (livePlayers < 0)
            livePlayers = env.fake.live("players");
        QCOMPARE(env.fake.live("players"), livePlayers);
        QCOMPARE(env.fake.live("instances"), 1L);
        QVERIFY2(env.fake.live("media") <= livePlayers, qPrintable(QString::number(env.fake.live("media"))));
        if (cycle % 50 == 0)
            QVERIFY2(env.fake.errors().isEmpty(), qPrintable(env.fake.errors().join('\n')));
        if (cycle % 20 == 0)
            env.fake.clearCalls(); // the call log is the fake's, not the client's, memory
        if (cycle == kWarmUpCycles)
            warmedUp = residentBytes();
    }
    QVERIFY2(env.fake.errors().isEmpty(), qPrintable(env.fake.errors().join('\n')));
    // The sanitizers hold freed memory back on purpose; they check leaks themselves.
    if (!sanitized()) {
        const qint64 growth = residentBytes() - warmedUp;
        qInfo("resident memory after warm-up: %lld, growth over %d cycles: %lld bytes", warmedUp,
              kCycles - kWarmUpCycles, growth);
        QVERIFY2(warmedUp > 0 && growth < kMaxGrowthBytes, qPrintable(QString::number(growth)));
    }
}

QTEST_GUILESS_MAIN(SoakPlaybackTest)
#include "soak_playback_test.moc"
