#include "app/LiveChannelListModel.h"

#include <QMetaProperty>

namespace {

const QString kId = QStringLiteral("id");

// Two records are the same row when they are one shared map (the client copies
// the old list and appends to it) or, failing that, equal maps.
bool sameRecord(const QVariant &a, const QVariant &b)
{
    if (a.metaType().id() == QMetaType::QVariantMap && b.metaType().id() == QMetaType::QVariantMap) {
        const auto *ma = static_cast<const QVariantMap *>(a.constData());
        const auto *mb = static_cast<const QVariantMap *>(b.constData());
        return ma->isSharedWith(*mb) || *ma == *mb;
    }
    return a == b;
}

bool sharedRecord(const QVariant &a, const QVariant &b)
{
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
    disconnect(m_notifyConnection);
    m_notifyConnection = {};
    if (m_client) {
        const QMetaObject *meta = m_client->metaObject();
        const int index = meta->indexOfProperty(m_listProperty.toUtf8().constData());
        if (index >= 0) {
            const QMetaProperty property = meta->property(index);
            if (property.hasNotifySignal()) {
                const int slot = metaObject()->indexOfSlot("reload()");
                m_notifyConnection = connect(m_client, property.notifySignal(), this, metaObject()->method(slot));
            }
        }
    }
    reload();
}

void LiveChannelListModel::reload()
{
    QVariantList rows;
    if (m_client)
        rows = m_client->property(m_listProperty.toUtf8().constData()).toList();
    setRows(rows);
}

void LiveChannelListModel::setRows(const QVariantList &rows)
{
    const qsizetype oldCount = m_rows.size();
    const qsizetype newCount = rows.size();

    // A further page keeps every old record as it was and adds to the end. The
    // first and last old records shared with the new list prove it cheaply:
    // the client builds a new listing from fresh maps, never by editing rows.
    bool extends = newCount >= oldCount;
    if (extends && oldCount > 0 && !(sharedRecord(m_rows.first(), rows.first())
                                     && sharedRecord(m_rows.last(), rows.at(oldCount - 1)))) {
        for (qsizetype i = 0; i < oldCount && extends; ++i)
            extends = sameRecord(m_rows.at(i), rows.at(i));
    }

    if (extends) {
        if (newCount == oldCount) {
            m_rows = rows; // keep the newest copy; nothing a view shows has changed
            return;
        }
        beginInsertRows(QModelIndex(), int(oldCount), int(newCount - 1));
        m_rows = rows;
        indexRows(oldCount);
        endInsertRows();
    } else {
        beginResetModel();
        m_rows = rows;
        m_rowById.clear();
        indexRows(0);
        endResetModel();
        ++m_resetCount;
        emit resetCountChanged();
    }
    ++m_revision;
    emit revisionChanged();
    if (oldCount != newCount)
        emit countChanged();
}

void LiveChannelListModel::indexRows(qsizetype from)
{
    for (qsizetype i = from; i < m_rows.size(); ++i) {
        const QString id = m_rows.at(i).toMap().value(kId).toString();
        if (!m_rowById.contains(id))
            m_rowById.insert(id, int(i));
    }
}

int LiveChannelListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LiveChannelListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const QVariant &row = m_rows.at(index.row());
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
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).toMap();
}

int LiveChannelListModel::indexOfId(const QString &id) const
{
    return m_rowById.value(id, -1);
}

QVariantMap LiveChannelListModel::channelById(const QString &id) const
{
    return get(indexOfId(id));
}
