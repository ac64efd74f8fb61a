#include "api/CatalogRecords.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <utility>

namespace {

// Keys are static literals: thousands of records share them without allocating.
const QString kId = QStringLiteral("id");
const QString kTitle = QStringLiteral("title");
const QString kGroupTitle = QStringLiteral("groupTitle");
const QString kLogoUrl = QStringLiteral("logoUrl");
const QString kStreamUrl = QStringLiteral("streamUrl");
const QString kPlaybackAllowed = QStringLiteral("playbackAllowed");
const QString kTransport = QStringLiteral("transport");
const QString kVariantGroupKey = QStringLiteral("variantGroupKey");
const QString kQualityRank = QStringLiteral("qualityRank");
const QString kHealthStatus = QStringLiteral("healthStatus");
const QString kIsVerified = QStringLiteral("isVerified");
const QString kLastCheckedAt = QStringLiteral("lastCheckedAt");
const QString kPosterUrl = QStringLiteral("posterUrl");
const QString kStreamIcon = QStringLiteral("stream_icon");
const QString kStreamImageUrl = QStringLiteral("streamImageUrl");
const QString kCount = QStringLiteral("count");
const QString kKind = QStringLiteral("kind");
const QString kSeasonNumber = QStringLiteral("seasonNumber");
const QString kEpisodeNumber = QStringLiteral("episodeNumber");
const QString kEpisodeCount = QStringLiteral("episodeCount");
const QString kSeasonCount = QStringLiteral("seasonCount");
const QString kEpisodes = QStringLiteral("episodes");
const QString kSeasons = QStringLiteral("seasons");
const QString kFeaturedEpisode = QStringLiteral("featuredEpisode");
const QString kItems = QStringLiteral("items");
const QString kGroups = QStringLiteral("groups");
const QString kTotal = QStringLiteral("total");

// Typed reads: anything of another JSON type, or missing, gives the default.
// QJsonValue::toInt already refuses non-integral and out-of-range numbers.
inline QString str(const QJsonObject &o, const QString &key) { return o.value(key).toString(); }
inline int integer(const QJsonObject &o, const QString &key, int fallback) { return o.value(key).toInt(fallback); }
inline bool boolean(const QJsonObject &o, const QString &key) { return o.value(key).toBool(false); }

QString posterOf(const QJsonObject &o)
{
    QString poster = str(o, kPosterUrl);
    if (poster.isEmpty())
        poster = str(o, kStreamIcon);
    if (poster.isEmpty())
        poster = str(o, kStreamImageUrl);
    return poster;
}

} // namespace

namespace CatalogRecords {

QVariantMap channelRecord(const QJsonValue &item)
{
    const QJsonObject o = item.toObject();
    QVariantMap r;
    r.insert(kId, str(o, kId));
    r.insert(kTitle, str(o, kTitle));
    r.insert(kGroupTitle, str(o, kGroupTitle));
    r.insert(kLogoUrl, str(o, kLogoUrl));
    r.insert(kStreamUrl, str(o, kStreamUrl));
    r.insert(kPlaybackAllowed, boolean(o, kPlaybackAllowed));
    r.insert(kTransport, str(o, kTransport));
    r.insert(kVariantGroupKey, str(o, kVariantGroupKey));
    r.insert(kQualityRank, integer(o, kQualityRank, -1));
    r.insert(kHealthStatus, str(o, kHealthStatus));
    r.insert(kIsVerified, boolean(o, kIsVerified));
    r.insert(kLastCheckedAt, str(o, kLastCheckedAt));
    return r;
}

QVariantMap liveGroupEntry(const QJsonValue &group)
{
    return group.toObject().toVariantMap();
}

QVariantMap movieRecord(const QJsonValue &item)
{
    const QJsonObject o = item.toObject();
    QVariantMap r;
    r.insert(kId, str(o, kId));
    r.insert(kTitle, str(o, kTitle));
    r.insert(kPosterUrl, posterOf(o));
    r.insert(kGroupTitle, str(o, kGroupTitle));
    r.insert(kStreamUrl, str(o, kStreamUrl));
    r.insert(kPlaybackAllowed, boolean(o, kPlaybackAllowed));
    return r;
}

QVariantMap movieGroupEntry(const QJsonValue &group)
{
    const QJsonObject o = group.toObject();
    QVariantMap r;
    r.insert(kTitle, str(o, kTitle));
    r.insert(kCount, integer(o, kCount, 0));
    r.insert(kKind, str(o, kKind));
    return r;
}

QVariantMap episodeRecord(const QJsonValue &item)
{
    const QJsonObject o = item.toObject();
    QVariantMap r;
    r.insert(kId, str(o, kId));
    r.insert(kTitle, str(o, kTitle));
    r.insert(kSeasonNumber, integer(o, kSeasonNumber, 0));
    r.insert(kEpisodeNumber, integer(o, kEpisodeNumber, 0));
    r.insert(kStreamUrl, str(o, kStreamUrl));
    r.insert(kPlaybackAllowed, boolean(o, kPlaybackAllowed));
    return r;
}

QVariantMap seasonRecord(const QJsonValue &item)
{
    const QJsonObject o = item.toObject();
    QVariantMap r;
    r.insert(kSeasonNumber, integer(o, kSeasonNumber, 0));
    r.insert(kTitle, str(o, kTitle));
    r.insert(kEpisodeCount, integer(o, kEpisodeCount, 0));
    r.insert(kEpisodes, buildList(o.value(kEpisodes), &episodeRecord));
    return r;
}

QVariantMap seriesRecord(const QJsonValue &item)
{
    const QJsonObject o = item.toObject();
    QVariantMap r;
    r.insert(kId, str(o, kId));
    r.insert(kTitle, str(o, kTitle));
    r.insert(kPosterUrl, posterOf(o));
    r.insert(kGroupTitle, str(o, kGroupTitle));
    r.insert(kSeasonCount, integer(o, kSeasonCount, 0));
    r.insert(kEpisodeCount, integer(o, kEpisodeCount, 0));
    const QJsonObject featured = o.value(kFeaturedEpisode).toObject();
    r.insert(kFeaturedEpisode, featured.isEmpty() ? QVariantMap() : episodeRecord(featured));
    r.insert(kSeasons, buildList(o.value(kSeasons), &seasonRecord));
    return r;
}

QVariantList buildList(const QJsonValue &array, RecordBuilder build)
{
    const QJsonArray items = array.toArray();
    QVariantList list;
    list.reserve(items.size());
    for (const QJsonValue &item : items)
        list.append(build(item));
    return list;
}

QString recordId(const QVariantMap &record)
{
    return record.value(kId).toString();
}

RecordPage buildPage(const QJsonValue &array, RecordBuilder build)
{
    const QJsonArray items = array.toArray();
    RecordPage page;
    page.records.reserve(items.size());
    page.ids.reserve(items.size());
    page.firstPositions.reserve(items.size());
    for (const QJsonValue &item : items) {
        QVariantMap record = build(item);
        QString id = recordId(record);
        if (!page.firstPositions.contains(id))
            page.firstPositions.insert(id, page.records.size());
        page.ids.append(std::move(id));
        page.records.append(std::move(record));
    }
    return page;
}

CataloguePage parseCataloguePage(const QByteArray &body, RecordBuilder item, RecordBuilder group)
{
    CataloguePage page;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return page;
    const QJsonObject object = document.object();
    page.items = buildPage(object.value(kItems), item);
    if (group)
        page.groups = buildList(object.value(kGroups), group);
    page.total = object.value(kTotal);
    return page;
}

} // namespace CatalogRecords

void RecordIdIndex::replace(QVariantList &list, const QJsonValue &items, CatalogRecords::RecordBuilder build)
{
    const QJsonArray array = items.toArray();
    QVariantList fresh;
    fresh.reserve(array.size());
    QHash<QString, qsizetype> positions;
    positions.reserve(array.size());
    for (const QJsonValue &item : array) {
        QVariantMap record = build(item);
        QString id = CatalogRecords::recordId(record);
        if (!positions.contains(id))
            positions.insert(std::move(id), fresh.size());
        fresh.append(std::move(record));
    }
    list = std::move(fresh);
    m_positions = std::move(positions);
    m_indexedCount = list.size();
}

qsizetype RecordIdIndex::append(QVariantList &list, const QJsonValue &items, CatalogRecords::RecordBuilder build)
{
    if (!inStepWith(list))
        rebuild(list);
    const QJsonArray array = items.toArray();
    qsizetype added = 0;
    for (const QJsonValue &item : array) {
        QVariantMap record = build(item);
        QString id = CatalogRecords::recordId(record);
        if (m_positions.contains(id))
            continue;
        m_positions.insert(std::move(id), list.size());
        // Appends in place: the list is copied only when someone still holds
        // the previous value (copy-on-write), never rebuilt record by record.
        list.append(std::move(record));
        ++added;
    }
    m_indexedCount = list.size();
    return added;
}

void RecordIdIndex::replace(QVariantList &list, CatalogRecords::RecordPage &page)
{
    std::swap(list, page.records);
    std::swap(m_positions, page.firstPositions);
    page.ids.clear();
    m_indexedCount = list.size();
}

qsizetype RecordIdIndex::append(QVariantList &list, CatalogRecords::RecordPage &&page)
{
    if (!inStepWith(list))
        rebuild(list);
    qsizetype added = 0;
    for (qsizetype i = 0; i < page.records.size(); ++i) {
        QString &id = page.ids[i];
        if (m_positions.contains(id))
            continue;
        m_positions.insert(std::move(id), list.size());
        list.append(std::move(page.records[i]));
        ++added;
    }
    m_indexedCount = list.size();
    return added;
}

void RecordIdIndex::rebuild(const QVariantList &list)
{
    QHash<QString, qsizetype> positions;
    positions.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        QString id = CatalogRecords::recordId(list.at(i).toMap());
        if (!positions.contains(id))
            positions.insert(std::move(id), i);
    }
    m_positions = std::move(positions);
    m_indexedCount = list.size();
}

void RecordIdIndex::clear()
{
    // Assigning an empty hash gives the memory back; clear() keeps capacity.
    m_positions = QHash<QString, qsizetype>();
    m_indexedCount = 0;
}
