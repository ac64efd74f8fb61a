// C++ type registered for QML: a catalogue list property as a list model
// (see the header).
#include "qmltypes/CatalogListModel.h"

#include <QMetaProperty>

namespace {

const QString kId = QStringLiteral("id");
const QString kTitle = QStringLiteral("title");
const QString kGroupTitle = QStringLiteral("groupTitle");
const QString kPlaybackAllowed = QStringLiteral("playbackAllowed");
const QString kFeaturedEpisode = QStringLiteral("featuredEpisode");
const QString kSeasons = QStringLiteral("seasons");
const QString kEpisodes = QStringLiteral("episodes");
// Where each kind keeps its picture, in order of preference: movies and series
// their poster (records not made by our builders may use one of the other
// names), channels their logo.
const QString kArtworkKeys[] = {QStringLiteral("posterUrl"), QStringLiteral("artworkUrl"),
                                QStringLiteral("streamImageUrl"), QStringLiteral("stream_icon"),
                                QStringLiteral("logoUrl")};

const QVariantMap *asMap(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QVariantMap ? static_cast<const QVariantMap *>(value.constData())
                                                           : nullptr;
}

// True when both are the same map, not merely equal ones: the client copies
// the records of the old list into the new one when it appends a page, and
// builds fresh records for a new listing.
bool sharedRecord(const QVariant &a, const QVariant &b)
{
    const QVariantMap *left = asMap(a);
    const QVariantMap *right = asMap(b);
    return left && right && left->isSharedWith(*right);
}

bool isBool(const QVariant &value, bool expected)
{
    return value.metaType().id() == QMetaType::Bool && value.toBool() == expected;
}

// The episode a series opens with: its featured episode when that has an id,
// else the first episode with an id; null when there is none.
const QVariantMap *leadEpisode(const QVariantMap &series)
{
    const auto featured = series.find(kFeaturedEpisode);
    if (featured != series.end()) {
        const QVariantMap *episode = asMap(*featured);
        if (episode && !episode->value(kId).toString().isEmpty())
            return episode;
    }
    const auto seasons = series.find(kSeasons);
    if (seasons == series.end() || seasons->metaType().id() != QMetaType::QVariantList)
        return nullptr;
    for (const QVariant &season : *static_cast<const QVariantList *>(seasons->constData())) {
        const QVariantMap *seasonMap = asMap(season);
        if (!seasonMap)
            continue;
        const auto episodes = seasonMap->find(kEpisodes);
        if (episodes == seasonMap->end() || episodes->metaType().id() != QMetaType::QVariantList)
            continue;
        for (const QVariant &episode : *static_cast<const QVariantList *>(episodes->constData())) {
            const QVariantMap *episodeMap = asMap(episode);
            if (episodeMap && !episodeMap->value(kId).toString().isEmpty())
                return episodeMap;
        }
    }
    return nullptr;
}

} // namespace

CatalogListModel::CatalogListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void CatalogListModel::setClient(QObject *client)
{
    if (m_client == client)
        return;
    m_client = client;
    rebind();
    emit clientChanged();
}

void CatalogListModel::setListProperty(const QString &name)
{
    if (m_listProperty == name)
        return;
    m_listProperty = name;
    rebind();
    emit listPropertyChanged();
}

void CatalogListModel::rebind()
{
    disconnect(m_notifyConnection);
    m_notifyConnection = {};
    m_propertyIndex = -1;
    if (m_client) {
        const QMetaObject *meta = m_client->metaObject();
        m_propertyIndex = meta->indexOfProperty(m_listProperty.toUtf8().constData());
        if (m_propertyIndex >= 0) {
            const QMetaProperty property = meta->property(m_propertyIndex);
            if (property.hasNotifySignal()) {
                const int slot = metaObject()->indexOfSlot("reload()");
                m_notifyConnection = connect(m_client, property.notifySignal(), this, metaObject()->method(slot));
            }
        }
    }
    reload();
}

QVariantList CatalogListModel::rows() const
{
    if (!m_client)
        return m_ownRows;
    if (m_propertyIndex < 0)
        return {};
    return m_client->metaObject()->property(m_propertyIndex).read(m_client).toList();
}

void CatalogListModel::reload()
{
    apply(rows());
}

void CatalogListModel::setRows(const QVariantList &rows)
{
    if (m_client)
        return;
    m_ownRows = rows;
    apply(rows);
}

void CatalogListModel::apply(const QVariantList &rows)
{
    const qsizetype oldCount = m_count;
    const qsizetype newCount = rows.size();

    // A further page keeps the old records and adds to the end; the first and
    // last old records still shared with the new list prove it cheaply.
    const bool extends = newCount >= oldCount
                         && (oldCount == 0
                             || (sharedRecord(m_firstRecord, rows.first())
                                 && sharedRecord(m_lastRecord, rows.at(oldCount - 1))));
    if (extends && newCount == oldCount)
        return; // the same rows; nothing a view shows has changed

    bool groupsDiffer = false;
    if (extends) {
        beginInsertRows(QModelIndex(), int(oldCount), int(newCount - 1));
        m_count = newCount;
        groupsDiffer = indexRows(rows, oldCount);
    } else {
        beginResetModel();
        m_count = newCount;
        m_rowById.clear();
        groupsDiffer = !m_groups.isEmpty();
        m_groups.clear();
        m_groupSeen.clear();
        groupsDiffer = indexRows(rows, 0) || groupsDiffer;
    }
    m_firstRecord = newCount > 0 ? rows.first() : QVariant();
    m_lastRecord = newCount > 0 ? rows.last() : QVariant();
    if (extends) {
        endInsertRows();
    } else {
        endResetModel();
        ++m_resetCount;
        emit resetCountChanged();
    }
    ++m_revision;
    emit revisionChanged();
    if (oldCount != newCount)
        emit countChanged();
    if (groupsDiffer)
        emit groupsChanged();
}

bool CatalogListModel::indexRows(const QVariantList &rows, qsizetype from)
{
    bool newGroup = false;
    for (qsizetype i = from; i < rows.size(); ++i) {
        const QVariantMap *record = asMap(rows.at(i));
        if (!record)
            continue;
        // Trimmed, and records without an id (a numeric one is not kept) are found by none.
        const QString id = record->value(kId).toString().trimmed();
        if (!id.isEmpty() && !m_rowById.contains(id))
            m_rowById.insert(id, int(i));
        const QString group = groupOf(*record);
        if (!group.isEmpty() && !m_groupSeen.contains(group)) {
            m_groupSeen.insert(group);
            m_groups.append(group);
            newGroup = true;
        }
    }
    return newGroup;
}

int CatalogListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_count);
}

QString CatalogListModel::titleOf(const QVariantMap &record)
{
    return record.value(kTitle).toString().trimmed();
}

QString CatalogListModel::groupOf(const QVariantMap &record)
{
    return record.value(kGroupTitle).toString().trimmed();
}

QString CatalogListModel::artworkOf(const QVariantMap &record)
{
    for (const QString &key : kArtworkKeys) {
        const QString url = record.value(key).toString().trimmed();
        if (!url.isEmpty())
            return url;
    }
    return {};
}

bool CatalogListModel::isPlayable(const QVariantMap &record)
{
    // A series is played by episode: it is playable when the episode it opens
    // with says so; an episode without the flag is not.
    if (record.contains(kSeasons) || record.contains(kFeaturedEpisode)) {
        const QVariantMap *episode = leadEpisode(record);
        return episode && isBool(episode->value(kPlaybackAllowed), true);
    }
    // Channels and movies are locked only when the record says exactly false.
    return !isBool(record.value(kPlaybackAllowed), false);
}

QVariant CatalogListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_count)
        return {};
    const QVariantList list = rows();
    if (index.row() >= list.size())
        return {};
    const QVariant &row = list.at(index.row());
    if (role == RecordRole)
        return row;
    static const QVariantMap empty;
    const QVariantMap *found = asMap(row);
    const QVariantMap &record = found ? *found : empty;
    switch (role) {
    case ItemIdRole:
        return record.value(kId).toString();
    case TitleRole:
    case Qt::DisplayRole:
        return titleOf(record);
    case GroupRole:
        return groupOf(record);
    case ArtworkRole:
        return artworkOf(record);
    case PlayableRole:
        return isPlayable(record);
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogListModel::roleNames() const
{
    return {
        {RecordRole, "record"},
        {ItemIdRole, "itemId"},
        {TitleRole, "title"},
        {GroupRole, "group"},
        {ArtworkRole, "artwork"},
        {PlayableRole, "playable"},
    };
}

QVariantMap CatalogListModel::get(int row) const
{
    if (row < 0 || row >= m_count)
        return {};
    const QVariantList list = rows();
    return row < list.size() ? list.at(row).toMap() : QVariantMap();
}

int CatalogListModel::indexOfId(const QString &id) const
{
    return m_rowById.value(id.trimmed(), -1);
}

QVariantMap CatalogListModel::recordById(const QString &id) const
{
    return get(indexOfId(id));
}
