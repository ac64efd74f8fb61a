// A click on a film's card to its first picture on the screen, as a user starts a film: the real
// window on the demo backend, the movie grid open; the screen polled over the video until the
// film's picture is there. Beside it, a bare libVLC player (the controllers' instance arguments
// and VOD media options, a window of the same size) opening the URL the client resolved. The
// resolution requests the client makes (the first one, and the Turkish-track one the backend's
// English default calls for) are timed on their own, over the same loopback. Runs alternate;
// medians. Goal: click to picture <= bare + the resolutions' round trips + 40 ms.
//
// Where the click's time goes is stamped along the way: the first resolution asked (state
// "resolving"), the player cover on screen with its shell, the resolved source taken ("opening"),
// libVLC told to play (once the video window is there), libVLC's Playing, and the picture.
//
//   xvfb-run -a -s "-screen 0 3300x1000x24" build/bin/vod_start_bench [runs]

#include "bench/BenchSupport.h"
#include "bench/ScreenHistogram.h"
#include "bench/PictureClock.h"
#include "playback/VodPlaybackController.h"
#include "tests/support/DemoAppFixture.h"
#include "tests/support/PlayerChrome.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <X11/Xlib.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace corvale::test;
using corvale::bench::PicturePoller;
using corvale::bench::steadyNowNs;

namespace {

int g_runs = 7;

const char *const kBareVodOptions[] = {":network-caching=1200", ":file-caching=1000", ":avcodec-hw=any"};

// The 16:9 picture fitted into `area`, less a margin (the controls' bar is left out too).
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
    return picture.adjusted(0.1 * picture.width(), 0.12 * picture.height(), -0.1 * picture.width(),
                            -0.3 * picture.height()).toRect();
}
using corvale::bench::Histogram;
using corvale::bench::calibrate;
using corvale::bench::distance;
using corvale::bench::histogramOf;

PicturePoller::Test showing(const Histogram &film, const Histogram &before)
{
    return [film, before](const QImage &image) {
        const Histogram h = histogramOf(image);
        const double d = distance(h, film);
        return d < 0.6 && d < distance(h, before);
    };
}

double msSince(qint64 startNs, qint64 endNs)
{
    return endNs ? double(endNs - startNs) / 1e6 : -1;
}

} // namespace

class VodStartBench : public DemoAppFixture
{
    Q_OBJECT

    VodPlaybackController *movies() const { return m_ui->moviePlayback(); }
    QQuickItem *grid() const { return findItem(item(QStringLiteral("moviesPage")), QStringLiteral("catalogGrid")); }

    QQuickItem *card(int row) const
    {
        QQuickItem *found = nullptr;
        QMetaObject::invokeMethod(grid(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, found), Q_ARG(int, row));
        return found;
    }

    void closePlayer()
    {
        QMetaObject::invokeMethod(m_window, "closeMoviePlayer");
        QTRY_VERIFY_WITH_TIMEOUT(movies()->state() == QLatin1String("idle") && grid()->isVisible(), 10000);
        QTest::qWait(600);
    }

    struct Steps
    {
        double coverMs = -1, resolvingMs = -1, openingMs = -1, playMs = -1, playingMs = -1;
    };

    // Milliseconds from the click on `row`'s card to the film's picture on the screen.
    double clickToPicture(int row, const QRect &picture, const Histogram &film, const Histogram &before, Steps *steps)
    {
        QQuickItem *target = card(row);
        if (!target)
            return -1;
        PicturePoller poller;
        poller.start(picture, showing(film, before));
        qint64 coverNs = 0, resolvingNs = 0, openingNs = 0, playNs = 0, playingNs = 0;
        const auto stamp = [](qint64 &at) {
            if (!at)
                at = steadyNowNs();
        };
        QObject guard;
        connect(movies(), &VodPlaybackController::stateChanged, &guard, [&] {
            const QString state = movies()->state();
            if (state == QLatin1String("resolving"))
                stamp(resolvingNs);
            else if (state == QLatin1String("opening"))
                stamp(openingNs);
            else if (state == QLatin1String("playing"))
                stamp(playingNs);
        });
        // libVLC told to play: the open no longer waits (for the surface's window, if it did).
        connect(movies(), &VodPlaybackController::busyChanged, &guard, [&] {
            if (openingNs && !movies()->busy())
                stamp(playNs);
        });
        // The cover and its shell: shown once the window has drawn a frame with them.
        connect(m_window, &QQuickWindow::frameSwapped, &guard, [&] {
            if (!coverNs && movieShell() && movieShell()->isVisible())
                stamp(coverNs);
        }, Qt::DirectConnection);
        // A frame first, as a user sees the card drawn, then the click itself is the start.
        {
            QSignalSpy swapped(m_window, &QQuickWindow::frameSwapped);
            m_window->update();
            swapped.wait(1000);
        }
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        const qint64 start = steadyNowNs();
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre);
        const bool seen = QTest::qWaitFor([&] { return poller.seenNs() != 0; }, 20000);
        poller.stop();
        *steps = {msSince(start, coverNs), msSince(start, resolvingNs), msSince(start, openingNs),
                  msSince(start, playNs), msSince(start, playingNs)};
        return seen ? msSince(start, poller.seenNs()) : -1;
    }

    QQuickItem *movieShell() const
    {
        QQuickItem *page = item(QStringLiteral("moviesPage"));
        return page ? findItem(page, QStringLiteral("moviePlayerShell")) : nullptr;
    }

    // One resolution request as the client sends it, timed from the request to the whole reply.
    double roundTrip(QNetworkAccessManager &manager, const QString &movieId, const QString &audioTrackId)
    {
        QUrl url(m_server.base + QStringLiteral("/me/native/vod/movie/%1/playback").arg(movieId));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("platform"), m_ui->client().normalizedPlatformName());
        if (!audioTrackId.isEmpty())
            query.addQueryItem(QStringLiteral("audioTrackId"), audioTrackId);
        url.setQuery(query);
        QNetworkRequest request = m_ui->client().buildJsonRequest(url, m_ui->client().accessToken());
        const qint64 start = steadyNowNs();
        QNetworkReply *reply = manager.get(request);
        const bool done = QTest::qWaitFor([&] { return reply->isFinished(); }, 10000);
        const qint64 end = steadyNowNs();
        const bool ok = done && reply->error() == QNetworkReply::NoError;
        reply->deleteLater();
        return ok ? msSince(start, end) : -1;
    }

    // The bare player's window blanked again: a stopped player leaves its last picture in the X
    // window until something repaints it, and a new window would be a new handle.
    static bool blank(NativeVideoSurface *surface, const QRect &picture, const Histogram &film, const Histogram &before)
    {
        surface->setVisible(false);
        QTest::qWait(150);
        surface->setVisible(true);
        return QTest::qWaitFor([&] {
            const Histogram h = histogramOf(grabScreen(picture));
            return distance(h, before) < distance(h, film);
        }, 5000);
    }

    static double bareOpen(corvale::bench::BarePlayer &bare, NativeVideoSurface *surface, const QByteArray &url,
                           const QRect &picture, const Histogram &film, const Histogram &before, double *playingMs,
                           double *voutMs)
    {
        bare.stop();
        if (!blank(surface, picture, film, before))
            return -1;
        QTest::qWait(400);
        PicturePoller poller;
        poller.start(picture, showing(film, before));
        const qint64 start = steadyNowNs();
        if (!bare.openWith(url, kBareVodOptions, int(std::size(kBareVodOptions))))
            return -1;
        const bool seen = QTest::qWaitFor([&] { return poller.seenNs() != 0; }, 20000);
        poller.stop();
        *playingMs = msSince(start, bare.playingNs());
        *voutMs = msSince(start, bare.voutNs());
        bare.stop();
        return seen ? msSince(start, poller.seenNs()) : -1;
    }

private slots:
    void initTestCase() { startSignedInDemo({QStringLiteral("--movies"), QStringLiteral("60")}); }

    void filmClickToPicture()
    {
        m_driver.clickCentre(item(QStringLiteral("navMovies")));
        QTRY_COMPARE(screen(), QStringLiteral("movies"));
        QTRY_VERIFY_WITH_TIMEOUT(grid() && grid()->property("count").toInt() > 0, 10000);
        QObject *model = qvariant_cast<QObject *>(grid()->property("model"));
        int row = -1;
        QVariantMap movie;
        for (int r = 0; r < grid()->property("count").toInt() && row < 0; ++r) {
            QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QVariantMap, movie), Q_ARG(int, r));
            if (movie.value(QStringLiteral("playbackAllowed")).toBool())
                row = r;
        }
        QVERIFY(row >= 0);
        const QString movieId = movie.value(QStringLiteral("id")).toString();
        QTRY_VERIFY_WITH_TIMEOUT(card(row) != nullptr, 5000);

        // The poster's look (the resolution held back once), then the film's, in the client's video area.
        QVERIFY(m_server.control({{QStringLiteral("fault"), QStringLiteral("/me/native/vod/*=delay:2500,times:1")}})
                    .status == 200);
        m_driver.clickCentre(card(row));
        QQuickItem *shell = nullptr;
        QTRY_VERIFY((shell = movieShell()) && shell->isVisible());
        const QRect videoArea = onScreen(findItem(shell, QStringLiteral("videoArea")));
        const QRect picture = pictureIn(videoArea);
        QTest::qWait(800);
        const Histogram before = calibrate(picture);
        QTRY_COMPARE_WITH_TIMEOUT(movies()->state(), QStringLiteral("playing"), 20000);
        QTest::qWait(1500);
        const Histogram film = calibrate(picture);
        QVERIFY2(distance(before, film) > 0.8, "the film's picture looks like the poster");
        const QByteArray url = movies()->core().resolvedSource().value(QStringLiteral("url")).toString().toUtf8();
        const QString firstTrack = movies()->selectedAudioTrackId();
        closePlayer();

        // The bare player's window beside the client's, as large as its video area.
        const QRect screenArea = m_window->screen()->geometry();
        const int bareX = m_window->frameGeometry().right() + 1;
        if (bareX + videoArea.width() > screenArea.right() + 1 || videoArea.height() > screenArea.height())
            QSKIP("the screen has no room beside the window for the bare player's: run under "
                  "xvfb-run -a -s \"-screen 0 3300x1000x24\"");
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
        const Histogram bareBefore = calibrate(barePicture);
        QVERIFY(bare.openWith(url, kBareVodOptions, int(std::size(kBareVodOptions))) && bare.waitPlaying());
        QTest::qWait(1500);
        const Histogram bareFilm = calibrate(barePicture);
        bare.stop();

        QNetworkAccessManager manager;
        std::vector<double> clickMs, bareMs, rtt1Ms, rtt2Ms, coverMs, resolvingMs, openingMs, playMs, playingMs,
            bareVoutMs;
        std::printf("\nClick on a film's card -> its first picture on the screen, against a bare libVLC player\n"
                    "opening the resolved URL in a window of the same size (video area %dx%d, render loop %s)\n",
                    videoArea.width(), videoArea.height(), qgetenv("QSG_RENDER_LOOP").constData());
        std::printf("run   click -> picture (resolving, cover, opening, play, Playing)   bare -> picture (vout)"
                    "   resolutions (first, %s)\n", qPrintable(firstTrack));
        for (int i = 0; i < g_runs; ++i) {
            double c = 0, b = 0, bp = 0, bv = 0;
            Steps steps;
            const auto clientSide = [&] {
                c = clickToPicture(row, picture, film, before, &steps);
                closePlayer();
            };
            const auto bareSide = [&] { b = bareOpen(bare, surface, url, barePicture, bareFilm, bareBefore, &bp, &bv); };
            if (i % 2 == 0) {
                clientSide();
                bareSide();
            } else {
                bareSide();
                clientSide();
            }
            const double r1 = roundTrip(manager, movieId, QString());
            const double r2 = roundTrip(manager, movieId, firstTrack);
            std::printf("%3d   %15.1f (%4.1f, %5.1f, %5.1f, %5.1f, %6.1f)   %14.1f (%6.1f)   %6.1f + %5.1f\n", i + 1,
                        c, steps.resolvingMs, steps.coverMs, steps.openingMs, steps.playMs, steps.playingMs, b, bv, r1,
                        r2);
            std::fflush(stdout);
            QVERIFY2(c > 0 && b > 0 && r1 > 0 && r2 > 0, "a run timed out (negative above)");
            clickMs.push_back(c);
            bareMs.push_back(b);
            rtt1Ms.push_back(r1);
            rtt2Ms.push_back(r2);
            coverMs.push_back(steps.coverMs);
            resolvingMs.push_back(steps.resolvingMs);
            openingMs.push_back(steps.openingMs);
            playMs.push_back(steps.playMs);
            playingMs.push_back(steps.playingMs);
            bareVoutMs.push_back(bv);
        }
        using corvale::bench::median;
        const double mc = median(clickMs), mb = median(bareMs), m1 = median(rtt1Ms), m2 = median(rtt2Ms);
        std::printf("median %14.1f (%4.1f, %5.1f, %5.1f, %5.1f, %6.1f)   %14.1f (%6.1f)   %6.1f + %5.1f\n", mc,
                    median(resolvingMs), median(coverMs), median(openingMs), median(playMs), median(playingMs), mb,
                    median(bareVoutMs), m1, m2);
        const double goal = mb + m1 + m2 + 40.0;
        std::printf("click to picture: %.1f ms against the bare player's %.1f ms (%.2f x, %+.1f ms); goal <= bare + "
                    "resolutions (%.1f ms) + 40 ms = %.1f ms: %s (%+.1f ms)\n",
                    mc, mb, mb > 0 ? mc / mb : 0, mc - mb, m1 + m2, goal, mc <= goal ? "met" : "NOT MET", mc - goal);
        QVERIFY(m_warnings.isEmpty());
    }

    void cleanupTestCase() { stopDemo(); }
};

int main(int argc, char **argv)
{
    XInitThreads();
    QTemporaryDir home;
    corvale::bench::prepareWindowBench(home, CORVALE_DEVSERVER_PATH);
    QGuiApplication app(argc, argv);
    const QStringList testArguments = corvale::bench::takeRunCount(app.arguments(), g_runs);
    VodStartBench bench;
    return QTest::qExec(&bench, testArguments);
}

#include "vod_start_bench.moc"
