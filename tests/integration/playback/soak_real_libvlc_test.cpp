// Thirty cycles of play, zap, stop, movie open and close with Debian's libVLC on the demo backend,
// each in windows of its own as the player shells make them: every cycle ends in the state it should,
// the native child windows and libVLC's threads go with their windows and controllers, and memory stays
// flat once warmed up.

#include "tests/support/ProcessMemory.h"
#include "api/ApiClient.h"
#include "playback/LivePlaybackController.h"
#include "playback/VodPlaybackController.h"
#include "tests/support/devserver_fixture.h"
#include "tests/support/playback_media.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <malloc.h>
#include <unistd.h>

using namespace playbackmedia;

namespace {

constexpr int kCycles = 30;
// Cycles count from 0, so the baseline is taken at the end of cycle 5, the sixth, and cycles 6 to
// 29 are measured against it: 24 in all.
constexpr int kWarmUpCycles = 5;
// Spread over those 24 cycles this is about 437 kB each, so a smaller steady growth stays under
// the limit.
constexpr qint64 kMaxGrowthBytes = 10 * 1024 * 1024;

using corvale::test::residentBytes;

// libVLC's players run on threads of their own: a player not released leaves them behind.
int threadCount()
{
    // Linux lists one folder per thread of the process here. The dot entries are left out, as they
    // would add two to the count.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Native child windows (the video surfaces' X11 windows) that still exist.
int childWindowCount()
{
    int count = 0;
    for (QWindow *window : QGuiApplication::allWindows())
        count += window->parent() ? 1 : 0;
    return count;
}

QStringList playableIds(const QVariantList &items)
{
    QStringList ids;
    for (const QVariant &item : items) {
        const QVariantMap record = item.toMap();
        // A record without one of these keys yields an invalid QVariant, which reads as false or
        // empty, so it is left out too.
        if (record.value("playbackAllowed").toBool() && !record.value("streamUrl").toString().isEmpty())
            ids << record.value("id").toString();
    }
    return ids;
}

template <typename C>
bool reaches(C &controller, const char *state, int timeoutMs = 30000)
{
    // Returns at once if the state already matches. After a zap this therefore needs playChannel
    // to have left "playing" before it returns, or the previous channel's state would satisfy it.
    return QTest::qWaitFor([&] { return controller.state() == QLatin1String(state); }, timeoutMs);
}

} // namespace

class SoakRealLibVlcTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_server.stop(); }
    void playZapStopAndMoviesInFreshWindows();

private:
    QTemporaryDir m_dir;
    DevServer m_server;
    std::unique_ptr<ApiClient> m_api;
};

void SoakRealLibVlcTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    QVERIFY(m_dir.isValid());
    QVERIFY2(!DevServer::binary().isEmpty(), "CORVALE_DEVSERVER is not set");
    QVERIFY2(m_server.start(m_dir.path(), {"--channels", "6", "--movies", "4", "--series", "1", "--quiet"}),
             m_server.output().constData());
    const QJsonObject session = m_server.signUp();
    QVERIFY2(!session.value("accessToken").toString().isEmpty(), "no session from the demo backend");
    m_api = std::make_unique<ApiClient>();
    m_api->setApiBaseUrl(m_server.base);
    m_api->setAccessToken(session.value("accessToken").toString());
    QSignalSpy live(m_api.get(), &ApiClient::liveChannelsChanged);
    QSignalSpy movies(m_api.get(), &ApiClient::moviesChanged);
    m_api->fetchLiveCatalog(1, 300);
    m_api->fetchMovieCatalog(1, 18);
    // Both replies are under way together, and the movies may arrive while this line waits for the
    // channels. A wait sees only new signals, so the count is checked first; otherwise an early
    // reply would end in a timeout.
    QVERIFY(live.count() || live.wait(10000));
    QVERIFY(movies.count() || movies.wait(10000));
}

void SoakRealLibVlcTest::playZapStopAndMoviesInFreshWindows()
{
    const QStringList channels = playableIds(m_api->liveChannels());
    const QStringList movies = playableIds(m_api->movies());
    // With a single channel both indexes below would be 0 in every cycle, and the zap would go to
    // the channel already playing.
    QVERIFY(channels.size() >= 2 && !movies.isEmpty());

    const int childWindowsBefore = childWindowCount();
    int threadsWarm = 0;
    qint64 residentWarm = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        {
            // The block ends the controller first and the window after it, in reverse order of
            // declaration, before anything is counted.
            VideoWindow video;
            QVERIFY(video.create(QSize(320, 180)));
            QCOMPARE(childWindowCount(), childWindowsBefore + 1);
            LivePlaybackController live(m_api.get());
            video.bind(live);
            // The index wraps round: with six playable channels, cycle 5 starts on the last one
            // and zaps to the first.
            live.playChannel(channels.at(cycle % channels.size()));
            QVERIFY2(reaches(live, "playing"), qPrintable(QStringLiteral("cycle %1 play: %2").arg(cycle).arg(live.state())));
            const QString next = channels.at((cycle + 1) % channels.size());
            live.playChannel(next);
            QVERIFY2(reaches(live, "playing"), qPrintable(QStringLiteral("cycle %1 zap: %2").arg(cycle).arg(live.state())));
            // The state alone does not tell which channel is playing.
            QCOMPARE(live.activeChannelId(), next);
            live.stop();
            QCOMPARE(live.state(), QStringLiteral("idle"));
        }
        {
            VideoWindow video;
            QVERIFY(video.create(QSize(320, 180)));
            VodPlaybackController vod(m_api.get());
            video.bind(vod);
            vod.playVod(QStringLiteral("movie"), movies.at(cycle % movies.size()));
            // There is no stop here, unlike in the live block: the controller is destroyed while
            // the film plays and has to release a running player.
            QVERIFY2(reaches(vod, "playing"), qPrintable(QStringLiteral("cycle %1 movie: %2").arg(cycle).arg(vod.state())));
        }
        // processEvents does not deliver deferred deletes posted at this loop level, so they are
        // sent by hand. Without this, objects given to deleteLater could still be counted below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCOMPARE(childWindowCount(), childWindowsBefore);
        // Taken after the cycle's windows and controllers are gone, so the baseline holds no live
        // player.
        if (cycle == kWarmUpCycles) {
            threadsWarm = threadCount();
            residentWarm = residentBytes();
        } else if (cycle > kWarmUpCycles) {
            // Threads that outlive a cycle are a player (or its decoder) never released.
            QVERIFY2(QTest::qWaitFor([&] { return threadCount() <= threadsWarm; }, 5000),
                     qPrintable(QStringLiteral("cycle %1: %2 threads, %3 after warm-up").arg(cycle).arg(threadCount()).arg(threadsWarm)));
        }
    }
    // May be negative when memory has been given back since the baseline, which passes.
    const qint64 growth = residentBytes() - residentWarm;
    qInfo("resident memory after warm-up: %lld, growth over %d cycles: %lld bytes", residentWarm,
          kCycles - kWarmUpCycles - 1, growth);
#if !defined(__SANITIZE_ADDRESS__)
    // Not judged under AddressSanitizer, which holds freed memory back for a while and so inflates
    // the figure. A baseline of zero fails, since growth measured from it would mean nothing.
    QVERIFY2(residentWarm > 0 && growth < kMaxGrowthBytes, qPrintable(QString::number(growth)));
#endif
}

int main(int argc, char **argv)
{
    return runTest<SoakRealLibVlcTest>(argc, argv);
}

#include "soak_real_libvlc_test.moc"
