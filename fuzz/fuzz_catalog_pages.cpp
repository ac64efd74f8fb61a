// Catalogue replies (live, movie, series pages) through the worker-thread builder the client uses: any
// body builds a page whose ids, records and first positions agree, and every record carries its keys
// with the types the UI reads.

#include "FuzzSupport.h"

#include "api/CatalogRecords.h"

#include <QJsonDocument>
#include <QSet>

namespace {

struct Kind {
    const char *name;
    CatalogRecords::RecordBuilder item;
    CatalogRecords::RecordBuilder group;
    qsizetype keys;
};

const Kind kKinds[] = {
    {"live", CatalogRecords::channelRecord, CatalogRecords::liveGroupEntry, 12},
    {"movie", CatalogRecords::movieRecord, CatalogRecords::movieGroupEntry, 6},
    {"series", CatalogRecords::seriesRecord, nullptr, 8},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    if (size < 1)
        return 0;
    const Kind &kind = kKinds[data[0] % std::size(kKinds)];
    const QByteArray body(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    const CatalogRecords::CataloguePage page = CatalogRecords::parseCataloguePage(body, kind.item, kind.group);
    const CatalogRecords::RecordPage &items = page.items;
    FUZZ_CHECK(items.ids.size() == items.records.size(), QString::fromLatin1(kind.name));
    for (qsizetype i = 0; i < items.records.size(); ++i) {
        const QVariantMap record = items.records.at(i).toMap();
        FUZZ_CHECK(record.size() == kind.keys, QStringLiteral("%1 record with %2 keys").arg(kind.name).arg(record.size()));
        FUZZ_CHECK(record.value(QStringLiteral("id")).typeId() == QMetaType::QString, QString::fromLatin1(kind.name));
        FUZZ_CHECK(CatalogRecords::recordId(record) == items.ids.at(i), items.ids.at(i));
        const qsizetype first = items.firstPositions.value(items.ids.at(i), -1);
        FUZZ_CHECK(first >= 0 && first <= i && items.ids.at(first) == items.ids.at(i), items.ids.at(i));
    }
    FUZZ_CHECK(items.firstPositions.size() == QSet<QString>(items.ids.cbegin(), items.ids.cend()).size(),
               QString::fromLatin1(kind.name));
    if (!kind.group)
        FUZZ_CHECK(page.groups.isEmpty(), QString::fromLatin1(kind.name));

    // The same reply again as a follow-up page: every id is listed already, nothing is appended, and
    // the index stays in step with the list.
    QVariantList list;
    RecordIdIndex index;
    CatalogRecords::RecordPage first = items;
    index.replace(list, first);
    CatalogRecords::CataloguePage repeat = CatalogRecords::parseCataloguePage(body, kind.item, kind.group);
    FUZZ_CHECK(index.append(list, std::move(repeat.items)) == 0, QStringLiteral("a page of listed ids added records"));
    FUZZ_CHECK(list.size() == items.records.size() && index.inStepWith(list), QString::fromLatin1(kind.name));
    return 0;
}
