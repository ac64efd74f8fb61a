// CatalogListModel against a client object that publishes its list the way
// ApiClient does: a further page reaches views as inserted rows, a new listing
// as a reset; rows are looked up by id.

#include "qmltypes/CatalogListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class ListClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList liveChannels READ liveChannels NOTIFY liveChannelsChanged)

public:
    QVariantList liveChannels() const { return m_list; }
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
    void reemit() { emit liveChannelsChanged(); }

signals:
    void liveChannelsChanged();

private:
    QVariantList m_list;
};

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
    }
};

QTEST_MAIN(CatalogModelTest)

#include "catalog_model_test.moc"
