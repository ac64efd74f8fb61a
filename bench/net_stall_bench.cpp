// How long the GUI thread stalls while large or hostile replies arrive.
//
// The stub backend runs on a thread of its own (so that writing the replies
// costs the GUI thread nothing); ApiClient requests from the GUI thread as the
// application does. A 1 ms timer on the GUI thread records the largest gap
// between its ticks from the request to the moment the client is idle again
// (the page applied, or the request failed). Cases, side by side:
//  - a live page of 300 channels (what the backend normally sends);
//  - a live page of 100,000 channels (the client asks for 300; a broken or
//    hostile backend sends them anyway; the client builds the first 2,000);
//  - a 20 MB HTML error page on the live route;
//  - a 20 MB body on "/settings/public" (a small read);
//  - an endless body on the live route (ended at the catalogue size limit).
// For reference it also prints what parsing and building the 100,000-channel
// page costs when done on the calling thread, the cost the GUI thread no
// longer carries. Figures are medians over several runs.
//
// Usage: net_stall_bench [runs]   (default 5)

#include "api/ApiClient.h"
#include "bench/BenchSupport.h"
#include "tests/support/StubBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using corvale::bench::median;
using corvale::bench::spinUntil;
using corvale::bench::StallClock;
using corvale::bench::useThrowawayHome;
using corvale::test::StubBackend;

namespace {

QByteArray livePage(int count)
{
    const char *groups[] = {"TR | Ulusal", "TR | Spor", "TR | Haber", "DE | Sport", "UK | News", "4K | UHD"};
    QJsonArray items;
    for (int n = 0; n < count; ++n) {
        items.append(QJsonObject{{"id", QStringLiteral("ch-%1").arg(n, 6, 10, QLatin1Char('0'))},
                                 {"title", QStringLiteral("Kanal %1 HD").arg(n)},
                                 {"groupTitle", QString::fromUtf8(groups[n % 6])},
                                 {"logoUrl", QStringLiteral("https://img.corvale.example/logos/%1.png").arg(n / 3)},
                                 {"streamUrl", QStringLiteral("https://edge%1.corvale.example/live/%2/index.m3u8")
                                                   .arg(n % 8)
                                                   .arg(n)},
                                 {"playbackAllowed", n % 17 != 0},
                                 {"transport", "hls"},
                                 {"variantGroupKey", QStringLiteral("v-%1").arg(n / 3)},
                                 {"qualityRank", n % 3},
                                 {"healthStatus", "ok"},
                                 {"isVerified", true},
                                 {"lastCheckedAt", "2026-12-01T10:00:00Z"}});
    }
    QJsonArray groupList;
    for (const char *group : groups)
        groupList.append(QJsonObject{{"title", QString::fromUtf8(group)}, {"count", count / 6}});
    return QJsonDocument(QJsonObject{{"items", items}, {"groups", groupList}, {"total", count}})
        .toJson(QJsonDocument::Compact);
}

// Runs a call on the stub's own thread and waits for it.
void onStubThread(StubBackend &stub, const std::function<void()> &call)
{
    QMetaObject::invokeMethod(&stub, call, Qt::BlockingQueuedConnection);
}

struct Outcome
{
    double worstGapMs = 0;
    double totalMs = 0;
    bool failed = false;
};

// Sends the request, runs the GUI thread's event loop until the client is
// idle again, and reports the largest gap between two ticks of a 1 ms timer.
Outcome measure(ApiClient &client, const std::function<void()> &request)
{
    bool failed = false;
    const auto connection =
        QObject::connect(&client, &ApiClient::requestFailed, [&failed](const QString &, const QString &) { failed = true; });
    StallClock stalls;
    stalls.start();
    request();
    spinUntil([&] { return !client.busy(); }, 120000);
    const double total = stalls.elapsedMs();
    const double worst = stalls.stop();
    QObject::disconnect(connection);
    // Let the retired list go before the next run starts.
    QThread::msleep(50);
    QCoreApplication::processEvents();
    return {worst, total, failed};
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useThrowawayHome(home);
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro Bench"));
    QStandardPaths::setTestModeEnabled(true);
    const int runs = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 5);

    const QByteArray page300 = livePage(300);
    const QByteArray page100k = livePage(100000);
    const QByteArray errorPage = "<html><body>" + QByteArray(20 * 1000 * 1000, 'x') + "</body></html>";
    const QByteArray bigSettings = "{\"brand\":\"" + QByteArray(20 * 1000 * 1000, 'x') + "\"}";

    QThread stubThread;
    StubBackend stub;
    stub.moveToThread(&stubThread);
    stubThread.start();
    bool started = false;
    onStubThread(stub, [&] { started = stub.start(); });
    if (!started) {
        std::fprintf(stderr, "stub backend did not start\n");
        return 1;
    }

    ApiClient client;
    client.setApiBaseUrl(stub.baseUrl());
    client.setAccessToken(QStringLiteral("bench-token"));

    struct Case
    {
        const char *name;
        qint64 bytes;
        std::function<void()> script;
        std::function<void()> request;
    };
    const auto live = [&] { client.fetchLiveCatalog(1, 300); };
    const auto liveReply = [&](const StubBackend::Reply &reply) {
        return [&stub, reply] { onStubThread(stub, [&stub, reply] { stub.on("GET", "/me/catalog/live", reply); }); };
    };
    StubBackend::Reply endless = StubBackend::endlessBody(R"({"id":"x","title":"y"},)");
    endless.body.prepend(R"({"items":[)");
    const std::vector<Case> cases = {
        {"live page, 300 channels", page300.size(), liveReply(StubBackend::json(page300)), live},
        {"live page, 100,000 channels", page100k.size(), liveReply(StubBackend::json(page100k)), live},
        {"20 MB HTML error page (live)", errorPage.size(), liveReply(StubBackend::text(errorPage, 502, "text/html")),
         live},
        {"20 MB body on a small read", bigSettings.size(),
         [&] {
             onStubThread(stub, [&] { stub.on("GET", "/settings/public", StubBackend::json(bigSettings)); });
         },
         [&] { client.fetchPublicSettings(); }},
        {"endless body (live)", -1, liveReply(endless), live},
    };

    std::printf("GUI thread stall while replies arrive (%d runs, medians)\n", runs);
    std::printf("%-32s %12s %14s %12s %10s %8s\n", "case", "body", "longest stall", "until idle", "x 300", "outcome");
    double baseline = 0;
    for (const Case &c : cases) {
        c.script();
        std::vector<double> stalls, totals;
        bool failed = false;
        for (int run = 0; run < runs; ++run) {
            const Outcome outcome = measure(client, c.request);
            stalls.push_back(outcome.worstGapMs);
            totals.push_back(outcome.totalMs);
            failed = outcome.failed;
        }
        const double stall = median(stalls);
        if (baseline == 0)
            baseline = stall;
        const QByteArray size =
            c.bytes < 0 ? QByteArray("endless") : QByteArray::number(double(c.bytes) / 1e6, 'f', 2) + " MB";
        std::printf("%-32s %12s %11.1f ms %9.0f ms %9.1fx %8s\n", c.name, size.constData(), stall, median(totals),
                    stall / baseline, failed ? "error" : "applied");
        if (QByteArray(c.name).contains("100,000"))
            std::printf("%-32s %12s %14s %9d ch\n", "", "", "", int(client.liveChannels().size()));
    }

    // What the GUI thread would carry if it parsed and built the big page itself.
    std::vector<double> inline_;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const CatalogRecords::CataloguePage parsed =
            CatalogRecords::parseCataloguePage(page100k, &CatalogRecords::channelRecord, &CatalogRecords::liveGroupEntry);
        inline_.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (parsed.items.records.size() != 100000)
            std::fprintf(stderr, "unexpected record count\n");
    }
    std::printf("parse and build of the 100,000-channel page on the calling thread: %.1f ms\n", median(inline_));
    std::printf("goal: longest stall for the 100,000-channel page under 100 ms\n");

    // Back to this thread, so that it is torn down where it lives.
    onStubThread(stub, [&] { stub.moveToThread(app.thread()); });
    stubThread.quit();
    stubThread.wait();
    return 0;
}
