// Lookups by id over catalogues loaded from the stub backend, and the order
// that decides which episode follows another.
#include "tests/support/catalog_fixture.h"

using namespace apitest;
using namespace catalogtest;


// Checks that a lookup compares ids exactly, returns the first record listed under an id and gives
// an empty map where nothing matches. initTestCase loads one set of live, movie and series
// listings into the shared client, and the data-driven tests only read from it.
// emptyCataloguesFindNothing signs that same client out, and Qt Test runs slots in declaration
// order, so it has to stay the last test.
class CatalogLookupsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_client.reset(); m_stub.reset(); }

    void recordLookups_data();
    void recordLookups();
    void episodeById_data();
    void episodeById();
    void nextEpisode_data();
    void nextEpisode();
    void emptyCataloguesFindNothing();

private:
    // Declared before the client so that the client is destroyed first, while the backend it talks
    // to still exists; cleanupTestCase keeps the same order.
    std::unique_ptr<StubBackend> m_stub;
    std::unique_ptr<ApiClient> m_client;
};

namespace {

// (Kept below the class: moc mis-reads multi-line raw strings.)
// Series "s1": seasons 1 (e1, e2), 2 (no episodes), 3 (e5).
// Series "s2": seasons delivered as 2 (f21, f22), then 1 (f11).
// Series "sA": "dup" is its last episode; series "sB": "dup" followed by "x".
// Series "s-empty": a season without "episodes" and one with an empty list.
const char *kSeriesBody = R"({"items":[
  {"id":"s1","title":"Birinci","seasons":[
    {"seasonNumber":1,"title":"Sezon 1","episodes":[{"id":"e1","title":"B1"},{"id":"e2","title":"B2"}]},
    {"seasonNumber":2,"title":"Sezon 2","episodes":[]},
    {"seasonNumber":3,"title":"Sezon 3","episodes":[{"id":"e5","title":"B5","episodeNumber":1,"seasonNumber":3,
       "streamUrl":"http://s/e5","playbackAllowed":true}]}]},
  {"id":"s2","title":"Ikinci","seasons":[
    {"seasonNumber":2,"title":"Sezon 2","episodes":[{"id":"f21","episodeNumber":1},{"id":"f22","episodeNumber":2}]},
    {"seasonNumber":1,"title":"Sezon 1","episodes":[{"id":"f11","episodeNumber":1}]}]},
  {"id":"sA","title":"A","seasons":[{"title":"A1","episodes":[{"id":"a1"},{"id":"dup","title":"A-daki"}]}]},
  {"id":"sB","title":"B","seasons":[{"title":"B1","episodes":[{"id":"dup","title":"B-deki"},{"id":"x"}]}]},
  {"id":"s-empty","title":"Bos","seasons":[{"title":"Yok"},{"title":"Bos","episodes":[]}]},
  {"id":"s1","title":"Birinci kopya","seasons":[]}
]})";

} // namespace

void CatalogLookupsTest::initTestCase()
{
    initIdentity();
    wipeSettings();
    m_stub = std::make_unique<StubBackend>();
    QVERIFY(m_stub->start());
    // A first page keeps duplicated ids; the lookups must find the first.
    QJsonArray channels = itemsWithIds({"c1", "c2", "c1", "", "c3"}, "live");
    // The index in the title tells records with equal ids apart: c1 is listed as "kanal 0" and
    // again as "kanal 2", and the empty id belongs to "kanal 3".
    for (int i = 0; i < channels.size(); ++i) {
        // toObject gives a copy, so the changed channel has to be written back into the array at
        // the end of the loop body.
        QJsonObject channel = channels.at(i).toObject();
        channel.insert("title", QStringLiteral("kanal %1").arg(i));
        // All five channels share one key, and the size check below still expects five separate
        // entries.
        channel.insert("variantGroupKey", "v");
        channels[i] = channel;
    }
    m_stub->on("GET", kLive, StubBackend::json(QJsonObject{{"items", channels}, {"total", 5}}));
    m_stub->on("GET", kMovies, StubBackend::json(QByteArray(R"({"items":[{"id":"m1","title":"ilk"},
        {"id":"m2","title":"ikinci"},{"id":"m1","title":"kopya"}],"total":3})")));
    m_stub->on("GET", kSeries, StubBackend::json(QByteArray(kSeriesBody)));
    m_client = signedInClient(*m_stub);
    // The three routes must be in place by now, because this call sends the requests they answer.
    m_client->fetchAllCatalogs();
    QVERIFY(drained(*m_client));
    // The sizes include the repeats: five channels with c1 twice, three movies with m1 twice, and
    // six series with s1 twice.
    QCOMPARE(m_client->liveChannels().size(), 5);
    QCOMPARE(m_client->movies().size(), 3);
    QCOMPARE(m_client->series().size(), 6);
}

void CatalogLookupsTest::recordLookups_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title"); // empty: nothing found

    QTest::newRow("channel") << "live" << "c2" << "kanal 1";
    QTest::newRow("channel listed twice: the first") << "live" << "c1" << "kanal 0";
    // An empty id is matched like any other, so it finds the channel at index 3. The movie row
    // with an empty id finds nothing because each movie listed has an id.
    QTest::newRow("channel with an empty id") << "live" << "" << "kanal 3";
    QTest::newRow("channel id with blanks") << "live" << " c2" << "";
    QTest::newRow("channel id in another case") << "live" << "C2" << "";
    QTest::newRow("unknown channel") << "live" << "c9" << "";
    QTest::newRow("movie listed twice: the first") << "movie" << "m1" << "ilk";
    QTest::newRow("movie") << "movie" << "m2" << "ikinci";
    QTest::newRow("movie with an empty id: none listed") << "movie" << "" << "";
    QTest::newRow("series listed twice: the first") << "series" << "s1" << "Birinci";
    QTest::newRow("series") << "series" << "sB" << "B";
    QTest::newRow("series id with a trailing blank") << "series" << "sB " << "";
    QTest::newRow("an episode id is not a series") << "series" << "e1" << "";
}

// One body serves the three lookups, with "what" choosing the call and anything other than "live"
// or "movie" meaning series.
void CatalogLookupsTest::recordLookups()
{
    QFETCH(QString, what);
    QFETCH(QString, id);
    QFETCH(QString, title);
    const QVariantMap found = what == "live"    ? m_client->liveChannelById(id)
                              : what == "movie" ? m_client->movieById(id)
                                                : m_client->seriesById(id);
    // A channel's position (the zap neighbours' lookup) names the same record.
    const qsizetype position = what == "live" ? m_client->liveChannelPosition(id) : -1;
    // A negative position must go with an empty map, and any other position must lead to the very
    // record the lookup returned. For c1 that means index 0, since the copy at index 2 differs in
    // its title.
    if (what == "live")
        QCOMPARE(position < 0 ? QVariantMap() : m_client->liveChannels().at(position).toMap(), found);
    if (title.isEmpty()) {
        QVERIFY(found.isEmpty());
        return;
    }
    QCOMPARE(found.value("title").toString(), title);
    QCOMPARE(found.value("id").toString(), id);
    // The whole stored record comes back.
    const int keys = what == "live" ? 12 : what == "movie" ? 6 : 8;
    // The counts are exact, so a key added to or removed from a stored record has to be followed
    // here.
    QCOMPARE(found.size(), keys);
}

void CatalogLookupsTest::episodeById_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("seriesId");
    QTest::addColumn<QString>("seriesTitle");
    QTest::addColumn<QString>("seasonTitle");

    QTest::newRow("first season") << "e2" << "B2" << "s1" << "Birinci" << "Sezon 1";
    QTest::newRow("third season") << "e5" << "B5" << "s1" << "Birinci" << "Sezon 3";
    // The body gives f11 no title, so an episode that is found can still have an empty title.
    QTest::newRow("seasons out of order") << "f11" << "" << "s2" << "Ikinci" << "Sezon 1";
    // The search stops at sA, the first series that holds "dup"; nextEpisode_data shows the same
    // id leading on to sB.
    QTest::newRow("id in two series: the first") << "dup" << "A-daki" << "sA" << "A" << "A1";
    QTest::newRow("blanks matter") << "e5 " << "" << "" << "" << "";
    QTest::newRow("a series id is not an episode") << "s1" << "" << "" << "" << "";
    QTest::newRow("empty id, no episode without one") << "" << "" << "" << "" << "";
}

void CatalogLookupsTest::episodeById()
{
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QString, seriesId);
    QFETCH(QString, seriesTitle);
    QFETCH(QString, seasonTitle);

    const QVariantMap episode = m_client->episodeById(id);
    // The series id decides whether a match is expected, because the title is also empty for f11,
    // which is found.
    if (seriesId.isEmpty()) {
        QVERIFY(episode.isEmpty());
        return;
    }
    // QVariantMap keeps its keys sorted, hence the alphabetical list. All nine keys are there even
    // for f11, which was delivered with just an id and an episode number.
    QCOMPARE(episode.keys(), (QStringList{"episodeNumber", "id", "playbackAllowed", "seasonNumber", "seasonTitle",
                                          "seriesId", "seriesTitle", "streamUrl", "title"}));
    QCOMPARE(episode.value("id").toString(), id);
    QCOMPARE(episode.value("title").toString(), title);
    QCOMPARE(episode.value("seriesId").toString(), seriesId);
    QCOMPARE(episode.value("seriesTitle").toString(), seriesTitle);
    QCOMPARE(episode.value("seasonTitle").toString(), seasonTitle);
    // Only e5 is delivered with a stream URL and a playback flag, so the passing on of those
    // values can be checked on it alone.
    if (id == "e5") {
        QCOMPARE(episode.value("streamUrl").toString(), QStringLiteral("http://s/e5"));
        QCOMPARE(episode.value("playbackAllowed"), QVariant(true));
        QCOMPARE(episode.value("seasonNumber"), QVariant(3));
    }
}

void CatalogLookupsTest::nextEpisode_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("next"); // empty: no next episode
    QTest::addColumn<QString>("seriesId");

    QTest::newRow("within a season") << "e1" << "e2" << "s1";
    // e2 closes season 1 and season 2 has no episodes, so the walk carries on to e5 in season 3.
    QTest::newRow("over an empty season") << "e2" << "e5" << "s1";
    QTest::newRow("last of the last season") << "e5" << "" << "";
    // The delivered order counts, not the season number: f22 ends season 2, and the season listed
    // after it is season 1 with f11.
    QTest::newRow("seasons delivered 2, 1") << "f22" << "f11" << "s2";
    QTest::newRow("numbers play no part") << "f21" << "f22" << "s2";
    QTest::newRow("last of a series, next series not entered") << "f11" << "" << "";
    // In sA "dup" is the last episode and has no successor, so the walk goes on, meets "dup" again
    // in sB and returns the "x" behind it.
    QTest::newRow("walk goes on to a later match") << "dup" << "x" << "sB";
    // x ends sB, and the entries listed after sB hold no episodes at all.
    QTest::newRow("last of the catalogue") << "x" << "" << "";
    QTest::newRow("unknown") << "e9" << "" << "";
    QTest::newRow("blanks matter") << " e1" << "" << "";
}

void CatalogLookupsTest::nextEpisode()
{
    QFETCH(QString, id);
    QFETCH(QString, next);
    QFETCH(QString, seriesId);

    const QVariantMap episode = m_client->nextEpisodeForEpisode(id);
    if (next.isEmpty()) {
        QVERIFY(episode.isEmpty());
        return;
    }
    QCOMPARE(episode.value("id").toString(), next);
    QCOMPARE(episode.value("seriesId").toString(), seriesId);
    QCOMPARE(episode.value("seriesTitle").toString(), m_client->seriesById(seriesId).value("title").toString());
    // Unlike the map from episodeById, this one has no season title, which leaves eight keys
    // instead of nine.
    QVERIFY(!episode.contains("seasonTitle"));
    QCOMPARE(episode.size(), 8);
}

void CatalogLookupsTest::emptyCataloguesFindNothing()
{
    // This client never fetches a catalogue, so its listings are still in their initial state; the
    // empty id must not match anything there either.
    StubBackend stub;
    QVERIFY(stub.start());
    auto client = signedInClient(stub);
    for (const QString &id : {QString(), QStringLiteral("c1")}) {
        QVERIFY(client->liveChannelById(id).isEmpty());
        QVERIFY(client->movieById(id).isEmpty());
        QVERIFY(client->seriesById(id).isEmpty());
        QVERIFY(client->episodeById(id).isEmpty());
        QVERIFY(client->nextEpisodeForEpisode(id).isEmpty());
    }
    // And after sign-out the lookups of a loaded client find nothing either.
    m_client->logout();
    // Sign-out has to run to its end before the lookups are tried again on ids that were found
    // earlier.
    QVERIFY(drained(*m_client));
    QVERIFY(m_client->liveChannelById("c1").isEmpty());
    QVERIFY(m_client->episodeById("e1").isEmpty());
}

QTEST_GUILESS_MAIN(CatalogLookupsTest)
#include "catalog_lookups_test.moc"
