// Live, movie and series catalogue requests against the stub backend: query
// items and clamps, paging and de-duplication, listing generations (a reply to
// a superseded request never lands), failures and the auth path.
#include "tests/support/catalog_fixture.h"

using namespace apitest;
using namespace catalogtest;

namespace {

// Drives catalogue fetches through an ApiClient and checks what reaches the StubBackend and what
// ends up in the client's listings, flags and signals. Each test sets up its routes, signs a
// client in, starts requests and waits for them to drain. Kind and the helpers below let one test
// body serve live, movies and series, with branches where the three differ. Many cases turn on a
// first page replacing a listing while a follow-up extends it, and reply delays decide which of
// two requests is answered first. Each test builds its own stub and client.
enum class Kind { Live, Movies, Series };

QString pathOf(Kind kind)
{
    return kind == Kind::Live ? kLive : kind == Kind::Movies ? kMovies : kSeries;
}

// Failures are compared as "context|message", and live requests report under "catalog" rather than
// "live".
QString contextOf(Kind kind)
{
    return kind == Kind::Live ? QStringLiteral("catalog") : kind == Kind::Movies ? QStringLiteral("movies")
                                                                                 : QStringLiteral("series");
}

// A series fetch has no group parameter, so a group passed for Kind::Series is dropped here. Tests
// can therefore hand the same arguments to all three kinds.
void fetch(ApiClient &client, Kind kind, int page, int pageSize, const QString &search, const QString &group = {})
{
    switch (kind) {
    case Kind::Live:
        client.fetchLiveCatalog(page, pageSize, search, group);
        break;
    case Kind::Movies:
        client.fetchMovieCatalog(page, pageSize, search, group);
        break;
    case Kind::Series:
        client.fetchSeriesCatalog(page, pageSize, search);
        break;
    }
}

QVariantList listOf(const ApiClient &client, Kind kind)
{
    return kind == Kind::Live ? client.liveChannels() : kind == Kind::Movies ? client.movies() : client.series();
}

// Replies per search text: the items are "<search>-1", "<search>-2", with a delay per search.
StubBackend::Handler bySearch(const QHash<QString, int> &delays, int total = 50)
{
    // The delays and the total are captured by value because the handler runs after bySearch has
    // returned.
    return [delays, total](const StubBackend::Request &request) {
        const QString search = request.queryValue(QStringLiteral("search"));
        const int page = request.queryValue(QStringLiteral("page")).toInt();
        // Search "old" on page 2 gives the stem "old-2" and the ids "old-2a" and "old-2b", so an
        // id in a listing shows which request brought it.
        const QString stem = search + QLatin1Char('-') + QString::number(page);
        // The delay is looked up under "search/page" first, then under the search alone, and is 0
        // if neither is present. With only "old/2" in the table, page 1 of "old" is answered
        // without delay.
        return pageReply({stem + QStringLiteral("a"), stem + QStringLiteral("b")}, total, search)
            .after(delays.value(search + QLatin1Char('/') + QString::number(page), delays.value(search)));
    };
}

} // namespace

// Makes Kind usable as a test data column; the macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Kind)

class CatalogRequestsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initIdentity(); }
    // Qt Test calls init before each data row as well, so settings written during one row are gone
    // for the next.
    void init() { wipeSettings(); }

    void queryItemsAndClamps_data();
    void queryItemsAndClamps();
    void onlyTheLatestFirstPageLands_data();
    void onlyTheLatestFirstPageLands();
    void movieFollowUpOfAnOlderSearchIsDropped_data();
    void movieFollowUpOfAnOlderSearchIsDropped();
    void liveFollowUpsThatSendNothing_data();
    void liveFollowUpsThatSendNothing();
    void followUpDeduplication_data();
    void followUpDeduplication();
    void totals_data();
    void totals();
    void nonObjectBodies_data();
    void nonObjectBodies();
    void groupsAndTheirSignals();
    void loadMorePaging();
    void movieBlankSearchTravelsWithLoadMore();
    void plainErrorsKeepTheListing_data();
    void plainErrorsKeepTheListing();
    void followUpErrorAllowsAnotherLoadMore_data();
    void followUpErrorAllowsAnotherLoadMore();
    void authFailureTakesTheRefreshPath_data();
    void authFailureTakesTheRefreshPath();
    void authFailureWithoutRefreshTokenSignsOut_data();
    void authFailureWithoutRefreshTokenSignsOut();
    void retryOfASupersededRequestIsNotSent();
    void sessionResetDropsRepliesInFlight();
    void fetchAllCatalogsIssuesThreeRequests();
    void shellDataRequestsTheCatalogues();
};

// The page is raised to at least 1. Page sizes are held between 1 and 300 for live and series, and
// between 1 and 120 for movies. Search and group are trimmed, and a text that is blank after
// trimming is left out of the query altogether. The expected lists also fix the order of the
// items.
void CatalogRequestsTest::queryItemsAndClamps_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("live page 0, size 0") << Kind::Live << 0 << 0 << "" << "" << QStringList{"page=1", "pageSize=1"};
    QTest::newRow("live size 1000") << Kind::Live << 1 << 1000 << "" << "" << QStringList{"page=1", "pageSize=300"};
    QTest::newRow("live negative") << Kind::Live << -4 << -9 << "" << "" << QStringList{"page=1", "pageSize=1"};
    QTest::newRow("live search and group trimmed")
        << Kind::Live << 1 << 300 << "  haber " << " Spor & Ulusal " << QStringList{"page=1", "pageSize=300", "search=haber",
                                                                                   "group=Spor & Ulusal"};
    QTest::newRow("live blank search, group only")
        << Kind::Live << 1 << 50 << "   " << "Çocuk" << QStringList{"page=1", "pageSize=50", "group=Çocuk"};
    QTest::newRow("movies size 500") << Kind::Movies << 1 << 500 << "" << "" << QStringList{"page=1", "pageSize=120"};
    QTest::newRow("movies size 0") << Kind::Movies << 0 << 0 << "" << "" << QStringList{"page=1", "pageSize=1"};
    // Movies send a page 3 even though no listing has been loaded, and with the size as given.
    // Live follow-ups are stricter, as liveFollowUpsThatSendNothing shows.
    QTest::newRow("movies follow-up sent as asked")
        << Kind::Movies << 3 << 18 << "" << "" << QStringList{"page=3", "pageSize=18"};
    // The whole text has to arrive as one value; an ampersand sent unescaped would end the search
    // at "a" and begin another query item.
    QTest::newRow("movies search with reserved characters")
        << Kind::Movies << 1 << 120 << " a&b=c+d? " << "  " << QStringList{"page=1", "pageSize=120", "search=a&b=c+d?"};
    QTest::newRow("series size 1000") << Kind::Series << 1 << 1000 << "" << "" << QStringList{"page=1", "pageSize=300"};
    QTest::newRow("series size 0") << Kind::Series << 0 << 0 << "" << "" << QStringList{"page=1", "pageSize=1"};
    QTest::newRow("series search") << Kind::Series << 2 << 200 << " dizi " << ""
                                   << QStringList{"page=2", "pageSize=200", "search=dizi"};
}

void CatalogRequestsTest::queryItemsAndClamps()
{
    QFETCH(Kind, kind);
    QFETCH(int, page);
    QFETCH(int, pageSize);
    QFETCH(QString, search);
    QFETCH(QString, group);
    QFETCH(QStringList, expected);

    StubBackend stub;
    QVERIFY(stub.start());
    stub.on("GET", pathOf(kind), pageReply({}));
    // Created after the stub, so it is destroyed before it when the test ends.
    auto client = signedInClient(stub);
    fetch(*client, kind, page, pageSize, search, group);
    // The request is sent asynchronously, so the list must hold one entry before index 0 is read.
    QVERIFY(stub.waitForRequests(1));
    const auto sent = stub.requests().at(0);
    QCOMPARE(sent.method, QByteArray("GET"));
    QCOMPARE(sent.path, pathOf(kind));
    QCOMPARE(sent.header("authorization"), QByteArray("Bearer acc"));
    QCOMPARE(queryItems(sent), expected);
    // Lets the reply come in before the client and the stub go out of scope.
    QVERIFY(drained(*client));
}

void CatalogRequestsTest::onlyTheLatestFirstPageLands_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("firstDelay");
    QTest::addColumn<int>("secondDelay");
    for (Kind kind : {Kind::Live, Kind::Movies, Kind::Series}) {
        const char *name = kind == Kind::Live ? "live" : kind == Kind::Movies ? "movies" : "series";
        // The delays of 250 and 0 fix the order of arrival, and the second row swaps them. The
        // result must be the same for both.
        QTest::addRow("%s, older reply last", name) << kind << 250 << 0;
        QTest::addRow("%s, older reply first", name) << kind << 0 << 250;
    }
}

void CatalogRequestsTest::onlyTheLatestFirstPageLands()
{
    QFETCH(Kind, kind);
    QFETCH(int, firstDelay);
    QFETCH(int, secondDelay);

    StubBackend stub;
    QVERIFY(stub.start());
    stub.on("GET", pathOf(kind), bySearch({{"old", firstDelay}, {"new", secondDelay}}));
    auto client = signedInClient(stub);
    // The second fetch follows without waiting, so both first pages are in flight together.
    fetch(*client, kind, 1, 100, QStringLiteral("old"));
    fetch(*client, kind, 1, 100, QStringLiteral("new"));
    QVERIFY(drained(*client));
    // Both requests do reach the backend, so the older one is beaten by dropping its reply and not
    // by holding the request back.
    QCOMPARE(stub.requestCount("GET", pathOf(kind)), 2);
    QCOMPARE(ids(listOf(*client, kind)), (QStringList{"new-1a", "new-1b"}));
    if (kind == Kind::Live)
        QVERIFY(client->liveHasMore());
    // bySearch reports a total of 50 by default and only two items are listed, so more must be on
    // offer. The total must also be the one from the new search.
    if (kind == Kind::Movies) {
        QVERIFY(client->movieHasMore());
        QCOMPARE(client->movieTotal(), 50);
    }
}

void CatalogRequestsTest::movieFollowUpOfAnOlderSearchIsDropped_data()
{
    QTest::addColumn<int>("followUpDelay");
    QTest::addColumn<int>("firstPageDelay");
    QTest::addColumn<QStringList>("expected");
    // Either way the new search's listing is all that remains.
    QTest::newRow("follow-up arrives last") << 250 << 0 << QStringList{"new-1a", "new-1b"};
    QTest::newRow("follow-up arrives first") << 0 << 250 << QStringList{"new-1a", "new-1b"};
}

void CatalogRequestsTest::movieFollowUpOfAnOlderSearchIsDropped()
{
    QFETCH(int, followUpDelay);
    QFETCH(int, firstPageDelay);
    QFETCH(QStringList, expected);

    StubBackend stub;
    QVERIFY(stub.start());
    // "old/2" delays only the follow-up of the old search, while "new" has no page entry and so
    // applies to each of its pages.
    stub.on("GET", kMovies, bySearch({{"old/2", followUpDelay}, {"new", firstPageDelay}}));
    auto client = signedInClient(stub);
    client->fetchMovieCatalog(1, 2, QStringLiteral("old"));
    // The old listing has to be complete before loadMoreMovies is called, because the next page
    // depends on its total and count.
    QVERIFY(drained(*client));
    QCOMPARE(ids(client->movies()), (QStringList{"old-1a", "old-1b"}));

    // A follow-up of "old", then a first page of "new": both in flight at once.
    client->loadMoreMovies();
    // The flag is already set when the call returns, before any reply.
    QVERIFY(client->movieLoadingMore());
    client->fetchMovieCatalog(1, 2, QStringLiteral("new"));
    QVERIFY(drained(*client));
    // The three are page 1 of "old", page 2 of "old" and page 1 of "new".
    QCOMPARE(stub.requestCount("GET", kMovies), 3);
    QCOMPARE(ids(client->movies()), expected);
    // The flag has to be cleared although the follow-up's items were dropped, since a set flag
    // holds back further loadMoreMovies calls.
    QVERIFY(!client->movieLoadingMore());

    // And the old follow-up after the new listing asked for its own page 2.
    stub.on("GET", kMovies, bySearch({{"old/2", 250}}));
    // The search is given explicitly here, so the request is for page 2 of "old" while the listing
    // belongs to "new".
    client->fetchMovieCatalog(2, 2, QStringLiteral("old"));
    client->loadMoreMovies(); // suppressed: the stray follow-up counts as loading
    QVERIFY(drained(*client));
    // Had loadMoreMovies sent its own request, "new-2a" and "new-2b" would have been added; had
    // the stray reply landed, the "old-2" ids would be there.
    QCOMPARE(ids(client->movies()), expected);
}

void CatalogRequestsTest::liveFollowUpsThatSendNothing_data()
{
    // The scenario name picks the branch in the test body. The number beside it counts the
    // requests sent after the first listing has loaded.
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("extraRequests");
    QTest::newRow("search differs") << "search" << 0;
    QTest::newRow("group differs") << "group" << 0;
    QTest::newRow("group differs in case") << "groupCase" << 0;
    // The one request is the first loadMoreLive; the second call and the explicit page 3 add none.
    QTest::newRow("another follow-up in flight") << "inFlight" << 1;
    QTest::newRow("no more pages") << "noMore" << 0;
    // The one request is the repeated first page itself; the loadMoreLive after it adds none.
    QTest::newRow("first page in flight") << "firstPending" << 1;
    QTest::newRow("same texts after trimming (control)") << "trimmed" << 1;
}

void CatalogRequestsTest::liveFollowUpsThatSendNothing()
{
    QFETCH(QString, scenario);
    QFETCH(int, extraRequests);

    StubBackend stub;
    QVERIFY(stub.start());
    // Two items are listed, so a total of 2 leaves nothing more to load, while 10 keeps follow-ups
    // possible for the other scenarios.
    const int total = scenario == QLatin1String("noMore") ? 2 : 10;
    stub.on("GET", kLive, pageReply({"a", "b"}, total));
    auto client = signedInClient(stub);
    client->fetchLiveCatalog(1, 2, QStringLiteral("ara"), QStringLiteral("Spor"));
    QVERIFY(drained(*client));
    QCOMPARE(client->liveHasMore(), total > 2);
    // Taken after the first page has arrived, so that the difference at the end counts only what
    // the scenario sends.
    const int before = stub.requestCount();
    // Both spies start after the first listing, so its own signals are not counted.
    QSignalSpy loading(client.get(), &ApiClient::liveLoadingMoreChanged);
    QSignalSpy channels(client.get(), &ApiClient::liveChannelsChanged);

    // The delay keeps a request open while the later calls of the same scenario are made.
    stub.on("GET", kLive, pageReply({"c"}, total).after(150));
    if (scenario == QLatin1String("search")) {
        client->fetchLiveCatalog(2, 2, QStringLiteral("başka"), QStringLiteral("Spor"));
    } else if (scenario == QLatin1String("group")) {
        client->fetchLiveCatalog(2, 2, QStringLiteral("ara"), QString());
    } else if (scenario == QLatin1String("groupCase")) {
        // Groups are compared with regard to case, so "spor" does not continue the listing of
        // "Spor".
        client->fetchLiveCatalog(2, 2, QStringLiteral("ara"), QStringLiteral("spor"));
    } else if (scenario == QLatin1String("inFlight")) {
        client->loadMoreLive();
        QVERIFY(client->liveLoadingMore());
        client->loadMoreLive();
        client->fetchLiveCatalog(3, 2, QStringLiteral("ara"), QStringLiteral("Spor"));
    } else if (scenario == QLatin1String("noMore")) {
        client->loadMoreLive();
        client->fetchLiveCatalog(2, 2, QStringLiteral("ara"), QStringLiteral("Spor"));
    } else if (scenario == QLatin1String("firstPending")) {
        client->fetchLiveCatalog(1, 2, QStringLiteral("ara"), QStringLiteral("Spor"));
        // Starting a new first page takes back the offer of more at once, before its reply, so
        // there is nothing for loadMoreLive to continue.
        QVERIFY(!client->liveHasMore());
        client->loadMoreLive();
    } else if (scenario == QLatin1String("trimmed")) {
        // Both sides are compared after trimming, so this follow-up belongs to the listing and is
        // sent. It shows that the zero counts elsewhere come from the differing texts.
        client->fetchLiveCatalog(2, 2, QStringLiteral(" ara "), QStringLiteral("Spor  "));
    }
    QVERIFY(drained(*client));
    QCOMPARE(stub.requestCount() - before, extraRequests);
    // When nothing is sent, the listing stays as it was, and neither the loading flag nor the
    // channel list may signal a change.
    if (extraRequests == 0) {
        QCOMPARE(ids(client->liveChannels()), (QStringList{"a", "b"}));
        QCOMPARE(loading.count(), 0);
        QCOMPARE(channels.count(), 0);
    }
}

void CatalogRequestsTest::followUpDeduplication_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("firstPage");
    QTest::addColumn<QStringList>("followUp");
    QTest::addColumn<QStringList>("expected");
    // More is on offer as long as the list is shorter than the reported total, which is 10 in each
    // row. The list counts here, not the number of items delivered.
    QTest::addColumn<bool>("hasMore");

    for (Kind kind : {Kind::Live, Kind::Movies}) {
        const char *name = kind == Kind::Live ? "live" : "movies";
        QTest::addRow("%s: first page keeps duplicates", name)
            << kind << QStringList{"a", "a", "b"} << QStringList{"c", "d"} << QStringList{"a", "a", "b", "c", "d"}
            << true;
        // Of the five delivered items only c and d are new: b and a are listed already, and the
        // second c repeats one from the same page. That leaves 4 of 10.
        QTest::addRow("%s: follow-up adds only new ids", name)
            << kind << QStringList{"a", "b"} << QStringList{"b", "c", "c", "a", "d"}
            << QStringList{"a", "b", "c", "d"} << true;
        // Nothing is added, so the list stays at 2 of 10 and more is still offered.
        QTest::addRow("%s: all repeats", name)
            << kind << QStringList{"a", "b"} << QStringList{"b", "a"} << QStringList{"a", "b"} << true;
        // The list already holds an empty id, so neither "#num" nor "" adds an entry and only "e"
        // is appended.
        QTest::addRow("%s: empty and numeric ids are one id", name)
            << kind << QStringList{"a", ""} << QStringList{"#num", "", "e"} << QStringList{"a", "", "e"} << true;
        // Two listed items and eight new ones make 10, which equals the total and ends the paging.
        QTest::addRow("%s: reaching the total", name)
            << kind << QStringList{"a", "b"} << QStringList{"c", "d", "e", "f", "g", "h", "i", "j"}
            << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"} << false;
    }
}

void CatalogRequestsTest::followUpDeduplication()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, firstPage);
    QFETCH(QStringList, followUp);
    QFETCH(QStringList, expected);
    QFETCH(bool, hasMore);

    StubBackend stub;
    QVERIFY(stub.start());
    // The replies are used in turn, the first for page 1 and the second for the follow-up. The
    // tags "first" and "follow" tell their records apart in the checks on titles.
    stub.on("GET", pathOf(kind), {pageReply(firstPage, 10, "first"), pageReply(followUp, 10, "follow")});
    auto client = signedInClient(stub);
    fetch(*client, kind, 1, 5, QString());
    QVERIFY(drained(*client));
    // A first page is taken as delivered, repeats included; ids are compared only when a follow-up
    // is merged in.
    QCOMPARE(ids(listOf(*client, kind)), firstPage);

    // The spy is set up after the first page, so it counts the follow-up's signal alone.
    QSignalSpy changed(client.get(), kind == Kind::Live ? &ApiClient::liveChannelsChanged : &ApiClient::moviesChanged);
    if (kind == Kind::Live)
        client->loadMoreLive();
    else
        client->loadMoreMovies();
    QVERIFY(drained(*client));
    QCOMPARE(stub.requestCount("GET", pathOf(kind)), 2);
    const QVariantList list = listOf(*client, kind);
    QCOMPARE(ids(list), expected);
    // Signalled even when nothing was added.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(kind == Kind::Live ? client->liveHasMore() : client->movieHasMore(), hasMore);
    // A repeat never displaces the record listed first, and the lookup finds
    // the first record of every id.
    for (int i = 0; i < firstPage.size(); ++i)
        QVERIFY(titles(list).at(i).endsWith(QLatin1String("@first")));
    // For an expected list of a, a, b, c, d both turns for "a" resolve to index 0, because indexOf
    // returns the first match. The lookup must therefore return the record at index 0, not the one
    // at index 1.
    for (const QString &id : expected) {
        const QVariantMap found = kind == Kind::Live ? client->liveChannelById(id) : client->movieById(id);
        QCOMPARE(found, list.at(expected.indexOf(id)).toMap());
    }
}

// Only a whole JSON number counts as a total. If it is absent, fractional or a string, the number
// of listed items stands in for it, so nothing more is offered. The last column is read for movies
// only.
void CatalogRequestsTest::totals_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("hasMore");
    QTest::addColumn<int>("movieTotal");
    for (Kind kind : {Kind::Live, Kind::Movies}) {
        const char *name = kind == Kind::Live ? "live" : "movies";
        QTest::addRow("%s: no total", name) << kind << QByteArray(R"({"items":[{"id":"a"},{"id":"b"}]})") << false << 2;
        QTest::addRow("%s: fractional total", name)
            << kind << QByteArray(R"({"items":[{"id":"a"}],"total":9.5})") << false << 1;
        QTest::addRow("%s: string total", name) << kind << QByteArray(R"({"items":[{"id":"a"}],"total":"9"})") << false
                                                << 1;
        QTest::addRow("%s: larger total", name) << kind << QByteArray(R"({"items":[{"id":"a"}],"total":9})") << true
                                                << 9;
        // A total below the count is kept as delivered: two items are listed, movieTotal is 1 and
        // no more is offered.
        QTest::addRow("%s: total below the count", name)
            << kind << QByteArray(R"({"items":[{"id":"a"},{"id":"b"}],"total":1})") << false << 1;
    }
}

void CatalogRequestsTest::totals()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, body);
    QFETCH(bool, hasMore);
    QFETCH(int, movieTotal);

    StubBackend stub;
    QVERIFY(stub.start());
    stub.on("GET", pathOf(kind), StubBackend::json(body));
    auto client = signedInClient(stub);
    // Set up before the fetch, because the first page is what changes the total here.
    QSignalSpy totalChanged(client.get(), &ApiClient::movieTotalChanged);
    fetch(*client, kind, 1, 100, QString());
    QVERIFY(drained(*client));
    if (kind == Kind::Live) {
        QCOMPARE(client->liveHasMore(), hasMore);
    } else {
        QCOMPARE(client->movieHasMore(), hasMore);
        QCOMPARE(client->movieTotal(), movieTotal);
        // The total starts at 0 and is above 0 in each row, so one first page gives exactly one
        // signal.
        QCOMPARE(totalChanged.count(), 1);
    }
}

// The bodies are an array, a text that is not JSON, and nothing at all. They arrive as successful
// replies, so the client treats them as a page without items and not as a failed request.
void CatalogRequestsTest::nonObjectBodies_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("followUp");
    QTest::addColumn<QByteArray>("body");
    for (Kind kind : {Kind::Live, Kind::Movies, Kind::Series}) {
        const char *name = kind == Kind::Live ? "live" : kind == Kind::Movies ? "movies" : "series";
        QTest::addRow("%s: array body", name) << kind << false << QByteArray(R"([{"id":"x"}])");
        QTest::addRow("%s: text body", name) << kind << false << QByteArray("ok");
        // Series have no load-more call in these tests, so there is no follow-up row for them.
        if (kind != Kind::Series)
            QTest::addRow("%s: follow-up with an empty body", name) << kind << true << QByteArray();
    }
}

void CatalogRequestsTest::nonObjectBodies()
{
    QFETCH(Kind, kind);
    QFETCH(bool, followUp);
    QFETCH(QByteArray, body);

    StubBackend stub;
    QVERIFY(stub.start());
    const QJsonArray groups{QJsonObject{{"title", "Spor"}, {"count", 3}, {"kind", "live"}}};
    // The first reply brings two items, a total of 10 and one group, so that there is something
    // for the second reply to take away.
    stub.on("GET", pathOf(kind), {StubBackend::json(page({"a", "b"}, 10, "", groups)), StubBackend::json(body)});
    auto client = signedInClient(stub);
    fetch(*client, kind, 1, 2, QString());
    QVERIFY(drained(*client));
    QCOMPARE(listOf(*client, kind).size(), 2);

    // Without followUp the same first page is asked for again; otherwise the matching load-more
    // call fetches page 2.
    if (!followUp)
        fetch(*client, kind, 1, 2, QString());
    else if (kind == Kind::Live)
        client->loadMoreLive();
    else
        client->loadMoreMovies();
    QVERIFY(drained(*client));
    QCOMPARE(stub.requestCount("GET", pathOf(kind)), 2);
    // A follow-up leaves the list as it was; a first page empties it. Either
    // way the groups are replaced by none and nothing more is on offer.
    QCOMPARE(ids(listOf(*client, kind)), (followUp ? QStringList{"a", "b"} : QStringList{}));
    if (kind == Kind::Live) {
        QVERIFY(client->liveGroups().isEmpty());
        QVERIFY(!client->liveHasMore());
    } else if (kind == Kind::Movies) {
        QVERIFY(client->movieGroups().isEmpty());
        QVERIFY(!client->movieHasMore());
        // With no total in the body the item count takes its place: 2 after a follow-up, as the
        // list is kept, and 0 after a first page, as the list is emptied.
        QCOMPARE(client->movieTotal(), followUp ? 2 : 0);
    }
}

void CatalogRequestsTest::groupsAndTheirSignals()
{
    StubBackend stub;
    QVERIFY(stub.start());
    // The first group has a key beyond the usual three. The second has no kind and a fractional
    // count. Together they show which parts of a group each listing keeps.
    const QJsonArray groups{QJsonObject{{"title", "Spor"}, {"count", 3}, {"kind", "live"}, {"extra", "x"}},
                            QJsonObject{{"title", "Haber"}, {"count", 2.5}}};
    stub.on("GET", kLive, StubBackend::json(page({"a"}, 1, "", groups)));
    stub.on("GET", kMovies, StubBackend::json(page({"a"}, 1, "", groups)));
    auto client = signedInClient(stub);
    QSignalSpy liveGroups(client.get(), &ApiClient::liveGroupsChanged);
    QSignalSpy movieGroups(client.get(), &ApiClient::movieGroupsChanged);
    // The second round delivers the same groups again, which is what separates a signal on change
    // from a signal on each reply.
    for (int i = 0; i < 2; ++i) {
        client->fetchLiveCatalog();
        client->fetchMovieCatalog();
        QVERIFY(drained(*client));
    }
    // Live groups are signalled only when they change; movie groups always.
    QCOMPARE(liveGroups.count(), 1);
    QCOMPARE(movieGroups.count(), 2);

    // Live entries keep every key; movie entries are built with three.
    const QVariantMap live = client->liveGroups().at(0).toMap();
    QCOMPARE(live.value("extra").toString(), QStringLiteral("x"));
    // Live groups keep the fractional count as it was delivered.
    QCOMPARE(client->liveGroups().at(1).toMap().value("count").toDouble(), 2.5);
    const QVariantMap movie = client->movieGroups().at(0).toMap();
    QCOMPARE(movie.keys(), (QStringList{"count", "kind", "title"}));
    // A movie group's count is read as an integer, and 2.5 is not a whole number, so it becomes 0
    // rather than 2 or 3.
    QCOMPARE(client->movieGroups().at(1).toMap().value("count"), QVariant(0));
}

void CatalogRequestsTest::loadMorePaging()
{
    StubBackend stub;
    QVERIFY(stub.start());
    stub.on("GET", kLive, [](const StubBackend::Request &request) {
        const QString page = request.queryValue("page");
        // Each page brings two items against a total of 5. After page 2 the list has 4 and goes
        // on; after page 3 it has 6 and stops, so a count past the total ends the paging too.
        return pageReply({page + "a", page + "b"}, 5);
    });
    stub.on("GET", kMovies, [](const StubBackend::Request &request) {
        const QString page = request.queryValue("page");
        // A total of 500 is never reached here, so each of the three rounds sends a movie request.
        return pageReply({page + "a", page + "b"}, 500);
    });
    auto client = signedInClient(stub);
    // Page 0 goes out as 1 and the search loses its blanks. The follow-ups below must repeat these
    // adjusted values, the page size and the group.
    client->fetchLiveCatalog(0, 2, QStringLiteral(" x "), QStringLiteral("G"));
    // Each reply holds two items although 120 were asked for. The next page number must still be
    // 2, so it cannot be worked out from the item count.
    client->fetchMovieCatalog(1, 120);
    QVERIFY(drained(*client));
    for (int i = 0; i < 3; ++i) {
        client->loadMoreLive();
        client->loadMoreMovies();
        // Each round has to finish before the next, because a load-more call made while one is in
        // flight sends nothing.
        QVERIFY(drained(*client));
    }
    QStringList live;
    for (const auto &request : stub.requests("GET", kLive))
        live.append(queryItems(request).join('&'));
    // Page 3 brings the count to the total: no fourth request.
    QCOMPARE(live, (QStringList{"page=1&pageSize=2&search=x&group=G", "page=2&pageSize=2&search=x&group=G",
                                "page=3&pageSize=2&search=x&group=G"}));
    QCOMPARE(ids(client->liveChannels()), (QStringList{"1a", "1b", "2a", "2b", "3a", "3b"}));
    QVERIFY(!client->liveHasMore());

    QStringList movies;
    for (const auto &request : stub.requests("GET", kMovies))
        movies.append(queryItems(request).join('&'));
    QCOMPARE(movies, (QStringList{"page=1&pageSize=120", "page=2&pageSize=120", "page=3&pageSize=120",
                                  "page=4&pageSize=120"}));
    // The first page and three follow-ups bring two new ids each.
    QCOMPARE(client->movies().size(), 8);
}

void CatalogRequestsTest::movieBlankSearchTravelsWithLoadMore()
{
    StubBackend stub;
    QVERIFY(stub.start());
    // The total of 9 keeps a follow-up possible after the single item. The repeated "a" does not
    // matter, since only the requests are checked.
    stub.on("GET", kMovies, pageReply({"a"}, 9));
    auto client = signedInClient(stub);
    // A blank search is no search at all, so neither request may carry a search item, while the
    // trimmed group must appear in both.
    client->fetchMovieCatalog(1, 1, QStringLiteral("   "), QStringLiteral(" Dram "));
    QVERIFY(drained(*client));
    client->loadMoreMovies();
    QVERIFY(drained(*client));
    const auto sent = stub.requests("GET", kMovies);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(queryItems(sent.at(0)), (QStringList{"page=1", "pageSize=1", "group=Dram"}));
    QCOMPARE(queryItems(sent.at(1)), (QStringList{"page=2", "pageSize=1", "group=Dram"}));
}

void CatalogRequestsTest::plainErrorsKeepTheListing_data()
{
    QTest::addColumn<Kind>("kind");
    // A reply object is carried in the row as a QVariant and taken out again with
    // value<StubBackend::Reply>().
    QTest::addColumn<QVariant>("reply");
    QTest::addColumn<QString>("message");
    for (Kind kind : {Kind::Live, Kind::Movies, Kind::Series}) {
        const char *name = kind == Kind::Live ? "live" : kind == Kind::Movies ? "movies" : "series";
        const QString fallback = kind == Kind::Live     ? QStringLiteral("Live catalog request failed.")
                                 : kind == Kind::Movies ? QStringLiteral("Movie catalog request failed.")
                                                        : QStringLiteral("Series catalog request failed.");
        // A message from the server is trimmed before it is reported, so the blanks around it are
        // gone in the expected text.
        QTest::addRow("%s: 500 with a message", name)
            << kind << QVariant::fromValue(StubBackend::json(QByteArray(R"({"message":"  Bakımda  "})"), 500))
            << QStringLiteral("Bakımda");
        QTest::addRow("%s: 502 without a body", name) << kind << QVariant::fromValue(StubBackend::status(502))
                                                      << fallback;
        // Only a JSON "message" is shown; a bare text body is not.
        QTest::addRow("%s: 404 with text", name)
            << kind << QVariant::fromValue(StubBackend::text("  yok  ", 404)) << fallback;
        // Without any response there is no message to show, so the fallback text of the kind is
        // used.
        QTest::addRow("%s: dropped connection", name) << kind << QVariant::fromValue(StubBackend::dropped())
                                                      << fallback;
    }
}

void CatalogRequestsTest::plainErrorsKeepTheListing()
{
    QFETCH(Kind, kind);
    QFETCH(QVariant, reply);
    QFETCH(QString, message);

    StubBackend stub;
    QVERIFY(stub.start());
    // The first reply fills the listing and the second is the error under test.
    stub.on("GET", pathOf(kind), {pageReply({"a", "b"}, 10), reply.value<StubBackend::Reply>()});
    auto client = signedInClient(stub);
    fetch(*client, kind, 1, 2, QStringLiteral("ara"));
    QVERIFY(drained(*client));
    // Set up after the successful page, so that the list of failures must hold exactly one entry.
    QSignalSpy failed(client.get(), &ApiClient::requestFailed);
    // This is a first page, which replaces the listing when it succeeds. On an error the old items
    // must stay.
    fetch(*client, kind, 1, 2, QStringLiteral("ara"));
    QVERIFY(drained(*client));
    QCOMPARE(failures(failed), QStringList{contextOf(kind) + QLatin1Char('|') + message});
    QCOMPARE(client->lastError(), message);
    QCOMPARE(ids(listOf(*client, kind)), (QStringList{"a", "b"}));
    // Errors other than 401 and 403 must not start a token refresh.
    QCOMPARE(stub.requestCount("POST", "/auth/refresh"), 0);
    // For movies the paging state outlives the error as well: 2 of 10 are listed, so more is still
    // on offer.
    if (kind == Kind::Movies) {
        QVERIFY(client->movieHasMore());
        QCOMPARE(client->movieTotal(), 10);
    }
}

void CatalogRequestsTest::followUpErrorAllowsAnotherLoadMore_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("live") << Kind::Live;
    QTest::newRow("movies") << Kind::Movies;
}

void CatalogRequestsTest::followUpErrorAllowsAnotherLoadMore()
{
    QFETCH(Kind, kind);
    StubBackend stub;
    QVERIFY(stub.start());
    // The follow-up fails once and then succeeds. The total of 3 keeps more on offer after the
    // single item of page 1.
    stub.on("GET", pathOf(kind), {pageReply({"a"}, 3), StubBackend::status(500), pageReply({"b"}, 3)});
    auto client = signedInClient(stub);
    fetch(*client, kind, 1, 1, QString());
    QVERIFY(drained(*client));
    const auto loadMore = [&] { kind == Kind::Live ? client->loadMoreLive() : client->loadMoreMovies(); };
    const auto loading = [&] { return kind == Kind::Live ? client->liveLoadingMore() : client->movieLoadingMore(); };
    loadMore();
    QVERIFY(loading());
    QVERIFY(drained(*client));
    // The error has to clear the flag, otherwise the second loadMore below would send nothing.
    QVERIFY(!loading());
    loadMore();
    QVERIFY(drained(*client));
    QCOMPARE(stub.requestCount("GET", pathOf(kind)), 3);
    // The failed attempt does not move the paging on: the second one asks for page 2 again and not
    // for page 3.
    QCOMPARE(queryItems(stub.requests().last()).first(), QStringLiteral("page=2"));
    QCOMPARE(ids(listOf(*client, kind)), (QStringList{"a", "b"}));
}

void CatalogRequestsTest::authFailureTakesTheRefreshPath_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("status");
    for (Kind kind : {Kind::Live, Kind::Movies, Kind::Series}) {
        const char *name = kind == Kind::Live ? "live" : kind == Kind::Movies ? "movies" : "series";
        QTest::addRow("%s 401", name) << kind << 401;
        QTest::addRow("%s 403", name) << kind << 403;
    }
}

void CatalogRequestsTest::authFailureTakesTheRefreshPath()
{
    QFETCH(Kind, kind);
    QFETCH(int, status);

    StubBackend stub;
    QVERIFY(stub.start());
    // The answer depends on the token and not on the number of requests, so the retry succeeds
    // only if it carries the new one. The status is captured by value because it is used after
    // this statement.
    stub.on("GET", pathOf(kind), [status](const StubBackend::Request &request) {
        if (request.header("authorization") == "Bearer acc")
            return StubBackend::json(QByteArray(R"({"message":"no"})"), status);
        return pageReply({"a", "b"}, 10);
    });
    stub.on("POST", "/auth/refresh",
            StubBackend::json(QByteArray(R"({"accessToken":"acc2","refreshToken":"ref2"})")));
    auto client = signedInClient(stub);
    QSignalSpy failed(client.get(), &ApiClient::requestFailed);
    // The blanks around the search and the group are there to show that the retry repeats the
    // adjusted query. For series the group is dropped in fetch.
    fetch(*client, kind, 1, 2, QStringLiteral(" ara "), QStringLiteral("Spor"));
    // Waits for the retry to reach the stub before waiting for the client to drain.
    QVERIFY(stub.waitForRequests("GET", pathOf(kind), 2));
    QVERIFY(drained(*client));

    // This is the whole traffic in order, so a second refresh or a further retry would fail the
    // comparison.
    QCOMPARE(stub.requestLines(),
             (QStringList{"GET " + pathOf(kind), "POST /auth/refresh", "GET " + pathOf(kind)}));
    const auto sent = stub.requests("GET", pathOf(kind));
    QCOMPARE(sent.at(1).header("authorization"), QByteArray("Bearer acc2"));
    // The retry asks for the same page with the same texts.
    QCOMPARE(queryItems(sent.at(1)), queryItems(sent.at(0)));
    QCOMPARE(ids(listOf(*client, kind)), (QStringList{"a", "b"}));
    // The first answer's "no" must not be reported, because the refresh and the retry recovered
    // from it.
    QCOMPARE(failed.count(), 0);
}

void CatalogRequestsTest::authFailureWithoutRefreshTokenSignsOut_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("live 403") << Kind::Live << 403;
    QTest::newRow("movies 401") << Kind::Movies << 401;
    QTest::newRow("series 403") << Kind::Series << 403;
}

void CatalogRequestsTest::authFailureWithoutRefreshTokenSignsOut()
{
    QFETCH(Kind, kind);
    QFETCH(int, status);

    StubBackend stub;
    QVERIFY(stub.start());
    stub.on("GET", pathOf(kind), StubBackend::status(status));
    // The empty second argument leaves the client without a refresh token, so it has nothing to
    // renew the session with.
    auto client = signedInClient(stub, QString());
    QSignalSpy failed(client.get(), &ApiClient::requestFailed);
    QSignalSpy loggedOut(client.get(), &ApiClient::logoutCompleted);
    fetch(*client, kind, 1, 2, QString());
    QVERIFY(drained(*client));
    // The failure is reported under the context of the catalogue request, with the session-expired
    // text in place of the usual fallback for that kind.
    QCOMPARE(failures(failed), QStringList{contextOf(kind) + QLatin1Char('|') + kExpired});
    QCOMPARE(loggedOut.count(), 1);
    QVERIFY(!client->authenticated());
    // No refresh may be tried without a token; the client signs out directly.
    QCOMPARE(stub.requestCount("POST", "/auth/refresh"), 0);
}

void CatalogRequestsTest::retryOfASupersededRequestIsNotSent()
{
    // Two searches fail with 401 on the old token; after the refresh only the
    // latest is asked again, so the older one cannot become the listing.
    StubBackend stub;
    QVERIFY(stub.start());
    for (Kind kind : {Kind::Live, Kind::Movies, Kind::Series})
        stub.on("GET", pathOf(kind), rejectToken("acc", 0, pageReply({"x"}, 1)));
    // The delay holds the refresh open, so that the other rejected requests come back while it is
    // still running and can wait for the same new token.
    stub.on("POST", "/auth/refresh",
            StubBackend::json(QByteArray(R"({"accessToken":"acc2","refreshToken":"ref2"})")).after(300));
    auto client = signedInClient(stub);
    // Two searches for each of three kinds make six requests on the old token.
    for (Kind kind : {Kind::Live, Kind::Movies, Kind::Series}) {
        fetch(*client, kind, 1, 5, QStringLiteral("eski"));
        fetch(*client, kind, 1, 5, QStringLiteral("yeni"));
    }
    QVERIFY(drained(*client));
    // All six rejections have to share a single refresh.
    QCOMPARE(stub.requestCount("POST", "/auth/refresh"), 1);
    for (Kind kind : {Kind::Live, Kind::Movies, Kind::Series}) {
        const auto sent = stub.requests("GET", pathOf(kind));
        // Two rejected requests and one retry make three; a retry of the older search would make
        // four.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(2).queryValue("search"), QStringLiteral("yeni"));
        QCOMPARE(sent.at(2).header("authorization"), QByteArray("Bearer acc2"));
        QCOMPARE(ids(listOf(*client, kind)), QStringList{"x"});
    }
}

void CatalogRequestsTest::sessionResetDropsRepliesInFlight()
{
    StubBackend stub;
    QVERIFY(stub.start());
    for (Kind kind : {Kind::Live, Kind::Movies, Kind::Series})
        stub.on("GET", pathOf(kind), pageReply({"a", "b"}, 10).after(200));
    auto client = signedInClient(stub);
    client->fetchAllCatalogs();
    // The requests have reached the stub while their replies are still held back by the delay, so
    // the logout below meets all three in flight.
    QVERIFY(stub.waitForRequests(3));
    // The lists are empty up to this point and must stay so. The spies therefore expect no signal
    // at all, neither from the late replies nor from the reset.
    QSignalSpy live(client.get(), &ApiClient::liveChannelsChanged);
    QSignalSpy movies(client.get(), &ApiClient::moviesChanged);
    QSignalSpy series(client.get(), &ApiClient::seriesChanged);
    client->logout();
    QVERIFY(drained(*client));
    QVERIFY(client->liveChannels().isEmpty());
    QVERIFY(client->movies().isEmpty());
    QVERIFY(client->series().isEmpty());
    QCOMPARE(live.count() + movies.count() + series.count(), 0);
    // A reply that slipped through would also show here, since each one reports 10 items and
    // delivers two.
    QVERIFY(!client->liveHasMore());
    QVERIFY(!client->movieHasMore());
    QCOMPARE(client->movieTotal(), 0);
}

void CatalogRequestsTest::fetchAllCatalogsIssuesThreeRequests()
{
    StubBackend stub;
    QVERIFY(stub.start());
    for (Kind kind : {Kind::Live, Kind::Movies, Kind::Series})
        stub.on("GET", pathOf(kind), pageReply({"a"}, 1));
    auto client = signedInClient(stub);
    // Attached to the network manager before the fetch, so it sees the order in which requests are
    // issued. The stub might see them arrive in another order.
    IssueOrder order(client->networkManager());
    // One size is given for all three, and each kind applies its own limit: 1000 becomes 300 for
    // live and 120 for movies.
    client->fetchAllCatalogs(QStringLiteral(" ara "), 1000);
    QVERIFY(drained(*client));
    QCOMPARE(order.paths(), (QStringList{kLive, kMovies, kSeries}));
    QCOMPARE(queryItems(stub.requests("GET", kLive).at(0)), (QStringList{"page=1", "pageSize=300", "search=ara"}));
    QCOMPARE(queryItems(stub.requests("GET", kMovies).at(0)), (QStringList{"page=1", "pageSize=120", "search=ara"}));
    // Series go out with 200 here, although a direct series fetch of 1000 is allowed 300, as in
    // queryItemsAndClamps_data.
    QCOMPARE(queryItems(stub.requests("GET", kSeries).at(0)), (QStringList{"page=1", "pageSize=200", "search=ara"}));
    QCOMPARE(client->liveChannels().size(), 1);
    QCOMPARE(client->movies().size(), 1);
    QCOMPARE(client->series().size(), 1);
}

void CatalogRequestsTest::shellDataRequestsTheCatalogues()
{
    StubBackend stub;
    QVERIFY(stub.start());
    // Gives paths without a route of their own an empty object as the answer, so none of the six
    // requests fails.
    stub.setFallback(StubBackend::json(QByteArray("{}")));
    auto client = signedInClient(stub);
    IssueOrder order(client->networkManager());
    client->fetchShellData(QStringLiteral("abc"));
    QVERIFY(drained(*client));
    // The catalogue requests stand between the account requests and the update check, and the
    // comparison fixes that order.
    QCOMPARE(order.paths(), (QStringList{"/me", "/me/payment-requests", kLive, kMovies, kSeries,
                                         "/me/app-update/check"}));
    // No page size is passed to fetchShellData, yet movies and live go out with their largest
    // sizes, 120 and 300. The search text goes along with both.
    QCOMPARE(queryItems(stub.requests("GET", kMovies).at(0)), (QStringList{"page=1", "pageSize=120", "search=abc"}));
    QCOMPARE(queryItems(stub.requests("GET", kLive).at(0)), (QStringList{"page=1", "pageSize=300", "search=abc"}));
}

// These tests need an event loop but no display, so a guiless application is enough.
QTEST_GUILESS_MAIN(CatalogRequestsTest)
#include "catalog_requests_test.moc"
