/*
 * Presents a list of record maps as a Qt item model, taken either from a named property of a
 * client object or, without a client, from rows set directly. Each change ends in apply(), which
 * compares the new list with the first and last records of the previous one and reports either
 * appended rows or a full reset. The model keeps only the count, those two records and an id
 * index; data() and get() read the records from the current list.
 */
#include "app/LiveChannelListModel.h"

#include <QMetaProperty>

namespace {

const QString kId = QStringLiteral("id");

// True when both are the same map, not merely equal ones: the client copies
// the records of the old list into the new one when it appends a page, and
// builds fresh records for a new listing.
bool sharedRecord(const QVariant &a, const QVariant &b)
{
    // The casts below read the variant's storage directly, so both must really hold a QVariantMap.
    if (a.metaType().id() != QMetaType::QVariantMap || b.metaType().id() != QMetaType::QVariantMap)
        return false;
    return static_cast<const QVariantMap *>(a.constData())->isSharedWith(*static_cast<const QVariantMap *>(b.constData()));
}

} // namespace

LiveChannelListModel::LiveChannelListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void LiveChannelListModel::setClient(QObject *client)
{
    if (m_client == client)
        return;
    m_client = client;
    rebind();
    emit clientChanged();
}

void LiveChannelListModel::setListProperty(const QString &name)
{
    if (m_listProperty == name)
        return;
    m_listProperty = name;
    rebind();
    emit listPropertyChanged();
}

void LiveChannelListModel::rebind()
{
    // Without this, the previous client or property would go on triggering reload().
    disconnect(m_notifyConnection);
    m_notifyConnection = {};
    m_propertyIndex = -1;
    if (m_client) {
        const QMetaObject *meta = m_client->metaObject();
        m_propertyIndex = meta->indexOfProperty(m_listProperty.toUtf8().constData());
        if (m_propertyIndex >= 0) {
            const QMetaProperty property = meta->property(m_propertyIndex);
            if (property.hasNotifySignal()) {
                // The notify signal is known only at run time, so the connection needs the slot as
                // a QMetaMethod too. The lookup goes by signature: reload() must stay a slot
                // without arguments.
                const int slot = metaObject()->indexOfSlot("reload()");
                m_notifyConnection = connect(m_client, property.notifySignal(), this, metaObject()->method(slot));
            }
        }
    }
    reload();
}

QVariantList LiveChannelListModel::rows() const
{
    if (!m_client)
        return m_ownRows;
    // A client without the named property gives an empty list; rows set by hand are not shown in
    // its place.
    if (m_propertyIndex < 0)
        return {};
    return m_client->metaObject()->property(m_propertyIndex).read(m_client).toList();
}

void LiveChannelListModel::reload()
{
    apply(rows());
}

void LiveChannelListModel::setRows(const QVariantList &rows)
{
    // While a client is set its property is the only source, and rows handed in here are dropped,
    // not kept for later.
    if (m_client)
        return;
    m_ownRows = rows;
    apply(rows);
}

void LiveChannelListModel::apply(const QVariantList &rows)
{
    const qsizetype oldCount = m_count;
    const qsizetype newCount = rows.size();

    // A further page keeps the old records and adds to the end; the first and
    // last old records still shared with the new list prove it cheaply.
    const bool extends = newCount >= oldCount
                         && (oldCount == 0
                             || (sharedRecord(m_firstRecord, rows.first())
                                 && sharedRecord(m_lastRecord, rows.at(oldCount - 1))));
    // Also taken when an empty list follows an empty one. A first fill counts as an extension too:
    // 0 to 50 rows is an insert, not a reset.
    if (extends && newCount == oldCount)
        return; // the same rows; nothing a view shows has changed

    if (extends) {
        // Both ends are inclusive: growing from 200 to 300 rows announces 200 to 299.
        beginInsertRows(QModelIndex(), int(oldCount), int(newCount - 1));
        m_count = newCount;
        indexRows(rows, oldCount);
    } else {
        beginResetModel();
        m_count = newCount;
        m_rowById.clear();
        indexRows(rows, 0);
    }
    // Holding these variants keeps their maps alive, so the next sharedRecord() check cannot
    // mistake a new map at a reused address for the old one. They are set before the end calls,
    // because views may call back into the model from there.
    m_firstRecord = newCount > 0 ? rows.first() : QVariant();
    m_lastRecord = newCount > 0 ? rows.last() : QVariant();
    if (extends) {
        endInsertRows();
    } else {
        endResetModel();
        ++m_resetCount;
        emit resetCountChanged();
    }
    // Raised for inserts and resets alike. Replacing 50 rows with 50 others changes the revision
    // but emits no countChanged.
    ++m_revision;
    emit revisionChanged();
    if (oldCount != newCount)
        emit countChanged();
}

void LiveChannelListModel::indexRows(const QVariantList &rows, qsizetype from)
{
    for (qsizetype i = from; i < rows.size(); ++i) {
        const QVariant &row = rows.at(i);
        const QString id = row.metaType().id() == QMetaType::QVariantMap
                               ? static_cast<const QVariantMap *>(row.constData())->value(kId).toString()
                               : QString();
        // The first row with an id wins, so a later page never moves an id already indexed: ids a,
        // b, a map a to 0. Rows that are not maps are indexed under the empty id.
        if (!m_rowById.contains(id))
            m_rowById.insert(id, int(i));
    }
}

int LiveChannelListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_count);
}

QVariant LiveChannelListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_count)
        return {};
    const QVariantList list = rows();
    // rows() reads the client's property afresh, and that list may already be shorter than m_count
    // before reload() has run, so the index is checked against both.
    if (index.row() >= list.size())
        return {};
    const QVariant row = list.at(index.row());
    if (role == ChannelRole)
        return row;
    const QVariantMap record = row.toMap();
    switch (role) {
    case ChannelIdRole:
        return record.value(kId).toString();
    case TitleRole:
    case Qt::DisplayRole:
        return record.value(QStringLiteral("title")).toString();
    case GroupTitleRole:
        return record.value(QStringLiteral("groupTitle")).toString();
    case LogoUrlRole:
        return record.value(QStringLiteral("logoUrl")).toString();
    case PlaybackAllowedRole:
        // Playable unless the record says exactly false.
        return record.value(QStringLiteral("playbackAllowed"), true) != QVariant(false);
    default:
        return {};
    }
}

QHash<int, QByteArray> LiveChannelListModel::roleNames() const
{
    return {
        {ChannelRole, "channel"},
        {ChannelIdRole, "channelId"},
        {TitleRole, "title"},
        {GroupTitleRole, "groupTitle"},
        {LogoUrlRole, "logoUrl"},
        {PlaybackAllowedRole, "playbackAllowed"},
    };
}

QVariantMap LiveChannelListModel::get(int row) const
{
    if (row < 0 || row >= m_count)
        return {};
    const QVariantList list = rows();
    return row < list.size() ? list.at(row).toMap() : QVariantMap();
}

int LiveChannelListModel::indexOfId(const QString &id) const
{
    return m_rowById.value(id, -1);
}

QVariantMap LiveChannelListModel::channelById(const QString &id) const
{
    // An unknown id gives row -1, which get() answers with an empty map.
    return get(indexOfId(id));
}
