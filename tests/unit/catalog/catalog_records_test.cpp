// Record builders and the id index of paged lists: exact keys, typed defaults,
// and the de-duplication rules of first pages versus follow-ups.

#include "api/CatalogRecords.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <thread>
#include <vector>

using namespace CatalogRecords;

namespace {

// Turns fixture text into the QJsonValue a builder would receive. Only element 0 is returned, so a
// fixture with two top-level values would silently lose the second.
QJsonValue json(const char *text)
{
    // Wrap so that scalars and arrays parse as well as objects.
    const QByteArray doc = QByteArray("[") + text + "]";
    QJsonParseError error;
    const QJsonDocument d = QJsonDocument::fromJson(doc, &error);
    // Abort instead of going on: a failed parse leaves a null document, at(0) would then give an
    // undefined value, and rows that expect defaults would pass on a mere typing error.
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", text);
    return d.array().at(0);
}

// Gives the keys in ascending order, so the expected lists in the tests have to be written
// alphabetically: "count" before "kind" before "title".
QStringList sortedKeys(const QVariantMap &map)
{
    QStringList keys = map.keys();
    keys.sort();
    return keys;
}

// Reads the ids in list order and keeps duplicates. A record without an id shows up as an empty
// string, the same as one whose id is empty.
QStringList idsOf(const QVariantList &list)
{
    QStringList ids;
    for (const QVariant &v : list)
        ids << v.toMap().value("id").toString();
    return ids;
}

// Builds an "items" array with one object per id, in the given order. The title is derived from
// the id, so a test can later tell whether a record still carries the title it was delivered with.
QJsonValue itemsWithIds(const QStringList &ids)
{
    QJsonArray items;
    for (const QString &id : ids) {
        QJsonObject o;
        // "#num" is a marker of these fixtures, not an id: it produces a JSON number where a
        // string is expected.
        if (id == "#num")
            o.insert("id", 42); // a numeric id is stored as an empty string
        else
            o.insert("id", id);
        // For "#num" the title becomes "t-#num" although the stored id is empty. A test comparing
        // the title with "t-" + id would therefore notice if that record were listed in place of
        // an earlier one with an empty id.
        o.insert("title", "t-" + id);
        items.append(o);
    }
    return items;
}

} // namespace

// Each slot whose name ends in _data fills the table for the slot of the same name without the
// suffix, and Qt Test then runs that slot once per row. The names must stay paired, or QFETCH
// finds no data.
class CatalogRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void channelKeysAndTypes();
    void channelValues_data();
    void channelValues();
    void liveGroupKeepsEveryKey();
    void moviePoster_data();
    void moviePoster();
    void movieRecordKeys();
    void movieGroupEntry_data();
    void movieGroupEntry();
    void seriesNesting();
    void featuredEpisode_data();
    void featuredEpisode();
    void buildListOfNonArray();
    void indexReplaceAndAppend_data();
    void indexReplaceAndAppend();
    void indexFollowsExternalReset();
    void appendDoesNotCopyUnsharedList();
    void appendWhileReadersHoldLists_data();
    void appendWhileReadersHoldLists();
    void repeatedValuesShareStorage();
    void sharedStringsBounds_data();
    void sharedStringsBounds();
    void sharedStringsAcrossThreads();
    void featuredEpisodeKeptOnce();
    void cataloguePageMatchesDocument_data();
    void cataloguePageMatchesDocument();
};

// Checks the shape of a channel record apart from its values: the same twelve keys with the same
// types, whether the element is an object, a number, null or an array.
void CatalogRecordsTest::channelKeysAndTypes()
{
    const QStringList expected = {"groupTitle", "healthStatus", "id", "isVerified", "lastCheckedAt", "logoUrl",
                                  "playbackAllowed", "qualityRank", "streamUrl", "title", "transport",
                                  "variantGroupKey"};
    // Extra keys are dropped, and a non-object element still yields all twelve.
    for (const char *item : {R"({"id":"a","extra":1,"name":"x"})", "17", "null", R"(["a"])"}) {
        const QVariantMap r = channelRecord(json(item));
        QCOMPARE(sortedKeys(r), expected);
        // The stored type is compared because toString() on a missing or wrongly typed value can
        // also read as an empty string. An invalid QVariant would fail here.
        for (const char *key : {"id", "title", "groupTitle", "logoUrl", "streamUrl", "transport", "variantGroupKey",
                                   "healthStatus", "lastCheckedAt"})
            QCOMPARE(r.value(key).metaType(), QMetaType::fromType<QString>());
        QCOMPARE(r.value("qualityRank").metaType(), QMetaType::fromType<int>());
        QCOMPARE(r.value("playbackAllowed").metaType(), QMetaType::fromType<bool>());
        QCOMPARE(r.value("isVerified").metaType(), QMetaType::fromType<bool>());
    }
}

// The first twelve rows read one key each from a complete item. The rows after them cover wrong
// types, missing keys and limits, where the typed default has to appear instead of a converted
// value.
void CatalogRecordsTest::channelValues_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");

    // Every string here has a value of its own, so a builder that mixed up two string keys would
    // fail a row. playbackAllowed is true because its default is false.
    const char *full = R"({"id":"ch-1","title":"TRT 1","groupTitle":"Ulusal","logoUrl":"http://l/1.png",
        "streamUrl":"http://s/1.m3u8","playbackAllowed":true,"transport":"hls","variantGroupKey":"trt1",
        "qualityRank":2,"healthStatus":"ok","isVerified":true,"lastCheckedAt":"2026-12-01T10:00:00Z"})";
    QTest::newRow("id") << full << "id" << QVariant("ch-1");
    QTest::newRow("title") << full << "title" << QVariant("TRT 1");
    QTest::newRow("groupTitle") << full << "groupTitle" << QVariant("Ulusal");
    QTest::newRow("logoUrl") << full << "logoUrl" << QVariant("http://l/1.png");
    QTest::newRow("streamUrl") << full << "streamUrl" << QVariant("http://s/1.m3u8");
    QTest::newRow("playbackAllowed") << full << "playbackAllowed" << QVariant(true);
    QTest::newRow("transport") << full << "transport" << QVariant("hls");
    QTest::newRow("variantGroupKey") << full << "variantGroupKey" << QVariant("trt1");
    QTest::newRow("qualityRank") << full << "qualityRank" << QVariant(2);
    QTest::newRow("healthStatus") << full << "healthStatus" << QVariant("ok");
    QTest::newRow("isVerified") << full << "isVerified" << QVariant(true);
    QTest::newRow("lastCheckedAt") << full << "lastCheckedAt" << QVariant("2026-12-01T10:00:00Z");

    QTest::newRow("numeric id is not converted") << R"({"id":42})" << "id" << QVariant(QString());
    // The default is -1 and not 0, because 0 is a rank that can be delivered, as the "zero
    // qualityRank" row shows.
    QTest::newRow("missing qualityRank") << R"({"id":"a"})" << "qualityRank" << QVariant(-1);
    // A fraction is neither rounded nor cut: 2.5 gives -1, not 2 or 3. Further down 3.0 gives 3,
    // since its value is integral however it is written.
    QTest::newRow("fractional qualityRank") << R"({"qualityRank":2.5})" << "qualityRank" << QVariant(-1);
    QTest::newRow("string qualityRank") << R"({"qualityRank":"3"})" << "qualityRank" << QVariant(-1);
    QTest::newRow("integral double qualityRank") << R"({"qualityRank":3.0})" << "qualityRank" << QVariant(3);
    QTest::newRow("zero qualityRank") << R"({"qualityRank":0})" << "qualityRank" << QVariant(0);
    // 1e12 is integral but far above the int maximum of 2147483647, so the default is expected and
    // not a wrapped or clamped number.
    QTest::newRow("huge qualityRank") << R"({"qualityRank":1e12})" << "qualityRank" << QVariant(-1);
    QTest::newRow("missing playbackAllowed") << R"({"id":"a"})" << "playbackAllowed" << QVariant(false);
    // Only a JSON boolean counts. Neither the string "true" nor the number 1 switches playback on.
    QTest::newRow("string playbackAllowed") << R"({"playbackAllowed":"true"})" << "playbackAllowed" << QVariant(false);
    QTest::newRow("numeric playbackAllowed") << R"({"playbackAllowed":1})" << "playbackAllowed" << QVariant(false);
    QTest::newRow("title kept untrimmed") << R"({"title":"  Kanal D "})" << "title" << QVariant("  Kanal D ");
    // Channels read logoUrl alone. The alternative image keys that movies and series fall back on
    // must not leak into this record.
    QTest::newRow("no fallback for logo") << R"({"stream_icon":"x","posterUrl":"y"})" << "logoUrl"
                                          << QVariant(QString());
    QTest::newRow("non-object element") << "\"ch-1\"" << "id" << QVariant(QString());
}

// Runs one row: builds the record from the item text and compares a single key by value and by
// type.
void CatalogRecordsTest::channelValues()
{
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    const QVariantMap r = channelRecord(json(item.toUtf8().constData()));
    QCOMPARE(r.value(key), expected);
    // QVariant equality can hold across numeric types, so a rank stored as the double 2.0 would
    // still equal the int 2. Comparing the meta types catches that.
    QCOMPARE(r.value(key).metaType(), expected.metaType());
}

// Live groups pass through whole, nested values included, whereas movieGroupEntry() reduces an
// entry to three keys. A non-object has nothing to pass on and gives an empty map, not a map of
// defaults.
void CatalogRecordsTest::liveGroupKeepsEveryKey()
{
    const QVariantMap g = liveGroupEntry(json(R"({"title":"Spor","count":12,"kind":"live","extra":{"a":[1]}})"));
    QCOMPARE(sortedKeys(g), (QStringList{"count", "extra", "kind", "title"}));
    QCOMPARE(g.value("title").toString(), QString("Spor"));
    // Read through toInt(), so the test does not tie down which numeric type the pass-through
    // stores.
    QCOMPARE(g.value("count").toInt(), 12);
    QCOMPARE(g.value("extra").toMap().value("a").toList().size(), 1);
    QVERIFY(liveGroupEntry(json("\"Spor\"")).isEmpty());
}

// The poster is the first non-empty string in the order posterUrl, stream_icon, streamImageUrl. A
// missing key, an empty string and a value of another type all move on to the next candidate.
void CatalogRecordsTest::moviePoster_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("poster");
    QTest::newRow("posterUrl wins") << R"({"posterUrl":"p","stream_icon":"i","streamImageUrl":"s"})" << "p";
    QTest::newRow("stream_icon when posterUrl missing") << R"({"stream_icon":"i","streamImageUrl":"s"})" << "i";
    QTest::newRow("stream_icon when posterUrl empty") << R"({"posterUrl":"","stream_icon":"i"})" << "i";
    QTest::newRow("streamImageUrl last") << R"({"posterUrl":"","stream_icon":"","streamImageUrl":"s"})" << "s";
    QTest::newRow("non-string posterUrl skipped") << R"({"posterUrl":5,"streamImageUrl":"s"})" << "s";
    // A single blank counts as a value: it is not trimmed, so it stops the search and stream_icon
    // is not used.
    QTest::newRow("blank posterUrl is not empty") << R"({"posterUrl":" ","stream_icon":"i"})" << " ";
    QTest::newRow("none") << R"({"id":"m"})" << "";
}

// Each row runs through both builders, because movies and series have to choose their poster by
// the same rule.
void CatalogRecordsTest::moviePoster()
{
    QFETCH(QString, item);
    QFETCH(QString, poster);
    QCOMPARE(movieRecord(json(item.toUtf8().constData())).value("posterUrl").toString(), poster);
    QCOMPARE(seriesRecord(json(item.toUtf8().constData())).value("posterUrl").toString(), poster);
}

// A movie record has six keys. From this fixture "year" is dropped and "stream_icon" does not
// survive under its own name, though its value feeds posterUrl.
void CatalogRecordsTest::movieRecordKeys()
{
    const QVariantMap m = movieRecord(json(R"({"id":"m1","title":"Film","groupTitle":"Aksiyon",
        "streamUrl":"http://s/m1","playbackAllowed":true,"year":2020,"stream_icon":"i"})"));
    QCOMPARE(sortedKeys(m), (QStringList{"groupTitle", "id", "playbackAllowed", "posterUrl", "streamUrl", "title"}));
    QCOMPARE(m.value("id").toString(), QString("m1"));
    QCOMPARE(m.value("groupTitle").toString(), QString("Aksiyon"));
    QCOMPARE(m.value("streamUrl").toString(), QString("http://s/m1"));
    QCOMPARE(m.value("playbackAllowed"), QVariant(true));
    // The text "[]" reaches the builder as an array value, not as an object, so this is the
    // non-object case: all six keys are present with their defaults.
    const QVariantMap empty = movieRecord(json("[]"));
    QCOMPARE(empty.size(), 6);
    QCOMPARE(empty.value("playbackAllowed"), QVariant(false));
}

// Here a count that is fractional, a string or missing becomes 0, unlike qualityRank of a channel,
// which becomes -1. The missing texts become empty strings.
void CatalogRecordsTest::movieGroupEntry_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("kind");
    QTest::newRow("extra keys dropped") << R"({"title":"Dram","count":7,"kind":"movie","id":"g","x":1})" << "Dram" << 7
                                        << "movie";
    QTest::newRow("fractional count") << R"({"title":"Dram","count":7.5})" << "Dram" << 0 << "";
    QTest::newRow("string count") << R"({"count":"7"})" << "" << 0 << "";
    QTest::newRow("non-object") << "\"Dram\"" << "" << 0 << "";
}

// Checks that exactly three keys exist in every row, including the one whose item is not an
// object.
void CatalogRecordsTest::movieGroupEntry()
{
    QFETCH(QString, item);
    QFETCH(QString, title);
    QFETCH(int, count);
    QFETCH(QString, kind);
    // The qualification is needed: inside the class the plain name finds this test slot, which
    // takes no arguments, before the function brought in by the using directive.
    const QVariantMap g = CatalogRecords::movieGroupEntry(json(item.toUtf8().constData()));
    QCOMPARE(sortedKeys(g), (QStringList{"count", "kind", "title"}));
    QCOMPARE(g.value("title").toString(), title);
    QCOMPARE(g.value("count"), QVariant(count));
    QCOMPARE(g.value("kind").toString(), kind);
}

// Follows one series through its three levels: series, seasons, episodes. The fixture mixes a full
// season, one without episodes and a plain string, so each level is checked for its key set and
// its defaults.
void CatalogRecordsTest::seriesNesting()
{
    const QVariantMap s = seriesRecord(json(R"({"id":"s1","title":"Dizi","groupTitle":"Yerli","seasonCount":5,
        "episodeCount":3,"cast":["x"],
        "seasons":[
          {"seasonNumber":2,"title":"Sezon 2","episodeCount":9,"episodes":[
             {"id":"e21","title":"B1","seasonNumber":2,"episodeNumber":1,"streamUrl":"u","playbackAllowed":true,"x":1},
             {"id":"e21","title":"dup"}]},
          {"seasonNumber":1,"title":"Sezon 1"},
          "junk"]})"));
    QCOMPARE(sortedKeys(s), (QStringList{"episodeCount", "featuredEpisode", "groupTitle", "id", "posterUrl",
                                         "seasonCount", "seasons", "title"}));
    // Counts are taken as delivered, not compared with the arrays.
    QCOMPARE(s.value("seasonCount"), QVariant(5));
    // The delivered 3 matches neither the two episodes listed nor the 9 claimed by the first
    // season, so a builder that recounted or added up would fail.
    QCOMPARE(s.value("episodeCount"), QVariant(3));
    const QVariantList seasons = s.value("seasons").toList();
    // The string "junk" still takes a place, so the positions of the built seasons are those of
    // the delivered array. Season 2 also stays ahead of season 1, because nothing is sorted.
    QCOMPARE(seasons.size(), 3);

    const QVariantMap first = seasons.at(0).toMap();
    QCOMPARE(sortedKeys(first), (QStringList{"episodeCount", "episodes", "seasonNumber", "title"}));
    QCOMPARE(first.value("seasonNumber"), QVariant(2));
    QCOMPARE(first.value("episodeCount"), QVariant(9));
    const QVariantList episodes = first.value("episodes").toList();
    QCOMPARE(idsOf(episodes), (QStringList{"e21", "e21"})); // not de-duplicated
    const QVariantMap e = episodes.at(0).toMap();
    QCOMPARE(sortedKeys(e),
             (QStringList{"episodeNumber", "id", "playbackAllowed", "seasonNumber", "streamUrl", "title"}));
    QCOMPARE(e.value("episodeNumber"), QVariant(1));
    QCOMPARE(e.value("streamUrl").toString(), QString("u"));
    QCOMPARE(e.value("playbackAllowed"), QVariant(true));

    // A season without "episodes" keeps an empty list; a non-object season gives defaults.
    const QVariantMap second = seasons.at(1).toMap();
    // toList() on a missing value would be empty as well, so the type check is what proves that
    // the key holds a real list.
    QCOMPARE(second.value("episodes").metaType(), QMetaType::fromType<QVariantList>());
    QVERIFY(second.value("episodes").toList().isEmpty());
    QCOMPARE(seasons.at(2).toMap().value("seasonNumber"), QVariant(0));

    // The same rule one level up: a series without "seasons" still carries an empty list under
    // that key.
    QCOMPARE(seriesRecord(json("{}")).value("seasons").metaType(), QMetaType::fromType<QVariantList>());
}

// keyCount separates two outcomes. Nothing usable gives an empty map with 0 keys, while an object
// with any content, even just an unknown key, gives a complete episode record with 6 keys.
void CatalogRecordsTest::featuredEpisode_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("keyCount");
    QTest::addColumn<QString>("id");
    QTest::newRow("missing") << R"({"id":"s"})" << 0 << "";
    QTest::newRow("empty object") << R"({"featuredEpisode":{}})" << 0 << "";
    QTest::newRow("not an object") << R"({"featuredEpisode":"e1"})" << 0 << "";
    QTest::newRow("only an id") << R"({"featuredEpisode":{"id":"e1"}})" << 6 << "e1";
    QTest::newRow("only unknown keys") << R"({"featuredEpisode":{"x":1}})" << 6 << "";
}

// Checks both outcomes with one body, led by keyCount.
void CatalogRecordsTest::featuredEpisode()
{
    QFETCH(QString, item);
    QFETCH(int, keyCount);
    QFETCH(QString, id);
    const QVariant featured = seriesRecord(json(item.toUtf8().constData())).value("featuredEpisode");
    // The value is a map in every row, also when the key is missing or holds a string, so a reader
    // does not have to tell an absent entry from an empty one.
    QCOMPARE(featured.metaType(), QMetaType::fromType<QVariantMap>());
    QCOMPARE(featured.toMap().size(), keyCount);
    // An empty map has no defaults to check. For a complete record, the fields the fixture left
    // out must be filled in.
    if (keyCount) {
        QCOMPARE(featured.toMap().value("id").toString(), id);
        QCOMPARE(featured.toMap().value("playbackAllowed"), QVariant(false));
        QCOMPARE(featured.toMap().value("seasonNumber"), QVariant(0));
    }
}

// An object and a null both give an empty list. Inside a real array nothing is filtered: the
// number 3 becomes a record of defaults, hence the size of 2.
void CatalogRecordsTest::buildListOfNonArray()
{
    QVERIFY(buildList(json(R"({"a":1})"), &movieRecord).isEmpty());
    QVERIFY(buildList(QJsonValue(), &movieRecord).isEmpty());
    QCOMPARE(buildList(json(R"([{"id":"a"},3])"), &movieRecord).size(), 2);
}

// Each row holds the ids of a first page and of one follow-up, the ids listed after each step, and
// the number append() has to return. A first page is taken as it is; a follow-up brings only ids
// not yet listed.
void CatalogRecordsTest::indexReplaceAndAppend_data()
{
    QTest::addColumn<QStringList>("firstPage");
    QTest::addColumn<QStringList>("followUp");
    QTest::addColumn<QStringList>("afterFirst");
    QTest::addColumn<QStringList>("afterFollowUp");
    QTest::addColumn<int>("added");

    QTest::newRow("new ids appended in order")
        << QStringList{"a", "b"} << QStringList{"c", "d"} << QStringList{"a", "b"}
        << QStringList{"a", "b", "c", "d"} << 2;
    QTest::newRow("repeats of listed ids skipped")
        << QStringList{"a", "b"} << QStringList{"b", "c", "a"} << QStringList{"a", "b"}
        << QStringList{"a", "b", "c"} << 1;
    QTest::newRow("all repeats")
        << QStringList{"a", "b"} << QStringList{"b", "a"} << QStringList{"a", "b"} << QStringList{"a", "b"} << 0;
    // Both "a" records of the first page stay. The follow-up's "a" is a repeat, so only "c" is
    // added, and the list grows from three to four.
    QTest::newRow("first page keeps duplicates")
        << QStringList{"a", "a", "b"} << QStringList{"a", "c"} << QStringList{"a", "a", "b"}
        << QStringList{"a", "a", "b", "c"} << 1;
    // Ids are checked against those added earlier in the same page too: of c, c, d, c only the
    // first "c" and "d" get in, which makes 2.
    QTest::newRow("duplicates within one follow-up")
        << QStringList{"a"} << QStringList{"c", "c", "d", "c"} << QStringList{"a"} << QStringList{"a", "c", "d"} << 2;
    QTest::newRow("empty ids compare equal")
        << QStringList{"a", ""} << QStringList{"", "b", ""} << QStringList{"a", ""} << QStringList{"a", "", "b"} << 1;
    // The numeric id behind "#num" is stored as an empty string, so it repeats the "" just before
    // it and is skipped. That leaves "" and "b", an added count of 2.
    QTest::newRow("first empty id of a follow-up kept, second skipped")
        << QStringList{"a"} << QStringList{"", "#num", "b"} << QStringList{"a"} << QStringList{"a", "", "b"} << 2;
    QTest::newRow("ids are case- and blank-sensitive")
        << QStringList{"a"} << QStringList{"A", " a", "a "} << QStringList{"a"} << QStringList{"a", "A", " a", "a "}
        << 3;
    // An empty first page is a valid start: the first "a" is new, the second is already a repeat.
    QTest::newRow("empty first page") << QStringList{} << QStringList{"a", "a"} << QStringList{} << QStringList{"a"}
                                      << 1;
}

// Runs one row through the three ways an index gets its content: rebuild() from an existing list,
// replace() with a first page, append() with a follow-up.
void CatalogRecordsTest::indexReplaceAndAppend()
{
    QFETCH(QStringList, firstPage);
    QFETCH(QStringList, followUp);
    QFETCH(QStringList, afterFirst);
    QFETCH(QStringList, afterFollowUp);
    QFETCH(int, added);

    // Start from a filled list, so that replace() has something to clear away. With an empty
    // start, ids left over in the index would go unnoticed.
    QVariantList list = buildList(itemsWithIds({"old1", "old2"}), &channelRecord);
    RecordIdIndex index;
    index.rebuild(list);
    QVERIFY(index.contains("old1"));

    index.replace(list, itemsWithIds(firstPage), &channelRecord);
    QCOMPARE(idsOf(list), afterFirst);
    // An id of the former listing left in the index would make a later follow-up skip a record
    // that is no longer shown.
    QVERIFY(!index.contains("old1"));

    // The return value counts records added, not records delivered: for b, c, a after a, b it is
    // 1.
    QCOMPARE(index.append(list, itemsWithIds(followUp), &channelRecord), qsizetype(added));
    QCOMPARE(idsOf(list), afterFollowUp);
    // The index points at the first record of every id.
    QVERIFY(index.inStepWith(list));
    // indexOf() gives the first match, so for a, a, b, c the index has to answer 0 for "a", 2 for
    // "b" and 3 for "c".
    for (const QString &id : afterFollowUp)
        QCOMPARE(index.positionOf(id), afterFollowUp.indexOf(id));
    // -1 stands for an id that is not listed, because 0 is a valid position.
    QCOMPARE(index.positionOf("missing"), qsizetype(-1));
    // The skipped repeat never replaces the record listed first.
    for (const QVariant &v : list)
        QCOMPARE(v.toMap().value("title").toString(), "t-" + v.toMap().value("id").toString());
}

// Covers a list that is changed without the index being told. The index has to notice this itself
// at the next append().
void CatalogRecordsTest::indexFollowsExternalReset()
{
    QVariantList list;
    RecordIdIndex index;
    index.replace(list, itemsWithIds({"a", "b"}), &movieRecord);
    // The session reset empties the list elsewhere; the next follow-up must not
    // treat the old ids as listed.
    list = QVariantList();
    // The index still knows two ids while the list is empty, so the two disagree.
    QVERIFY(!index.inStepWith(list));
    // Both records are added. With the old ids still in force "a" would be skipped, the result
    // would be 1, and "c" would be recorded at position 2 of a list with one entry.
    QCOMPARE(index.append(list, itemsWithIds({"a", "c"}), &movieRecord), qsizetype(2));
    QCOMPARE(index.positionOf("c"), qsizetype(1));
    QCOMPARE(idsOf(list), (QStringList{"a", "c"}));
    index.clear();
    QCOMPARE(index.size(), qsizetype(0));
}

// Paging must not copy the whole list each time. An unshared list grows in place, while a shared
// one has to detach so that the other holder sees no change.
void CatalogRecordsTest::appendDoesNotCopyUnsharedList()
{
    QVariantList list;
    RecordIdIndex index;
    index.replace(list, itemsWithIds({"a", "b"}), &movieRecord);
    // Reserve room beforehand: growing from two to four records could otherwise reallocate for
    // lack of capacity, and the pointer comparison below would fail for a reason that has nothing
    // to do with copying.
    list.reserve(64);
    // constData() is used because the non-const data() may itself detach the list.
    const void *storage = list.constData();
    index.append(list, itemsWithIds({"c", "d"}), &movieRecord);
    QCOMPARE(static_cast<const void *>(list.constData()), storage);

    // A holder of the previous value keeps it unchanged.
    const QVariantList snapshot = list;
    // snapshot shares its storage with list at this point, so this append has to write to a
    // separate copy: the snapshot stays at 4 records while the list goes to 5.
    index.append(list, itemsWithIds({"e"}), &movieRecord);
    QCOMPARE(snapshot.size(), 4);
    QCOMPARE(list.size(), 5);
}

// The rows differ in who else holds the list when the next page arrives, which decides whether an
// append may work in place or must detach.
void CatalogRecordsTest::appendWhileReadersHoldLists_data()
{
    QTest::addColumn<QString>("reader");
    QTest::newRow("nobody holds the list") << "none";
    QTest::newRow("a binding holds the newest list") << "newest";
    QTest::newRow("a reader keeps every list") << "all";
    // The list is held after even pages and let go after odd ones. So page 1 is appended to a
    // shared list, page 2 to an unshared one, and page 3 replaces a list that is held again.
    QTest::newRow("held every other page") << "alternate";
}

// Applies seven pages while readers keep earlier versions of the list. After each page the list,
// the index and every held version are checked against plain id lists kept by the test.
void CatalogRecordsTest::appendWhileReadersHoldLists()
{
    QFETCH(QString, reader);
    // Pages as the client applies them: each a page built beforehand, the
    // third a new listing (a new search), ids repeating across pages.
    const QList<QStringList> pages = {{"a", "b"}, {"c", "a", "d"}, {"e"}, {"x", "y"}, {"y", "z"}, {"w", "x"}, {"v"}};
    // Builds the page apart from the list and index, so ids repeated on an earlier page are still
    // in it; dropping them is left to append().
    const auto pageOf = [](const QStringList &ids) {
        return buildPage(itemsWithIds(ids), &movieRecord);
    };

    QVariantList list;
    RecordIdIndex index;
    QStringList expected;
    // Each version is stored with the ids it showed when it was taken, so a later write into
    // shared storage can be detected.
    QList<QPair<QVariantList, QStringList>> held; // what readers hold, and what it must still show
    for (qsizetype p = 0; p < pages.size(); ++p) {
        RecordPage page = pageOf(pages.at(p));
        // Pages 0 and 3 start a listing and go through replace(); the rest are follow-ups. The ids
        // therefore run a, b, then a, b, c, d, then with e, and start over at x, y.
        if (p == 0 || p == 3) {
            index.replace(list, page);
            expected = pages.at(p);
        } else {
            // The page is given away here, so the code below must not read it again. The expected
            // ids come from pages instead.
            index.append(list, std::move(page));
            for (const QString &id : pages.at(p))
                if (!expected.contains(id))
                    expected << id;
        }
        // The ids, the positions and the agreement of list and index are checked after every page,
        // so a failure shows up at the page that caused it.
        QCOMPARE(idsOf(list), expected);
        QVERIFY(index.inStepWith(list));
        for (const QString &id : expected)
            QCOMPARE(index.positionOf(id), expected.indexOf(id));
        // Held versions are checked after the list has changed. If an append or replace wrote into
        // storage still shared with a reader, an older version would show new ids here.
        for (const auto &[version, ids] : std::as_const(held))
            QCOMPARE(idsOf(version), ids);

        // What is held changes only after the checks, so the next page meets the list in the
        // sharing state that this row describes. "newest" drops the previous version and "all"
        // keeps adding.
        if (reader == "newest")
            held = {{list, expected}};
        else if (reader == "all" || (reader == "alternate" && p % 2 == 0))
            held.append({list, expected});
        else if (reader == "alternate")
            held.clear();
    }
    // The records are the ones delivered, never a record of the earlier listing.
    for (const QVariant &v : list)
        QCOMPARE(v.toMap().value("title").toString(), "t-" + v.toMap().value("id").toString());
}

// Values that repeat across many records should be held in memory once. Equal text is not enough
// to show that, so the character pointers are compared.
void CatalogRecordsTest::repeatedValuesShareStorage()
{
    const auto channel = [](const char *id) {
        // Every call makes new strings from the literals, so equal pointers in the two records
        // must come from sharing in the builder and not from the fixture.
        QJsonObject o{{"id", id}, {"groupTitle", "TR | Spor"}, {"transport", "hls"}, {"healthStatus", "ok"},
                      {"logoUrl", "https://img.example/1.png"}, {"variantGroupKey", "v-1"},
                      {"lastCheckedAt", "2026-12-01T10:00:00Z"}, {"streamUrl", QString("u-") + id}};
        return channelRecord(o);
    };
    const QVariantMap a = channel("a");
    const QVariantMap b = channel("b");
    for (const char *key : {"groupTitle", "transport", "healthStatus", "logoUrl", "variantGroupKey", "lastCheckedAt"}) {
        QCOMPARE(a.value(key).toString(), b.value(key).toString());
        // toString() returns a temporary, but it refers to the same characters as the string in
        // the map, and a and b stay alive, so comparing the pointers is valid.
        QVERIFY2(a.value(key).toString().constData() == b.value(key).toString().constData(), key);
    }
    // The stream address differs per channel: "u-a" and "u-b" must not be mixed up by the sharing.
    QCOMPARE(b.value("streamUrl").toString(), QString("u-b"));

    // The two records come from separately parsed documents, so the group title is shared between
    // builder calls and not just within one.
    const QVariantMap m1 = movieRecord(json(R"({"id":"m1","groupTitle":"Aksiyon"})"));
    const QVariantMap m2 = movieRecord(json(R"({"id":"m2","groupTitle":"Aksiyon"})"));
    QVERIFY(m1.value("groupTitle").toString().constData() == m2.value("groupTitle").toString().constData());
}

// The table has a limit on entries and one on total characters. A value that would exceed either
// empties the table before it is stored, so the size falls back to 1 and not to the limit.
void CatalogRecordsTest::sharedStringsBounds_data()
{
    QTest::addColumn<int>("maxEntries");
    QTest::addColumn<int>("maxCharacters");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("sizeAfter");
    QTest::addColumn<bool>("lastShared"); // the last value, shared again, comes back as the stored copy

    QTest::newRow("within bounds") << 8 << 100 << QStringList{"a", "b", "a"} << 2 << true;
    // "a" and "b" fill the two entries, so "c" clears them and is left as the single entry.
    QTest::newRow("entry bound starts afresh") << 2 << 100 << QStringList{"a", "b", "c"} << 1 << true;
    // "abc" and "de" use exactly the 5 characters allowed. "f" would make 6, so the table starts
    // again with "f" alone.
    QTest::newRow("character bound starts afresh") << 8 << 5 << QStringList{"abc", "de", "f"} << 1 << true;
    // 300 characters is above the 256 that the test passes to the constructor. The value is
    // returned unstored, and "a" stays in the table, since such a value does not clear it.
    QTest::newRow("long value never stored") << 8 << 100 << QStringList{"a", QString(300, 'x')} << 1 << false;
    QTest::newRow("empty value never stored") << 8 << 100 << QStringList{"a", ""} << 1 << false;
}

// Passes all values through a small table, then shares the last one twice more to see whether both
// calls return the same stored copy.
void CatalogRecordsTest::sharedStringsBounds()
{
    QFETCH(int, maxEntries);
    QFETCH(int, maxCharacters);
    QFETCH(QStringList, values);
    QFETCH(int, sizeAfter);
    QFETCH(bool, lastShared);

    SharedStrings table(maxEntries, maxCharacters, 256);
    // Every value passed is a copy of its own, as a freshly parsed one would be.
    const auto fresh = [](const QString &value) { return QString(value.constData(), value.size()); };
    for (const QString &value : values)
        QCOMPARE(table.share(fresh(value)), value);
    // The size is read before the two further share() calls, because those could themselves change
    // the table.
    QCOMPARE(table.size(), qsizetype(sizeAfter));
    const QString last = values.last();
    // Both results are kept in variables, so two separate copies are alive together and cannot
    // happen to have the same address.
    const QString first = table.share(fresh(last));
    const QString again = table.share(fresh(last));
    QCOMPARE(again, last);
    // Empty strings are excluded explicitly, as Qt can let them all point to one static buffer;
    // equal pointers would then say nothing about the table.
    QCOMPARE(first.constData() == again.constData() && !last.isEmpty(), lastShared);
    table.clear();
    QCOMPARE(table.size(), qsizetype(0));
}

// Four threads share the same 200 values for 20 rounds, 16000 calls on one table. Whichever thread
// stores a value first, all of them must receive that one copy.
void CatalogRecordsTest::sharedStringsAcrossThreads()
{
    SharedStrings table;
    QStringList values;
    for (int i = 0; i < 200; ++i)
        values << QString("Grup %1").arg(i);
    // The vector has its full size before any thread starts, since each thread writes through a
    // reference to its own element and a reallocation would leave that reference dangling.
    std::vector<QStringList> results(4);
    std::vector<std::thread> threads;
    for (QStringList &result : results) {
        threads.emplace_back([&table, &values, &result] {
            for (int round = 0; round < 20; ++round)
                for (const QString &value : values)
                    result << table.share(QString(value.constData(), value.size()));
        });
    }
    // Join before reading: the result lists have no lock of their own, and a std::thread destroyed
    // while still joinable ends the program.
    for (std::thread &thread : threads)
        thread.join();
    // 200 entries means that no value was stored twice and that the default bounds were not
    // reached, as a restart would have broken the pointer checks below.
    QCOMPARE(table.size(), qsizetype(values.size()));
    // Every thread got the same stored copy of each value.
    for (const QStringList &result : results) {
        QCOMPARE(result.size(), values.size() * 20);
        for (qsizetype i = 0; i < result.size(); ++i) {
            QCOMPARE(result.at(i), values.at(i % values.size()));
            // i % 200 picks the same value from the first round of the first thread. Every thread
            // and every round is thus measured against one reference copy.
            QVERIFY(result.at(i).constData() == results.front().at(i % values.size()).constData());
        }
    }
}

// The featured episode usually repeats one of the listed episodes. When the two are equal in
// content, both places must share a single map.
void CatalogRecordsTest::featuredEpisodeKeptOnce()
{
    const char *episode = R"({"id":"e1","title":"B1","seasonNumber":1,"episodeNumber":1,"streamUrl":"u1"})";
    // "e0" comes before the repeated episode, so the match is at position 1 and looking at the
    // first episode alone would not find it.
    const QByteArray same = QByteArray(R"({"id":"s","featuredEpisode":)") + episode
                            + R"(,"seasons":[{"seasonNumber":1,"episodes":[{"id":"e0"},)" + episode + "]}]}";
    const QVariantMap s = seriesRecord(json(same.constData()));
    const QVariantMap featured = s.value("featuredEpisode").toMap();
    const QVariantMap listed = s.value("seasons").toList().at(0).toMap().value("episodes").toList().at(1).toMap();
    QCOMPARE(featured, listed);
    // Equality alone would also hold for two separate maps; isSharedWith() shows that there is one
    // set of data behind both.
    QVERIFY(featured.isSharedWith(listed));

    // Same id, other content: the featured episode stays as delivered.
    const QVariantMap other = seriesRecord(json(R"({"featuredEpisode":{"id":"e1","title":"Fragman"},
        "seasons":[{"episodes":[{"id":"e1","title":"B1"}]}]})"));
    QCOMPARE(other.value("featuredEpisode").toMap().value("title").toString(), QString("Fragman"));
    QCOMPARE(other.value("seasons").toList().at(0).toMap().value("episodes").toList().at(0).toMap().value("title"),
             QVariant("B1"));
}

// The bodies cover points where a parser of its own could differ from QJsonDocument: escapes,
// non-objects, repeated keys, big numbers, a wrong container type and a large reply.
void CatalogRecordsTest::cataloguePageMatchesDocument_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("channels") << QByteArray(R"({"items":[{"id":"a","title":"Kanal \u00c7","qualityRank":2},
        {"id":"b","playbackAllowed":true,"extra":{"x":[1,2]}}],"groups":[{"title":"G","count":3}],"total":9})");
    QTest::newRow("non-object items") << QByteArray(R"({"items":[17,"x",null,[1],{"id":"c"}],"total":"5"})");
    // The row does not state which title wins. It requires the same choice as QJsonDocument makes.
    QTest::newRow("repeated key") << QByteArray(R"({"items":[{"id":"a","title":"one","title":"two"}]})");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, and it is also beyond int.
    // The other two values check a fraction and a negative number.
    QTest::newRow("large numbers") << QByteArray(R"({"items":[{"id":"a","qualityRank":9007199254740993},
        {"id":"b","qualityRank":2.5},{"id":"c","qualityRank":-7}]})");
    QTest::newRow("items not an array") << QByteArray(R"({"items":{"id":"a"},"total":1})");
    // Over a megabyte: built item by item once the document is freed.
    QJsonArray many;
    // Twelve items (7, 507, up to 5507) are bare numbers. i % 5900 makes the last 100 items repeat
    // early ids: "ch-0" is at 0 and 5900, while "ch-7" first appears at 5907 because item 7 has no
    // id. The 120-character titles take two bytes per character in UTF-8, about 1.4 million bytes
    // in all.
    for (int i = 0; i < 6000; ++i)
        many.append(i % 500 == 7 ? QJsonValue(i)
                                 : QJsonValue(QJsonObject{{"id", QString("ch-%1").arg(i % 5900)},
                                                          {"title", QString(120, QChar(0x130 + i % 7))},
                                                          {"groupTitle", QString("G%1").arg(i % 9)},
                                                          {"qualityRank", i % 4},
                                                          {"isVerified", i % 2 == 0}}));
    const QByteArray large =
        QJsonDocument(QJsonObject{{"items", many}, {"total", 6000}}).toJson(QJsonDocument::Compact);
    // Guards the row itself: if the fixture shrank below a megabyte, it would no longer exercise
    // the path it is meant for.
    QVERIFY(large.size() > 1024 * 1024);
    QTest::newRow("large reply") << large;
}

// Compares the page parser with the plain way of parsing the whole document and building the page
// from its "items" value.
void CatalogRecordsTest::cataloguePageMatchesDocument()
{
    QFETCH(QByteArray, body);
    const QJsonObject document = QJsonDocument::fromJson(body).object();
    // An unparsable fixture would give an empty document, and comparing empty with empty would
    // pass.
    QVERIFY(!document.isEmpty());
    const CataloguePage page = parseCataloguePage(body, &channelRecord, &liveGroupEntry);
    const RecordPage expected = buildPage(document.value("items"), &channelRecord);
    QCOMPARE(page.items.records, expected.records);
    // Ids and first positions are compared besides the records, so the numbering that goes with a
    // page has to come out the same on both paths.
    QCOMPARE(page.items.ids, expected.ids);
    QCOMPARE(page.items.firstPositions, expected.firstPositions);
    QCOMPARE(page.groups, buildList(document.value("groups"), &liveGroupEntry));
    // Compared as raw JSON: the string "5" stays a string, and a missing total is undefined on
    // both sides, which differs from the null expected for a bad body below.
    QCOMPARE(page.total, document.value("total"));

    // A body that is not one JSON object gives an empty page.
    for (const QByteArray &bad : {body.left(body.size() - 1), QByteArray("[") + body + "]", QByteArray()}) {
        // The three bad bodies are one cut before its closing brace, a valid array around the
        // object, and no text at all. Nothing of the intact items in the first two may show up in
        // the page.
        const CataloguePage empty = parseCataloguePage(bad, &channelRecord, &liveGroupEntry);
        QVERIFY(empty.items.records.isEmpty());
        QVERIFY(empty.groups.isEmpty());
        QVERIFY(empty.total.isNull());
    }
}

// The class with Q_OBJECT is defined in a source file, so the include below has to bring in its
// generated meta-object code, without which the program does not link. The guiless main runs the
// tests with no window system.
QTEST_GUILESS_MAIN(CatalogRecordsTest)
#include "catalog_records_test.moc"
