#pragma once

// C++ type registered for QML: a catalogue list (live channels, movies or
// series) as a list model that grows by rows.
//
// ApiClient publishes each catalogue as one list property that is replaced on
// every page. A view bound to that list is reset on each page: it throws every
// row away, builds the visible ones again and jumps back to the top. This
// model follows one such property, chosen by name, and tells the view only
// what changed: rows appended when the new list extends the old one (a further
// page), a reset otherwise (a new listing). The records themselves stay the
// client's: the model keeps no copy of the list, so the client appends a page
// in place instead of copying the whole list, and no old list is freed per page.
//
// The roles are the same for every kind of record, so one delegate or one
// filter serves all three lists; the kind shows in the record's own keys.

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class CatalogListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The object that owns the list (apiClient) and the name of its list
    // property ("liveChannels", "movies", "series").
    Q_PROPERTY(QObject *client READ client WRITE setClient NOTIFY clientChanged)
    Q_PROPERTY(QString listProperty READ listProperty WRITE setListProperty NOTIFY listPropertyChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Raised on every change of the rows, so bindings that look rows up by id
    // are evaluated again even when the count stays.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // Resets since the model was made: how often views had to rebuild everything.
    Q_PROPERTY(int resetCount READ resetCount NOTIFY resetCountChanged)
    // The distinct trimmed, non-empty group titles in order of first appearance; kept up to date
    // page by page, so a group chooser never reads the whole list again.
    Q_PROPERTY(QStringList groups READ groups NOTIFY groupsChanged)

public:
    enum Role {
        RecordRole = Qt::UserRole + 1,
        ItemIdRole,
        TitleRole,
        GroupRole,
        ArtworkRole,
        PlayableRole,
    };
    Q_ENUM(Role)

    explicit CatalogListModel(QObject *parent = nullptr);

    QObject *client() const { return m_client; }
    void setClient(QObject *client);
    QString listProperty() const { return m_listProperty; }
    void setListProperty(const QString &name);
    int count() const { return int(m_count); }
    int resetCount() const { return m_resetCount; }
    int revision() const { return m_revision; }
    QStringList groups() const { return m_groups; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The record of a row (empty outside the list).
    Q_INVOKABLE QVariantMap get(int row) const;
    // Row of the first record with this id (compared trimmed), -1 when none is loaded or the id
    // is blank.
    Q_INVOKABLE int indexOfId(const QString &id) const;
    // The record with this id, empty when none is loaded.
    Q_INVOKABLE QVariantMap recordById(const QString &id) const;

    // Reads the client's list now (it is also read on every change signal);
    // cheap when nothing changed.
    Q_INVOKABLE void sync() { reload(); }

    // Without a client: takes a new version of the list (for the tests).
    void setRows(const QVariantList &rows);

    // What the roles show of a record, whichever list it comes from.
    static QString titleOf(const QVariantMap &record);
    static QString groupOf(const QVariantMap &record);
    static QString artworkOf(const QVariantMap &record);
    static bool isPlayable(const QVariantMap &record);

signals:
    void clientChanged();
    void listPropertyChanged();
    void countChanged();
    void resetCountChanged();
    void revisionChanged();
    void groupsChanged();

private slots:
    void reload();

private:
    void rebind();
    QVariantList rows() const;
    void apply(const QVariantList &rows);
    // Ids and groups of the rows from `from` on; true when a group was new.
    bool indexRows(const QVariantList &rows, qsizetype from);

    QPointer<QObject> m_client;
    QString m_listProperty = QStringLiteral("liveChannels");
    int m_propertyIndex = -1;
    QMetaObject::Connection m_notifyConnection;
    QVariantList m_ownRows;  // only without a client
    qsizetype m_count = 0;
    QVariant m_firstRecord;  // the first and last records as last seen
    QVariant m_lastRecord;
    QHash<QString, int> m_rowById;
    QStringList m_groups;
    QSet<QString> m_groupSeen;
    int m_resetCount = 0;
    int m_revision = 0;
};
