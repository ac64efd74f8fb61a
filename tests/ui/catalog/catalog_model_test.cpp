// CatalogListModel against a client object that publishes its lists the way
// ApiClient does: a further page reaches views as inserted rows, a new listing
// as a reset; rows are looked up by id; the roles read every kind of record.
// CatalogFilterModel over it: Turkish folding, words, groups, and changes that
// reach views as rows rather than resets.

#include "api/CatalogRecords.h"
#include "qmltypes/CatalogFilterModel.h"
#include "qmltypes/CatalogListModel.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <memory>

class ListClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList liveChannels READ liveChannels NOTIFY liveChannelsChanged)
    Q_PROPERTY(QVariantList movies READ movies NOTIFY moviesChanged)

public:
    QVariantList liveChannels() const { return m_list; }
    QVariantList movies() const { return m_movies; }
    // A new listing: fresh records.
    void replace(int first, int count)
    {
        m_list.clear();
        append(first, count);
    }
    // A further page: the old records stay, new ones follow (as ApiClient appends).
    void append(int first, int count)
    {
        for (int i = first; i < first + count; ++i)
            m_list.append(QVariantMap{{"id", QStringLiteral("ch-%1").arg(i)},
                                      {"title", QStringLiteral("Kanal %1").arg(i)},
                                      {"playbackAllowed", i % 2 == 0}});
        emit liveChannelsChanged();
    }
    void appendRecords(const QVariantList &records)
    {
        m_list.append(records);
        emit liveChannelsChanged();
    }
    void replaceRecords(const QVariantList &records)
    {
        m_list = records;
        emit liveChannelsChanged();
    }
    void setMovies(const QVariantList &movies)
    {
        m_movies = movies;
        emit moviesChanged();
    }
    void reemit() { emit liveChannelsChanged(); }

signals:
    void liveChannelsChanged();
    void moviesChanged();

private:
    QVariantList m_list;
    QVariantList m_movies;
};

namespace {

QVariantMap record(const QString &id, const QString &title, const QString &group = QString())
{
    return {{"id", id}, {"title", title}, {"groupTitle", group}};
}

// The backend's JSON for a record.
QJsonObject json(const QVariantMap &fields)
{
    return QJsonObject::fromVariantMap(fields);
}

// The ids shown by a filter, in its order.
QStringList shownIds(const CatalogFilterModel &filter)
{
    QStringList ids;
    for (int row = 0; row < filter.count(); ++row)
        ids.append(filter.get(row).value("id").toString());
    return ids;
}

// A client's channel list of `count` channels, its model and a filter over it,
// checked by Qt's model tester for the whole test.
struct FilteredChannels
{
    explicit FilteredChannels(int count)
    {
        client.replace(0, count);
        list.setClient(&client);
        filter.setSourceModel(&list);
    }
    ListClient client;
    CatalogListModel list;
    CatalogFilterModel filter;
    QAbstractItemModelTester tester{&filter, QAbstractItemModelTester::FailureReportingMode::QtTest};
};


// A view's copy of a model's ids, kept from the change signals alone as a view
// keeps its cells. Each signal must hold for the model when it arrives: rows
// about to leave are still there, inserted rows are readable, and the count
// and the rows around a change agree with the copy. The first broken promise
// is kept in `error`.
struct RowMirror
{
    explicit RowMirror(QAbstractItemModel &watched)
        : model(watched), idRole(watched.roleNames().key("itemId"))
    {
        reload();
        QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, &model,
                         [this](const QModelIndex &, int first, int last) {
                             for (int row = first; row <= last; ++row) {
                                 if (idAt(row) != ids.value(row))
                                     fail(QStringLiteral("row %1 about to leave is not the view's").arg(row));
                             }
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                         [this](const QModelIndex &, int first, int last) {
                             for (int row = first; row <= last; ++row)
                                 removed.insert(ids.value(row));
                             ids.remove(first, last - first + 1);
                             ++changes;
                             check({first - 1, first});
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [this](const QModelIndex &, int first, int last) {
                             for (int row = first; row <= last; ++row)
                                 ids.insert(row, idAt(row));
                             ++changes;
                             check({first - 1, last + 1});
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [this] {
            reload();
            ++resets;
        });
    }

    QString idAt(int row) const { return model.index(row, 0).data(idRole).toString(); }
    void reload()
    {
        ids.clear();
        for (int row = 0; row < model.rowCount(); ++row)
            ids.append(idAt(row));
    }
    void check(std::initializer_list<int> rows)
    {
        if (ids.size() != model.rowCount())
            return fail(QStringLiteral("the view has %1 rows, the model %2").arg(ids.size()).arg(model.rowCount()));
        for (int row : rows) {
            if (row >= 0 && row < ids.size() && idAt(row) != ids.at(row))
                return fail(QStringLiteral("row %1 is %2 in the view, %3 in the model").arg(row).arg(ids.at(row), idAt(row)));
        }
    }
    void fail(const QString &why)
    {
        if (error.isEmpty())
            error = why;
    }

    QAbstractItemModel &model;
    const int idRole;
    QStringList ids;
    QSet<QString> removed; // ids that left the view at some point
    QString error;
    int changes = 0;
    int resets = 0;
};

// The ids of "Kanal <n>" channels, n in [0, count), whose folded title has every word of `search`.
QStringList channelsMatching(int count, const QString &search)
{
    const QStringList words = CatalogFilterModel::fold(search).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList ids;
    for (int n = 0; n < count; ++n) {
        const QString title = CatalogFilterModel::fold(QStringLiteral("Kanal %1").arg(n));
        if (std::all_of(words.cbegin(), words.cend(), [&](const QString &word) { return title.contains(word); }))
            ids.append(QStringLiteral("ch-%1").arg(n));
    }
    return ids;
}

// Stretches of change between the ids shown before and after, in list order:
// rows leaving or entering with no row between them that stays. A view told
// of each exactly needs at least one run per stretch.
int stretchesOfChange(int count, const QStringList &before, const QStringList &after)
{
    const QSet<QString> was(before.cbegin(), before.cend());
    const QSet<QString> is(after.cbegin(), after.cend());
    int stretches = 0;
    bool inStretch = false;
    for (int n = 0; n < count; ++n) {
        const QString id = QStringLiteral("ch-%1").arg(n);
        if (was.contains(id) && is.contains(id))
            inStretch = false;
        else if ((was.contains(id) || is.contains(id)) && !inStretch) {
            inStretch = true;
            ++stretches;
        }
    }
    return stretches;
}

} // namespace

class CatalogModelTest : public QObject
{
    Q_OBJECT

private slots:
    void pagesAppendRowsAndListingsReset()
    {
        ListClient client;
        CatalogListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setClient(&client);

        client.replace(0, 300);
        QCOMPARE(model.count(), 300);
        client.append(300, 300);
        QCOMPARE(model.count(), 600);
        QCOMPARE(inserted.count(), 2); // the first page into the empty model, then the second
        QCOMPARE(inserted.last().at(1).toInt(), 300);
        QCOMPARE(inserted.last().at(2).toInt(), 599);
        QCOMPARE(reset.count(), 0);

        // The same list announced again changes nothing.
        const int revision = model.revision();
        client.reemit();
        QCOMPARE(model.revision(), revision);

        // A new listing of the same size is a reset, not "no change".
        client.replace(1000, 600);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.count(), 600);
        QCOMPARE(model.get(0).value("id").toString(), QStringLiteral("ch-1000"));
        QVERIFY(model.revision() > revision);

        client.replace(0, 0);
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.get(0), QVariantMap());
    }

    void rowsAndLookups()
    {
        ListClient client;
        CatalogListModel model;
        model.setClient(&client);
        client.replace(0, 3);
        client.append(3, 2);
        QCOMPARE(model.indexOfId(QStringLiteral("ch-4")), 4);
        QCOMPARE(model.indexOfId(QStringLiteral("nope")), -1);
        QCOMPARE(model.recordById(QStringLiteral("ch-2")).value("title").toString(), QStringLiteral("Kanal 2"));
        const QModelIndex third = model.index(2);
        const QHash<int, QByteArray> roles = model.roleNames();
        QCOMPARE(model.data(third, roles.key("itemId")).toString(), QStringLiteral("ch-2"));
        QCOMPARE(model.data(third, roles.key("title")).toString(), QStringLiteral("Kanal 2"));
        QCOMPARE(model.data(third, roles.key("playable")).toBool(), true);
        QCOMPARE(model.data(model.index(1), roles.key("playable")).toBool(), false);
        QCOMPARE(model.data(third, roles.key("record")).toMap().value("id").toString(), QStringLiteral("ch-2"));

        // Duplicate ids in one listing: the first one is the one found.
        CatalogListModel own;
        own.setRows({QVariantMap{{"id", "a"}, {"title", "first"}}, QVariantMap{{"id", "a"}, {"title", "second"}}});
        QCOMPARE(own.indexOfId(QStringLiteral("a")), 0);

        // Ids compared trimmed; records without one (numeric ids are not kept) are found by none,
        // so an empty selection never lands on them.
        CatalogListModel blanks;
        blanks.setRows({QVariantMap{{"id", ""}}, QVariantMap{{"title", "no id"}}, QVariantMap{{"id", " 7 "}}});
        QCOMPARE(blanks.indexOfId(QString()), -1);
        QCOMPARE(blanks.indexOfId(QStringLiteral("  ")), -1);
        QCOMPARE(blanks.indexOfId(QStringLiteral("7")), 2);
        QCOMPARE(blanks.indexOfId(QStringLiteral(" 7")), 2);
    }

    // The group chooser's list: distinct trimmed titles in order of first appearance, grown by each
    // page from that page alone, started afresh by a new listing.
    void groupsGrowWithPagesAndRestartWithListings()
    {
        ListClient client;
        CatalogListModel model;
        QSignalSpy changed(&model, &CatalogListModel::groupsChanged);
        model.setClient(&client);
        auto withGroup = [](const QString &id, const QString &group) {
            return QVariantMap{{"id", id}, {"title", id}, {"groupTitle", group}};
        };
        client.replaceRecords({withGroup("1", "Dram"), withGroup("2", " Komedi "), withGroup("3", "Dram"),
                               withGroup("4", ""), withGroup("5", "  ")});
        QCOMPARE(model.groups(), QStringList({"Dram", "Komedi"}));
        QCOMPARE(changed.count(), 1);

        client.appendRecords({withGroup("6", "Komedi"), QVariant(42), withGroup("7", "Belgesel")});
        QCOMPARE(model.groups(), QStringList({"Dram", "Komedi", "Belgesel"}));
        QCOMPARE(changed.count(), 2);
        client.appendRecords({withGroup("8", "Dram")});
        QCOMPARE(changed.count(), 2); // nothing new to choose

        client.replaceRecords({withGroup("9", "Aksiyon")});
        QCOMPARE(model.groups(), QStringList({"Aksiyon"}));
        client.replaceRecords({});
        QCOMPARE(model.groups(), QStringList());
        QCOMPARE(changed.count(), 4);
    }

    void followsTheNamedListOnly()
    {
        ListClient client;
        client.replace(0, 5);
        client.setMovies({record("mv-1", "Film"), record("mv-2", "Başka Film")});
        CatalogListModel model;
        model.setClient(&client);
        QCOMPARE(model.count(), 5);

        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setListProperty(QStringLiteral("movies"));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.count(), 2);
        QCOMPARE(model.indexOfId(QStringLiteral("mv-2")), 1);
        QCOMPARE(model.indexOfId(QStringLiteral("ch-0")), -1);

        client.append(5, 5); // the live list is no longer followed
        QCOMPARE(model.count(), 2);
        client.setMovies({record("mv-3", "Yeni")});
        QCOMPARE(model.count(), 1);

        model.setListProperty(QStringLiteral("noSuchList"));
        QCOMPARE(model.count(), 0);
    }

    // The generic roles over records as the builders make them, and over
    // records that lack fields the builders would have filled.
    void rolesForEveryKind_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("artwork");
        QTest::addColumn<bool>("playable");

        using namespace CatalogRecords;
        using Map = QVariantMap;
        const auto episodes = [](const QVariantList &list) { return Map{{"seasonNumber", 1}, {"episodes", list}}; };
        QTest::newRow("channel") << channelRecord(json({{"id", "c1"}, {"title", "TRT 1 HD"}, {"groupTitle", "TR | Ulusal"},
                                                        {"logoUrl", "https://i/trt1.png"}, {"playbackAllowed", true}}))
                                 << "TRT 1 HD" << "TR | Ulusal" << "https://i/trt1.png" << true;
        QTest::newRow("locked channel") << channelRecord(json({{"id", "c2"}, {"title", "Kilitli"}, {"playbackAllowed", false}}))
                                        << "Kilitli" << "" << "" << false;
        QTest::newRow("movie with a poster") << movieRecord(json({{"id", "m1"}, {"title", " Uzun Yol "}, {"groupTitle", "Sinema"},
                                                                  {"posterUrl", "https://i/m1.jpg"}, {"playbackAllowed", true}}))
                                             << "Uzun Yol" << "Sinema" << "https://i/m1.jpg" << true;
        QTest::newRow("movie with a stream icon, locked")
            << movieRecord(json({{"id", "m2"}, {"title", "Kısa Yol"}, {"stream_icon", "https://i/m2.png"},
                                 {"playbackAllowed", false}}))
            << "Kısa Yol" << "" << "https://i/m2.png" << false;
        QTest::newRow("movie without the flag") << Map{{"id", "m3"}, {"title", "Eski"}, {"artworkUrl", "https://i/m3"}}
                                                << "Eski" << "" << "https://i/m3" << true;
        QTest::newRow("series, featured episode playable")
            << seriesRecord(json({{"id", "s1"}, {"title", "Dizi"}, {"groupTitle", "Yerli"}, {"posterUrl", "https://i/s1.jpg"},
                                  {"featuredEpisode", Map{{"id", "e1"}, {"playbackAllowed", true}}},
                                  {"seasons", QVariantList{episodes({Map{{"id", "e9"}, {"playbackAllowed", false}}})}}}))
            << "Dizi" << "Yerli" << "https://i/s1.jpg" << true;
        QTest::newRow("series, featured episode locked")
            << seriesRecord(json({{"id", "s2"}, {"title", "Dizi 2"}, {"streamImageUrl", "https://i/s2.jpg"},
                                  {"featuredEpisode", Map{{"id", "e1"}, {"playbackAllowed", false}}},
                                  {"seasons", QVariantList{episodes({Map{{"id", "e2"}, {"playbackAllowed", true}}})}}}))
            << "Dizi 2" << "" << "https://i/s2.jpg" << false;
        QTest::newRow("series led by its first episode")
            << seriesRecord(json({{"id", "s3"}, {"title", "Dizi 3"},
                                  {"seasons", QVariantList{episodes({}),
                                                           episodes({Map{{"title", "no id"}, {"playbackAllowed", false}},
                                                                     Map{{"id", "e5"}, {"playbackAllowed", true}}})}}}))
            << "Dizi 3" << "" << "" << true;
        QTest::newRow("series, episode without the flag")
            << Map{{"id", "s4"}, {"title", "Dizi 4"}, {"featuredEpisode", Map{{"id", "e1"}}}} << "Dizi 4" << "" << "" << false;
        QTest::newRow("series without episodes") << seriesRecord(json({{"id", "s5"}, {"title", "Boş"}, {"seasons", QVariantList{}}}))
                                                 << "Boş" << "" << "" << false;
    }

    void rolesForEveryKind()
    {
        QFETCH(QVariantMap, record);
        CatalogListModel model;
        model.setRows({record});
        const QModelIndex row = model.index(0);
        const QHash<int, QByteArray> roles = model.roleNames();
        QCOMPARE(model.data(row, roles.key("itemId")).toString(), record.value("id").toString());
        QTEST(model.data(row, roles.key("title")).toString(), "title");
        QTEST(model.data(row, roles.key("group")).toString(), "group");
        QTEST(model.data(row, roles.key("artwork")).toString(), "artwork");
        QTEST(model.data(row, roles.key("playable")).toBool(), "playable");
        QCOMPARE(model.data(row, roles.key("record")).toMap(), record);
    }

    void searchFoldsCaseByTurkishRules_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("matches");

        QTest::newRow("i finds İ") << "İSTANBUL HABER" << "istanbul" << true;
        QTest::newRow("ı finds I") << "ILIK SULAR" << "ılık" << true;
        QTest::newRow("İ finds i") << "izmir ekspres" << "İZMİR" << true;
        QTest::newRow("I is not İ") << "istanbul" << "ISTANBUL" << false;
        QTest::newRow("i is not ı") << "ILIK" << "ilik" << false;
        QTest::newRow("other Turkish letters") << "ŞAHİN ÇOCUK ÖYKÜLERİ" << "şahin çocuk öyküleri" << true;
        QTest::newRow("search is trimmed") << "Çocuk Kanalı" << "  çocuk\t" << true;
        QTest::newRow("part of a word") << "Belgesel Dünyası" << "dünya" << true;
        QTest::newRow("longer than the title") << "Kana" << "kanal" << false;
        QTest::newRow("blank search shows all") << "Kanal" << "   " << true;
    }

    void searchFoldsCaseByTurkishRules()
    {
        QFETCH(QString, title);
        QFETCH(QString, search);
        CatalogListModel list;
        list.setRows({record("a", title)});
        CatalogFilterModel filter;
        filter.setSourceModel(&list);
        filter.setSearchText(search);
        QTEST(filter.count() == 1, "matches");
    }

    void everyWordMustOccurInTheTitleOrGroup()
    {
        CatalogListModel list;
        list.setRows({record("1", "Uzun Bir Yolculuk"), record("2", "Yolculuk"), record("3", "Bir Uzun Gece"),
                      record("4", "Kısa Yol")});
        CatalogFilterModel filter;
        filter.setSourceModel(&list);
        QCOMPARE(shownIds(filter), (QStringList{"1", "2", "3", "4"}));

        filter.setSearchText(QStringLiteral("yolculuk uzun")); // any order
        QCOMPARE(shownIds(filter), QStringList{"1"});
        filter.setSearchText(QStringLiteral("  BİR   uzun "));
        QCOMPARE(shownIds(filter), (QStringList{"1", "3"}));
        QCOMPARE(filter.sourceRow(1), 2);
        QCOMPARE(filter.indexOfId(QStringLiteral("3")), 1);
        QCOMPARE(filter.indexOfId(QStringLiteral("2")), -1); // loaded but not shown
        filter.setSearchText(QStringLiteral("yol"));
        QCOMPARE(shownIds(filter), (QStringList{"1", "2", "4"}));
        filter.setSearchText(QStringLiteral("yol gece"));
        QCOMPARE(filter.count(), 0);
        QCOMPARE(filter.get(0), QVariantMap());
        QCOMPARE(filter.sourceRow(0), -1);
    }

    void groupFilterCombinesWithSearch()
    {
        CatalogListModel list;
        list.setRows({record("1", "Spor Haber", "TR | Spor"), record("2", "Spor Extra", "DE | Sport"),
                      record("3", "Maç Özeti", "TR | Spor "), record("4", "Haber 24", "TR | Haber")});
        CatalogFilterModel filter;
        filter.setSourceModel(&list);
        QList<int> counts; // as each change of the count announced it
        connect(&filter, &CatalogFilterModel::countChanged, this, [&] { counts.append(filter.count()); });

        filter.setGroup(QStringLiteral("tr | spor")); // folded and trimmed like the records' groups
        QCOMPARE(shownIds(filter), (QStringList{"1", "3"}));
        filter.setSearchText(QStringLiteral("haber"));
        QCOMPARE(shownIds(filter), QStringList{"1"});
        filter.setGroup(QString());
        QCOMPARE(shownIds(filter), (QStringList{"1", "4"}));
        filter.setSearchText(QStringLiteral("spor"));
        QCOMPARE(shownIds(filter), (QStringList{"1", "2", "3"})); // "3" by its group
        filter.setSearchText(QStringLiteral("özet spor")); // words from the title and the group
        QCOMPARE(shownIds(filter), QStringList{"3"});
        filter.setGroup(QStringLiteral("Radyo"));
        QCOMPARE(filter.count(), 0);
        QCOMPARE(counts, (QList<int>{2, 1, 2, 3, 1, 0})); // once per change, though rows go in several runs
    }

    void hiddenGroupsStayOutWhateverTheFilter()
    {
        CatalogListModel list;
        list.setRows({record("1", "Gece Yarısı", "Adults +18"), record("2", "Gece Treni", "Dram"),
                      record("3", "Geç Saat", "adults +18 ")});
        CatalogFilterModel filter;
        filter.setSourceModel(&list);
        filter.setHiddenGroups({QStringLiteral(" ADULTS +18")}); // folded and trimmed like the records' groups
        QCOMPARE(shownIds(filter), QStringList{"2"});
        filter.setSearchText(QStringLiteral("gece"));
        QCOMPARE(shownIds(filter), QStringList{"2"});
        filter.setSearchText(QStringLiteral("adults")); // not even by its group's own words
        QCOMPARE(filter.count(), 0);
        filter.setSearchText(QString());
        filter.setGroup(QStringLiteral("Adults +18"));
        QCOMPARE(filter.count(), 0);
        filter.setGroup(QString());
        list.setRows({record("4", "Son Gösterim", "Adults +18"), record("5", "Sabah", "Dram")}); // a new listing
        QCOMPARE(shownIds(filter), QStringList{"5"});
        filter.setHiddenGroups({});
        QCOMPARE(shownIds(filter), (QStringList{"4", "5"}));
    }

    void searchChangesMoveRowsWithoutReset()
    {
        FilteredChannels channels(200);
        CatalogFilterModel &filter = channels.filter;
        QSignalSpy reset(&filter, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&filter, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&filter, &QAbstractItemModel::rowsInserted);

        filter.setSearchText(QStringLiteral("kanal 1")); // both words: every number with a 1
        QCOMPARE(filter.count(), 119);
        QVERIFY(removed.count() > 0);
        filter.setSearchText(QStringLiteral("kanal 19")); // 19, 119, 190-199
        QCOMPARE(filter.count(), 12);
        filter.setSearchText(QStringLiteral("kanal 1"));
        QCOMPARE(filter.count(), 119);
        QVERIFY(inserted.count() > 0);
        QCOMPARE(filter.get(0).value("id").toString(), QStringLiteral("ch-1"));
        QCOMPARE(reset.count(), 0);

        // Spacing alone is no new search.
        removed.clear();
        inserted.clear();
        filter.setSearchText(QStringLiteral(" kanal  1 "));
        QCOMPARE(removed.count() + inserted.count(), 0);
    }

    void appendedPagesArriveAsInsertedRows()
    {
        FilteredChannels channels(100);
        ListClient &client = channels.client;
        CatalogFilterModel &filter = channels.filter;
        filter.setSearchText(QStringLiteral("kanal 2"));
        QCOMPARE(filter.count(), 19); // every number below 100 with a 2
        QSignalSpy reset(&filter, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&filter, &QAbstractItemModel::rowsInserted);

        client.append(100, 200); // 19 more below 200, then all of 200-299
        QCOMPARE(filter.count(), 138);
        QCOMPARE(reset.count(), 0);
        QVERIFY(inserted.count() > 0);
        QCOMPARE(inserted.first().at(1).toInt(), 19); // after the rows already shown
        QCOMPARE(filter.get(19).value("id").toString(), QStringLiteral("ch-102"));
        QCOMPARE(filter.indexOfId(QStringLiteral("ch-250")), 88);

        // The appended rows are folded too: a later search finds them.
        client.appendRecords({record("x", "İSKELE")});
        filter.setSearchText(QStringLiteral("iskele"));
        QCOMPARE(shownIds(filter), QStringList{"x"});

        // A new listing resets the filter and nothing of the old titles is matched.
        client.replaceRecords({record("y", "Ilık Rüzgar"), record("z", "İskele Sokak")});
        QCOMPARE(reset.count(), 1);
        QCOMPARE(shownIds(filter), QStringList{"z"});
        filter.setSearchText(QStringLiteral("ılık"));
        QCOMPARE(shownIds(filter), QStringList{"y"});
    }

    // Searches that swap scattered runs of rows: a view that follows only the
    // signals ends with exactly the matches, and never holds a stale row.
    void searchChangesReachViewsAsExactRows_data()
    {
        QTest::addColumn<QStringList>("searches");
        QTest::newRow("narrowing letter by letter") << QStringList{"k", "kanal 1", "kanal 12", "kanal 123"};
        QTest::newRow("widening again") << QStringList{"kanal 123", "kanal 12", "kanal 1", ""};
        QTest::newRow("one set for another") << QStringList{"kanal 1", "kanal 2", "3", "1 2"};
        QTest::newRow("to nothing and back") << QStringList{"7", "yok", "", "7"};
    }

    void searchChangesReachViewsAsExactRows()
    {
        QFETCH(QStringList, searches);
        FilteredChannels channels(400);
        RowMirror view(channels.filter);
        for (const QString &search : searches) {
            channels.filter.setSearchText(search);
            QVERIFY2(view.error.isEmpty(), qPrintable(search + ": " + view.error));
            QCOMPARE(view.ids, channelsMatching(400, search));
        }
        QCOMPARE(view.resets, 0);
    }

    // A first letter over a big list changes thousands of scattered stretches.
    // A view pays for every run it is told of with all the runs before it, so
    // the rows reach it in a bounded number of runs; the first ones, where the
    // results show, stay exact and keep their cells.
    void manyScatteredChangesReachViewsInFewRuns_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("first letter") << "" << "7";
        QTest::newRow("field emptied") << "7" << "";
        QTest::newRow("one letter for another") << "7" << "3";
    }

    void manyScatteredChangesReachViewsInFewRuns()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        constexpr int count = 20000;
        // Without Qt's model tester: it walks every row on each reset, which at
        // this size is most of the test's time; the mirror checks each signal.
        ListClient client;
        client.replace(0, count);
        CatalogListModel list;
        list.setClient(&client);
        CatalogFilterModel filter;
        filter.setSourceModel(&list);
        filter.setSearchText(before);
        RowMirror view(filter);
        const QStringList shownBefore = view.ids;
        const QStringList expected = channelsMatching(count, after);
        QVERIFY(stretchesOfChange(count, shownBefore, expected) > 900);

        filter.setSearchText(after);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QCOMPARE(view.ids, expected);
        QCOMPARE(view.resets, 0);
        QVERIFY2(view.changes <= 200, qPrintable(QString::number(view.changes)));
        // The first twenty rows shown both before and after never left the view.
        const QSet<QString> was(shownBefore.cbegin(), shownBefore.cend());
        int kept = 0;
        for (const QString &id : expected) {
            if (!was.contains(id))
                continue;
            QVERIFY2(!view.removed.contains(id), qPrintable(id + " was made again"));
            if (++kept == 20)
                break;
        }
        QCOMPARE(kept, 20);
    }

    // Any list model with the roles will do: rows inserted and removed in the
    // middle, and a title that changes whether its row matches.
    void followsInsertsRemovalsAndEditsOfAnyListModel()
    {
        auto source = std::make_unique<QStandardItemModel>();
        source->setItemRoleNames({{Qt::UserRole + 1, "title"}, {Qt::UserRole + 2, "itemId"}});
        const auto item = [](const QString &id, const QString &title) {
            auto *it = new QStandardItem;
            it->setData(title, Qt::UserRole + 1);
            it->setData(id, Qt::UserRole + 2);
            return it;
        };
        for (const char *id : {"a", "b", "c", "d", "e", "f"})
            source->appendRow(item(QString::fromLatin1(id), QStringLiteral("Film %1").arg(QString::fromLatin1(id))));
        CatalogFilterModel filter;
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        filter.setSourceModel(source.get());
        filter.setSearchText(QStringLiteral("film"));
        RowMirror view(filter);

        source->insertRow(2, item(QStringLiteral("z"), QStringLiteral("Film z")));
        source->insertRow(2, item(QStringLiteral("y"), QStringLiteral("Dizi y")));
        source->insertRow(2, item(QStringLiteral("x"), QStringLiteral("Film x")));
        QCOMPARE(view.ids, (QStringList{"a", "b", "x", "z", "c", "d", "e", "f"}));
        source->removeRows(1, 4); // b, x, y, z
        QCOMPARE(view.ids, (QStringList{"a", "c", "d", "e", "f"}));
        source->item(2)->setData(QStringLiteral("Belgesel"), Qt::UserRole + 1); // d leaves
        source->item(0)->setData(QStringLiteral("Film A"), Qt::UserRole + 1);    // a stays
        source->insertRow(5, item(QStringLiteral("g"), QStringLiteral("Dizi g")));
        source->item(5)->setData(QStringLiteral("Film g"), Qt::UserRole + 1); // g enters
        QCOMPARE(view.ids, (QStringList{"a", "c", "e", "f", "g"}));
        QCOMPARE(filter.indexOfId(QStringLiteral("f")), 3);
        QCOMPARE(filter.mapFromSource(source->index(2, 0)), QModelIndex()); // d is not shown
        QCOMPARE(filter.mapToSource(filter.index(4, 0)).row(), 5);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QCOMPARE(view.resets, 0);

        // A reordered source is taken as a new listing.
        source->sort(0, Qt::DescendingOrder);
        QCOMPARE(view.resets, 1);
        QCOMPARE(filter.count(), 5);

        // A source that goes away leaves an empty filter (the window tears down in any order).
        source.reset();
        QCOMPARE(view.resets, 2);
        QCOMPARE(filter.count(), 0);
        QCOMPARE(filter.get(0), QVariantMap());
    }

    // The names QML uses: both types, the source set from QML, and the roles
    // as a delegate's required properties.
    void qmlSeesTheTypesAndRoles()
    {
        ListClient client;
        client.setMovies({QVariantMap{{"id", "m1"}, {"title", "Yolda"}, {"groupTitle", "Sinema"},
                                      {"posterUrl", "https://i/m1.jpg"}, {"playbackAllowed", false}},
                          record("m2", "Evde", "Sinema")});
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/")); // the module "qml" lives at qrc:/qml/
        engine.rootContext()->setContextProperty(QStringLiteral("apiClient"), &client);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "import qml\n"
                          "Item {\n"
                          "    property CatalogListModel movies: CatalogListModel { client: apiClient; listProperty: 'movies' }\n"
                          "    property CatalogFilterModel filter: CatalogFilterModel { sourceModel: movies; searchText: 'YOL' }\n"
                          "    property alias rows: repeater\n"
                          "    Repeater {\n"
                          "        id: repeater\n"
                          "        model: filter\n"
                          "        delegate: Item {\n"
                          "            required property var record\n"
                          "            required property string itemId\n"
                          "            required property string title\n"
                          "            required property string group\n"
                          "            required property string artwork\n"
                          "            required property bool playable\n"
                          "            readonly property string summary:\n"
                          "                [itemId, title, group, artwork, playable, record.id].join('|')\n"
                          "        }\n"
                          "    }\n"
                          "    readonly property int shown: filter.count\n"
                          "    readonly property string firstId: filter.count > 0 ? filter.get(0).id : ''\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/catalog_model_test.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("shown").toInt(), 1);
        QCOMPARE(root->property("firstId").toString(), QStringLiteral("m1"));
        auto *rows = root->property("rows").value<QObject *>();
        QQuickItem *first = nullptr;
        QMetaObject::invokeMethod(rows, "itemAt", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
        QVERIFY(first);
        QCOMPARE(first->property("summary").toString(), QStringLiteral("m1|Yolda|Sinema|https://i/m1.jpg|false|m1"));
    }
};

QTEST_MAIN(CatalogModelTest)

#include "catalog_model_test.moc"
