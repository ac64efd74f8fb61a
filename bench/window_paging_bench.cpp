// The GUI thread while the whole live listing streams in, in the real window: the demo backend with
// 60,000 channels, a signed-in account, "Tüm Kanallar" chosen, then every further page of 300 asked
// for in turn, first while the live page shows (its list, the selection rules, the autoplay with
// libVLC playing), then again while home shows (it asks for the catalogues afresh; its carousels top
// up; the live page stays built). For each page: the longest gap between the ticks of a 1 ms timer
// on the GUI thread, from the request until the page is in and the client is idle (the longest
// time the window could not react), and the GUI thread's own processor time. A step that walks the
// whole list per page shows as a cost that grows with the pages already loaded: compare the last
// ten pages with the first ten. The render loop is the threaded one the application gets on a
// desktop; under Xvfb its frames are drawn by software OpenGL, which the stall waits for at times.
//
// Run under X: xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/window_paging_bench

#include "bench/BenchSupport.h"
#include "tests/support/DemoAppFixture.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

using namespace corvale::test;

namespace {

constexpr int kChannels = 60000;
constexpr int kPageSize = 300;

double worstOf(const std::vector<double> &v, size_t from, size_t to)
{
    return *std::max_element(v.begin() + qsizetype(from), v.begin() + qsizetype(to));
}

} // namespace

class WindowPagingBench : public DemoAppFixture
{
    Q_OBJECT

    ApiClient &client() const { return m_ui->client(); }

    struct PageCost
    {
        double stallMs = -1; // the longest gap between the ticks
        double cpuMs = 0;    // the GUI thread's own processor time, waits for the renderer left out
    };
    static double threadCpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }

    // Asks for the next page and measures the GUI thread until it is in.
    PageCost nextPage()
    {
        const auto before = client().liveChannels().size();
        const double cpuBefore = threadCpuMs();
        corvale::bench::StallClock stalls;
        stalls.start();
        client().loadMoreLive();
        const bool arrived = QTest::qWaitFor(
            [&] { return client().liveChannels().size() > before && !client().liveLoadingMore() && !client().busy(); },
            30000);
        const double worst = stalls.stop();
        if (!arrived)
            return {};
        return {worst, threadCpuMs() - cpuBefore};
    }

    struct Series
    {
        std::vector<double> stalls, cpu;
    };
    // Pages until the listing has no more.
    Series streamRest()
    {
        Series series;
        while (client().liveHasMore()) {
            const PageCost cost = nextPage();
            if (cost.stallMs < 0) {
                qWarning("a page did not arrive after %lld channels", qlonglong(client().liveChannels().size()));
                break;
            }
            series.stalls.push_back(cost.stallMs);
            series.cpu.push_back(cost.cpuMs);
        }
        return series;
    }
    static void report(const char *what, const std::vector<double> &v, size_t pages)
    {
        std::printf("  %-34s: median %6.1f ms, worst %6.1f ms; worst of the first 10 %6.1f ms, of the last 10 %6.1f ms\n",
                    what, corvale::bench::median(v), worstOf(v, 0, v.size()), worstOf(v, 0, std::min<size_t>(10, pages)),
                    worstOf(v, pages > 10 ? pages - 10 : 0, pages));
    }
    static void report(const char *screen, const Series &s, qsizetype loaded)
    {
        std::printf("  %s, %zu pages to %lld channels\n", screen, s.stalls.size(), qlonglong(loaded));
        if (s.stalls.size() < 20)
            return;
        report("longest stall", s.stalls, s.stalls.size());
        report("GUI thread's processor time", s.cpu, s.cpu.size());
    }

private slots:
    void initTestCase()
    {
        startSignedInDemo({QStringLiteral("--channels"), QString::number(kChannels)});
    }

    void streamTheWholeListing()
    {
        QCOMPARE(screen(), QStringLiteral("home"));
        m_driver.clickCentre(item(QStringLiteral("navLive")));
        QTRY_COMPARE(screen(), QStringLiteral("live"));
        QQuickItem *all = nullptr;
        QTRY_VERIFY((all = item(QStringLiteral("liveChip_all"))));
        QMetaObject::invokeMethod(all, "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(client().liveChannels().size() == kPageSize && client().liveHasMore()
                                     && !client().busy(), 20000);
        // The first channel starts playing: the pages below arrive while libVLC plays, as for a user.
        QTest::qWait(2000);

        // Every further page while the live page shows; then home, which asks for the catalogues
        // afresh, and every page of that listing while home shows.
        const Series live = streamRest();
        QCOMPARE(client().liveChannels().size(), kChannels);
        QVERIFY(QMetaObject::invokeMethod(m_window, "openScreen", Q_ARG(QString, QStringLiteral("home"))));
        QTRY_COMPARE(screen(), QStringLiteral("home"));
        QTRY_VERIFY_WITH_TIMEOUT(client().liveChannels().size() == kPageSize && !client().busy(), 20000);
        const Series home = streamRest();
        const auto homeLoaded = client().liveChannels().size();
        QVERIFY(m_warnings.isEmpty());

        std::printf("\nThe GUI thread per page of %d channels streamed into the real window (render loop: %s)\n",
                    kPageSize, qgetenv("QSG_RENDER_LOOP").constData());
        report("live page shown", live, kChannels);
        report("home shown", home, homeLoaded);
        std::printf("goal: under 16 ms per page at 60,000 channels. The stall includes waiting for the frame\n"
                    "being drawn (software OpenGL under Xvfb); the processor time is the thread's own work.\n");
    }

    void cleanupTestCase() { stopDemo(); }
};

int main(int argc, char **argv)
{
    // Settings, the session and libVLC's audio stay out of the user's.
    QTemporaryDir home;
    corvale::bench::prepareWindowBench(home, CORVALE_DEVSERVER_PATH);
    QGuiApplication app(argc, argv);
    WindowPagingBench bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "window_paging_bench.moc"
