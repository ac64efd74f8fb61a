#pragma once

// Catalogue records built from the backend's JSON. Each builder keeps exactly
// the keys the UI and the playback controllers read, with typed defaults, so a
// missing or mistyped value never reaches QML as undefined.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace CatalogRecords {

// Equal strings handed out as one shared copy. A catalogue repeats a few
// values across tens of thousands of records (group titles, transports,
// status words, the logo and variant key of a channel's variants); each
// record holding its own copy of them cost about a tenth of the catalogue's
// memory. Safe on any thread: pages are built on workers, several at once.
// The table is bounded by entries and by characters: once full it starts
// afresh (values shared so far stay shared), so a backend sending endless
// distinct values cannot make it grow without end. Long values are never
// shared (they are seldom repeated and would fill the table).
class SharedStrings
{
public:
    explicit SharedStrings(qsizetype maxEntries = 1 << 16, qsizetype maxCharacters = 1 << 21,
                           qsizetype maxLength = 256);
    QString share(QString value);
    qsizetype size() const;
    void clear();

private:
    mutable QMutex m_mutex;
    QSet<QString> m_values;
    qsizetype m_characters = 0;
    const qsizetype m_maxEntries;
    const qsizetype m_maxCharacters;
    const qsizetype m_maxLength;
};
// The table the record builders share their values through.
SharedStrings &sharedValues();

// Channel record: twelve keys, each read from the JSON key of the same name.
QVariantMap channelRecord(const QJsonValue &item);
// Live group entry: the whole group object, every key kept.
QVariantMap liveGroupEntry(const QJsonValue &group);
// Movie record: six keys, poster falling back to "stream_icon", then "streamImageUrl".
QVariantMap movieRecord(const QJsonValue &item);
// Movie group entry: only "title", "count" and "kind".
QVariantMap movieGroupEntry(const QJsonValue &group);
// Episode record: six keys (also used for a series' "featuredEpisode").
QVariantMap episodeRecord(const QJsonValue &item);
// Season record: four keys, its episodes in delivered order.
QVariantMap seasonRecord(const QJsonValue &item);
// Series record: eight keys with nested seasons and episodes. A featured
// episode equal to one of the seasons' episodes is that same record, not a copy.
QVariantMap seriesRecord(const QJsonValue &item);

using RecordBuilder = QVariantMap (*)(const QJsonValue &);

// One entry per element of a JSON array (an empty list when the value is not an array).
QVariantList buildList(const QJsonValue &array, RecordBuilder build, qsizetype maxEntries = 0,
                       qsizetype *dropped = nullptr);

// "id" of a built record as stored (always a string; empty when the backend gave none).
QString recordId(const QVariantMap &record);

// The records of one reply, built on a worker thread so that the GUI thread
// only has to take them over. ids[i] is the id of records[i]; firstPositions
// maps each id to its first position, ready to become the index of a list the
// page replaces.
struct RecordPage
{
    QVariantList records;
    QList<QString> ids;
    QHash<QString, qsizetype> firstPositions;
    // After RecordIdIndex::replace: the index's spare copy of the previous
    // list, to be freed with it.
    QVariantList spare;
};
RecordPage buildPage(const QJsonValue &array, RecordBuilder build);
// The same for at most maxRecords elements (0: all of them).
RecordPage buildPage(const QJsonValue &array, RecordBuilder build, qsizetype maxRecords);

// A catalogue reply as the worker leaves it: "items" built, "groups" built
// (empty without a group builder), "total" as delivered.
struct CataloguePage
{
    RecordPage items;
    QVariantList groups;
    QJsonValue total;
    // Items and groups left out because the reply carried more than asked for.
    qsizetype dropped = 0;
};
// Parses and builds a whole catalogue reply; a body that is not a JSON
// object gives an empty page. Safe to run on any thread. Replies over 1 MB
// are built item by item after their document is freed (see the source).
// maxRecords > 0: only the first maxRecords items and groups are built, the
// rest counted in dropped.
CataloguePage parseCataloguePage(const QByteArray &body, RecordBuilder item, RecordBuilder group,
                                 qsizetype maxRecords = 0);

} // namespace CatalogRecords

// The hash index of the ids of a paged record list: id -> position of the
// first record with that id. Appending a page costs in proportion to the page,
// not to everything listed so far, and a lookup by id does not walk the list.
// The list itself stays a plain QVariantList (it is the property the UI reads);
// the index travels beside it and every change of the list goes through here.
// A first page replaces the list and keeps duplicates as delivered (the index
// points at the first); a follow-up page skips every record whose id is
// already listed, including ids listed earlier from the same page. Empty ids
// are ids like any other: once a record with an empty id is listed, a
// follow-up record with an empty id is skipped.
//
// A reader may keep the list it was handed (a QML binding keeps the value
// until the next change). Appending to a list someone still holds copies it
// whole, so the index keeps a spare: a second list holding an earlier version
// of the same records. When the list is held and the spare is not, the spare
// is brought up to date (the pages it lacks) and takes the list's place; the
// held list becomes the spare, free again once its reader moves on to the
// newer list. Appending then costs in proportion to the page even while the
// previous list is held. A reader that keeps every version gets the plain
// copy-on-write behaviour: holders never see a list they hold change.
class RecordIdIndex
{
public:
    bool contains(const QString &id) const { return m_positions.contains(id); }
    qsizetype size() const { return m_positions.size(); }
    // Position of the first record with this id, -1 when none.
    qsizetype positionOf(const QString &id) const { return m_positions.value(id, -1); }
    // False when the list was changed behind the index's back (then it must
    // not be trusted until the next replace, append or rebuild).
    bool inStepWith(const QVariantList &list) const { return list.size() == m_indexedCount; }

    // Replace mode: one record per array element, duplicates included.
    void replace(QVariantList &list, const QJsonValue &items, CatalogRecords::RecordBuilder build);
    // Append mode: returns how many records were added.
    qsizetype append(QVariantList &list, const QJsonValue &items, CatalogRecords::RecordBuilder build);
    // The same two with records built beforehand. Replacing swaps the page's
    // records and positions in, in constant time, and leaves the page holding
    // the previous list and positions, so the caller decides where they are
    // freed. Appending costs in proportion to the page.
    void replace(QVariantList &list, CatalogRecords::RecordPage &page);
    qsizetype append(QVariantList &list, CatalogRecords::RecordPage &&page);
    // For a list that was emptied or replaced elsewhere.
    void rebuild(const QVariantList &list);
    void clear();

private:
    // Lets the spare take a held list's place (see above).
    void takeSpare(QVariantList &list);
    void leave(const QVariantList &list);

    QHash<QString, qsizetype> m_positions;
    // Holds a prefix of the list (an earlier version of it) or nothing.
    QVariantList m_spare;
    // Storage of the list as this index last left it: any other storage
    // means the list was replaced elsewhere and the spare is not its prefix.
    const QVariant *m_leftData = nullptr;
    // Size of the list this index was last in step with: a list emptied
    // behind its back (the session reset) is noticed and indexed afresh.
    qsizetype m_indexedCount = 0;
};
