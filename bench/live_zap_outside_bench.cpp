// A zap as the user feels it, measured from outside the client: the shipped client (bin/corvale)
// on the demo backend, signed in and on the live page through the X server like a user (a typed
// code, a click on "Canlı TV"), keys sent with XTest, the picture read from the screen. Beside it
// a bare libVLC player (a process of its own, bare_live_player) in a window as large as the client's
// video area opens the same two streams with the same options. Runs alternate; medians and the ratio.
// Then a held key against a single press, both timed from the key's release with the same picture
// test, alternating; and the client's resident memory over many zaps.
//
// The two processes are set up alike: the bare player caps the heap's arenas and trims the heap
// after a switch as the client does, and draws its window with the scene graph API the client picks
// from the same environment. (With the bare player on Qt's software renderer while the client used
// OpenGL, the client's Mesa was loaded and warm when libVLC's "gl" output started, the bare
// player's was not, and the client came out 10-30 % faster than bare libVLC.)
//
//   xvfb-run -a -s "-screen 0 2600x1000x24" build/bin/live_zap_outside_bench [runs] [--load N] [--zaps N]
//       [--setup-check]
//
// --load N runs N busy loops of our own beside both players for a second series (the machine's
// other load comes on top); --zaps N is the length of the memory series (default 300);
// --setup-check times the client-like bare player against bare players set up otherwise (the
// software renderer, the heap as glibc leaves it, both), a second bare window below the first.

#include "bench/BenchSupport.h"
#include "bench/ScreenHistogram.h"
#include "bench/PictureClock.h"
#include "media/LibVlcRuntime.h"
#include "tests/support/ScreenGrab.h"
#include "tests/support/devserver_fixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QProcess>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

// After Qt's headers: X11's macros would break them.
#include "bench/XInput.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

using corvale::bench::PicturePoller;
using corvale::bench::XInput;
using corvale::test::grabScreen;

namespace {

// The client's window is 1600 x 900 at the screen's top left; these are its places.
const QPoint kCodeField(760, 462);
const QPoint kLiveNav(547, 50);
const QRect kVideoArea(24, 344, 931, 524);

// Right-hand middle of a picture: clear of the channel banner (top left) and the notices (bottom).
QRect probeIn(const QRect &area)
{
    return QRect(area.x() + int(area.width() * 0.64), area.y() + int(area.height() * 0.22),
                 int(area.width() * 0.30), int(area.height() * 0.45));
}
using corvale::bench::Histogram;
using corvale::bench::calibrate;
using corvale::bench::distance;
using corvale::bench::histogramOf;

using corvale::bench::looksLike;

bool waitShowing(const QRect &area, const Histogram &to, const Histogram &from, int timeoutMs = 15000)
{
    return QTest::qWaitFor([&] { return looksLike(grabScreen(area), to, from); }, timeoutMs);
}

double msSince(qint64 startNs, qint64 endNs)
{
    return endNs ? double(endNs - startNs) / 1e6 : -1;
}


long residentKbOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The machine's load average over the last minute, as the figures are printed.
double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

// One bare player process and what the benchmark knows of it.
struct BareSide
{
    QProcess process;
    QString setUp;
    QRect probe;
    Histogram lookA{}, lookB{};
    bool onB = true;

    void open(const QByteArray &url)
    {
        process.write(url + '\n');
        process.waitForBytesWritten(1000);
    }
    void quit()
    {
        process.write("quit\n");
        if (!process.waitForFinished(5000))
            process.kill();
    }
};

struct Series
{
    std::vector<double> client, bare;
};

} // namespace

int main(int argc, char **argv)
{
    XInitThreads();
    QTemporaryDir home;
    corvale::bench::prepareWindowBench(home, CORVALE_DEVSERVER_PATH);
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro"));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    int runs = 9, load = 0, zaps = 300;
    bool setupCheck = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--load") && i + 1 < args.size())
            load = args[++i].toInt();
        else if (args[i] == QLatin1String("--setup-check"))
            setupCheck = true;
        else if (args[i] == QLatin1String("--zaps") && i + 1 < args.size())
            zaps = args[++i].toInt();
        else if (args[i].toInt() > 0)
            runs = args[i].toInt();
    }
    const QRect screenArea = QGuiApplication::primaryScreen()->geometry();
    if (screenArea.width() < 1610 + kVideoArea.width()) {
        std::fprintf(stderr, "needs room beside the 1600-pixel window: xvfb-run -a -s \"-screen 0 2600x1000x24\"\n");
        return 2;
    }

    DevServer server;
    QTemporaryDir state;
    if (!server.start(state.path(), {QStringLiteral("--channels"), QStringLiteral("200"), QStringLiteral("--quiet")})) {
        std::fprintf(stderr, "the demo backend did not start:\n%s\n", server.output().constData());
        return 1;
    }
    const QJsonObject session = server.signUp();
    const QString code = session.value(QStringLiteral("code")).toString();
    const QString token = session.value(QStringLiteral("accessToken")).toString();
    // The two first channels of the page the client opens on (the country "TR").
    QUrlQuery query{{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("pageSize"), QStringLiteral("300")},
                    {QStringLiteral("group"), QStringLiteral("country:TR")}};
    const QJsonArray items = server.call("GET", QStringLiteral("/me/catalog/live?") + query.toString(QUrl::FullyEncoded),
                                         {}, token)
                                 .json()
                                 .value(QStringLiteral("items"))
                                 .toArray();
    if (items.size() < 8) {
        std::fprintf(stderr, "the demo catalogue has too few channels\n");
        return 1;
    }
    const QByteArray urlA = items.at(0).toObject().value(QStringLiteral("streamUrl")).toString().toUtf8();
    const QByteArray urlB = items.at(1).toObject().value(QStringLiteral("streamUrl")).toString().toUtf8();
    {
        QSettings settings;
        settings.setValue(QStringLiteral("startup/initialRegisterShown"), true);
        settings.sync();
    }

    // The shipped client, as a user starts it.
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("CORVALE_API_BASE_URL"), server.base);
    env.remove(QStringLiteral("QSG_RENDER_LOOP"));
    env.remove(QStringLiteral("LIBVLC_ROOT"));
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.setStandardOutputFile(QProcess::nullDevice());
    client.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvale"), {});
    if (!client.waitForStarted(10000))
        return 1;
    XInput input;
    if (!input.open()) {
        std::fprintf(stderr, "no X display or no XTest\n");
        return 1;
    }
    const QRect probe = probeIn(kVideoArea);
    const Histogram signInLook = (QTest::qWait(4000), calibrate(probe));
    input.click(kCodeField);
    QTest::qWait(200);
    input.type(code);
    input.tap(XK_Return);
    QTest::qWait(3000);
    input.click(kLiveNav);
    // The first channel's picture: it moves, unlike the page around it.
    if (!QTest::qWaitFor([&] { return distance(histogramOf(grabScreen(probe)), signInLook) > 0.8; }, 30000)) {
        std::fprintf(stderr, "the live page did not show a picture\n");
        client.kill();
        return 1;
    }
    QTest::qWait(1500);
    const Histogram lookA = calibrate(probe);
    input.tap(XK_Down);
    QTest::qWait(2500);
    const Histogram lookB = calibrate(probe);
    if (distance(lookA, lookB) < 1.0) {
        std::fprintf(stderr, "the first two channels look alike (%.2f)\n", distance(lookA, lookB));
        client.kill();
        return 1;
    }

    // The bare player, beside the client's window, in a process of its own as the client is.
    const auto startBare = [&](BareSide &side, int y, const QStringList &flags) {
        side.process.setProcessEnvironment(env);
        side.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        side.process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bare_live_player"),
                           QStringList{QStringLiteral("1610"), QString::number(y), QString::number(kVideoArea.width()),
                                       QString::number(kVideoArea.height())}
                               + flags);
        if (!side.process.waitForStarted(10000)
            || !QTest::qWaitFor([&] { return side.process.canReadLine() || side.process.waitForReadyRead(50); }, 15000))
            return false;
        side.setUp = QString::fromUtf8(side.process.readLine()).trimmed();
        side.probe = probeIn(QRect(QPoint(1610, y), kVideoArea.size()));
        side.open(urlA);
        QTest::qWait(3000);
        side.lookA = calibrate(side.probe);
        side.open(urlB);
        QTest::qWait(3000);
        side.lookB = calibrate(side.probe);
        side.onB = true;
        return distance(side.lookA, side.lookB) >= 1.0;
    };
    BareSide bare;
    if (!startBare(bare, 0, {})) {
        std::fprintf(stderr, "the bare player did not start, or its two pictures look alike\n");
        client.kill();
        return 1;
    }
    std::printf("bare player: %s\n", qPrintable(bare.setUp));

    // The client plays B now. One zap each way per run: Up to A, Down to B.
    bool clientOnB = true;
    const auto clientZap = [&]() -> double {
        const Histogram &to = clientOnB ? lookA : lookB;
        const Histogram &from = clientOnB ? lookB : lookA;
        if (!waitShowing(probe, from, to))
            return -1;
        QTest::qWait(700);
        PicturePoller poller;
        poller.start(probe, [to, from](const QImage &image) { return looksLike(image, to, from); });
        const qint64 start = corvale::bench::steadyNowNs();
        input.tap(clientOnB ? XK_Up : XK_Down);
        clientOnB = !clientOnB;
        const bool seen = QTest::qWaitFor([&] { return poller.seenNs() != 0; }, 15000);
        poller.stop();
        return seen ? msSince(start, poller.seenNs()) : -1;
    };
    const auto bareZap = [&](BareSide &side) -> double {
        const Histogram &to = side.onB ? side.lookA : side.lookB;
        const Histogram &from = side.onB ? side.lookB : side.lookA;
        if (!waitShowing(side.probe, from, to))
            return -1;
        QTest::qWait(700);
        PicturePoller poller;
        poller.start(side.probe, [to, from](const QImage &image) { return looksLike(image, to, from); });
        const qint64 start = corvale::bench::steadyNowNs();
        side.open(side.onB ? urlA : urlB);
        side.onB = !side.onB;
        const bool seen = QTest::qWaitFor([&] { return poller.seenNs() != 0; }, 15000);
        poller.stop();
        return seen ? msSince(start, poller.seenNs()) : -1;
    };
    const auto series = [&](const char *title) {
        Series s;
        std::printf("\n%s: key -> the other channel's picture on the screen (client %dx%d video area), "
                    "bare libVLC opening the same stream in a window of that size\n",
                    title, kVideoArea.width(), kVideoArea.height());
        std::printf("run    client ms    bare ms\n");
        for (int i = 0; i < runs; ++i) {
            double c = 0, b = 0;
            if (i % 2 == 0) {
                c = clientZap();
                b = bareZap(bare);
            } else {
                b = bareZap(bare);
                c = clientZap();
            }
            std::printf("%3d   %10.1f %10.1f\n", i + 1, c, b);
            std::fflush(stdout);
            if (c > 0 && b > 0) {
                s.client.push_back(c);
                s.bare.push_back(b);
            }
        }
        const double mc = corvale::bench::median(s.client), mb = corvale::bench::median(s.bare);
        std::printf("median %9.1f %10.1f   ratio %.2f (%+.1f ms), goal <= 1.10: %s (load average %.1f)\n", mc, mb,
                    mc / mb, mc - mb, mc / mb <= 1.10 ? "met" : "NOT MET", loadAverage());
        return mc;
    };

    series("As the machine is");
    if (load > 0) {
        std::vector<std::unique_ptr<QProcess>> loaders;
        for (int i = 0; i < load; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            loaders.push_back(std::move(p));
        }
        series(qPrintable(QStringLiteral("With %1 busy loops of our own beside").arg(load)));
        for (auto &p : loaders) {
            p->kill();
            p->waitForFinished(2000);
        }
    }
    // The set-up the figures above depend on: the client-like bare player against bare players set
    // up otherwise (below it on the screen), alternating.
    if (setupCheck) {
        const QList<QStringList> variants{{QStringLiteral("software"), QStringLiteral("plain-heap")},
                                          {QStringLiteral("software")}, {QStringLiteral("plain-heap")}};
        for (const QStringList &flags : variants) {
            BareSide other;
            if (!startBare(other, screenArea.height() - kVideoArea.height(), flags)) {
                std::fprintf(stderr, "the second bare player did not start\n");
                continue;
            }
            std::printf("\nBare player (%s) against a bare player with %s\nrun    client-like ms   other ms\n",
                        qPrintable(bare.setUp), qPrintable(other.setUp));
            std::vector<double> mine, theirs;
            for (int i = 0; i < runs; ++i) {
                double b = 0, o = 0;
                if (i % 2 == 0) {
                    b = bareZap(bare);
                    o = bareZap(other);
                } else {
                    o = bareZap(other);
                    b = bareZap(bare);
                }
                std::printf("%3d   %14.1f %10.1f\n", i + 1, b, o);
                std::fflush(stdout);
                if (b > 0 && o > 0) {
                    mine.push_back(b);
                    theirs.push_back(o);
                }
            }
            const double mb = corvale::bench::median(mine), mo = corvale::bench::median(theirs);
            std::printf("median %13.1f %10.1f   the other / client-like %.2f (load average %.1f)\n", mb, mo, mo / mb,
                        loadAverage());
            other.quit();
        }
    }
    bare.quit();

    // A held Down from B against a single Down from B, in turn: the held one's first press plays the
    // next channel, the server's auto-repeat moves the selection on, and the channel the key rests
    // on plays after its release. Both are timed the same way, from the release to the first screen
    // sample from which on the picture stayed near what shows at the end, and a run counts only if
    // that picture is neither B nor what showed at the release (else the channel had started before
    // the release, and there is nothing to time).
    {
        std::vector<double> held, single;
        int early = 0;
        const auto backToB = [&] {
            for (int k = 0; k < 16 && !looksLike(grabScreen(probe), lookB, lookA); ++k) {
                // A is the list's first row: from there B is below, from anywhere else above.
                input.tap(looksLike(grabScreen(probe), lookA, lookB) ? XK_Down : XK_Up);
                QTest::qWait(1200);
            }
            clientOnB = true;
            return waitShowing(probe, lookB, lookA);
        };
        // Holds Down for holdMs (0: a tap) and returns release -> resting picture, or -1.
        const auto releaseToPicture = [&](int holdMs) -> double {
            input.key(XK_Down, true);
            if (holdMs > 0)
                QTest::qWait(holdMs);
            std::vector<std::pair<qint64, Histogram>> samples;
            const qint64 up = corvale::bench::steadyNowNs();
            input.key(XK_Down, false);
            while (corvale::bench::steadyNowNs() - up < 3'500'000'000LL)
                samples.emplace_back(corvale::bench::steadyNowNs(), histogramOf(grabScreen(probe)));
            Histogram rest{};
            const size_t tail = std::min<size_t>(10, samples.size());
            for (size_t k = samples.size() - tail; k < samples.size(); ++k)
                for (size_t b = 0; b < rest.size(); ++b)
                    rest[b] += samples[k].second[b] / double(tail);
            size_t first = samples.size();
            for (size_t k = samples.size(); k-- > 0;) {
                if (distance(samples[k].second, rest) >= 0.6)
                    break;
                first = k;
            }
            if (first >= samples.size() || distance(rest, lookB) <= 1.0)
                return -1;
            if (first == 0) {
                ++early;
                return -1;
            }
            return msSince(up, samples[first].first);
        };
        const int heldRuns = std::max(3, runs / 2);
        for (int i = 0; i < heldRuns; ++i) {
            double h = -1, t = -1;
            for (int order = 0; order < 2; ++order) {
                if (!backToB())
                    break;
                QTest::qWait(1500);
                // The server repeats a held key after 660 ms, 25 times a second.
                if ((order == 0) == (i % 2 == 0))
                    h = releaseToPicture(1200);
                else
                    t = releaseToPicture(0);
                QTest::qWait(1500);
            }
            std::printf("held %d: %.1f ms, single %.1f ms\n", i + 1, h, t);
            if (h > 0)
                held.push_back(h);
            if (t > 0)
                single.push_back(t);
        }
        backToB();
        const double mh = corvale::bench::median(held), ms = corvale::bench::median(single);
        std::printf("\nHeld key: release -> the resting channel's picture, median of %zu: %.1f ms; a single press "
                    "timed the same way, median of %zu: %.1f ms (%d runs had played before the release); "
                    "goal <= single + 60 ms: %s (load average %.1f)\n",
                    held.size(), mh, single.size(), ms, early, mh <= ms + 60 ? "met" : "NOT MET", loadAverage());
    }

    // Memory over many zaps, Down and Up in turn, each waiting for its picture.
    {
        long after10 = 0;
        int missed = 0;
        std::printf("\nResident memory of the client over %d zaps:\n", zaps);
        const long start = residentKbOf(client.processId());
        for (int i = 1; i <= zaps; ++i) {
            const Histogram &to = clientOnB ? lookA : lookB;
            const Histogram &from = clientOnB ? lookB : lookA;
            input.tap(clientOnB ? XK_Up : XK_Down);
            clientOnB = !clientOnB;
            if (!waitShowing(probe, to, from, 10000)) {
                // A missed picture: carry on from whichever of the two shows (or from A).
                ++missed;
                if (looksLike(grabScreen(probe), lookB, lookA)) {
                    clientOnB = true;
                } else {
                    for (int k = 0; k < 16 && !looksLike(grabScreen(probe), lookA, lookB); ++k) {
                        input.tap(XK_Up);
                        QTest::qWait(1200);
                    }
                    clientOnB = false;
                }
            }
            if (i == 10)
                after10 = residentKbOf(client.processId());
            if (i % 50 == 0) {
                std::printf("  after %3d zaps: %.1f MB\n", i, residentKbOf(client.processId()) / 1024.0);
                std::fflush(stdout);
            }
        }
        QTest::qWait(3000); // the heap is trimmed a while after the last zap
        const long end = residentKbOf(client.processId());
        std::printf("start %.1f MB, after 10 zaps %.1f MB, after %d zaps (3 s later) %.1f MB: %.2f x, goal <= 1.30: %s\n",
                    start / 1024.0, after10 / 1024.0, zaps, end / 1024.0, double(end) / double(after10),
                    double(end) <= 1.3 * double(after10) ? "met" : "NOT MET");
        std::printf("(%d of the zaps showed no picture within 10 s)\n", missed);
    }
    client.terminate();
    if (!client.waitForFinished(10000))
        client.kill();
    return 0;
}
