// Paging the live channel list at scale in the real QML view.
//
// The real LiveTvPage (its ListView on CatalogListModel) gets live pages of
// 300 channels from ApiClient, which fetches them from the stub backend over
// loopback as the application does. For one more page the benchmark measures,
// on the GUI thread, from the client's change signal to the end of the view's
// layout (the model's row insertion, the page's bindings and the ListView's
// relayout), with 300 channels loaded and with 30,000 loaded, and prints the
// ratio; it also reports whether the view kept its scroll position and how
// many of its row items survived. The same is measured for a ListView bound
// straight to apiClient.liveChannels, the choice the model replaces.
//
// Usage: live_paging_bench [runs]   (default 5)

#include "api/ApiClient.h"
#include "bench/BenchSupport.h"
#include "tests/support/StubBackend.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using corvale::bench::median;
using corvale::bench::useThrowawayHome;
using corvale::test::StubBackend;

namespace {

// Also the page size the client asks for. Every row count in the benchmark is a multiple of it,
// because loadTo can only stop at whole pages.
constexpr int kPageSize = 300;
// The larger measurement loads 100 pages and then times one more, so there must be at least 101
// here for the server to have a page left to give.
constexpr int kPages = 110; // 33,000 channels on the server

// Builds the JSON body of one catalogue page. Pages count from 1 and ids run on across them: page
// 1 holds ch-0 to ch-299 and page 2 starts at (2 - 1) * 300 = ch-300, so no channel repeats. Each
// page also carries the full group list and the same total, 33,000 here, which gives every group a
// count of 5,500.
QByteArray livePage(int page, int total)
{
    const char *groups[] = {"TR: Ulusal", "TR: Spor", "TR: Haber", "DE: Sport", "Germany HD", "VIP Sports"};
    QJsonArray items;
    for (int i = 0; i < kPageSize; ++i) {
        const int n = (page - 1) * kPageSize + i;
        items.append(QJsonObject{{"id", QStringLiteral("ch-%1").arg(n)},
                                 {"title", QStringLiteral("Kanal %1 HD").arg(n)},
                                 {"groupTitle", QString::fromUtf8(groups[n % 6])},
                                 {"logoUrl", QString()},
                                 {"streamUrl", QStringLiteral("http://127.0.0.1:1/live/%1.m3u8").arg(n)},
                                 {"playbackAllowed", n % 17 != 0},
                                 {"transport", "hls"},
                                 {"variantGroupKey", QString()},
                                 {"qualityRank", 1},
                                 {"healthStatus", "ok"},
                                 {"isVerified", true},
                                 {"lastCheckedAt", "2026-12-01T10:00:00Z"}});
    }
    QJsonArray groupList;
    for (const char *g : groups)
        groupList.append(QJsonObject{{"title", QString::fromUtf8(g)}, {"count", total / 6}, {"kind", "live"}});
    return QJsonDocument(QJsonObject{{"items", items}, {"groups", groupList}, {"total", total}})
        .toJson(QJsonDocument::Compact);
}

// Runs this thread's event loop until the condition holds, and returns false on a time-out.
// Blocking instead would hang the benchmark, as the stub, the client and the view all need this
// loop to make progress. The condition is tested first, so one that is already true returns
// without processing any event.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Sample
{
    double ms = 0;      // change signal -> view laid out
    double wholeMs = 0; // loadMoreLive() -> view laid out (request, reply, parsing included)
    double contentYBefore = 0;
    double contentYAfter = 0;
    // Row items are compared as pointers: rowsBefore counts those present before the page arrives,
    // rowsKept those of the same set still there afterwards. A view that rebuilds its delegates
    // therefore scores low even if the rows look the same.
    int rowsBefore = 0;
    int rowsKept = 0;
};

// Loads the client to a given size and looks into the view. It owns neither the client nor the
// window; the window belongs to the QML engine, so a Bench must not be used after its engine is
// gone.
class Bench
{
public:
    Bench(ApiClient &client, QQuickWindow *window)
        : m_client(client), m_window(window) {}

    // The bench document exposes its ListView through the root window's channelList property.
    // Reading it anew on each call means a view that is not there yet comes back as null, which
    // loadTo waits out.
    QQuickItem *list() const { return qvariant_cast<QQuickItem *>(m_window->property("channelList")); }

    QSet<QQuickItem *> rowItems() const
    {
        QSet<QQuickItem *> rows;
        QQuickItem *view = list();
        QQuickItem *content = view ? view->property("contentItem").value<QQuickItem *>() : nullptr;
        if (content) {
            // The content item can hold more than rows, so a delegate is recognised by being
            // visible and exactly 88 high. If the row height in the QML changes, this number has
            // to follow, or the sets come back empty.
            for (QQuickItem *child : content->childItems())
                if (child->isVisible() && child->height() == 88)
                    rows.insert(child);
        }
        return rows;
    }

    // A fresh listing (page 1) and more pages until `count` channels are loaded.
    bool loadTo(int count)
    {
        m_client.fetchLiveCatalog(1, kPageSize);
        // Relies on the list not already holding exactly one page, since the wait would then end
        // before the new listing arrives. A completed measurement leaves one page more than it
        // started with, 600 or 30,300 channels, so the size does change.
        if (!spinUntil([&] { return m_client.liveChannels().size() == kPageSize && m_client.liveHasMore(); }))
            return false;
        // Pages are requested one at a time, each after the last has been added and the loading
        // flag has dropped. Reaching 30,000 takes 99 rounds after page 1.
        while (m_client.liveChannels().size() < count) {
            const auto before = m_client.liveChannels().size();
            m_client.loadMoreLive();
            if (!spinUntil([&] { return m_client.liveChannels().size() > before && !m_client.liveLoadingMore(); }))
                return false;
        }
        // The client being full is not enough; the view must report the same row count. That needs
        // a multiple of 300 for the count, as any other value is overshot and ends in a time-out.
        return spinUntil([&] { return list() && list()->property("count").toInt() == count; });
    }

private:
    ApiClient &m_client;
    QQuickWindow *m_window;
};

struct Result
{
    std::vector<double> small, large, wholeSmall, wholeLarge;
    Sample lastSmall, lastLarge;
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useThrowawayHome(home);
    // The platform plugin is chosen when QGuiApplication is constructed, so this has to come
    // first. A value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes effect only if set before the first QQuickWindow exists. Software rendering lets the
    // benchmark run without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro Bench"));
    QStandardPaths::setTestModeEnabled(true);
    // Text that is not a number converts to 0 and is raised to one run, so the medians always have
    // a value.
    const int runs = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 5);

    const int total = kPages * kPageSize;
    // Slot 0 stays empty so that a page number is its own index. The bodies are built up front to
    // keep JSON generation out of the timed requests.
    std::vector<QByteArray> pages(kPages + 1);
    for (int p = 1; p <= kPages; ++p)
        pages[p] = livePage(p, total);
    StubBackend stub;
    if (!stub.start()) {
        std::fprintf(stderr, "stub backend did not start\n");
        return 1;
    }
    stub.on("GET", QStringLiteral("/me/catalog/live"), [&](const StubBackend::Request &request) {
        // A missing or unreadable page number becomes 0 and is served as page 1; anything past 110
        // gets the last page.
        return StubBackend::json(pages[std::clamp(request.queryValue("page").toInt(), 1, kPages)]);
    });

    ApiClient client;
    client.setApiBaseUrl(stub.baseUrl());
    client.setAccessToken(QStringLiteral("bench-token"));

    std::printf("Live list paging in the real QML view (%d runs, medians)\n", runs);
    std::printf("  one page = %d channels, the view scrolled to the middle of what is loaded\n\n", kPageSize);

    for (const bool arrayModel : {false, true}) {
        // The clock's start is connected first, ahead of the model and the view
        // (made with the document below); its stop is connected last.
        QElapsedTimer *clockStart = nullptr;
        QElapsedTimer startClock;
        // Slots on the same thread run in the order they were connected, which is what puts this
        // start ahead of the model's work. While clockStart is null the signal is ignored, so the
        // pages loaded by loadTo are not timed.
        QObject::connect(&client, &ApiClient::liveChannelsChanged, &client, [&] {
            if (clockStart)
                clockStart->start();
        });

        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The context property and the initial arrayModel value must both be in place before
        // load(), because the document's bindings are evaluated while it is created.
        engine.rootContext()->setContextProperty(QStringLiteral("apiClient"), &client);
        engine.setInitialProperties({{QStringLiteral("arrayModel"), arrayModel}});
        engine.load(QUrl::fromLocalFile(QStringLiteral(LIVE_BENCH_QML)));
        if (engine.rootObjects().isEmpty()) {
            std::fprintf(stderr, "bench document did not load\n");
            return 1;
        }
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        Bench bench(client, window);

        Result result;
        QElapsedTimer wholeClock;
        auto measure = [&](int loaded, std::vector<double> &into, std::vector<double> &whole, Sample &last) {
            if (!bench.loadTo(loaded)) {
                std::fprintf(stderr, "could not load %d channels\n", loaded);
                std::exit(1);
            }
            for (int r = 0; r < runs; ++r) {
                // Each run adds a page, so without a reload the second run would start from 600
                // channels instead of 300.
                if (r > 0 && !bench.loadTo(loaded)) // the same starting point every time
                    std::exit(1);
                clockStart = &startClock;
                QQuickItem *view = bench.list();
                const int count = view->property("count").toInt();
                // Mode 1 is ListView.Center: with 300 rows, row 150 is brought to the middle. Away
                // from both ends, a view that resets its position shows up as a changed contentY.
                QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, count / 2), Q_ARG(int, 1));
                QCoreApplication::processEvents();
                Sample s;
                s.contentYBefore = view->property("contentY").toDouble();
                const QSet<QQuickItem *> before = bench.rowItems();
                s.rowsBefore = int(before.size());
                bool done = false;
                // Connected after the document was loaded, so it runs once the model and the
                // bindings have handled the same signal. It captures locals of this iteration by
                // reference and must be disconnected before they go out of scope.
                QMetaObject::Connection stop = QObject::connect(&client, &ApiClient::liveChannelsChanged, view, [&] {
                    // A ListView normally defers its relayout to the next frame. Forcing the
                    // layout and the polish here brings that work inside the measured time.
                    QMetaObject::invokeMethod(view, "forceLayout");
                    view->ensurePolished();
                    s.ms = startClock.nsecsElapsed() / 1e6;
                    s.wholeMs = wholeClock.nsecsElapsed() / 1e6;
                    done = true;
                });
                wholeClock.start();
                client.loadMoreLive();
                spinUntil([&] { return done && !client.liveLoadingMore(); });
                QObject::disconnect(stop);
                clockStart = nullptr;
                // Lets work queued by the insertion finish, so that the position and the row items
                // are read from a settled view.
                QCoreApplication::processEvents();
                s.contentYAfter = view->property("contentY").toDouble();
                s.rowsKept = int((before & bench.rowItems()).size());
                into.push_back(s.ms);
                whole.push_back(s.wholeMs);
                last = s;
            }
        };
        measure(kPageSize, result.small, result.wholeSmall, result.lastSmall);
        // 100 pages of 300 make the 30,000 channels, and the page timed is number 101.
        measure(100 * kPageSize, result.large, result.wholeLarge, result.lastLarge);

        const double small = median(result.small), large = median(result.large);
        const double wholeSmall = median(result.wholeSmall), wholeLarge = median(result.wholeLarge);
        std::printf("%s\n", arrayModel ? "ListView bound to apiClient.liveChannels (for comparison)"
                                       : "LiveTvPage on CatalogListModel (what the app uses)");
        std::printf("  whole page (request to laid-out view), 300 loaded   : %8.3f ms\n", wholeSmall);
        std::printf("  whole page (request to laid-out view), 30,000 loaded: %8.3f ms\n", wholeLarge);
        std::printf("  ratio 30,000 / 300                                   : %8.2f   (goal: at most 1.50)\n",
                    wholeSmall > 0 ? wholeLarge / wholeSmall : 0.0);
        std::printf("  model and view only (change signal to laid out), 300 : %8.3f ms\n", small);
        std::printf("  model and view only, 30,000                          : %8.3f ms\n", large);
        std::printf("  ratio 30,000 / 300                                   : %8.2f\n", small > 0 ? large / small : 0.0);
        // qFuzzyCompare is relative and does not work when one value is 0, so 1 is added to both
        // sides.
        std::printf("  scroll position kept                                 : %s (contentY %.0f -> %.0f with 30,000)\n",
                    qFuzzyCompare(result.lastLarge.contentYBefore + 1, result.lastLarge.contentYAfter + 1) ? "yes" : "NO",
                    result.lastLarge.contentYBefore, result.lastLarge.contentYAfter);
        std::printf("  row items kept across the page                       : %d of %d\n\n", result.lastLarge.rowsKept,
                    result.lastLarge.rowsBefore);
        // Drops the start-clock connection, whose receiver is the client itself. The client
        // outlives this pass, while the lambda refers to locals that end with it.
        QObject::disconnect(&client, &ApiClient::liveChannelsChanged, &client, nullptr);
    }
    return 0;
}
