#include "api/CatalogRecords.h"

#include <algorithm>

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
// For values that repeat across records.
inline QString common(const QJsonObject &o, const QString &key)
{
    // A missing or non-string value arrives as an empty string, which share() hands back without
    // touching the table.
    return CatalogRecords::sharedValues().share(str(o, key));
}

// The first non-empty value wins, and a key holding "" or a non-string counts as absent:
// {"posterUrl": "", "stream_icon": "a.png"} gives "a.png". With none of the three the result is
// empty.
QString posterOf(const QJsonObject &o)
{
    QString poster = str(o, kPosterUrl);
    if (poster.isEmpty())
        poster = str(o, kStreamIcon);
    if (poster.isEmpty())
        poster = str(o, kStreamImageUrl);
    return poster;
}

// The featured episode is usually one of the seasons' episodes: the same
// record is kept once.
QVariantMap sameEpisodeIn(const QVariantList &seasons, QVariantMap episode)
{
    const QVariant id = episode.value(kId);
    for (const QVariant &season : seasons) {
        const QVariantList episodes = season.toMap().value(kEpisodes).toList();
        for (const QVariant &candidate : episodes) {
            // Points into the variant to avoid copying a map per candidate. The pointer may only
            // be dereferenced once the metaType test has passed, so that test has to stay first in
            // the condition.
            const QVariantMap *e = static_cast<const QVariantMap *>(candidate.constData());
            // The id settles most candidates cheaply. The full comparison is still needed: an
            // episode with the same id but, say, another stream URL must not replace the featured
            // one.
            if (candidate.metaType() == QMetaType::fromType<QVariantMap>() && e->value(kId) == id && *e == episode)
                return *e;
        }
    }
    return episode;
}

} // namespace

namespace CatalogRecords {

SharedStrings::SharedStrings(qsizetype maxEntries, qsizetype maxCharacters, qsizetype maxLength)
    : m_maxEntries(maxEntries), m_maxCharacters(maxCharacters), m_maxLength(maxLength)
{
}

// On a hit the caller gets the table's string and its own duplicate is freed with the parameter.
// On a miss the value goes into the table, and the returned string shares its data with that
// entry.
QString SharedStrings::share(QString value)
{
    // Needs no lock, since m_maxLength is const and value belongs to this call.
    if (value.isEmpty() || value.size() > m_maxLength)
        return value;
    const QMutexLocker lock(&m_mutex);
    const auto it = m_values.constFind(value);
    if (it != m_values.constEnd())
        return *it;
    // With the default limits the table restarts once it holds 65,536 entries, or when the new
    // value would take it past 2,097,152 characters. The check follows the lookup, so a value
    // already present never causes a restart.
    if (m_values.size() >= m_maxEntries || m_characters + value.size() > m_maxCharacters) {
        m_values = QSet<QString>();
        m_characters = 0;
    }
    m_values.insert(value);
    // A running sum of the sizes inserted, so it has to be reset wherever m_values is emptied.
    m_characters += value.size();
    return value;
}

qsizetype SharedStrings::size() const
{
    const QMutexLocker lock(&m_mutex);
    return m_values.size();
}

void SharedStrings::clear()
{
    const QMutexLocker lock(&m_mutex);
    m_values = QSet<QString>();
    m_characters = 0;
}

SharedStrings &sharedValues()
{
    // C++ guarantees that a local static is initialised once even when several threads arrive
    // together, so workers may make the first call at the same time.
    static SharedStrings table;
    return table;
}

QVariantMap channelRecord(const QJsonValue &item)
{
    const QJsonObject o = item.toObject();
    QVariantMap r;
    r.insert(kId, str(o, kId));
    r.insert(kTitle, str(o, kTitle));
    r.insert(kGroupTitle, common(o, kGroupTitle));
    r.insert(kLogoUrl, common(o, kLogoUrl));
    r.insert(kStreamUrl, str(o, kStreamUrl));
    r.insert(kPlaybackAllowed, boolean(o, kPlaybackAllowed));
    r.insert(kTransport, common(o, kTransport));
    r.insert(kVariantGroupKey, common(o, kVariantGroupKey));
    // A missing rank becomes -1, which keeps it apart from a delivered rank of 0. The integers in
    // the other builders fall back to 0.
    r.insert(kQualityRank, integer(o, kQualityRank, -1));
    r.insert(kHealthStatus, common(o, kHealthStatus));
    r.insert(kIsVerified, boolean(o, kIsVerified));
    r.insert(kLastCheckedAt, common(o, kLastCheckedAt));
    return r;
}

QVariantMap liveGroupEntry(const QJsonValue &group)
{
    // No defaults are filled in here: a key the backend left out is absent from the map, and
    // values keep their delivered types. A non-object gives an empty map.
    return group.toObject().toVariantMap();
}

QVariantMap movieRecord(const QJsonValue &item)
{
    const QJsonObject o = item.toObject();
    QVariantMap r;
    r.insert(kId, str(o, kId));
    r.insert(kTitle, str(o, kTitle));
    r.insert(kPosterUrl, posterOf(o));
    r.insert(kGroupTitle, common(o, kGroupTitle));
    r.insert(kStreamUrl, str(o, kStreamUrl));
    r.insert(kPlaybackAllowed, boolean(o, kPlaybackAllowed));
    return r;
}

QVariantMap movieGroupEntry(const QJsonValue &group)
{
    // A value that is not an object reads as an empty one, so the entry still has its three keys:
    // empty title and kind, count 0.
    const QJsonObject o = group.toObject();
    QVariantMap r;
    r.insert(kTitle, str(o, kTitle));
    r.insert(kCount, integer(o, kCount, 0));
    r.insert(kKind, common(o, kKind));
    return r;
}

QVariantMap episodeRecord(const QJsonValue &item)
{
    const QJsonObject o = item.toObject();
    QVariantMap r;
    r.insert(kId, str(o, kId));
    r.insert(kTitle, common(o, kTitle)); // "1. Bölüm" in every series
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
    r.insert(kTitle, common(o, kTitle));
    // Taken as delivered, not counted from the episodes below, so the two can differ.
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
    r.insert(kGroupTitle, common(o, kGroupTitle));
    r.insert(kSeasonCount, integer(o, kSeasonCount, 0));
    r.insert(kEpisodeCount, integer(o, kEpisodeCount, 0));
    // Built before the featured episode, which is looked up among these finished records. The
    // match works because episodeRecord makes both sides, giving them the same keys and defaults.
    const QVariantList seasons = buildList(o.value(kSeasons), &seasonRecord);
    const QJsonObject featured = o.value(kFeaturedEpisode).toObject();
    // A missing, mistyped or empty object gives an empty map here, not an episode made up of
    // default values.
    r.insert(kFeaturedEpisode, featured.isEmpty() ? QVariantMap() : sameEpisodeIn(seasons, episodeRecord(featured)));
    r.insert(kSeasons, seasons);
    return r;
}

QVariantList buildList(const QJsonValue &array, RecordBuilder build, qsizetype maxEntries, qsizetype *dropped)
{
    const QJsonArray items = array.toArray();
    const qsizetype kept = maxEntries > 0 ? std::min(items.size(), maxEntries) : items.size();
    if (dropped)
        *dropped += items.size() - kept;
    QVariantList list;
    list.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i)
        list.append(build(items.at(i)));
    return list;
}

QString recordId(const QVariantMap &record)
{
    return record.value(kId).toString();
}

namespace {

// Appends the id and the record together, which keeps ids[i] and records[i] paired.
void addToPage(RecordPage &page, QVariantMap record)
{
    QString id = recordId(record);
    // The size before the append is the new record's position, and a repeated id keeps its first
    // one: ids a, b, a give a at 0 and b at 1. The id is moved away below, so this insert has to
    // come first.
    if (!page.firstPositions.contains(id))
        page.firstPositions.insert(id, page.records.size());
    page.ids.append(std::move(id));
    page.records.append(std::move(record));
}

RecordPage pageOfSize(qsizetype size)
{
    RecordPage page;
    page.records.reserve(size);
    page.ids.reserve(size);
    page.firstPositions.reserve(size);
    return page;
}

// Items written out by parseCataloguePage, one single-element array each.
RecordPage buildPage(const QList<QByteArray> &itemTexts, RecordBuilder build)
{
    RecordPage page = pageOfSize(itemTexts.size());
    // The parsed document is a temporary that dies with each statement, so only one item's JSON is
    // in memory at a time.
    for (const QByteArray &text : itemTexts)
        addToPage(page, build(QJsonDocument::fromJson(text).array().at(0)));
    return page;
}

} // namespace

RecordPage buildPage(const QJsonValue &array, RecordBuilder build)
{
    return buildPage(array, build, 0);
}

RecordPage buildPage(const QJsonValue &array, RecordBuilder build, qsizetype maxRecords)
{
    const QJsonArray items = array.toArray();
    const qsizetype kept = maxRecords > 0 ? std::min(items.size(), maxRecords) : items.size();
    RecordPage page = pageOfSize(kept);
    for (qsizetype i = 0; i < kept; ++i)
        addToPage(page, build(items.at(i)));
    return page;
}

CataloguePage parseCataloguePage(const QByteArray &body, RecordBuilder item, RecordBuilder group,
                                 qsizetype maxRecords)
{
    constexpr qsizetype kLargeReplyBytes = 1024 * 1024;
    CataloguePage page;
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return page;
    if (body.size() <= kLargeReplyBytes) {
        const QJsonObject object = document.object();
        const QJsonValue items = object.value(kItems);
        page.items = buildPage(items, item, maxRecords);
        page.dropped = items.toArray().size() - page.items.records.size();
        if (group)
            page.groups = buildList(object.value(kGroups), group, maxRecords, &page.dropped);
        page.total = object.value(kTotal);
        return page;
    }
    // Parsing leaves freed buffers scattered through the memory the document
    // took; records built while it is alive land between them, and once it
    // is freed the heap cannot hand those pages back (a 4 MB series reply
    // held twice the memory of its records). So every item of a large reply
    // is copied out as text and the document freed before any item's record
    // is built; each item is then parsed on its own, its buffers reused by
    // the next. A page of the usual size leaves little behind and is built
    // straight from its document, which costs less.
    QList<QByteArray> itemTexts;
    {
        const QJsonObject object = document.object();
        if (group)
            page.groups = buildList(object.value(kGroups), group, maxRecords, &page.dropped);
        page.total = object.value(kTotal);
        const QJsonArray items = object.value(kItems).toArray();
        const qsizetype kept = maxRecords > 0 ? std::min(items.size(), maxRecords) : items.size();
        page.dropped += items.size() - kept;
        itemTexts.reserve(kept);
        for (qsizetype i = 0; i < kept; ++i)
            itemTexts.append(QJsonDocument(QJsonArray{items.at(i)}).toJson(QJsonDocument::Compact));
    }
    document = QJsonDocument();
    page.items = buildPage(itemTexts, item);
    return page;
}

} // namespace CatalogRecords

// Builds the new list and positions aside and moves both in at the end, so the old list stays
// untouched while the builder runs.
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
    // The spare holds records of the list just replaced and is no longer a prefix of this one.
    m_spare = QVariantList();
    leave(list);
}

qsizetype RecordIdIndex::append(QVariantList &list, const QJsonValue &items, CatalogRecords::RecordBuilder build)
{
    // Positions recorded for a list of another size cannot be relied on for skipping duplicates,
    // so the index is made anew first.
    if (!inStepWith(list))
        rebuild(list);
    const QJsonArray array = items.toArray();
    // With nothing to append there is no copy to avoid, so the lists are left where they are.
    if (!array.isEmpty())
        takeSpare(list);
    qsizetype added = 0;
    for (const QJsonValue &item : array) {
        QVariantMap record = build(item);
        QString id = CatalogRecords::recordId(record);
        if (m_positions.contains(id))
            continue;
        // The size before the append is the record's position. Entering the id at once also
        // catches repeats within the page: with a and b listed, a page of b, c, c adds one c at
        // position 2 and returns 1.
        m_positions.insert(std::move(id), list.size());
        // Appends in place: the list is copied only when someone still holds
        // the previous value (copy-on-write), never rebuilt record by record.
        list.append(std::move(record));
        ++added;
    }
    // Has to follow the loop, since appending can move the list to other storage.
    leave(list);
    return added;
}

void RecordIdIndex::replace(QVariantList &list, CatalogRecords::RecordPage &page)
{
    std::swap(list, page.records);
    std::swap(m_positions, page.firstPositions);
    // These ids belong to the records just given away, not to the previous list the page now
    // holds.
    page.ids.clear();
    // The old spare leaves with the page, so its memory is freed wherever the caller drops the
    // page.
    page.spare = std::exchange(m_spare, QVariantList());
    leave(list);
}

qsizetype RecordIdIndex::append(QVariantList &list, CatalogRecords::RecordPage &&page)
{
    if (!inStepWith(list))
        rebuild(list);
    if (!page.records.isEmpty())
        takeSpare(list);
    qsizetype added = 0;
    for (qsizetype i = 0; i < page.records.size(); ++i) {
        // A reference, so the id is moved out only if the record is new. Skipped ids and records
        // stay in the page and are freed with it.
        QString &id = page.ids[i];
        if (m_positions.contains(id))
            continue;
        m_positions.insert(std::move(id), list.size());
        list.append(std::move(page.records[i]));
        ++added;
    }
    leave(list);
    return added;
}

void RecordIdIndex::takeSpare(QVariantList &list)
{
    // A default-made empty list does not report itself as detached, so emptiness is tested first;
    // otherwise an index without a spare could never gain one.
    const bool spareHeld = !m_spare.isEmpty() && !m_spare.isDetached();
    // Each condition rules the exchange out: an unshared list can be appended to in place, a held
    // spare would itself be copied, other storage means the list was replaced elsewhere, and a
    // longer spare cannot be a prefix. constData() is used because data() would detach the held
    // list.
    if (list.isDetached() || spareHeld || list.constData() != m_leftData || m_spare.size() > list.size())
        return;
    // Only the records appended since the spare last was the list are added.
    for (qsizetype i = m_spare.size(); i < list.size(); ++i)
        m_spare.append(list.at(i));
    // With 100 records in the spare and 150 in the held list, 50 are added before the swap, and
    // the reader's storage becomes the spare. An empty spare takes all 150 once.
    std::swap(list, m_spare);
}

// Run last by whatever changed the list. The stored pointer is only compared, never dereferenced,
// so it may outlive its storage.
void RecordIdIndex::leave(const QVariantList &list)
{
    m_indexedCount = list.size();
    m_leftData = list.constData();
}

// Walks the whole list, so its cost grows with everything listed, not with one page.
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
    m_spare = QVariantList();
    leave(list);
}

void RecordIdIndex::clear()
{
    // Assigning an empty hash gives the memory back; clear() keeps capacity.
    m_positions = QHash<QString, qsizetype>();
    m_spare = QVariantList();
    // Zero matches only an empty list, so a list still holding records is indexed afresh by the
    // next append.
    m_indexedCount = 0;
    m_leftData = nullptr;
}
