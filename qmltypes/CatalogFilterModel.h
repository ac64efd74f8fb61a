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
// A new search reaches views as removed and inserted rows, never as a reset, so
// a grid keeps the cells of the records that still match; rows appended to the
// source show up here as inserted rows.

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class CatalogFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    // sourceModel is QAbstractProxyModel's own property (settable from QML).
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // The group to keep; empty keeps every group.
    Q_PROPERTY(QString group READ group WRITE setGroup NOTIFY groupChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit CatalogFilterModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QString group() const { return m_group; }
    void setGroup(const QString &group);
    int count() const { return m_count; }

    // The record of a row (empty outside the list).
    Q_INVOKABLE QVariantMap get(int row) const;
    // Row of the record with this id among the matches, -1 when it is not shown.
    Q_INVOKABLE int indexOfId(const QString &id) const;
    // The source model's row behind a row here, -1 outside the list.
    Q_INVOKABLE int sourceRow(int row) const;

    // The text as matching sees it: lower-cased by Turkish rules.
    static QString fold(const QString &text);

signals:
    void searchTextChanged();
    void groupChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void connectSource(QAbstractItemModel *model);
    void findRoles();
    void foldAll();
    void foldRows(int first, int last);
    QString foldedGroup(const QString &group);
    static QString searchable(const QString &title, const QString &foldedGroup);
    void refilter();
    void updateCount();

    QString m_searchText;
    QString m_group;
    QStringList m_words;   // folded words of the search
    QString m_groupFolded; // folded group, empty for all
    int m_count = 0;
    bool m_refiltering = false;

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
