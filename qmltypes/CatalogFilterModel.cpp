// C++ type registered for QML: local search and group filter over a catalogue
// list model (see the header).
#include "qmltypes/CatalogFilterModel.h"

#include "qmltypes/CatalogListModel.h"
#include "qmltypes/UiHelpers.h"

#include <algorithm>
#include <iterator>
#include <vector>

CatalogFilterModel::CatalogFilterModel(QObject *parent)
    : QAbstractProxyModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &CatalogFilterModel::updateCount);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CatalogFilterModel::updateCount);
    connect(this, &QAbstractItemModel::modelReset, this, &CatalogFilterModel::updateCount);
}

QString CatalogFilterModel::fold(const QString &text)
{
    return UiHelpers::toLower(text);
}

void CatalogFilterModel::setSourceModel(QAbstractItemModel *model)
{
    if (model == sourceModel())
        return;
    beginResetModel();
    m_source = model;
    // After the base class, so that when the model is destroyed the base has
    // let go of it before this class resets and views ask again.
    QAbstractProxyModel::setSourceModel(model);
    connectSource(model);
    findRoles();
    foldAll();
    rebuildRows();
    endResetModel();
}

void CatalogFilterModel::connectSource(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    if (!model)
        return;
    // Whatever reorders the source or changes its columns is taken as a new
    // listing: the catalogue models never do either, and a reset is always right.
    const auto aboutToReorder = [this] {
        if (!m_resetting) {
            m_resetting = true;
            beginResetModel();
        }
    };
    m_sourceConnections = {
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (!parent.isValid())
                        sourceRowsInserted(first, last);
                }),
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (!parent.isValid())
                        sourceRowsAboutToBeRemoved(first, last);
                }),
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (!parent.isValid())
                        sourceRowsRemoved(first, last);
                }),
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                    if (topLeft.isValid() && !topLeft.parent().isValid())
                        sourceDataChanged(topLeft.row(), bottomRight.row(), roles);
                }),
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, aboutToReorder),
        connect(model, &QAbstractItemModel::modelReset, this, &CatalogFilterModel::sourceReset),
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, aboutToReorder),
        connect(model, &QAbstractItemModel::layoutChanged, this, &CatalogFilterModel::sourceReset),
        connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, aboutToReorder),
        connect(model, &QAbstractItemModel::rowsMoved, this, &CatalogFilterModel::sourceReset),
        connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this, aboutToReorder),
        connect(model, &QAbstractItemModel::columnsInserted, this, &CatalogFilterModel::sourceReset),
        connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, aboutToReorder),
        connect(model, &QAbstractItemModel::columnsRemoved, this, &CatalogFilterModel::sourceReset),
        connect(model, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_sourceConnections.clear();
            m_rows.clear();
            m_walked.clear();
            m_split = m_rest = 0;
            m_titles.clear();
            m_groups.clear();
            endResetModel();
        }),
    };
}

void CatalogFilterModel::sourceReset()
{
    if (!m_resetting)
        beginResetModel();
    findRoles();
    foldAll();
    rebuildRows();
    m_resetting = false;
    endResetModel();
}

void CatalogFilterModel::sourceRowsInserted(int first, int last)
{
    const int count = last - first + 1;
    if (first > m_titles.size()) {
        foldAll();
    } else {
        m_titles.insert(first, count, QString());
        m_groups.insert(first, count, QString());
        foldRows(first, last);
    }
    // Rows behind the new ones keep their place here; only their source rows move.
    const qsizetype at = rowOfSource(first);
    for (qsizetype i = at; i < m_rows.size(); ++i)
        m_rows[i] += count;
    m_split = m_rest = m_rows.size();
    QList<int> added;
    for (int row = first; row <= last; ++row) {
        if (accepts(row))
            added.append(row);
    }
    if (added.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(at), int(at + added.size() - 1));
    m_rows.insert(at, added.size(), 0);
    std::copy(added.cbegin(), added.cend(), m_rows.begin() + at);
    m_split = m_rest = m_rows.size();
    endInsertRows();
}

void CatalogFilterModel::sourceRowsAboutToBeRemoved(int first, int last)
{
    // Gone from here while the source still has them, as views expect.
    const qsizetype from = rowOfSource(first);
    const qsizetype to = rowOfSource(last + 1);
    if (from == to)
        return;
    beginRemoveRows(QModelIndex(), int(from), int(to - 1));
    m_rows.remove(from, to - from);
    m_split = m_rest = m_rows.size();
    endRemoveRows();
}

void CatalogFilterModel::sourceRowsRemoved(int first, int last)
{
    const int count = last - first + 1;
    if (last >= m_titles.size()) {
        foldAll();
    } else {
        m_titles.remove(first, count);
        m_groups.remove(first, count);
    }
    for (qsizetype i = rowOfSource(last + 1); i < m_rows.size(); ++i)
        m_rows[i] -= count;
}

void CatalogFilterModel::sourceDataChanged(int first, int last, const QList<int> &roles)
{
    if (roles.isEmpty() || roles.contains(m_titleRole) || roles.contains(m_groupRole)) {
        foldRows(first, last);
        refilterSourceRows(first, last);
    }
    const qsizetype from = rowOfSource(first);
    const qsizetype to = rowOfSource(last + 1);
    if (from < to)
        emit dataChanged(index(int(from), 0), index(int(to - 1), columnCount() - 1), roles);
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

void CatalogFilterModel::setHiddenGroups(const QStringList &groups)
{
    if (groups == m_hiddenGroups)
        return;
    m_hiddenGroups = groups;
    emit hiddenGroupsChanged();
    QSet<QString> folded;
    for (const QString &group : groups)
        folded.insert(fold(group.trimmed()));
    if (folded == m_hiddenFolded)
        return;
    m_hiddenFolded = folded;
    refilter();
}

bool CatalogFilterModel::accepts(int sourceRow) const
{
    if (m_words.isEmpty() && m_groupFolded.isEmpty() && m_hiddenFolded.isEmpty())
        return true;
    const QAbstractItemModel *model = m_source;
    if (!model)
        return false;
    const bool cached = sourceRow >= 0 && sourceRow < m_titles.size() && m_titles.size() == model->rowCount();
    const auto index = [&] { return model->index(sourceRow, 0); };
    if (!m_groupFolded.isEmpty() || !m_hiddenFolded.isEmpty()) {
        const QString group = cached ? m_groups.at(sourceRow)
                                     : (m_groupRole >= 0 ? fold(index().data(m_groupRole).toString().trimmed())
                                                         : QString());
        if (!m_groupFolded.isEmpty() && group != m_groupFolded)
            return false;
        if (m_hiddenFolded.contains(group))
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
        if (row < 0)
            return -1;
        const qsizetype at = rowOfSource(row);
        return at < rowCount() && sourceRowAt(int(at)) == row ? int(at) : -1;
    }
    const QString wanted = id.trimmed();
    if (m_idRole < 0 || wanted.isEmpty())
        return -1;
    for (int row = 0; row < rowCount(); ++row) {
        if (index(row, 0).data(m_idRole).toString().trimmed() == wanted)
            return row;
    }
    return -1;
}

int CatalogFilterModel::sourceRow(int row) const
{
    return row < 0 || row >= rowCount() ? -1 : sourceRowAt(row);
}

void CatalogFilterModel::refilter()
{
    // Rows leave and enter in several runs; the count is announced once.
    m_refiltering = true;
    if (m_source)
        refilterSourceRows(0, int(m_titles.size()) - 1);
    m_refiltering = false;
    updateCount();
}

void CatalogFilterModel::rebuildRows()
{
    m_rows.clear();
    m_walked.clear();
    const int rows = m_source ? m_source->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        if (accepts(row))
            m_rows.append(row);
    }
    m_split = m_rest = m_rows.size();
}

// Walks the source rows [first, last] from the end. Between two rows that stay
// shown, the old rows that no longer match leave in one run and the new matches
// enter in one run at the same place. Rows before the walk are still the old
// ones, so each run is reported where a view has it now; what has been walked
// collects in m_walked (backwards) and is spliced in once at the end.
//
// A view pays for each run with all the runs it was told of before (Qt's
// change sets merge every new run into the earlier ones), so a first letter
// over 20,000 titles, thousands of runs, grew with the square of the list.
// Only the first stretches of change, where a new search's results show, are
// reported exactly; from the one after those on, the old rows leave in one run
// and the matches enter in one, and the cells there are made again.
void CatalogFilterModel::refilterSourceRows(int first, int last)
{
    constexpr int exactStretches = 64;
    if (first > last)
        return;
    const qsizetype low = rowOfSource(first);
    m_rest = rowOfSource(last + 1);
    m_split = m_rest;
    m_walked.clear();

    // What matches now, and where the exact stretches end.
    std::vector<bool> matching(size_t(last - first + 1));
    int exactBefore = last + 1;
    int stretches = 0;
    bool inStretch = false;
    qsizetype old = low;
    for (int row = first; row <= last; ++row) {
        const bool shown = old < m_rest && m_rows.at(old) == row;
        old += shown;
        const bool matches = accepts(row);
        matching[size_t(row - first)] = matches;
        if (shown && matches) {
            inStretch = false;
        } else if ((shown || matches) && !inStretch) {
            inStretch = true;
            if (++stretches == exactStretches + 1)
                exactBefore = row;
        }
    }

    qsizetype leaving = 0; // rows just before m_split that leave
    QList<int> entering;   // rows that enter since the last row that stayed, backwards
    const auto flush = [&] {
        if (leaving > 0) {
            beginRemoveRows(QModelIndex(), int(m_split - leaving), int(m_split - 1));
            m_split -= leaving;
            leaving = 0;
            endRemoveRows();
        }
        if (!entering.isEmpty()) {
            beginInsertRows(QModelIndex(), int(m_split), int(m_split + entering.size() - 1));
            m_walked.append(entering);
            entering.clear();
            endInsertRows();
        }
    };
    for (int row = last; row >= first; --row) {
        const qsizetype oldAt = m_split - leaving - 1;
        const bool shown = oldAt >= low && m_rows.at(oldAt) == row;
        const bool matches = matching[size_t(row - first)];
        if (shown && matches && row < exactBefore) {
            flush();
            m_walked.append(row);
            --m_split;
            continue;
        }
        leaving += shown;
        if (matches)
            entering.append(row);
    }
    flush();

    // m_split == low now: splice the walked part in, in ascending order.
    QList<int> rows;
    rows.reserve(low + m_walked.size() + (m_rows.size() - m_rest));
    std::copy(m_rows.cbegin(), m_rows.cbegin() + low, std::back_inserter(rows));
    std::copy(m_walked.crbegin(), m_walked.crend(), std::back_inserter(rows));
    std::copy(m_rows.cbegin() + m_rest, m_rows.cend(), std::back_inserter(rows));
    m_rows = std::move(rows);
    m_walked.clear();
    m_split = m_rest = m_rows.size();
}

int CatalogFilterModel::sourceRowAt(int row) const
{
    if (row < m_split)
        return m_rows.at(row);
    const qsizetype walked = row - m_split;
    if (walked < m_walked.size())
        return m_walked.at(m_walked.size() - 1 - walked);
    return m_rows.at(m_rest + walked - m_walked.size());
}

// The first row here whose source row is at least `sourceRow` (rowCount()
// when there is none): the rows are in source order.
int CatalogFilterModel::rowOfSource(int sourceRow) const
{
    int low = 0;
    int high = rowCount();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (sourceRowAt(mid) < sourceRow)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

QModelIndex CatalogFilterModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex CatalogFilterModel::parent(const QModelIndex &) const
{
    return {};
}

QModelIndex CatalogFilterModel::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

int CatalogFilterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_split + m_walked.size() + (m_rows.size() - m_rest));
}

int CatalogFilterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_source ? 0 : m_source->columnCount();
}

bool CatalogFilterModel::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && rowCount() > 0;
}

QModelIndex CatalogFilterModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!m_source || !proxyIndex.isValid() || proxyIndex.model() != this || proxyIndex.row() >= rowCount())
        return {};
    return m_source->index(sourceRowAt(proxyIndex.row()), proxyIndex.column());
}

QModelIndex CatalogFilterModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!m_source || !sourceIndex.isValid() || sourceIndex.model() != m_source || sourceIndex.parent().isValid())
        return {};
    const int row = rowOfSource(sourceIndex.row());
    if (row >= rowCount() || sourceRowAt(row) != sourceIndex.row())
        return {};
    return index(row, sourceIndex.column());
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
