// Catalogue ingestion at service scale, through the real reply path: the stub
// backend serves the pages over loopback HTTP, ApiClient requests, parses and
// applies them exactly as the application does.
//
// Prints:
//  - the time to apply one live page of 300 channels, page 1 (a fresh listing)
//    against page 170 (appended to 50,700 channels), and their ratio; once with
//    nobody holding the list and once with a reader that keeps the previous
//    list, as a QML binding would (appending must not copy the whole list then
//    either: pages 161-170 against pages 2-11; the GUI thread's part of the
//    work, where a copy of the list would be made, is shown apart, and beside
//    the same part with nobody holding the list);
//  - the time to parse and apply one 120-movie page and one 200-series reply;
//  - resident memory with 60,000 channels, 20,000 movies and 2,000 series of
//    10 episodes loaded, catalogue by catalogue, beside the size of the JSON
//    that carried them. This part runs in a fresh process of this program
//    (--memory), so that what earlier parts left in the heap does not count;
//  - the time of a lookup at the far end of the loaded lists.
//
// "Apply" runs from the network manager's finished signal (the body is in,
// the client's handler runs next) to the list's change signal. Figures are
// medians over several runs so that they can be compared between commits.
//
// Usage: catalog_bench [runs]   (default 7)
//        catalog_bench --memory    (the memory and lookup part alone)

#include "api/ApiClient.h"
#include "bench/BenchSupport.h"
#include "tests/support/StubBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using corvale::bench::median;
using corvale::bench::residentKb;
using corvale::bench::spinUntil;
using corvale::bench::useThrowawayHome;
using corvale::test::StubBackend;

namespace {

constexpr int kLivePages = 200;
constexpr int kLivePageSize = 300;
constexpr int kMovieCount = 20000;
constexpr int kMoviePageSize = 120;
constexpr int kSeriesCount = 2000;
constexpr int kEpisodesPerSeason = 5;
constexpr int kSeasonsPerSeries = 2;

const char *const kGroups[] = {"TR | Ulusal", "TR | Haber", "TR | Spor", "TR | Belgesel", "TR | Çocuk",
                               "TR | Müzik", "TR | Sinema", "TR | Dizi", "TR | Yerel", "TR | Dini",
                               "DE | Allgemein", "DE | Sport", "UK | News", "UK | Entertainment", "NL | Algemeen",
                               "AZ | Milli", "FR | Généraliste", "US | Sports", "4K | UHD", "Radyo"};
constexpr int kGroupCount = int(sizeof(kGroups) / sizeof(kGroups[0]));

QByteArray livePage(int page, int total)
{
    QJsonArray items;
    for (int i = 0; i < kLivePageSize; ++i) {
        const int n = (page - 1) * kLivePageSize + i;
        const QString group = QString::fromUtf8(kGroups[n % kGroupCount]);
        QJsonObject item;
        item.insert("id", QStringLiteral("ch-%1").arg(n, 6, 10, QLatin1Char('0')));
        item.insert("title", QStringLiteral("%1 Kanal %2 %3").arg(group.left(2)).arg(n / 3).arg(n % 3 ? "HD" : "FHD"));
        item.insert("groupTitle", group);
        item.insert("logoUrl", QStringLiteral("https://img.corvale.example/logos/%1.png").arg(n / 3));
        item.insert("streamUrl", QStringLiteral("https://edge%1.corvale.example/live/%2/index.m3u8").arg(n % 8).arg(n));
        item.insert("playbackAllowed", n % 17 != 0);
        item.insert("transport", n % 5 ? "hls" : "ts");
        item.insert("variantGroupKey", QStringLiteral("v-%1").arg(n / 3));
        item.insert("qualityRank", n % 3);
        item.insert("healthStatus", n % 11 ? "ok" : "degraded");
        item.insert("isVerified", n % 4 != 0);
        item.insert("lastCheckedAt", "2026-12-13T21:04:00Z");
        items.append(item);
    }
    QJsonArray groups;
    for (int g = 0; g < kGroupCount; ++g)
        groups.append(QJsonObject{{"title", QString::fromUtf8(kGroups[g])}, {"count", total / kGroupCount},
                                  {"kind", "live"}});
    return QJsonDocument(QJsonObject{{"items", items}, {"groups", groups}, {"total", total}})
        .toJson(QJsonDocument::Compact);
}

QByteArray moviePage(int page, int total)
{
    QJsonArray items;
    for (int i = 0; i < kMoviePageSize; ++i) {
        const int n = (page - 1) * kMoviePageSize + i;
        if (n >= total)
            break;
        QJsonObject item;
        item.insert("id", QStringLiteral("mv-%1").arg(n, 6, 10, QLatin1Char('0')));
        item.insert("title", QStringLiteral("Film %1: Uzun Bir Yolculuk").arg(n));
        if (n % 3)
            item.insert("posterUrl", QStringLiteral("https://img.corvale.example/posters/mv-%1.jpg").arg(n));
        else
            item.insert("stream_icon", QStringLiteral("https://img.corvale.example/icons/mv-%1.jpg").arg(n));
        item.insert("groupTitle", QString::fromUtf8(kGroups[n % kGroupCount]));
        item.insert("streamUrl", QStringLiteral("https://vod.corvale.example/movie/%1.mp4").arg(n));
        item.insert("playbackAllowed", n % 9 != 0);
        item.insert("year", 1990 + n % 35);
        item.insert("rating", 5.0 + (n % 50) / 10.0);
        items.append(item);
    }
    QJsonArray groups;
    for (int g = 0; g < kGroupCount; ++g)
        groups.append(QJsonObject{{"title", QString::fromUtf8(kGroups[g])}, {"count", total / kGroupCount},
                                  {"kind", "movie"}});
    return QJsonDocument(QJsonObject{{"items", items}, {"groups", groups}, {"total", total}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject episode(int series, int season, int number)
{
    return QJsonObject{{"id", QStringLiteral("ep-%1-%2-%3").arg(series).arg(season).arg(number)},
                       {"title", QStringLiteral("%1. Bölüm").arg(number)},
                       {"seasonNumber", season},
                       {"episodeNumber", number},
                       {"streamUrl", QStringLiteral("https://vod.corvale.example/series/%1/%2/%3.mp4")
                                         .arg(series)
                                         .arg(season)
                                         .arg(number)},
                       {"playbackAllowed", true}};
}

QByteArray seriesReply(int count)
{
    QJsonArray items;
    for (int n = 0; n < count; ++n) {
        QJsonArray seasons;
        for (int s = 1; s <= kSeasonsPerSeries; ++s) {
            QJsonArray episodes;
            for (int e = 1; e <= kEpisodesPerSeason; ++e)
                episodes.append(episode(n, s, e));
            seasons.append(QJsonObject{{"seasonNumber", s},
                                       {"title", QStringLiteral("%1. Sezon").arg(s)},
                                       {"episodeCount", kEpisodesPerSeason},
                                       {"episodes", episodes}});
        }
        items.append(QJsonObject{{"id", QStringLiteral("sr-%1").arg(n, 5, 10, QLatin1Char('0'))},
                                 {"title", QStringLiteral("Dizi %1").arg(n)},
                                 {"posterUrl", QStringLiteral("https://img.corvale.example/series/%1.jpg").arg(n)},
                                 {"groupTitle", QString::fromUtf8(kGroups[n % kGroupCount])},
                                 {"seasonCount", kSeasonsPerSeries},
                                 {"episodeCount", kSeasonsPerSeries * kEpisodesPerSeason},
                                 {"featuredEpisode", episode(n, 1, 1)},
                                 {"seasons", seasons}});
    }
    return QJsonDocument(QJsonObject{{"items", items}}).toJson(QJsonDocument::Compact);
}

double mb(qint64 bytes) { return double(bytes) / (1024.0 * 1024.0); }

// Times the client's handling of each reply: start at the manager's finished
// signal (connected before the client's own handler), stop at the list signal.
// That span includes parsing on a worker, which waits for a free core on a
// busy machine; the GUI thread's own part (the parsed page delivered, applied
// and announced) is timed apart: from the start of the event that brings the
// worker's result back to the list signal.
class ApplyClock : public QObject
{
public:
    ApplyClock(ApiClient *client, void (ApiClient::*listChanged)())
    {
        connect(client->networkManager(), &QNetworkAccessManager::finished, this,
                [this](QNetworkReply *) { m_timer.start(); });
        connect(client, listChanged, this, [this] {
            if (m_timer.isValid()) {
                m_samples.push_back(m_timer.nsecsElapsed() / 1e6);
                m_guiSamples.push_back(m_delivery.isValid() ? m_delivery.nsecsElapsed() / 1e6 : 0.0);
            }
            m_timer.invalidate();
            m_delivery.invalidate();
        });
        QCoreApplication::instance()->installEventFilter(this);
    }
    const std::vector<double> &samples() const { return m_samples; }
    const std::vector<double> &guiSamples() const { return m_guiSamples; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FutureCallOut && QThread::currentThread() == thread())
            m_delivery.start();
        return false;
    }

private:
    QElapsedTimer m_timer;
    QElapsedTimer m_delivery;
    std::vector<double> m_samples;
    std::vector<double> m_guiSamples;
};

std::unique_ptr<ApiClient> newClient(const StubBackend &stub)
{
    auto client = std::make_unique<ApiClient>();
    client->setApiBaseUrl(stub.baseUrl());
    client->setAccessToken(QStringLiteral("bench-token"));
    return client;
}

// Loads every live page; returns the apply times of each page (index 0 = page 1):
// whole, and the GUI thread's part.
std::pair<std::vector<double>, std::vector<double>> loadLive(ApiClient &client, bool holdPreviousList)
{
    ApplyClock clock(&client, &ApiClient::liveChannelsChanged);
    QVariantList held; // what a QML binding keeps between two changes
    QObject guard;
    if (holdPreviousList)
        QObject::connect(&client, &ApiClient::liveChannelsChanged, &guard, [&] { held = client.liveChannels(); });
    client.fetchLiveCatalog(1, kLivePageSize);
    spinUntil([&] { return clock.samples().size() == 1; });
    while (client.liveHasMore()) {
        const size_t before = clock.samples().size();
        client.loadMoreLive();
        if (!spinUntil([&] { return clock.samples().size() > before && !client.liveLoadingMore(); })) {
            std::fprintf(stderr, "live page %zu never arrived\n", before + 1);
            break;
        }
    }
    return {clock.samples(), clock.guiSamples()};
}


// The backend's replies, generated once per process.
struct Replies
{
    std::vector<QByteArray> live, movies;
    qint64 liveBytes = 0, movieBytes = 0;
    QByteArray series200, seriesAll;
    bool allSeries = false;
    int moviePages = 0;

    Replies()
    {
        const int liveTotal = kLivePages * kLivePageSize;
        moviePages = (kMovieCount + kMoviePageSize - 1) / kMoviePageSize;
        live.resize(kLivePages + 1);
        movies.resize(moviePages + 1);
        for (int p = 1; p <= kLivePages; ++p)
            liveBytes += (live[p] = livePage(p, liveTotal)).size();
        for (int p = 1; p <= moviePages; ++p)
            movieBytes += (movies[p] = moviePage(p, kMovieCount)).size();
        series200 = seriesReply(200);
        seriesAll = seriesReply(kSeriesCount);
    }

    void serve(StubBackend &stub)
    {
        stub.on("GET", QStringLiteral("/me/catalog/live"), [this](const StubBackend::Request &request) {
            const int page = std::clamp(request.queryValue("page").toInt(), 1, kLivePages);
            return StubBackend::json(live[page]);
        });
        stub.on("GET", QStringLiteral("/me/catalog/movies"), [this](const StubBackend::Request &request) {
            const int page = std::clamp(request.queryValue("page").toInt(), 1, moviePages);
            return StubBackend::json(movies[page]);
        });
        stub.on("GET", QStringLiteral("/me/catalog/series"),
                [this](const StubBackend::Request &) { return StubBackend::json(allSeries ? seriesAll : series200); });
    }
};

double ratioOf(long kb, qint64 bytes) { return kb * 1024.0 / double(bytes); }

// Everything loaded in a process that did nothing else before: memory per
// catalogue, then the lookups at the far end of the lists.
int measureMemory(Replies &replies, StubBackend &stub)
{
    const long before = residentKb();
    auto client = newClient(stub);
    loadLive(*client, false);
    const long afterLive = residentKb();
    client->fetchMovieCatalog(1, kMoviePageSize);
    spinUntil([&] { return !client->busy(); });
    while (client->movieHasMore()) {
        client->loadMoreMovies();
        spinUntil([&] { return !client->busy(); });
    }
    const long afterMovies = residentKb();
    replies.allSeries = true;
    client->fetchSeriesCatalog(1, 200);
    spinUntil([&] { return !client->busy(); });
    const long after = residentKb();

    const qint64 jsonBytes = replies.liveBytes + replies.movieBytes + replies.seriesAll.size();
    std::printf("  loaded: %lld channels, %lld movies, %lld series x %d episodes\n",
                qlonglong(client->liveChannels().size()), qlonglong(client->movies().size()),
                qlonglong(client->series().size()), kSeasonsPerSeries * kEpisodesPerSeason);
    std::printf("  resident memory per catalogue (MB, and times the JSON that carried it):\n");
    std::printf("    live    %6.1f MB for %5.1f MB of JSON  %4.1fx\n", (afterLive - before) / 1024.0,
                mb(replies.liveBytes), ratioOf(afterLive - before, replies.liveBytes));
    std::printf("    movies  %6.1f MB for %5.1f MB of JSON  %4.1fx\n", (afterMovies - afterLive) / 1024.0,
                mb(replies.movieBytes), ratioOf(afterMovies - afterLive, replies.movieBytes));
    std::printf("    series  %6.1f MB for %5.1f MB of JSON  %4.1fx\n", (after - afterMovies) / 1024.0,
                mb(replies.seriesAll.size()), ratioOf(after - afterMovies, replies.seriesAll.size()));
    const double ratio = ratioOf(after - before, jsonBytes);
    std::printf("    all     %6.1f MB for %5.1f MB of JSON  %4.1fx   (goal <= 3.0x: %s)\n", (after - before) / 1024.0,
                mb(jsonBytes), ratio, ratio <= 3.0 ? "met" : "NOT MET");
    std::printf("    (%.1f MB resident before loading; %lld values in the shared-value table)\n", before / 1024.0,
                qlonglong(CatalogRecords::sharedValues().size()));

    // ---- lookups at the far end of the lists ------------------------------
    const QString lastChannel = client->liveChannels().last().toMap().value("id").toString();
    const QString lastMovie = client->movies().last().toMap().value("id").toString();
    const QString lastEpisode = QStringLiteral("ep-%1-%2-%3").arg(kSeriesCount - 1).arg(kSeasonsPerSeries).arg(1);
    std::vector<double> channelLookup, movieLookup, episodeLookup, nextLookup, channelScan;
    bool found = true;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        found &= !client->liveChannelById(lastChannel).isEmpty();
        channelLookup.push_back(t.nsecsElapsed() / 1e6);
        // What a plain scan of the same list costs, for comparison.
        t.start();
        const QVariantList channelList = client->liveChannels();
        qsizetype at = -1;
        for (qsizetype c = 0; c < channelList.size() && at < 0; ++c) {
            if (channelList.at(c).toMap().value(QStringLiteral("id")).toString() == lastChannel)
                at = c;
        }
        channelScan.push_back(t.nsecsElapsed() / 1e6);
        found &= at == channelList.size() - 1;
        t.start();
        found &= !client->movieById(lastMovie).isEmpty();
        movieLookup.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        found &= !client->episodeById(lastEpisode).isEmpty();
        episodeLookup.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        found &= !client->nextEpisodeForEpisode(lastEpisode).isEmpty();
        nextLookup.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  lookups of the last entry: channel %.3f ms, movie %.3f ms (both indexed; a scan of the\n"
                "    channels takes %.3f ms), episode %.3f ms, next episode %.3f ms (scans)%s\n",
                median(channelLookup), median(movieLookup), median(channelScan), median(episodeLookup),
                median(nextLookup), found ? "" : "  (SOME NOT FOUND)");
    return found && ratio <= 3.0 ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Settings, keys and the session store go to a throw-away home.
    QTemporaryDir home;
    useThrowawayHome(home);
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro Bench"));
    QStandardPaths::setTestModeEnabled(true);
    const bool memoryOnly = argc > 1 && QByteArray(argv[1]) == "--memory";
    const int runs = std::max(1, argc > 1 && !memoryOnly ? QByteArray(argv[1]).toInt() : 7);

    Replies replies;
    StubBackend stub;
    if (!stub.start()) {
        std::fprintf(stderr, "stub backend did not start\n");
        return 1;
    }
    replies.serve(stub);
    if (memoryOnly)
        return measureMemory(replies, stub);

    std::printf("Catalogue ingestion benchmark (%d runs, medians)\n", runs);
    std::printf("  live: %d pages x %d channels, %.1f MB of JSON\n", kLivePages, kLivePageSize,
                mb(replies.liveBytes));

    // ---- live pages: page 1 against page 170 ------------------------------
    const int liveTotal = kLivePages * kLivePageSize;
    bool withinGoal = true;
    double guiLateUnheld = 0;
    for (bool hold : {false, true}) {
        std::vector<double> first, late, early10, late10, guiEarly10, guiLate10;
        for (int run = 0; run < runs; ++run) {
            auto client = newClient(stub);
            const auto [pages, gui] = loadLive(*client, hold);
            if (pages.size() != size_t(kLivePages) || client->liveChannels().size() != liveTotal) {
                std::fprintf(stderr, "live listing incomplete: %zu pages, %lld channels\n", pages.size(),
                             qlonglong(client->liveChannels().size()));
                return 1;
            }
            first.push_back(pages[0]);
            late.push_back(pages[169]);
            early10.push_back(median(std::vector<double>(pages.begin() + 1, pages.begin() + 11)));
            late10.push_back(median(std::vector<double>(pages.begin() + 160, pages.begin() + 170)));
            guiEarly10.push_back(median(std::vector<double>(gui.begin() + 1, gui.begin() + 11)));
            guiLate10.push_back(median(std::vector<double>(gui.begin() + 160, gui.begin() + 170)));
        }
        const double ratio = median(late) / median(first);
        const double appendRatio = median(late10) / median(early10);
        std::printf("  live apply, %s:\n", hold ? "a reader holds the previous list (as a QML binding would)"
                                                : "nobody else holds the list");
        std::printf("    page 1   %7.3f ms\n    page 170 %7.3f ms   (50,700 channels already listed)\n",
                    median(first), median(late));
        std::printf("    ratio page 170 / page 1 = %.2f   (goal <= 1.50: %s)\n", ratio,
                    ratio <= 1.5 ? "met" : "NOT MET");
        std::printf("    appends only: pages 2-11 %.3f ms, pages 161-170 %.3f ms, ratio %.2f   (goal <= 1.20: %s)\n",
                    median(early10), median(late10), appendRatio, appendRatio <= 1.2 ? "met" : "NOT MET");
        std::printf("    GUI thread's part of an append: pages 2-11 %.3f ms, pages 161-170 %.3f ms, ratio %.2f\n",
                    median(guiEarly10), median(guiLate10), median(guiLate10) / median(guiEarly10));
        if (hold)
            std::printf("    GUI thread's part at pages 161-170, held / not held = %.2f   (a copy of the list "
                        "would make it several times)\n",
                        median(guiLate10) / guiLateUnheld);
        else
            guiLateUnheld = median(guiLate10);
        withinGoal = withinGoal && ratio <= 1.5 && appendRatio <= 1.2;
    }

    // ---- one movie page, one series reply ---------------------------------
    {
        auto client = newClient(stub);
        ApplyClock movieClock(client.get(), &ApiClient::moviesChanged);
        ApplyClock seriesClock(client.get(), &ApiClient::seriesChanged);
        for (int run = 0; run < std::max(runs, 5) * 4; ++run) {
            client->fetchMovieCatalog(1, kMoviePageSize);
            client->fetchSeriesCatalog(1, 200);
            spinUntil([&] { return !client->busy(); });
        }
        std::printf("  movie page of %d (%.0f kB JSON): parse + apply %.3f ms\n", kMoviePageSize,
                    replies.movies[1].size() / 1024.0, median(movieClock.samples()));
        std::printf("  series reply of 200 x %d episodes (%.0f kB JSON): parse + apply %.3f ms\n",
                    kSeasonsPerSeries * kEpisodesPerSeason, replies.series200.size() / 1024.0,
                    median(seriesClock.samples()));
    }
    std::fflush(stdout);

    // ---- memory and lookups, in a fresh process ---------------------------
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory")});
    const bool memoryRan = child.waitForFinished(600000) && child.exitStatus() == QProcess::NormalExit;
    const bool memoryWithinGoal = memoryRan && child.exitCode() == 0;

    std::printf("Result: live paging %s its goals, memory %s its goal\n", withinGoal ? "within" : "ABOVE",
                memoryWithinGoal ? "within" : (memoryRan ? "ABOVE" : "NOT MEASURED"));
    return 0;
}
