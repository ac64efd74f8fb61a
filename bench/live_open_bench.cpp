// Opening the live page: the longest GUI-thread stall from the click on "Canlı TV" until the
// selected channel plays, the first opening and again after going home and back, a few rounds.
// The real window on the demo backend signed in with a new account; the render loop is the
// threaded one a desktop gets, on the software OpenGL of Xvfb (llvmpipe).
//
// A 1 ms precise timer ticks on the GUI thread; the longest gap between two ticks is the stall.
// What happened in it is read from three traces kept beside the ticks: every event the
// application delivers that takes 2 ms or more (receiver and event type), the frames the render
// thread swaps, and marks of the opening's phases (screen switched, page built, surface host and
// native window made, the controller's channel set, its "opening" state - the player made and the
// media about to be created - and the play call returned, Playing, first frame of the page).
// Goal: no stall over 50 ms, every round.
//
// Run under X: xvfb-run -a -s "-screen 0 2600x1000x24" build/bin/live_open_bench [rounds]

#include "bench/BenchSupport.h"
#include "playback/LivePlaybackController.h"
#include "tests/support/DemoAppFixture.h"

#include <QGuiApplication>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMutex>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace corvale::test;

namespace {

int g_rounds = 4;
constexpr double kGoalMs = 50.0;

qint64 nowNs()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

struct Mark
{
    qint64 ns;
    QString text;
};
struct SlowEvent
{
    qint64 startNs, endNs;
    QString what;
};

// What the GUI thread and the render thread did while a round was being recorded.
struct Trace
{
    QMutex lock;
    bool recording = false;
    std::vector<qint64> ticks;
    std::vector<qint64> frames;
    std::vector<Mark> marks;
    std::vector<SlowEvent> slow;
    void clear()
    {
        QMutexLocker hold(&lock);
        ticks.clear();
        frames.clear();
        marks.clear();
        slow.clear();
    }
    void mark(const QString &text)
    {
        QMutexLocker hold(&lock);
        if (recording)
            marks.push_back({nowNs(), text});
    }
};
Trace g_trace;

QString eventName(int type)
{
    const char *key = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    return key ? QString::fromLatin1(key) : QStringLiteral("event %1").arg(type);
}

// Times every outermost event delivery; the slow ones go to the trace.
class TimedApplication : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0 || !g_trace.recording) {
            ++m_depth;
            const bool result = QGuiApplication::notify(receiver, event);
            --m_depth;
            return result;
        }
        const int type = int(event->type());
        const QString objectName = receiver->objectName();
        const QString name = QString::fromLatin1(receiver->metaObject()->className())
            + (objectName.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(objectName));
        const qint64 start = nowNs();
        ++m_depth;
        const bool result = QGuiApplication::notify(receiver, event);
        --m_depth;
        const qint64 end = nowNs();
        if (end - start >= 2'000'000) {
            QMutexLocker hold(&g_trace.lock);
            g_trace.slow.push_back({start, end, QStringLiteral("%1 to %2").arg(eventName(type), name)});
        }
        return result;
    }
    int m_depth = 0;
};

// Marks the trace whenever the signal it is connected to fires.
class MarkRelay : public QObject
{
    Q_OBJECT
public:
    MarkRelay(const QString &text, QObject *parent) : QObject(parent), m_text(text) {}
public slots:
    void fire() { g_trace.mark(m_text); }

private:
    QString m_text;
};

double ms(qint64 fromNs, qint64 toNs)
{
    return double(toNs - fromNs) / 1e6;
}

} // namespace

class LiveOpenBench : public DemoAppFixture
{
    Q_OBJECT

    LivePlaybackController *live() const { return m_ui->livePlayback(); }
    QString selectedId() const { return m_window->property("selectedLiveId").toString(); }
    bool selectedPlays() const
    {
        return !selectedId().isEmpty() && live()->activeChannelId() == selectedId()
            && live()->state() == QLatin1String("playing");
    }

    // Connects a QML object's signal (by name) to a mark.
    void markOn(QObject *object, const char *signal, const QString &text)
    {
        if (!object)
            return;
        const QMetaObject *meta = object->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.name() == signal) {
                auto *relay = new MarkRelay(text, this);
                QObject::connect(object, method, relay, relay->metaObject()->method(relay->metaObject()->indexOfSlot("fire()")));
                break;
            }
        }
    }

    bool m_surfaceWatched = false;

    void watchPage()
    {
        QQuickItem *shell = item(QStringLiteral("livePlayerShell"));
        if (!shell || m_surfaceWatched)
            return;
        m_surfaceWatched = true;
        QObject *surfaceLoader = shell->findChild<QObject *>(QStringLiteral("surfaceLoader"));
        if (!surfaceLoader)
            surfaceLoader = findItem(shell, QStringLiteral("surfaceLoader"));
        markOn(surfaceLoader, "loaded", QStringLiteral("surface host made"));
    }

    struct Round
    {
        double stallMs = -1, stallAtMs = 0, firstFrameMs = -1, playingMs = -1;
        QStringList inStall;
        QStringList phases;
    };

    Round openLive()
    {
        Round round;
        watchPage();
        StallTicker ticker;
        g_trace.clear();
        g_trace.recording = true;
        ticker.start();
        const qint64 clickNs = nowNs();
        g_trace.mark(QStringLiteral("click"));
        m_driver.clickCentre(item(QStringLiteral("navLive")));
        qint64 playingNs = 0;
        QObject guard;
        connect(live(), &LivePlaybackController::stateChanged, &guard, [&] {
            g_trace.mark(QStringLiteral("controller state ") + live()->state());
            if (live()->state() == QLatin1String("playing") && !playingNs)
                playingNs = nowNs();
        });
        connect(live(), &LivePlaybackController::activeChannelIdChanged, &guard,
                [&] { g_trace.mark(QStringLiteral("controller channel set (playChannel)")); });
        connect(live(), &LivePlaybackController::pausedChanged, &guard, [&] {
            if (!live()->paused())
                g_trace.mark(QStringLiteral("play call returned"));
        });
        const bool played = corvale::bench::spinUntil([&] { return selectedPlays(); }, 20000);
        watchPage();
        // A little longer: what follows Playing (layout, health report, prefetch) counts too.
        const qint64 settleUntil = nowNs() + 400'000'000;
        corvale::bench::spinUntil([&] { return nowNs() > settleUntil; });
        ticker.stop();
        g_trace.recording = false;
        if (!played)
            return round;

        QMutexLocker hold(&g_trace.lock);
        // The gaps between ticks: the longest, and any other of 20 ms or more.
        const std::vector<qint64> &t = g_trace.ticks;
        std::vector<std::pair<qint64, qint64>> gaps;
        qint64 longest = 0;
        for (size_t i = 1; i < t.size(); ++i) {
            const qint64 gap = t[i] - t[i - 1];
            longest = std::max(longest, gap);
            if (gap >= 20'000'000)
                gaps.push_back({t[i - 1], t[i]});
        }
        for (size_t i = 1; i < t.size(); ++i) {
            if (t[i] - t[i - 1] == longest) {
                round.stallMs = ms(t[i - 1], t[i]);
                round.stallAtMs = ms(clickNs, t[i - 1]);
                if (longest < 20'000'000)
                    gaps.push_back({t[i - 1], t[i]});
                break;
            }
        }
        round.playingMs = ms(clickNs, playingNs);
        // The first frame swapped after the screen switched.
        qint64 screenNs = 0;
        for (const Mark &m : g_trace.marks) {
            if (m.text == QLatin1String("screen live") && !screenNs)
                screenNs = m.ns;
            round.phases << QStringLiteral("%1 %2").arg(m.text).arg(ms(clickNs, m.ns), 0, 'f', 1);
        }
        for (qint64 f : g_trace.frames) {
            if (screenNs && f > screenNs) {
                round.firstFrameMs = ms(clickNs, f);
                break;
            }
        }
        for (const auto &[gapStart, gapEnd] : gaps) {
            round.inStall << QStringLiteral("stall %1 ms from %2 ms:").arg(ms(gapStart, gapEnd), 0, 'f', 1)
                                 .arg(ms(clickNs, gapStart), 0, 'f', 1);
            for (const SlowEvent &e : g_trace.slow) {
                if (e.endNs > gapStart && e.startNs < gapEnd)
                    round.inStall << QStringLiteral("  %1 ms  %2 (%3 ms)")
                                         .arg(ms(clickNs, e.startNs), 7, 'f', 1)
                                         .arg(e.what)
                                         .arg(ms(e.startNs, e.endNs), 0, 'f', 1);
            }
            for (const Mark &m : g_trace.marks) {
                if (m.ns >= gapStart && m.ns <= gapEnd)
                    round.inStall << QStringLiteral("  %1 ms    mark: %2").arg(ms(clickNs, m.ns), 7, 'f', 1).arg(m.text);
            }
        }
        return round;
    }

    // The 1 ms ticks, kept (not only their longest gap) so the stall can be placed among the marks.
    class StallTicker
    {
    public:
        StallTicker()
        {
            m_timer.setInterval(1);
            m_timer.setTimerType(Qt::PreciseTimer);
            QObject::connect(&m_timer, &QTimer::timeout, [] {
                QMutexLocker hold(&g_trace.lock);
                g_trace.ticks.push_back(nowNs());
            });
        }
        void start() { m_timer.start(); }
        void stop() { m_timer.stop(); }

    private:
        QTimer m_timer;
    };

    bool goHome()
    {
        m_driver.clickCentre(item(QStringLiteral("headerBrand")));
        if (!QTest::qWaitFor([&] { return screen() == QLatin1String("home"); }, 10000))
            return false;
        // Let the stop and home's own refresh settle.
        QTest::qWait(1500);
        return true;
    }

private slots:
    void initTestCase()
    {
        startSignedInDemo({QStringLiteral("--channels"), QStringLiteral("300")});
        QVERIFY(item(QStringLiteral("navLive")));
        connect(m_window, &QQuickWindow::frameSwapped, m_window, [] {
            QMutexLocker hold(&g_trace.lock);
            if (g_trace.recording)
                g_trace.frames.push_back(nowNs());
        }, Qt::DirectConnection);
        markOn(m_window, "currentScreenChanged", QStringLiteral("screen live"));
        QObject *pageLoader = findItem(m_window->contentItem(), QStringLiteral("livePageLoader"));
        QVERIFY(pageLoader);
        markOn(pageLoader, "loaded", QStringLiteral("page built"));
        QObject *flow = qvariant_cast<QObject *>(m_window->property("liveFlow"));
        QVERIFY(flow);
        markOn(qvariant_cast<QObject *>(flow->property("autoplay")), "triggered", QStringLiteral("autoplay timer"));
        markOn(&m_ui->client(), "liveChannelsChanged", QStringLiteral("listing arrived"));
        // Home first settles (its catalogues, its images, the toast of the sign-in), as a user
        // would see it, and whatever the window prepares while idle is done.
        QTest::qWait(2000);
        QVERIFY(QTest::qWaitFor([&] { return m_window->property("toastMessage").toString().isEmpty(); }, 10000));
        QTest::qWait(500);
    }

    void openingStall()
    {
        std::printf("\nOpening the live page: the longest GUI-thread stall from the click until the channel "
                    "plays (+400 ms),\nrender loop %s, graphics %s, %d rounds (round 1 builds the page)\n",
                    qgetenv("QSG_RENDER_LOOP").constData(),
                    m_window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software"
                                                                                                   : "OpenGL (llvmpipe)",
                    g_rounds);
        std::vector<double> first, again;
        for (int i = 0; i < g_rounds; ++i) {
            if (i > 0)
                QVERIFY(goHome());
            const Round r = openLive();
            QVERIFY2(r.stallMs >= 0, "the selected channel did not play");
            (i == 0 ? first : again).push_back(r.stallMs);
            std::printf("round %d: longest stall %6.1f ms, %6.1f ms after the click; page's first frame %6.1f ms, "
                        "Playing %6.1f ms\n",
                        i + 1, r.stallMs, r.stallAtMs, r.firstFrameMs, r.playingMs);
            std::printf("  phases (ms after the click): %s\n", qPrintable(r.phases.join(QStringLiteral(", "))));
            for (const QString &line : r.inStall)
                std::printf("    %s\n", qPrintable(line));
            std::fflush(stdout);
        }
        const double worstAgain = again.empty() ? 0 : *std::max_element(again.begin(), again.end());
        std::printf("first opening %.1f ms; coming back: median %.1f ms, worst %.1f ms; goal <= %.0f ms: %s\n",
                    first.front(), corvale::bench::median(again), worstAgain, kGoalMs,
                    first.front() <= kGoalMs && worstAgain <= kGoalMs ? "met" : "NOT MET");
        double load[3] = {0, 0, 0};
        if (getloadavg(load, 3) > 0)
            std::printf("load average %.1f %.1f %.1f on %d cores\n", load[0], load[1], load[2],
                        QThread::idealThreadCount());
    }

    void cleanupTestCase() { stopDemo(); }
};

int main(int argc, char **argv)
{
    XInitThreads();
    QTemporaryDir home;
    corvale::bench::prepareWindowBench(home, CORVALE_DEVSERVER_PATH);
    TimedApplication app(argc, argv);
    const QStringList testArguments = corvale::bench::takeRunCount(app.arguments(), g_rounds);
    LiveOpenBench bench;
    return QTest::qExec(&bench, testArguments);
}

#include "live_open_bench.moc"
