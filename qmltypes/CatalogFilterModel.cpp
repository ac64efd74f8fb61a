// C++ type registered for QML: local search and group filter over a catalogue
// list model (see the header).
#include "qmltypes/CatalogFilterModel.h"

#include "qmltypes/CatalogListModel.h"
#include "qmltypes/UiHelpers.h"

#include <algorithm>

CatalogFilterModel::CatalogFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &CatalogFilterModel::updateCount);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CatalogFilterModel::updateCount);
    connect(this, &QAbstractItemModel::modelReset, this, &CatalogFilterModel::updateCount);
    connect(this, &QAbstractItemModel::layoutChanged, this, &CatalogFilterModel::updateCount);
}

QString CatalogFilterModel::fold(const QString &text)
{
    return UiHelpers::toLower(text);
}

void CatalogFilterModel::setSourceModel(QAbstractItemModel *model)
{
    if (model == sourceModel())
        return;
    // Ours are connected before the base class connects its own, so the
    // folded rows are ready when it asks which of the new rows match.
    m_source = model;
    connectSource(model);
    findRoles();
    foldAll();
    QSortFilterProxyModel::setSourceModel(model);
}

void CatalogFilterModel::connectSource(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    if (!model)
        return;
    m_sourceConnections = {
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (parent.isValid())
                        return;
                    const int count = last - first + 1;
                    if (first > m_titles.size()) {
                        foldAll();
                        return;
                    }
                    m_titles.insert(first, count, QString());
                    m_groups.insert(first, count, QString());
                    foldRows(first, last);
                }),
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (parent.isValid())
                        return;
                    if (last >= m_titles.size()) {
                        foldAll();
                        return;
                    }
                    m_titles.remove(first, last - first + 1);
                    m_groups.remove(first, last - first + 1);
                }),
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                    if (topLeft.parent().isValid())
                        return;
                    if (roles.isEmpty() || roles.contains(m_titleRole) || roles.contains(m_groupRole))
                        foldRows(topLeft.row(), bottomRight.row());
                }),
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            findRoles();
            foldAll();
        }),
        connect(model, &QAbstractItemModel::layoutChanged, this, &CatalogFilterModel::foldAll),
        connect(model, &QAbstractItemModel::rowsMoved, this, &CatalogFilterModel::foldAll),
    };
}

void CatalogFilterModel::findRoles()
{
    m_titleRole = Qt::DisplayRole;
    m_groupRole = m_recordRole = m_idRole = -1;
    if (!m_source)
        return;
    const QHash<int, QByteArray> names = m_source->roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == "title")
            m_titleRole = it.key();
        else if (it.value() == "group")
            m_groupRole = it.key();
        else if (it.value() == "record")
            m_recordRole = it.key();
        else if (it.value() == "itemId")
            m_idRole = it.key();
    }
}

void CatalogFilterModel::foldAll()
{
    m_titles.clear();
    m_groups.clear();
    m_groupFolds.clear();
    const int rows = m_source ? m_source->rowCount() : 0;
    m_titles.resize(rows);
    m_groups.resize(rows);
    foldRows(0, rows - 1);
}

void CatalogFilterModel::foldRows(int first, int last)
{
    if (!m_source)
        return;
    last = int(std::min<qsizetype>(last, m_titles.size() - 1));
    for (int row = std::max(first, 0); row <= last; ++row) {
        const QModelIndex index = m_source->index(row, 0);
        m_groups[row] = m_groupRole >= 0 ? foldedGroup(index.data(m_groupRole).toString()) : QString();
        m_titles[row] = searchable(index.data(m_titleRole).toString(), m_groups[row]);
    }
}

// What a search looks in: the title and the group, so "komedi" finds the
// comedies whatever their titles.
QString CatalogFilterModel::searchable(const QString &title, const QString &foldedGroup)
{
    const QString folded = fold(title.trimmed());
    return foldedGroup.isEmpty() ? folded : folded + QLatin1Char(' ') + foldedGroup;
}

QString CatalogFilterModel::foldedGroup(const QString &group)
{
    auto it = m_groupFolds.constFind(group);
    if (it == m_groupFolds.constEnd())
        it = m_groupFolds.insert(group, fold(group.trimmed()));
    return *it;
}

void CatalogFilterModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    QStringList words = fold(text).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words == m_words)
        return; // only spacing changed
    m_words = std::move(words);
    refilter();
}

void CatalogFilterModel::setGroup(const QString &group)
{
    if (group == m_group)
        return;
    m_group = group;
    emit groupChanged();
    const QString folded = fold(group.trimmed());
    if (folded == m_groupFolded)
        return;
    m_groupFolded = folded;
    refilter();
}

bool CatalogFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (sourceParent.isValid())
        return false;
    if (m_words.isEmpty() && m_groupFolded.isEmpty())
        return true;
    const QAbstractItemModel *model = sourceModel();
    const bool cached = sourceRow >= 0 && sourceRow < m_titles.size() && m_titles.size() == model->rowCount();
    const auto index = [&] { return model->index(sourceRow, 0); };
    if (!m_groupFolded.isEmpty()) {
        const QString group = cached ? m_groups.at(sourceRow)
                                     : (m_groupRole >= 0 ? fold(index().data(m_groupRole).toString().trimmed())
                                                         : QString());
        if (group != m_groupFolded)
            return false;
    }
    if (m_words.isEmpty())
        return true;
    const QString title = cached ? m_titles.at(sourceRow)
                                 : searchable(index().data(m_titleRole).toString(),
                                              m_groupRole >= 0 ? fold(index().data(m_groupRole).toString().trimmed())
                                                               : QString());
    for (const QString &word : m_words) {
        if (!title.contains(word))
            return false;
    }
    return true;
}

QVariantMap CatalogFilterModel::get(int row) const
{
    if (row < 0 || row >= rowCount() || m_recordRole < 0)
        return {};
    return index(row, 0).data(m_recordRole).toMap();
}

int CatalogFilterModel::indexOfId(const QString &id) const
{
    const QAbstractItemModel *model = sourceModel();
    if (!model)
        return -1;
    // The list model keeps its ids hashed; other sources are searched row by row.
    if (const auto *catalog = qobject_cast<const CatalogListModel *>(model)) {
        const int row = catalog->indexOfId(id);
        return row < 0 ? -1 : mapFromSource(model->index(row, 0)).row();
    }
    if (m_idRole < 0)
        return -1;
    for (int row = 0; row < rowCount(); ++row) {
        if (index(row, 0).data(m_idRole).toString() == id)
            return row;
    }
    return -1;
}

int CatalogFilterModel::sourceRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return mapToSource(index(row, 0)).row();
}

void CatalogFilterModel::refilter()
{
    // Rows leave and enter in several runs; the count is announced once.
    m_refiltering = true;
    invalidateFilter();
    m_refiltering = false;
    updateCount();
}

void CatalogFilterModel::updateCount()
{
    if (m_refiltering)
        return;
    const int rows = rowCount();
    if (rows == m_count)
        return;
    m_count = rows;
    emit countChanged();
}
