// A hostile backend against the real window, served at full loopback speed by a stub backend on
// a thread of its own: for each case the longest gap between the ticks of a 1 ms timer on the GUI
// thread (the longest time the window could not react) and the peak growth of resident memory,
// beside the goal.
//  - an endless body on the live catalogue (the client must cut it at its size limit);
//  - a 50 MB live page of 50,000 valid channels (the client asks for 300), arriving while home
//    shows and again while the live page shows;
//  - the live page opened on channels whose addresses the client refuses ("file://", "v4l2://").
// The client is signed in by a stored session; nothing plays (the big page's channels are locked),
// so libVLC's own start is not part of any figure.
//
// Run under X: xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/hostile_window_bench [runs]

#include "api/ApiClient.h"
#include "app/UiObjects.h"
#include "bench/BenchSupport.h"
#include "media/NativeVideoSurface.h"
#include "playback/LivePlaybackController.h"
#include "tests/support/AppWindow.h"
#include "tests/support/QuickDriver.h"
#include "tests/support/StubBackend.h"
#include "tests/support/WindowFixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <functional>
#include <vector>

using namespace corvale::test;
using corvale::bench::median;
using corvale::bench::StallClock;

namespace {

constexpr int kBigChannels = 50000;

// A channel as a real backend sends it, with a signed stream address and a description the
// client does not keep: about a kilobyte.
QJsonObject bigChannel(int n, bool playable, const QString &streamUrl = QString())
{
    static const char *groups[] = {"TR | Ulusal", "TR | Spor", "TR | Haber", "DE | Sport", "UK | News", "4K | UHD"};
    const QString token = QString(360, QLatin1Char('a' + n % 26));
    return QJsonObject{
        {"id", QStringLiteral("ch-%1").arg(n, 6, 10, QLatin1Char('0'))},
        {"title", QStringLiteral("Kanal %1 HD").arg(n)},
        {"groupTitle", QString::fromUtf8(groups[n % 6])},
        {"logoUrl", QStringLiteral("http://127.0.0.1:9/logos/%1.png?v=%2").arg(n / 3).arg(token.left(120))},
        {"streamUrl", streamUrl.isEmpty()
                          ? QStringLiteral("https://edge%1.corvale.example/live/%2/index.m3u8?token=%3").arg(n % 8).arg(n).arg(token)
                          : streamUrl},
        {"playbackAllowed", playable},
        {"transport", "hls"},
        {"variantGroupKey", QStringLiteral("v-%1").arg(n / 3)},
        {"qualityRank", n % 3},
        {"healthStatus", "ok"},
        {"isVerified", true},
        {"lastCheckedAt", "2026-12-01T10:00:00Z"},
        {"description", QString(300, QLatin1Char('d'))},
    };
}

QByteArray pageOf(const QJsonArray &items)
{
    return QJsonDocument(QJsonObject{{"items", items}, {"groups", QJsonArray{}}, {"total", items.size()}})
        .toJson(QJsonDocument::Compact);
}

long statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The peak resident size starts again from the current one.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Outcome
{
    double stallMs = 0;
    double peakGrowthMb = 0;
    double totalMs = 0;
    bool done = false;
};

} // namespace

class HostileWindowBench : public QObject
{
    Q_OBJECT

    ThreadedStubBackend m_backend;
    std::unique_ptr<corvale::UiObjects> m_ui;
    QuickDriver m_driver;
    QQuickWindow *m_window = nullptr;
    QStringList m_warnings;
    int m_runs = 3;

    ApiClient &client() const { return m_ui->client(); }
    QString screen() const { return m_window->property("currentScreen").toString(); }
    void openScreen(const char *name)
    {
        QVERIFY(QMetaObject::invokeMethod(m_window, "openScreen", Q_ARG(QString, QString::fromLatin1(name))));
        QTRY_COMPARE(screen(), QString::fromLatin1(name));
    }
    void serveLive(const QByteArray &body)
    {
        m_backend.run([&body](StubBackend &stub) { stub.on("GET", "/me/catalog/live", StubBackend::json(body)); });
    }

    // Acts, then runs the event loop until done() holds and for settleMs more (the frames that
    // show the outcome), measuring the GUI thread throughout.
    Outcome measure(const std::function<void()> &act, const std::function<bool()> &done, int settleMs = 500)
    {
        corvale::bench::residentKb(); // hands freed memory back first
        const long before = statusKb("VmRSS:");
        resetPeak();
        StallClock stalls;
        stalls.start();
        act();
        Outcome outcome;
        outcome.done = corvale::bench::spinUntil(done, 60000);
        outcome.totalMs = stalls.elapsedMs();
        QTest::qWait(settleMs);
        outcome.stallMs = stalls.stop();
        outcome.peakGrowthMb = double(statusKb("VmHWM:") - before) / 1024.0;
        return outcome;
    }

    void report(const char *name, const std::vector<Outcome> &runs, double stallGoal, double memoryGoal)
    {
        std::vector<double> stalls, growth, totals;
        bool done = true;
        for (const Outcome &o : runs) {
            stalls.push_back(o.stallMs);
            growth.push_back(o.peakGrowthMb);
            totals.push_back(o.totalMs);
            done = done && o.done;
        }
        const double worstGrowth = *std::max_element(growth.begin(), growth.end());
        char memory[64] = "";
        if (memoryGoal > 0)
            std::snprintf(memory, sizeof memory, "(goal <= %.0f MB)", memoryGoal);
        const double worstStall = *std::max_element(stalls.begin(), stalls.end());
        std::printf("%-36s %7.1f ms, worst %7.1f ms (goal <= %3.0f ms) %7.1f MB %-16s %7.0f ms %s\n", name,
                    median(stalls), worstStall, stallGoal, worstGrowth, memory, median(totals),
                    done ? "" : "NOT DONE");
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        registerNativeVideoSurface();
        QVERIFY(m_backend.start());
        m_backend.run([](StubBackend &stub) { answerBackend(stub); });
        QSettings().clear();
        storeToken(QStringLiteral("session/accessToken"), QStringLiteral("acc-1"));
        storeToken(QStringLiteral("session/refreshToken"), QStringLiteral("ref-1"));
        QSettings().setValue(QStringLiteral("startup/initialRegisterShown"), true);
        QVERIFY(startAppWindow(m_ui, m_backend.baseUrl(), &m_warnings, m_driver, &m_window));
        QTRY_COMPARE_WITH_TIMEOUT(screen(), QStringLiteral("home"), 20000);
        m_runs = std::max(1, qEnvironmentVariableIntValue("BENCH_RUNS"));
        if (m_runs <= 1)
            m_runs = 3;
    }

    void hostileBackend()
    {
        std::printf("\nThe real window against a hostile backend at full loopback speed (%d runs: median stall, "
                    "worst peak growth)\n",
                    m_runs);
        std::printf("%-36s %44s %24s %10s\n", "case", "longest GUI stall (median, worst run)", "peak resident growth",
                    "until idle");

        // BENCH_CASES picks cases by letter: e(ndless), b(ig page), r(efused); all by default.
        const QByteArray cases = qEnvironmentVariableIsSet("BENCH_CASES") ? qgetenv("BENCH_CASES") : "ebr";
        // An endless body on the live catalogue.
        if (cases.contains('e')) {
            StubBackend::Reply endless = StubBackend::endlessBody(R"({"id":"x","title":"y"},)");
            endless.body.prepend(R"({"items":[)");
            m_backend.run([&endless](StubBackend &stub) { stub.on("GET", "/me/catalog/live", endless); });
            std::vector<Outcome> runs;
            for (int run = 0; run < m_runs; ++run) {
                const qint64 sentBefore = m_backend.bytesSent();
                runs.push_back(measure([&] { client().fetchLiveCatalog(1, 300); }, [&] { return !client().busy(); }));
                if (run == 0)
                    std::printf("  (%.0f MB taken before the reply was closed)\n",
                                double(m_backend.bytesSent() - sentBefore) / 1e6);
            }
            report("endless body, live catalogue", runs, 100, 150);
            // The same while the GUI thread is busy elsewhere for 300 ms once the body flows (a
            // frame, a page being applied): what Qt's network thread reads meanwhile is held.
            // The stall is that 300 ms by construction; the memory is the figure.
            runs.clear();
            for (int run = 0; run < m_runs; ++run) {
                const qint64 sentBefore = m_backend.bytesSent();
                runs.push_back(measure(
                    [&] {
                        client().fetchLiveCatalog(1, 300);
                        (void)QTest::qWaitFor([&] { return m_backend.bytesSent() > sentBefore; }, 5000);
                        QThread::msleep(300);
                    },
                    [&] { return !client().busy(); }));
                if (run == 0)
                    std::printf("  (%.0f MB taken before the reply was closed)\n",
                                double(m_backend.bytesSent() - sentBefore) / 1e6);
            }
            report("endless body, GUI busy 300 ms", runs, 400, 150);
        }

        // A 50 MB page of 50,000 valid channels, locked (nothing plays).
        if (cases.contains('b')) {
        QJsonArray items;
        for (int n = 0; n < kBigChannels; ++n)
            items.append(bigChannel(n, false));
        const QByteArray big = pageOf(items);
        items = {};
        std::printf("  (the big page: %.1f MB, %d channels)\n", double(big.size()) / 1e6, kBigChannels);
        const QByteArray small = pageOf(QJsonArray{bigChannel(1, false)});
        const auto bigPage = [&](const char *name) {
            std::vector<Outcome> runs;
            for (int run = 0; run < m_runs; ++run) {
                serveLive(small);
                client().fetchLiveCatalog(1, 300);
                QTRY_VERIFY_WITH_TIMEOUT(!client().busy() && client().liveChannels().size() == 1, 10000);
                QTest::qWait(300);
                serveLive(big);
                runs.push_back(measure([&] { client().fetchLiveCatalog(1, 300); },
                                       [&] { return !client().busy() && client().liveChannels().size() > 1; }));
            }
            std::printf("  (%lld channels applied)\n", qlonglong(client().liveChannels().size()));
            report(name, runs, 100, 0);
        };
        bigPage("50 MB page while home shows");
        openScreen("live");
        bigPage("50 MB page while the live page shows");
        openScreen("home");
        }

        // The live page opened on channels whose addresses are refused.
        if (!cases.contains('r'))
            return;
        LivePlaybackController &live = *m_ui->livePlayback();
        // Fresh channels for each run, so that each opening of the page starts its autoplay anew.
        const auto serveRefused = [&](int run) {
            QJsonArray refused;
            const char *urls[] = {"file:///etc/passwd", "v4l2:///dev/video0", "file:///etc/hostname"};
            for (int n = 0; n < 3; ++n) {
                QJsonObject channel = bigChannel(n, true, QString::fromLatin1(urls[n]));
                channel.insert("id", QStringLiteral("refused-%1-%2").arg(run).arg(n));
                channel.insert("groupTitle", "TR | Ulusal");
                refused.append(channel);
            }
            serveLive(pageOf(refused));
            client().fetchLiveCatalog(1, 300);
            QTRY_VERIFY_WITH_TIMEOUT(!client().busy() && client().liveChannels().size() == 3, 10000);
        };
        std::vector<Outcome> runs;
        for (int run = 0; run < m_runs; ++run) {
            serveRefused(run);
            QTest::qWait(300);
            // Reached once the autoplay has tried the channel and given up.
            runs.push_back(measure([&] { openScreen("live"); },
                                   [&] { return live.state() == QLatin1String("error"); }, 800));
            if (run == 0)
                std::printf("  (%s: %s)\n", qPrintable(live.activeChannelId()), qPrintable(live.lastError()));
            openScreen("home");
            QTest::qWait(300);
        }
        report("live page opened on refused URLs", runs, 50, 0);
        std::printf("The stall includes drawing the frames that show each outcome (software OpenGL under Xvfb).\n");
    }

    void cleanupTestCase() { m_ui.reset(); }
};

int main(int argc, char **argv)
{
    QTemporaryDir home;
    corvale::bench::useQuietThrowawayHome(home);
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "threaded");
    if (argc > 1)
        qputenv("BENCH_RUNS", argv[1]);
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro Bench"));
    HostileWindowBench bench;
    int qtArgc = 1;
    return QTest::qExec(&bench, qtArgc, argv);
}

#include "hostile_window_bench.moc"
