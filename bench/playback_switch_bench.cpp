// A channel switch beside a bare libVLC player doing the same: same instance arguments, same media
// options, same loopback streams, same video window, runs alternating. Two figures:
//  - playChannel to the Playing event (the controller's state) against libVLC's Playing event;
//  - playChannel to the new channel's first picture on the screen, from a stopped player and as a
//    zap from a channel that is playing, against the bare player's first picture of the same
//    stream (also shown: its video-output event). The picture is found by polling the screen
//    over the video window from a thread of its own: the channel switched to is a plain colour
//    that the channel switched from never shows.
// The zap goes once to the next channel of the list (the controller prefetches the neighbours'
// playback sources) and once to a channel far from it (nothing prefetched).
//
// Run under X (for example `xvfb-run -a build/bin/playback_switch_bench [runs]`). The program gives
// itself a throw-away HOME whose ALSA default is a null device, so libVLC's audio stays quiet.

#include "api/ApiClient.h"
#include "bench/BenchSupport.h"
#include "bench/PictureClock.h"
#include "media/LibVlcRuntime.h"
#include "playback/LivePlaybackController.h"
#include "tests/support/playback_media.h"
#include "tests/support/ScreenGrab.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

using corvale::bench::median;
using namespace playbackmedia;

namespace {

using corvale::bench::BarePlayer;
using corvale::bench::PicturePoller;
using corvale::bench::steadyNowNs;

// The colour of the channel switched to; the test picture of the other never comes near it.
const QColor kTargetColour(0xc0, 0x20, 0x80);

bool showsTarget(const QImage &image)
{
    if (image.isNull())
        return false;
    int hits = 0, samples = 0;
    for (int y = 2; y < image.height(); y += 6) {
        for (int x = 2; x < image.width(); x += 6) {
            const QRgb p = image.pixel(x, y);
            ++samples;
            if (std::abs(qRed(p) - kTargetColour.red()) + std::abs(qGreen(p) - kTargetColour.green())
                    + std::abs(qBlue(p) - kTargetColour.blue())
                < 60)
                ++hits;
        }
    }
    return samples && hits * 10 >= samples * 6;
}

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / double(values.size());
}

// Milliseconds from the bare player's open to its Playing event; negative on a time-out.
double bareRun(BarePlayer &bare, const QByteArray &url)
{
    const qint64 start = steadyNowNs();
    // The stream is served from this thread's event loop.
    if (!bare.open(url) || !bare.waitPlaying())
        return -1;
    const double ms = double(bare.playingNs() - start) / 1e6;
    bare.stop();
    return ms;
}

// Milliseconds from playChannel to the controller's handling of the Playing event; negative on a time-out.
double controllerRun(LivePlaybackController &controller, const QString &channelId)
{
    controller.stop();
    QCoreApplication::processEvents();
    qint64 playingAt = 0;
    const QMetaObject::Connection connection =
        QObject::connect(&controller, &LivePlaybackController::stateChanged, &controller, [&] {
            if (!playingAt && controller.state() == QLatin1String("playing"))
                playingAt = steadyNowNs();
        });
    const qint64 start = steadyNowNs();
    controller.playChannel(channelId);
    const bool ok = QTest::qWaitFor([&] { return playingAt != 0; }, 15000);
    QObject::disconnect(connection);
    controller.stop();
    return ok ? double(playingAt - start) / 1e6 : -1;
}

// Time to settle on a channel before zapping away from it: its picture is on the screen by then.
constexpr int kSettleMs = 700;

// Waits until the area shows something other than the target (the channel switched from, or the
// last picture it left): a picture of the target left from an earlier run must not count.
bool awayFromTarget(const QRect &area)
{
    return QTest::qWaitFor([&] { return !showsTarget(corvale::test::grabScreen(area)); }, 5000);
}

// Milliseconds from playChannel(to) to the target picture on the screen; with `from`, that channel
// plays when the switch starts (a zap), else the player has played bench-1 and was stopped.
// Negative on a time-out.
double controllerPicture(LivePlaybackController &controller, PicturePoller &poller, const QRect &area,
                         const QString &from, const QString &to)
{
    controller.stop();
    QCoreApplication::processEvents();
    controller.playChannel(from.isEmpty() ? QStringLiteral("bench-1") : from);
    if (!QTest::qWaitFor([&] { return controller.state() == QLatin1String("playing"); }, 15000))
        return -1;
    QTest::qWait(kSettleMs);
    if (!awayFromTarget(area))
        return -1;
    if (from.isEmpty()) {
        controller.stop();
        QCoreApplication::processEvents();
    }
    poller.start(area, showsTarget);
    const qint64 start = steadyNowNs();
    controller.playChannel(to);
    const bool ok = QTest::qWaitFor([&] { return poller.seenNs() != 0; }, 15000);
    poller.stop();
    const qint64 seen = poller.seenNs();
    controller.stop();
    return ok ? double(seen - start) / 1e6 : -1;
}

// The same with the bare player; voutMs gets the time of its video-output event.
double barePicture(BarePlayer &bare, PicturePoller &poller, const QRect &area, const QByteArray &first,
                   bool zap, const QByteArray &to, double *voutMs)
{
    bare.stop();
    if (!bare.open(first) || !bare.waitPlaying())
        return -1;
    QTest::qWait(kSettleMs);
    if (!awayFromTarget(area))
        return -1;
    if (!zap)
        bare.stop();
    poller.start(area, showsTarget);
    const qint64 start = steadyNowNs();
    if (!bare.open(to))
        return -1;
    const bool ok = QTest::qWaitFor([&] { return poller.seenNs() != 0; }, 15000);
    poller.stop();
    const qint64 seen = poller.seenNs();
    *voutMs = bare.voutNs() ? double(bare.voutNs() - start) / 1e6 : -1;
    bare.stop();
    return ok ? double(seen - start) / 1e6 : -1;
}

QString goalLine(double controller, double bare)
{
    const double limit = 1.10 * bare + 50.0;
    return QString::asprintf("%.1f ms against %.1f ms bare: ratio %.2f, goal <= 1.10 x bare + 50 ms = %.1f ms: %s",
                             controller, bare, bare > 0 ? controller / bare : 0.0, limit,
                             controller <= limit ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char **argv)
{
    XInitThreads();
    QTemporaryDir home;
    if (home.isValid())
        corvale::bench::useQuietThrowawayHome(home);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro Bench"));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 8;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QByteArray ts = makeLiveTs(dir, 30);
    const QByteArray target = makeClip(
        dir.filePath(QStringLiteral("target.ts")),
        {"-f", "lavfi", "-i", QStringLiteral("color=c=0x%1:size=320x240:rate=25").arg(kTargetColour.rgb() & 0xffffff, 6, 16, QLatin1Char('0')),
         "-f", "lavfi", "-i", "sine=frequency=660:sample_rate=48000", "-t", "30", "-c:v", "libx264", "-preset",
         "ultrafast", "-g", "25", "-pix_fmt", "yuv420p", "-c:a", "aac", "-f", "mpegts"});
    if (ts.isEmpty() || target.isEmpty()) {
        out << "ffmpeg could not make the test stream\n";
        return 1;
    }
    StubBackend stub;
    if (!stub.start())
        return 1;
    stub.setFallback(StubBackend::json(QByteArray("{}")));
    stub.on("GET", QStringLiteral("/media/live.ts"), liveReply(ts, 30));
    const QString streamUrl = stub.baseUrl(QStringLiteral("/media/live.ts"));
    stub.on("GET", QStringLiteral("/media/next.ts"), liveReply(target, 30));
    stub.on("GET", QStringLiteral("/media/far.ts"), liveReply(target, 30));
    const QString nextUrl = stub.baseUrl(QStringLiteral("/media/next.ts"));
    const QString farUrl = stub.baseUrl(QStringLiteral("/media/far.ts"));
    // bench-1, then its neighbour bench-2, then channels between it and bench-far.
    QJsonArray channels{QJsonObject{{"id", "bench-1"}, {"title", "Bench"}, {"streamUrl", streamUrl}},
                        QJsonObject{{"id", "bench-2"}, {"title", "Next"}, {"streamUrl", nextUrl}}};
    for (int i = 0; i < 20; ++i)
        channels.append(QJsonObject{{"id", QStringLiteral("fill-%1").arg(i)}, {"title", "Fill"}, {"streamUrl", streamUrl}});
    channels.append(QJsonObject{{"id", "bench-far"}, {"title", "Far"}, {"streamUrl", farUrl}});
    stub.on("GET", QStringLiteral("/me/catalog/live"),
            StubBackend::json(QJsonObject{{"items", channels}, {"total", channels.size()}}));

    ApiClient api;
    api.setApiBaseUrl(stub.baseUrl());
    api.setAccessToken(QStringLiteral("tok"));
    QSignalSpy loaded(&api, &ApiClient::liveChannelsChanged);
    api.fetchLiveCatalog(1, 300);
    if (!loaded.wait(5000)) {
        out << "the catalogue did not load\n";
        return 1;
    }

    VideoWindow video;
    if (!video.create(QSize(640, 360))) {
        out << "no video window (is an X display there?)\n";
        return 1;
    }
    LivePlaybackController controller(&api);
    video.bind(controller);
    BarePlayer bare;
    if (!bare.create(video.surface->surfaceHandle())) {
        out << "libVLC did not start: " << LibVlcRuntime::instance().loadErrorText() << '\n';
        return 1;
    }

    // One warm-up of each: plugin caches, decoder and video output set up once.
    controllerRun(controller, QStringLiteral("bench-1"));
    bareRun(bare, streamUrl.toUtf8());

    std::vector<double> controllerMs;
    std::vector<double> bareMs;
    out << "playChannel -> Playing, " << runs << " alternating runs each, loopback MPEG-TS, 640x360 window\n";
    out << "run   controller ms   bare libVLC ms\n";
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so neither always meets a warmer machine.
        double c = 0;
        double b = 0;
        if (i % 2 == 0) {
            c = controllerRun(controller, QStringLiteral("bench-1"));
            b = bareRun(bare, streamUrl.toUtf8());
        } else {
            b = bareRun(bare, streamUrl.toUtf8());
            c = controllerRun(controller, QStringLiteral("bench-1"));
        }
        out << QString::asprintf("%3d   %13.1f   %14.1f\n", i + 1, c, b);
        out.flush();
        if (c < 0 || b < 0) {
            out << "a run timed out\n";
            return 1;
        }
        controllerMs.push_back(c);
        bareMs.push_back(b);
    }
    const double mc = median(controllerMs);
    const double mb = median(bareMs);
    out << QString::asprintf("median  %11.1f   %14.1f\n", mc, mb);
    out << QString::asprintf("mean    %11.1f   %14.1f\n", mean(controllerMs), mean(bareMs));
    out << QString::asprintf("ratio controller / bare (medians): %.2f\n", mb > 0 ? mc / mb : 0.0);

    // ---- to the first picture ---------------------------------------------
    const QPoint topLeft = video.window->mapToGlobal(video.surface->mapToScene(QPointF(0, 0)).toPoint());
    const QRect centre(topLeft.x() + 220, topLeft.y() + 120, 200, 120); // inside the picture, whatever its bars
    PicturePoller poller;
    const QByteArray from = streamUrl.toUtf8();
    std::vector<double> coldC, coldB, coldVout, nextC, farC, zapB, zapVout;
    out << "\nplayChannel -> first picture on the screen, " << runs << " alternating runs each\n";
    out << "run   cold: controller   bare (vout)    zap: next   far    bare (vout)\n";
    for (int i = 0; i < runs; ++i) {
        double c = 0, b = 0, bv = 0, n = 0, f = 0, z = 0, zv = 0;
        const auto controllerSide = [&] {
            c = controllerPicture(controller, poller, centre, QString(), QStringLiteral("bench-2"));
            n = controllerPicture(controller, poller, centre, QStringLiteral("bench-1"), QStringLiteral("bench-2"));
            f = controllerPicture(controller, poller, centre, QStringLiteral("bench-1"), QStringLiteral("bench-far"));
        };
        const auto bareSide = [&] {
            b = barePicture(bare, poller, centre, from, false, nextUrl.toUtf8(), &bv);
            z = barePicture(bare, poller, centre, from, true, nextUrl.toUtf8(), &zv);
        };
        if (i % 2 == 0) {
            controllerSide();
            bareSide();
        } else {
            bareSide();
            controllerSide();
        }
        out << QString::asprintf("%3d   %16.1f   %6.1f (%5.1f)   %9.1f %6.1f   %6.1f (%5.1f)\n", i + 1, c, b, bv, n, f,
                                 z, zv);
        out.flush();
        if (c < 0 || b < 0 || n < 0 || f < 0 || z < 0) {
            out << "a run timed out (negative above)\n";
            return 1;
        }
        coldC.push_back(c);
        coldB.push_back(b);
        coldVout.push_back(bv);
        nextC.push_back(n);
        farC.push_back(f);
        zapB.push_back(z);
        zapVout.push_back(zv);
    }
    out << QString::asprintf("median %16.1f   %6.1f (%5.1f)   %9.1f %6.1f   %6.1f (%5.1f)\n", median(coldC),
                             median(coldB), median(coldVout), median(nextC), median(farC), median(zapB),
                             median(zapVout));
    out << "from a stopped player: " << goalLine(median(coldC), median(coldB)) << '\n';
    out << "zap to the next channel: " << goalLine(median(nextC), median(zapB)) << '\n';
    out << "zap to a far channel:    " << goalLine(median(farC), median(zapB)) << '\n';
    out << QString::asprintf("next channel (neighbour, prefetched) / far channel: %.2f\n",
                             median(farC) > 0 ? median(nextC) / median(farC) : 0.0);
    return 0;
}
