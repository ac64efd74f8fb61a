// Down key to picture, as a user zaps: the real window on the demo backend, the live page open, a
// channel playing; Down pressed in the channel list, the screen polled over the video until the
// next channel's picture is there. Beside it, a bare libVLC player (same instance arguments, same
// live media options, a window of the same size) zapping between the same two streams. Runs
// alternate; medians. Goal: the key press reaches the picture at most 120 ms after the bare
// player's first picture.
//
// The demo channels next to each other play test pictures of different hues: their colour bars
// scroll, but the picture's colour histogram stays its own and tells the two apart. Each side's
// histograms are taken beforehand, in its own window.
//
// Run under X with room beside the 1600-pixel window for the bare player's:
//   xvfb-run -a -s "-screen 0 2600x1000x24" build/bin/live_key_bench [runs]

#include "bench/BenchSupport.h"
#include "bench/ScreenHistogram.h"
#include "bench/PictureClock.h"
#include "playback/LivePlaybackController.h"
#include "tests/support/DemoAppFixture.h"
#include "tests/support/PlayerChrome.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <X11/Xlib.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace corvale::test;
using corvale::bench::PicturePoller;

namespace {

int g_runs = 7;

constexpr int kSettleMs = 700;

// The 16:9 picture fitted into `area`, less a margin.
QRect pictureIn(const QRect &area)
{
    QRectF picture(area);
    if (area.width() * 9 > area.height() * 16) {
        const double w = area.height() * 16.0 / 9.0;
        picture = QRectF(area.x() + (area.width() - w) / 2, area.y(), w, area.height());
    } else {
        const double h = area.width() * 9.0 / 16.0;
        picture = QRectF(area.x(), area.y() + (area.height() - h) / 2, area.width(), h);
    }
    const double mx = 0.05 * picture.width(), my = 0.05 * picture.height();
    return picture.adjusted(mx, my, -mx, -my).toRect();
}

using corvale::bench::Histogram;
using corvale::bench::calibrate;
using corvale::bench::distance;
using corvale::bench::histogramOf;

using corvale::bench::looksLike;

PicturePoller::Test showing(const Histogram &to, const Histogram &from)
{
    return [to, from](const QImage &image) { return looksLike(image, to, from); };
}

bool waitShowing(const QRect &picture, const Histogram &to, const Histogram &from)
{
    return QTest::qWaitFor([&] { return looksLike(grabScreen(picture), to, from); }, 10000);
}

double msSince(qint64 startNs, qint64 endNs)
{
    return endNs ? double(endNs - startNs) / 1e6 : -1;
}

} // namespace

class LiveKeyBench : public DemoAppFixture
{
    Q_OBJECT

    LivePlaybackController *live() const { return m_ui->livePlayback(); }
    bool playing(const QString &id) const
    {
        return live()->activeChannelId() == id && live()->state() == QLatin1String("playing");
    }

    // The channel of `row` played by a click on its row, which also gives the list the keyboard.
    bool playRow(int row)
    {
        const QString id = liveChannelAt(row).value(QStringLiteral("id")).toString();
        auto *list = item(QStringLiteral("liveChannelList"));
        for (int attempt = 0; attempt < 3; ++attempt) {
            QQuickItem *target = nullptr;
            if (!QTest::qWaitFor([&] { return (target = liveRowItem(row)) != nullptr; }, 5000))
                return false;
            m_driver.clickCentre(target);
            // Under the threaded render loop a click can still meet a row not yet placed: try again.
            if (m_window->property("selectedLiveId").toString() != id)
                continue;
            if (!list->hasActiveFocus())
                continue;
            if (QTest::qWaitFor([&] { return playing(id); }, 20000))
                return true;
        }
        return false;
    }

    // Where a key press's time went: the controller told to play, and its Playing.
    struct Steps
    {
        // Old player stopped and the new channel set; libVLC's play returned ("opening"); the key's
        // handling over (the page's bindings included); the new channel's Playing report.
        double channelMs = -1, openingMs = -1, handledMs = -1, playingMs = -1;
        // Frames the window drew between the key and the picture, and their render time in all.
        int frames = 0;
        double renderMs = 0;
    };

    // Milliseconds from Down (row `from` playing and shown) to the next row's picture on the screen.
    double keyToPicture(int from, const QRect &picture, const Histogram &fromLook, const Histogram &toLook, Steps *steps)
    {
        if (!playRow(from) || !waitShowing(picture, fromLook, toLook))
            return -1;
        QTest::qWait(kSettleMs);
        PicturePoller poller;
        poller.start(picture, showing(toLook, fromLook));
        qint64 channelNs = 0, playingNs = 0;
        const auto stamp = [](qint64 &at) {
            if (!at)
                at = corvale::bench::steadyNowNs();
        };
        QObject guard;
        connect(live(), &LivePlaybackController::activeChannelIdChanged, &guard, [&] { stamp(channelNs); });
        qint64 openingNs = 0;
        connect(live(), &LivePlaybackController::stateChanged, &guard, [&] {
            if (live()->state() == QLatin1String("playing"))
                stamp(playingNs);
            if (live()->state() == QLatin1String("opening"))
                stamp(openingNs);
        });
        // Frames and their render time (render thread), until the picture shows.
        std::atomic<int> frames{0};
        std::atomic<qint64> renderNs{0}, renderStartNs{0};
        std::atomic<bool> counting{true};
        connect(m_window, &QQuickWindow::beforeRendering, &guard, [&] {
            renderStartNs.store(corvale::bench::steadyNowNs());
        }, Qt::DirectConnection);
        connect(m_window, &QQuickWindow::afterRendering, &guard, [&] {
            if (counting.load()) {
                ++frames;
                renderNs += corvale::bench::steadyNowNs() - renderStartNs.load();
            }
        }, Qt::DirectConnection);
        const qint64 start = corvale::bench::steadyNowNs();
        QTest::keyClick(m_window, Qt::Key_Down);
        const qint64 handledNs = corvale::bench::steadyNowNs();
        const bool seen = QTest::qWaitFor([&] { return poller.seenNs() != 0; }, 15000);
        counting.store(false);
        poller.stop();
        *steps = {msSince(start, channelNs), msSince(start, openingNs), msSince(start, handledNs),
                  msSince(start, playingNs), frames.load(), double(renderNs.load()) / 1e6};
        return seen ? msSince(start, poller.seenNs()) : -1;
    }

    // The same zap with the bare player; playingMs and voutMs get its Playing and video-output events.
    static double bareZap(corvale::bench::BarePlayer &bare, const QByteArray &from, const QByteArray &to,
                          const QRect &picture, const Histogram &fromLook, const Histogram &toLook, double *playingMs,
                          double *voutMs)
    {
        if (!bare.open(from) || !bare.waitPlaying() || !waitShowing(picture, fromLook, toLook))
            return -1;
        QTest::qWait(kSettleMs);
        PicturePoller poller;
        poller.start(picture, showing(toLook, fromLook));
        const qint64 start = corvale::bench::steadyNowNs();
        if (!bare.open(to))
            return -1;
        const bool seen = QTest::qWaitFor([&] { return poller.seenNs() != 0; }, 15000);
        poller.stop();
        *playingMs = msSince(start, bare.playingNs());
        *voutMs = msSince(start, bare.voutNs());
        return seen ? msSince(start, poller.seenNs()) : -1;
    }

private slots:
    void initTestCase()
    {
        startSignedInDemo({QStringLiteral("--channels"), QStringLiteral("200")});
    }

    void downKeyToPicture()
    {
        m_driver.clickCentre(item(QStringLiteral("navLive")));
        QTRY_COMPARE(screen(), QStringLiteral("live"));
        QTRY_VERIFY_WITH_TIMEOUT(liveChannelCount() > 2, 10000);
        QQuickItem *area = findItem(item(QStringLiteral("livePlayerShell")), QStringLiteral("videoArea"));
        QVERIFY(area);
        const QRect videoArea = onScreen(area);
        const QRect picture = pictureIn(videoArea);

        // The bare player's window beside the client's, as large as its video area.
        const QRect screenArea = m_window->screen()->geometry();
        const int bareX = m_window->frameGeometry().right() + 1;
        if (bareX + videoArea.width() > screenArea.right() + 1 || videoArea.height() > screenArea.height())
            QSKIP("the screen has no room beside the window for the bare player's: run under "
                  "xvfb-run -a -s \"-screen 0 2600x1000x24\"");
        QQuickWindow bareWindow;
        bareWindow.setColor(Qt::black);
        bareWindow.setGeometry(bareX, 0, videoArea.width(), videoArea.height());
        bareWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bareWindow));
        auto *surface = new NativeVideoSurface(bareWindow.contentItem());
        surface->setSize(QSizeF(videoArea.size()));
        QTRY_VERIFY(surface->surfaceHandle() != 0);
        corvale::bench::BarePlayer bare;
        QVERIFY2(bare.create(surface->surfaceHandle()), qPrintable(LibVlcRuntime::instance().loadErrorText()));
        const QRect barePicture = pictureIn(QRect(bareWindow.mapToGlobal(QPoint(0, 0)), videoArea.size()));

        // Two neighbouring playable rows whose pictures look apart, with each side's looks.
        int from = -1;
        Histogram fromLook{}, toLook{};
        for (int row = 0; row + 1 < liveChannelCount() && from < 0 && row < 12; ++row) {
            if (!liveChannelAt(row).value("playbackAllowed").toBool() || !liveChannelAt(row + 1).value("playbackAllowed").toBool())
                continue;
            QVERIFY(playRow(row));
            QTest::qWait(1500);
            const Histogram a = calibrate(picture);
            QTest::keyClick(m_window, Qt::Key_Down);
            QTRY_VERIFY_WITH_TIMEOUT(playing(liveChannelAt(row + 1).value("id").toString()), 20000);
            QTest::qWait(1500);
            const Histogram b = calibrate(picture);
            if (distance(a, b) > 1.0) {
                from = row;
                fromLook = a;
                toLook = b;
            }
        }
        QVERIFY2(from >= 0, "no two neighbouring channels whose pictures differ");
        const QByteArray fromUrl = liveChannelAt(from).value("streamUrl").toString().toUtf8();
        const QByteArray toUrl = liveChannelAt(from + 1).value("streamUrl").toString().toUtf8();
        QVERIFY(bare.open(fromUrl) && bare.waitPlaying());
        QTest::qWait(1500);
        const Histogram bareFrom = calibrate(barePicture);
        QVERIFY(bare.open(toUrl) && bare.waitPlaying());
        QTest::qWait(1500);
        const Histogram bareTo = calibrate(barePicture);
        QVERIFY2(distance(bareFrom, bareTo) > 1.0, "the bare player's pictures look alike");

        std::vector<double> keyMs, bareMs, bareVoutMs, channelMs, playingMs, barePlayingMs, openingMs, handledMs,
            frameCounts, renderMs;
        std::printf("\nDown key in the live page -> the next channel's picture on the screen, against a bare libVLC\n"
                    "player zapping between the same two streams (video area %dx%d, render loop %s)\n",
                    videoArea.width(), videoArea.height(), qgetenv("QSG_RENDER_LOOP").constData());
        std::printf("run   key -> picture (old stopped, play returned, key handled, Playing; frames, render ms)"
                    "   bare -> picture (Playing, vout)\n");
        for (int i = 0; i < g_runs; ++i) {
            double k = 0, b = 0, v = 0, bp = 0;
            Steps steps;
            const auto keySide = [&] { k = keyToPicture(from, picture, fromLook, toLook, &steps); };
            const auto bareSide = [&] { b = bareZap(bare, fromUrl, toUrl, barePicture, bareFrom, bareTo, &bp, &v); };
            // Alternate which goes first, so neither always meets a warmer machine.
            if (i % 2 == 0) {
                keySide();
                bareSide();
            } else {
                bareSide();
                keySide();
            }
            bare.stop();
            std::printf("%3d   %14.1f (%5.1f, %5.1f, %5.1f, %6.1f; %2d, %5.1f)   %15.1f (%6.1f, %6.1f)\n", i + 1, k,
                        steps.channelMs, steps.openingMs, steps.handledMs, steps.playingMs, steps.frames,
                        steps.renderMs, b, bp, v);
            std::fflush(stdout);
            QVERIFY2(k > 0 && b > 0, "a run timed out (negative above)");
            keyMs.push_back(k);
            bareMs.push_back(b);
            bareVoutMs.push_back(v);
            channelMs.push_back(steps.channelMs);
            playingMs.push_back(steps.playingMs);
            openingMs.push_back(steps.openingMs);
            handledMs.push_back(steps.handledMs);
            frameCounts.push_back(steps.frames);
            renderMs.push_back(steps.renderMs);
            barePlayingMs.push_back(bp);
        }
        const double mk = corvale::bench::median(keyMs);
        const double mb = corvale::bench::median(bareMs);
        using corvale::bench::median;
        std::printf("median %13.1f (%5.1f, %5.1f, %5.1f, %6.1f; %2.0f, %5.1f)   %15.1f (%6.1f, %6.1f)\n", mk,
                    median(channelMs), median(openingMs), median(handledMs), median(playingMs), median(frameCounts),
                    median(renderMs), mb, median(barePlayingMs), median(bareVoutMs));
        std::printf("key press to picture: %.1f ms against the bare player's %.1f ms: %+.1f ms, goal <= +120 ms: %s\n",
                    mk, mb, mk - mb, mk - mb <= 120.0 ? "met" : "NOT MET");
        QVERIFY(m_warnings.isEmpty());
    }

    void cleanupTestCase() { stopDemo(); }
};

int main(int argc, char **argv)
{
    // libVLC draws into X windows from its own threads, as in the client.
    XInitThreads();
    QTemporaryDir home;
    corvale::bench::prepareWindowBench(home, CORVALE_DEVSERVER_PATH);
    QGuiApplication app(argc, argv);
    const QStringList testArguments = corvale::bench::takeRunCount(app.arguments(), g_runs);
    LiveKeyBench bench;
    return QTest::qExec(&bench, testArguments);
}

#include "live_key_bench.moc"
