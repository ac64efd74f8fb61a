#pragma once

// C++ type registered for QML: local search and group filtering over a
// catalogue list model (CatalogListModel or any model with the roles "title",
// "group", "record" and "itemId").
//
// Matching folds case by Turkish rules ("istanbul" finds "İSTANBUL", "ılık"
// finds "ILIK"), which the QML engine's own locale functions get wrong. A
// record matches when every word of the trimmed search text occurs in its
// title or group and, with a group chosen, its group is that group.
//
// Folding is the expensive part, so the folded title and group of each source
// row are kept as the rows arrive (dropped on a reset): a keystroke compares
// against what is already folded instead of folding 20,000 titles again.
// A new search reaches views as removed and inserted rows, never as a reset,
// so a grid keeps its scroll position and the cells of the first records that
// still match; rows appended to the source show up here as inserted rows.
//
// Both sides of a keystroke must cost the same whatever the size of the list.
// The rows are kept in source order as one sorted list of source rows (a source
// row is found by binary search), and a new search walks the source rows once,
// reporting each run of rows where a view has it at that moment; the Qt proxy
// this replaces rebuilt its whole mapping for every run. A view, in turn, pays
// for each run with all the runs before it, so only the first stretches of
// change, where the results show, are reported run by run; the rest of the
// list leaves and enters in one run each (see refilterSourceRows).

#include <QAbstractProxyModel>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class CatalogFilterModel : public QAbstractProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    // sourceModel is QAbstractProxyModel's own property (settable from QML).
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // The group to keep; empty keeps every group.
    Q_PROPERTY(QString group READ group WRITE setGroup NOTIFY groupChanged)
    // Groups left out whatever the search or group (the parental lock's adult groups).
    Q_PROPERTY(QStringList hiddenGroups READ hiddenGroups WRITE setHiddenGroups NOTIFY hiddenGroupsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit CatalogFilterModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QString group() const { return m_group; }
    void setGroup(const QString &group);
    QStringList hiddenGroups() const { return m_hiddenGroups; }
    void setHiddenGroups(const QStringList &groups);
    int count() const { return m_count; }

    // The record of a row (empty outside the list).
    Q_INVOKABLE QVariantMap get(int row) const;
    // Row of the record with this id among the matches, -1 when it is not shown.
    Q_INVOKABLE int indexOfId(const QString &id) const;
    // The source model's row behind a row here, -1 outside the list.
    Q_INVOKABLE int sourceRow(int row) const;

    // The text as matching sees it: lower-cased by Turkish rules.
    static QString fold(const QString &text);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

signals:
    void searchTextChanged();
    void groupChanged();
    void hiddenGroupsChanged();
    void countChanged();

private:
    bool accepts(int sourceRow) const;
    void connectSource(QAbstractItemModel *model);
    void findRoles();
    void foldAll();
    void foldRows(int first, int last);
    QString foldedGroup(const QString &group);
    static QString searchable(const QString &title, const QString &foldedGroup);
    void refilter();
    void updateCount();

    // The mapping: source row of each row here.
    int sourceRowAt(int row) const;
    int rowOfSource(int sourceRow) const;
    void rebuildRows();
    void refilterSourceRows(int first, int last);
    void sourceRowsInserted(int first, int last);
    void sourceRowsAboutToBeRemoved(int first, int last);
    void sourceRowsRemoved(int first, int last);
    void sourceDataChanged(int first, int last, const QList<int> &roles);
    void sourceReset();

    QString m_searchText;
    QString m_group;
    QStringList m_words;   // folded words of the search
    QString m_groupFolded; // folded group, empty for all
    QStringList m_hiddenGroups;
    QSet<QString> m_hiddenFolded;
    int m_count = 0;
    bool m_refiltering = false;

    // Source rows shown, ascending. While a new search is being reported the
    // rows are m_rows[0, m_split), then m_walked read backwards (the new rows
    // of the part already walked), then m_rows[m_rest, end) (untouched);
    // otherwise m_split == m_rest == m_rows.size() and m_walked is empty.
    QList<int> m_rows;
    QList<int> m_walked;
    qsizetype m_split = 0;
    qsizetype m_rest = 0;
    bool m_resetting = false;

    // The model being followed, known here before the base class takes it.
    QPointer<QAbstractItemModel> m_source;
    // Per source row, in step with the source's rows.
    QList<QString> m_titles;
    QList<QString> m_groups;
    // Folded group by group as given: a few distinct groups, shared by every row.
    QHash<QString, QString> m_groupFolds;

    int m_titleRole = Qt::DisplayRole;
    int m_groupRole = -1;
    int m_recordRole = -1;
    int m_idRole = -1;
    QList<QMetaObject::Connection> m_sourceConnections;
};
