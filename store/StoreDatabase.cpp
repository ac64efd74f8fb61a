/*
 * Keeps titles with their progress, preferences and favourite channels in one SQLite file. open()
 * has to succeed first: it makes the folder private, checks the file, moves an unreadable one
 * aside and starts afresh, then brings the schema up to date one version at a time. Until then
 * m_open is false and the reading and writing methods return empty results or false. The methods
 * share a single connection, looked up by name in Qt's registry for each statement, and failed
 * writes are counted through noteWriteFailure(). Progress is judged in one place,
 * classifyProgress(), for new saves and migrated rows alike.
 */
#include "store/StoreDatabase.h"

#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <cmath>

Q_LOGGING_CATEGORY(lcStore, "corvale.store")

namespace corvale::store {

namespace {

// SQLite's primary result codes that mean "this is not (or no longer) a database we can read".
bool isUnreadableFileError(const QSqlError &error)
{
    // Qt hands over the driver's result code as text, hence the comparison with strings.
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("26") /* SQLITE_NOTADB */ || code == QLatin1String("11") /* SQLITE_CORRUPT */;
}

// Reads by column number, so the numbers here must match the order in kTitleColumns. A new column
// goes at the end of that list and takes the next number here.
TitleRecord titleFrom(const QSqlQuery &q)
{
    TitleRecord r;
    r.kind = q.value(0).toString();
    r.id = q.value(1).toString();
    r.title = q.value(2).toString();
    r.artwork = q.value(3).toString();
    r.seriesId = q.value(4).toString();
    r.seriesTitle = q.value(5).toString();
    r.positionSeconds = q.value(6).toDouble();
    r.durationSeconds = q.value(7).toDouble();
    r.updatedAtMs = q.value(8).toLongLong();
    // A NULL group leaves the optional empty, meaning the group was never learnt; an empty string
    // is a known group without a name.
    if (!q.value(9).isNull())
        r.groupTitle = q.value(9).toString();
    return r;
}

const char kTitleColumns[] =
    "kind, id, title, artwork, series_id, series_title, position, duration, updated_at, group_title";

} // namespace

// Sorts a position into one of three classes, or none when the numbers cannot be judged. The
// watched test comes first, so a title short enough to pass its watched threshold before
// kResumeAfterSeconds is still Watched and not Started.
std::optional<Progress> classifyProgress(double positionSeconds, double durationSeconds)
{
    // NaN compares false with both thresholds and would otherwise fall through to Resumable; a
    // duration of 0 or less has no fraction to measure.
    if (!std::isfinite(positionSeconds) || !std::isfinite(durationSeconds) || durationSeconds <= 0.0)
        return std::nullopt;
    if (positionSeconds >= durationSeconds * kWatchedFraction)
        return Progress::Watched;
    if (positionSeconds < kResumeAfterSeconds)
        return Progress::Started;
    return Progress::Resumable;
}

QVariantMap TitleRecord::toVariantMap() const
{
    // Clamped because a reported position can lie past the duration: 30 of 120 seconds gives 0.25,
    // 130 of 120 gives 1.0, and an unknown duration gives 0.0.
    const double fraction = durationSeconds > 0.0 ? std::clamp(positionSeconds / durationSeconds, 0.0, 1.0) : 0.0;
    return QVariantMap{{QStringLiteral("kind"), kind},
                       {QStringLiteral("id"), id},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("artwork"), artwork},
                       {QStringLiteral("seriesId"), seriesId},
                       {QStringLiteral("seriesTitle"), seriesTitle},
                       {QStringLiteral("positionSeconds"), positionSeconds},
                       {QStringLiteral("durationSeconds"), durationSeconds},
                       {QStringLiteral("progress"), fraction},
                       {QStringLiteral("groupTitle"), groupTitle.value_or(QString())},
                       {QStringLiteral("groupKnown"), groupTitle.has_value()},
                       {QStringLiteral("updatedAt"), updatedAtMs}};
}

// The keys are what readers of the map look up by name, so renaming a field here must not change
// them.
QVariantMap FavouriteChannel::toVariantMap() const
{
    return QVariantMap{{QStringLiteral("id"), id},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("groupTitle"), groupTitle},
                       {QStringLiteral("logoUrl"), logoUrl},
                       {QStringLiteral("addedAt"), addedAtMs}};
}

// Nothing is opened yet. The name is the key in Qt's global connection registry, so two live
// instances need different names or one would replace the other's connection. Qt also ties a
// connection to the thread that created it.
StoreDatabase::StoreDatabase(const QString &connectionName)
    : m_connectionName(connectionName)
{
}

StoreDatabase::~StoreDatabase()
{
    close();
}

// Harmless when no connection of this name exists, which lets close() run before the first open()
// and again in the destructor.
void StoreDatabase::dropConnection()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        // The handle must be gone before removeDatabase(), which warns about a connection still in
        // use; the inner block ends its life in time. The `false` keeps the lookup from opening
        // the database just to close it.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void StoreDatabase::close()
{
    dropConnection();
    m_open = false;
}

// Opens or creates the file and leaves m_open true only when it is readable, configured and at the
// current schema. Recreated tells the caller that an unreadable file was moved aside and an empty
// one took its place; Unavailable leaves the object closed, to be tried again with another call.
StoreDatabase::OpenResult StoreDatabase::open(const QString &filePath, const QDateTime &now)
{
    // Makes a second open() start clean: the old connection is dropped and the once-per-file log
    // flag is reset, while the count of write failures carries on.
    close();
    m_path = filePath;
    m_movedAside.clear();
    m_writeFailureLogged = false;

    const QFileInfo info(filePath);
    // The folder and the files are the user's alone, also when an older client left them readable.
    if (!platform::makeFolderPrivate(QFile::encodeName(info.absolutePath()).toStdString())) {
        qCWarning(lcStore) << "personal data folder cannot be created; nothing will be remembered";
        return OpenResult::Unavailable;
    }

    bool recreated = false;
    // Two rounds at most. The first may find an unreadable file and move it aside; the second then
    // creates and checks a fresh one. If that one is unreadable too, the loop gives up instead of
    // moving files aside again and again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
            db.setDatabaseName(filePath);
            // Waits up to one second for another connection's lock before a statement fails as
            // busy.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
            if (!db.open()) {
                qCWarning(lcStore) << "personal data file cannot be opened:" << db.lastError().text();
                dropConnection();
                return OpenResult::Unavailable;
            }
        }
        QSqlQuery check(QSqlDatabase::database(m_connectionName, false));
        // SQLite opens a file lazily, so db.open() succeeds even on a file that is no database;
        // the first real read is what finds out. A sound file answers with the single row "ok", a
        // damaged one with descriptions of the damage.
        const bool readable = check.exec(QStringLiteral("PRAGMA quick_check")) && check.next()
            && check.value(0).toString() == QLatin1String("ok");
        // Copied before finish() and before the connection goes, as it decides below whether the
        // file may be moved.
        const QSqlError checkError = check.lastError();
        // Ends the statement so that it holds no read lock when the journal mode is changed or the
        // file is renamed.
        check.finish();
        if (readable) {
            m_open = true;
            // Done before the journal is set up, so the main file is already private when SQLite
            // creates its companions beside it.
            tightenFiles();
            // configure() must run first: the journal mode cannot be switched to WAL inside a
            // transaction, and migrate() works in transactions.
            if (!configure() || !migrate()) {
                close();
                return OpenResult::Unavailable;
            }
            tightenFiles(); // the journal files a fresh file has only just made
            return recreated ? OpenResult::Recreated : OpenResult::Opened;
        }
        dropConnection();
        // No error here means the check ran but its answer was not "ok", which is damage as well.
        // Other errors, such as a locked file or a failed read, say nothing about the content, so
        // the file stays where it is.
        const bool unreadable = checkError.type() == QSqlError::NoError || isUnreadableFileError(checkError);
        if (!unreadable || attempt > 0) {
            qCWarning(lcStore) << "personal data file cannot be used:" << checkError.text();
            return OpenResult::Unavailable;
        }
        if (!moveAside(now))
            return OpenResult::Unavailable;
        qCWarning(lcStore) << "unreadable personal data file moved aside to" << QFileInfo(m_movedAside).fileName();
        recreated = true;
    }
    return OpenResult::Unavailable;
}

// Covers the database and the two files WAL mode keeps beside it. Those two may not exist yet,
// which is why open() calls this twice.
void StoreDatabase::tightenFiles()
{
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QByteArray path = QFile::encodeName(m_path + QLatin1String(suffix));
        if (QFileInfo::exists(QFile::decodeName(path)))
            platform::makeFilePrivate(path.toStdString());
    }
}

// Renames the unreadable file so that its bytes are kept and the path is free for a new one. Needs
// the connection dropped first, since some platforms refuse to rename an open file.
bool StoreDatabase::moveAside(const QDateTime &now)
{
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_path + QStringLiteral(".corrupt-") + stamp;
    // A second file moved within the same second gets a number: with stamp S the names run
    // .corrupt-S, .corrupt-S-2, .corrupt-S-3.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = m_path + QStringLiteral(".corrupt-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(m_path, target)) {
        qCWarning(lcStore) << "unreadable personal data file cannot be moved aside";
        return false;
    }
    // The journal files belong to the old file; a fresh database must not replay them.
    for (const char *suffix : {"-wal", "-shm"}) {
        const QString side = m_path + QLatin1String(suffix);
        // Keeps the journal next to the file it belongs to, under the matching name. If it cannot
        // be renamed it is deleted, because leaving it would pair it with the new database.
        if (QFileInfo::exists(side) && !QFile::rename(side, target + QLatin1String(suffix)))
            QFile::remove(side);
    }
    m_movedAside = target;
    platform::makeFilePrivate(QFile::encodeName(target).toStdString());
    return true;
}

// For fixed statements without values; anything that carries data is prepared and bound in the
// methods below. Failures are logged each time and do not count as refused saves.
bool StoreDatabase::exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    if (q.exec(sql))
        return true;
    qCWarning(lcStore) << "personal data statement failed:" << q.lastError().text();
    return false;
}

bool StoreDatabase::configure()
{
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next()) {
        qCWarning(lcStore) << "personal data journal cannot be set:" << q.lastError().text();
        if (q.lastError().nativeErrorCode() == QLatin1String("13")) // SQLITE_FULL: told like a refused save
            ++m_writeFailures;
        return false;
    }
    // A lost last second of positions after a power cut is acceptable; a stall on every save is not.
    return exec(QStringLiteral("PRAGMA synchronous=NORMAL")) && exec(QStringLiteral("PRAGMA foreign_keys=ON"));
}

// SQLite keeps this number in the file header and starts it at 0, so a new file looks like version
// 0 and runs through all migrations. -1 stands for a failed read.
int StoreDatabase::schemaVersion()
{
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Brings the file from its own version to kSchemaVersion, one transaction per step. A file at
// version 2 starts at case 2, is stamped 3 and goes on from there. When a step fails, the steps
// before it stay committed and the next open() resumes at the one that failed. Released cases must
// keep their meaning; a schema change is a new case together with a higher kSchemaVersion.
bool StoreDatabase::migrate()
{
    const int found = schemaVersion();
    if (found < 0)
        return false;
    if (found > kSchemaVersion) {
        // Written by a newer client: leave it for that client rather than guess at its meaning.
        qCWarning(lcStore) << "personal data file has a newer schema" << found << "; nothing will be remembered";
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    for (int version = found; version < kSchemaVersion; ++version) {
        if (!db.transaction())
            return false;
        bool ok = true;
        switch (version) {
        case 0:
            ok = exec(QStringLiteral("CREATE TABLE positions (kind TEXT NOT NULL, id TEXT NOT NULL, "
                                     "position REAL NOT NULL, duration REAL NOT NULL, updated_at INTEGER NOT NULL, "
                                     "PRIMARY KEY (kind, id))"))
                && exec(QStringLiteral("CREATE TABLE preferences (key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
            break;
        case 1: {
            // Titles carry what a card needs and where the title stands; the bare positions of the
            // first schema are judged again by today's rule on the way over.
            ok = exec(QStringLiteral(
                     "CREATE TABLE titles (kind TEXT NOT NULL, id TEXT NOT NULL, title TEXT NOT NULL DEFAULT '', "
                     "artwork TEXT NOT NULL DEFAULT '', series_id TEXT NOT NULL DEFAULT '', "
                     "series_title TEXT NOT NULL DEFAULT '', position REAL NOT NULL DEFAULT 0, "
                     "duration REAL NOT NULL DEFAULT 0, progress INTEGER NOT NULL DEFAULT 0, "
                     "watched INTEGER NOT NULL DEFAULT 0, updated_at INTEGER NOT NULL, PRIMARY KEY (kind, id))"))
                && exec(QStringLiteral("CREATE INDEX titles_by_progress ON titles (progress, updated_at DESC)"));
            QSqlQuery old(db);
            QSqlQuery insert(db);
            ok = ok && old.exec(QStringLiteral("SELECT kind, id, position, duration, updated_at FROM positions"))
                && insert.prepare(QStringLiteral(
                    "INSERT INTO titles (kind, id, position, duration, progress, watched, updated_at) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)"));
            while (ok && old.next()) {
                const double position = old.value(2).toDouble();
                const double duration = old.value(3).toDouble();
                // Rows that cannot be judged, such as one with duration 0, come over as Started
                // and so stay out of the continue-watching list.
                const Progress progress = classifyProgress(position, duration).value_or(Progress::Started);
                const bool watched = progress == Progress::Watched;
                // Seven values in the order of the column list above; exec() ends the round, and
                // the next addBindValue() starts again at the first placeholder.
                insert.addBindValue(old.value(0).toString());
                insert.addBindValue(old.value(1).toString());
                insert.addBindValue(watched ? 0.0 : position);
                insert.addBindValue(duration);
                insert.addBindValue(int(progress));
                insert.addBindValue(watched ? 1 : 0);
                insert.addBindValue(old.value(4).toLongLong());
                ok = insert.exec();
            }
            // SQLite refuses to drop a table while a SELECT on it is still active.
            old.finish();
            ok = ok && exec(QStringLiteral("DROP TABLE positions"));
            break;
        }
        case 2:
            ok = exec(QStringLiteral("CREATE TABLE favourites (channel_id TEXT PRIMARY KEY, title TEXT NOT NULL, "
                                     "group_title TEXT NOT NULL, logo_url TEXT NOT NULL, added_at INTEGER NOT NULL)"));
            break;
        case 3:
            // NULL: a title remembered before groups were kept, which the parental lock treats as
            // locked until the title's record is seen again.
            ok = exec(QStringLiteral("ALTER TABLE titles ADD COLUMN group_title TEXT"));
            break;
        }
        ok = ok && exec(QStringLiteral("PRAGMA user_version = %1").arg(version + 1)); // a number, never input
        if (!ok || !db.commit()) {
            db.rollback();
            qCWarning(lcStore) << "personal data migration to schema" << version + 1 << "failed";
            return false;
        }
    }
    return true;
}

// The count goes up for each failure, also for those that are no longer logged, so a caller
// comparing counts still notices them.
void StoreDatabase::noteWriteFailure(const QString &what, const QString &error)
{
    ++m_writeFailures;
    // A full disk or a read-only file fails every save the same way: say it once per open file.
    if (m_writeFailureLogged)
        return;
    m_writeFailureLogged = true;
    qCWarning(lcStore) << "personal data not saved (" << what << "):" << error << "; further failures are not logged";
}

// Inserts or updates the row of one title. Returns false without counting a write failure when the
// store is closed, the kind or id is empty, or the numbers cannot be judged; only a statement
// SQLite refuses is counted.
bool StoreDatabase::saveProgress(const TitleRecord &r, qint64 nowMs)
{
    const std::optional<Progress> progress = classifyProgress(r.positionSeconds, r.durationSeconds);
    if (!m_open || !progress || r.kind.isEmpty() || r.id.isEmpty())
        return false;
    const bool watched = *progress == Progress::Watched;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    // The watched flag, once set, survives a later re-watch; blank descriptions keep the stored ones.
    q.prepare(QStringLiteral(
        "INSERT INTO titles (kind, id, title, artwork, series_id, series_title, position, duration, progress, "
        "watched, updated_at, group_title) VALUES (:kind, :id, COALESCE(:title, ''), COALESCE(:artwork, ''), "
        "COALESCE(:sid, ''), COALESCE(:stitle, ''), :pos, :dur, :progress, :watched, :now, "
        "CASE WHEN :hasGroup THEN COALESCE(:grp, '') END) ON CONFLICT (kind, id) DO UPDATE SET "
        "title = CASE WHEN excluded.title <> '' THEN excluded.title ELSE title END, "
        "artwork = CASE WHEN excluded.artwork <> '' THEN excluded.artwork ELSE artwork END, "
        "series_id = CASE WHEN excluded.series_id <> '' THEN excluded.series_id ELSE series_id END, "
        "series_title = CASE WHEN excluded.series_title <> '' THEN excluded.series_title ELSE series_title END, "
        "group_title = CASE WHEN excluded.group_title IS NOT NULL THEN excluded.group_title ELSE group_title END, "
        "position = excluded.position, duration = excluded.duration, progress = excluded.progress, "
        "watched = MAX(watched, excluded.watched), updated_at = excluded.updated_at"));
    q.bindValue(QStringLiteral(":kind"), r.kind);
    q.bindValue(QStringLiteral(":id"), r.id);
    q.bindValue(QStringLiteral(":title"), r.title);
    q.bindValue(QStringLiteral(":artwork"), r.artwork);
    q.bindValue(QStringLiteral(":sid"), r.seriesId);
    q.bindValue(QStringLiteral(":stitle"), r.seriesTitle);
    // A watched title starts from the beginning next time.
    q.bindValue(QStringLiteral(":pos"), watched ? 0.0 : r.positionSeconds);
    q.bindValue(QStringLiteral(":dur"), r.durationSeconds);
    q.bindValue(QStringLiteral(":progress"), int(*progress));
    q.bindValue(QStringLiteral(":watched"), watched ? 1 : 0);
    q.bindValue(QStringLiteral(":now"), nowMs);
    // Three cases: no group leaves NULL and keeps the stored one, a known but empty group is
    // written as '', and a named group replaces what was there.
    q.bindValue(QStringLiteral(":hasGroup"), r.groupTitle.has_value() ? 1 : 0);
    q.bindValue(QStringLiteral(":grp"), r.groupTitle.value_or(QString()));
    if (q.exec())
        return true;
    noteWriteFailure(QStringLiteral("position"), q.lastError().text());
    return false;
}

// Works for a title never saved before: the columns not named take their defaults, and group_title
// stays NULL. For a stored title the description and duration are left alone.
bool StoreDatabase::markWatched(const QString &kind, const QString &id, qint64 nowMs)
{
    if (!m_open || kind.isEmpty() || id.isEmpty())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.prepare(QStringLiteral(
        "INSERT INTO titles (kind, id, position, progress, watched, updated_at) VALUES (?, ?, 0, ?, 1, ?) "
        "ON CONFLICT (kind, id) DO UPDATE SET position = 0, progress = excluded.progress, watched = 1, "
        "updated_at = excluded.updated_at"));
    q.addBindValue(kind);
    q.addBindValue(id);
    q.addBindValue(int(Progress::Watched));
    q.addBindValue(nowMs);
    if (q.exec())
        return true;
    noteWriteFailure(QStringLiteral("watched"), q.lastError().text());
    return false;
}

// Takes a title off the continue-watching list without deleting it, so its description and watched
// flag survive. The last condition limits this to Resumable rows; a watched title keeps its class.
// True means the statement ran, also when no row matched.
bool StoreDatabase::forgetProgress(const QString &kind, const QString &id)
{
    if (!m_open)
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.prepare(QStringLiteral("UPDATE titles SET position = 0, progress = ? WHERE kind = ? AND id = ? AND progress = ?"));
    q.addBindValue(int(Progress::Started));
    q.addBindValue(kind);
    q.addBindValue(id);
    q.addBindValue(int(Progress::Resumable));
    if (q.exec())
        return true;
    noteWriteFailure(QStringLiteral("remove"), q.lastError().text());
    return false;
}

// Empty when there is no such row, and equally when the store is closed or the query fails.
std::optional<TitleRecord> StoreDatabase::title(const QString &kind, const QString &id)
{
    if (!m_open)
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.prepare(QStringLiteral("SELECT %1 FROM titles WHERE kind = ? AND id = ?").arg(QLatin1String(kTitleColumns)));
    q.addBindValue(kind);
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return titleFrom(q);
}

// Reads the flag, not the progress class, so a title being watched again still counts as watched.
bool StoreDatabase::isWatched(const QString &kind, const QString &id)
{
    if (!m_open)
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.prepare(QStringLiteral("SELECT watched FROM titles WHERE kind = ? AND id = ?"));
    q.addBindValue(kind);
    q.addBindValue(id);
    return q.exec() && q.next() && q.value(0).toInt() == 1;
}

// Gives keys in the form kind/id, for example "movie/42", so that a caller can test many titles
// with one query instead of calling isWatched() for each.
QStringList StoreDatabase::watchedTitleKeys()
{
    QStringList out;
    if (!m_open)
        return out;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    // Rows are read once from first to last, so Qt need not cache them.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT kind, id FROM titles WHERE watched = 1"));
    if (!q.exec())
        return out;
    while (q.next())
        out.append(q.value(0).toString() + QLatin1Char('/') + q.value(1).toString());
    return out;
}

// Newest first. Titles saved in the same millisecond are ordered by rowid, which an update does
// not change, so the list does not shuffle between calls.
QList<TitleRecord> StoreDatabase::continueWatching(int limit)
{
    QList<TitleRecord> out;
    if (!m_open || limit <= 0)
        return out;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM titles WHERE progress = ? ORDER BY updated_at DESC, rowid DESC LIMIT ?")
                  .arg(QLatin1String(kTitleColumns)));
    q.addBindValue(int(Progress::Resumable));
    q.addBindValue(limit);
    if (!q.exec())
        return out;
    while (q.next())
        out.append(titleFrom(q));
    return out;
}

// The same query with a limit too large to matter.
QList<TitleRecord> StoreDatabase::resumableTitles()
{
    return continueWatching(std::numeric_limits<int>::max());
}

// An empty optional means never set or not readable; a preference stored as empty text comes back
// as an empty string.
std::optional<QString> StoreDatabase::preference(const QString &key)
{
    if (!m_open)
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.prepare(QStringLiteral("SELECT value FROM preferences WHERE key = ?"));
    q.addBindValue(key);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toString();
}

bool StoreDatabase::setPreference(const QString &key, const QString &value)
{
    if (!m_open)
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    // A null value is stored as '', as the column does not allow NULL; removing a key is the job
    // of removePreference().
    q.prepare(QStringLiteral("INSERT INTO preferences (key, value) VALUES (?, COALESCE(?, '')) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    q.addBindValue(key);
    q.addBindValue(value);
    if (q.exec())
        return true;
    noteWriteFailure(QStringLiteral("preference"), q.lastError().text());
    return false;
}

// Removing a key that is not there also returns true.
bool StoreDatabase::removePreference(const QString &key)
{
    if (!m_open)
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.prepare(QStringLiteral("DELETE FROM preferences WHERE key = ?"));
    q.addBindValue(key);
    if (q.exec())
        return true;
    noteWriteFailure(QStringLiteral("preference"), q.lastError().text());
    return false;
}

bool StoreDatabase::addFavourite(const FavouriteChannel &c)
{
    if (!m_open || c.id.isEmpty())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    // A channel starred again keeps its place; its description follows the catalogue.
    q.prepare(QStringLiteral("INSERT INTO favourites (channel_id, title, group_title, logo_url, added_at) "
                             "VALUES (?, COALESCE(?, ''), COALESCE(?, ''), COALESCE(?, ''), ?) ON CONFLICT (channel_id) DO UPDATE SET title = excluded.title, "
                             "group_title = excluded.group_title, logo_url = excluded.logo_url"));
    q.addBindValue(c.id);
    q.addBindValue(c.title);
    q.addBindValue(c.groupTitle);
    q.addBindValue(c.logoUrl);
    q.addBindValue(c.addedAtMs);
    if (q.exec())
        return true;
    noteWriteFailure(QStringLiteral("favourite"), q.lastError().text());
    return false;
}

// As with removePreference(), true means the statement ran, not that a row existed.
bool StoreDatabase::removeFavourite(const QString &channelId)
{
    if (!m_open)
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.prepare(QStringLiteral("DELETE FROM favourites WHERE channel_id = ?"));
    q.addBindValue(channelId);
    if (q.exec())
        return true;
    noteWriteFailure(QStringLiteral("favourite"), q.lastError().text());
    return false;
}

// Oldest first, with rowid settling equal times in the order of insertion.
QList<FavouriteChannel> StoreDatabase::favourites()
{
    QList<FavouriteChannel> out;
    if (!m_open)
        return out;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT channel_id, title, group_title, logo_url, added_at FROM favourites "
                               "ORDER BY added_at, rowid")))
        return out;
    while (q.next())
        out.append(FavouriteChannel{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                    q.value(3).toString(), q.value(4).toLongLong()});
    return out;
}

// Empties titles, and with them the watched flags, together with the favourites; preferences are
// kept. Both deletes share one transaction, so a failure in the second brings the titles back.
bool StoreDatabase::clearHistory()
{
    if (!m_open)
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction()) {
        noteWriteFailure(QStringLiteral("clear"), db.lastError().text());
        return false;
    }
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("DELETE FROM titles")) && q.exec(QStringLiteral("DELETE FROM favourites")) && db.commit())
        return true;
    noteWriteFailure(QStringLiteral("clear"), q.lastError().text());
    db.rollback();
    return false;
}

} // namespace corvale::store
