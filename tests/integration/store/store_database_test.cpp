// An account's database file on real SQLite files in a temporary folder: the resume rule, the
// continue-watching row, migrations, unreadable files, unwritable folders and a full disk, the
// files' modes, and hostile text.

#include "store/StoreDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace corvale::store;

namespace {

// An empty title becomes "Film " and the id, so m1 is "Film m1". A test that needs a record
// without a title has to clear it afterwards. The group is left unset, which means unknown.
TitleRecord movie(const QString &id, double position, double duration, const QString &title = QString())
{
    TitleRecord r;
    r.kind = QStringLiteral("movie");
    r.id = id;
    r.title = title.isEmpty() ? QStringLiteral("Film %1").arg(id) : title;
    r.positionSeconds = position;
    r.durationSeconds = duration;
    return r;
}

// Keeps the order of the records, so comparing the result checks sorting as well as content.
QStringList ids(const QList<TitleRecord> &records)
{
    QStringList out;
    for (const TitleRecord &r : records)
        out << r.id;
    return out;
}

// Runs SQL on a file outside StoreDatabase, the way an older client left it.
void writeWithSql(const QString &path, const QStringList &statements)
{
    {
        // The connection and its query live in an inner block because Qt wants no user of a
        // connection left when it is removed by name below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        // A failed check in this helper returns only from the helper. The calling test is marked
        // as failed but runs on.
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &sql : statements)
            QVERIFY2(q.exec(sql), qPrintable(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

// A fixed time, passed to open so that the name given to a file moved aside can be compared
// exactly.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 15, 0));

} // namespace

class StoreDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and before each data row, so none of them sees a file written by
    // another.
    void init();

    void resumeRule_data();
    void resumeRule();
    void watchedTitleKeepsItsFlagWhenWatchedAgain();
    void continueWatchingIsTheTwelveMostRecent();
    void hostileTextIsStoredVerbatim();
    void clearHistoryKeepsPreferences();

    void migratesFromEmptyAndFromTheFirstSchema();
    void schemaThreeDataReadsOnWithGroupsUnknown();
    void titleGroupIsKeptAcrossSavesWithoutOne();
    void filesAreTheUsersAloneAlsoOverAnOldInstall();
    void newerSchemaIsLeftAlone();
    void unreadableFileIsMovedAsideAndRecreated_data();
    void unreadableFileIsMovedAsideAndRecreated();
    void unwritableFolderLeavesNothingOpen();
    void fullDiskFailsQuietlyAndLogsOnce();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Only a name: nothing exists there until a test or the store creates it.
    QString path() const { return m_dir->filePath(QStringLiteral("account.sqlite")); }
};

void StoreDatabaseTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// ---- rules and queries ------------------------------------------------------------------------

void StoreDatabaseTest::resumeRule_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("duration");
    QTest::addColumn<int>("expected"); // -1: not judged, nothing stored

    // The enum values are cast to int so that they can share a column with -1, which is no
    // Progress value.
    const int started = int(Progress::Started), resumable = int(Progress::Resumable), watched = int(Progress::Watched);
    QTest::newRow("the first seconds") << 5.0 << 7200.0 << started;
    QTest::newRow("just before 30 s") << 29.9 << 7200.0 << started;
    QTest::newRow("at 30 s") << 30.0 << 7200.0 << resumable;
    // 1:10:04 is 3600 + 600 + 4 = 4204 seconds, about 58 % of the film.
    QTest::newRow("1:10:04 of 2 h") << 4204.0 << 7200.0 << resumable;
    // 95 % of 7200 is 6840, so this row and the next stand one second apart on either side of the
    // limit.
    QTest::newRow("just before 95 %") << 6839.0 << 7200.0 << resumable;
    QTest::newRow("at 95 %") << 6840.0 << 7200.0 << watched;
    QTest::newRow("at the end") << 7200.0 << 7200.0 << watched;
    // 31 of 32 seconds is almost 97 %. Both limits are passed here, and watched must win over
    // resumable.
    QTest::newRow("a short clip past 30 s is already at 95 %") << 31.0 << 32.0 << watched;
    QTest::newRow("duration unknown") << 600.0 << 0.0 << -1;
    // Every ordered comparison with NaN is false, so a plain check for a duration of zero or less
    // would let this one through.
    QTest::newRow("duration not a number") << 600.0 << qQNaN() << -1;
}

void StoreDatabaseTest::resumeRule()
{
    QFETCH(double, position);
    QFETCH(double, duration);
    QFETCH(int, expected);

    StoreDatabase db(QStringLiteral("rule"));
    QCOMPARE(db.open(path()), StoreDatabase::OpenResult::Opened);
    // A stored resumable position first: every outcome must replace it.
    QVERIFY(db.saveProgress(movie(QStringLiteral("m1"), 1000.0, 7200.0), 1));

    // The return value tells whether anything was stored: false for the two rows without a usable
    // duration, true for the rest.
    QCOMPARE(db.saveProgress(movie(QStringLiteral("m1"), position, duration), 2), expected >= 0);
    const std::optional<TitleRecord> stored = db.title(QStringLiteral("movie"), QStringLiteral("m1"));
    QVERIFY(stored);
    const QStringList row = ids(db.continueWatching());
    switch (expected) {
    // Nothing was judged, so the earlier save stands whole: 1000 of 7200 seconds, still resumable
    // and still in the row.
    case -1:
        QCOMPARE(stored->positionSeconds, 1000.0);
        QCOMPARE(row, QStringList{QStringLiteral("m1")});
        break;
    // The position is stored even though the title is not offered for resuming. The 1000 seconds
    // saved before must not keep it in the row.
    case int(Progress::Started):
        QCOMPARE(stored->positionSeconds, position);
        QVERIFY(row.isEmpty());
        QVERIFY(!db.isWatched(QStringLiteral("movie"), QStringLiteral("m1")));
        break;
    case int(Progress::Resumable):
        QCOMPARE(stored->positionSeconds, position);
        QCOMPARE(row, QStringList{QStringLiteral("m1")});
        break;
    // With the position back at 0, a finished title has no place near its end to resume from.
    case int(Progress::Watched):
        QCOMPARE(stored->positionSeconds, 0.0); // dropped
        QVERIFY(row.isEmpty());
        QVERIFY(db.isWatched(QStringLiteral("movie"), QStringLiteral("m1")));
        break;
    }
}

void StoreDatabaseTest::watchedTitleKeepsItsFlagWhenWatchedAgain()
{
    StoreDatabase db(QStringLiteral("watched"));
    QCOMPARE(db.open(path()), StoreDatabase::OpenResult::Opened);
    QVERIFY(db.saveProgress(movie(QStringLiteral("m1"), 600.0, 7200.0), 1));
    // The title was resumable a moment ago, so this also shows that marking it takes it out of the
    // row without a new position being saved.
    QVERIFY(db.markWatched(QStringLiteral("movie"), QStringLiteral("m1"), 2));
    QVERIFY(db.isWatched(QStringLiteral("movie"), QStringLiteral("m1")));
    QVERIFY(db.continueWatching().isEmpty());
    // Started again: back in the row, still counted as watched, and the card's title kept.
    TitleRecord again = movie(QStringLiteral("m1"), 900.0, 7200.0);
    // Cleared after the call because movie() would fill in "Film m1" again, and then the check
    // below could not tell a kept title from a rewritten one.
    again.title.clear();
    QVERIFY(db.saveProgress(again, 3));
    const QList<TitleRecord> row = db.continueWatching();
    QCOMPARE(ids(row), QStringList{QStringLiteral("m1")});
    QCOMPARE(row.first().title, QStringLiteral("Film m1"));
    QCOMPARE(row.first().positionSeconds, 900.0);
    // Progress and the watched flag are separate: being resumable again does not undo having been
    // seen once.
    QVERIFY(db.isWatched(QStringLiteral("movie"), QStringLiteral("m1")));
}

void StoreDatabaseTest::continueWatchingIsTheTwelveMostRecent()
{
    StoreDatabase db(QStringLiteral("row"));
    QCOMPARE(db.open(path()), StoreDatabase::OpenResult::Opened);
    // Times run from 1001 to 1015 and positions from 100 to 1500 seconds. Even the last is only
    // about 21 % of the film, so all fifteen are resumable.
    for (int i = 1; i <= 15; ++i)
        QVERIFY(db.saveProgress(movie(QStringLiteral("m%1").arg(i), 100.0 * i, 7200.0), 1000 + i));
    // Neither a started nor a finished title is listed, however recent.
    QVERIFY(db.saveProgress(movie(QStringLiteral("early"), 10.0, 7200.0), 5000));
    // 7100 of 7200 seconds is over 98 %, so this counts as watched although nothing saved so far
    // is more recent.
    QVERIFY(db.saveProgress(movie(QStringLiteral("done"), 7100.0, 7200.0), 5001));
    TitleRecord episode = movie(QStringLiteral("m1"), 300.0, 1800.0); // same id, other kind: its own title
    episode.kind = QStringLiteral("episode");
    // Time 900 is older than every film, so the episode falls outside the twelve. Had it
    // overwritten the film m1, the count of resumable titles at the end would be one short.
    QVERIFY(db.saveProgress(episode, 900));

    // Twelve of sixteen resumable titles: m3, m2, m1 and the episode are left out.
    QCOMPARE(ids(db.continueWatching()), (QStringList{"m15", "m14", "m13", "m12", "m11", "m10", "m9", "m8", "m7",
                                                      "m6", "m5", "m4"}));
    // Watching an older one again brings it to the front.
    QVERIFY(db.saveProgress(movie(QStringLiteral("m2"), 250.0, 7200.0), 6000));
    // The title moves rather than appearing twice, and the row is now m2 followed by m15 down to
    // m5.
    QCOMPARE(ids(db.continueWatching()).mid(0, 3), (QStringList{"m2", "m15", "m14"}));
    // Removed from the row: the next most recent moves up into the twelfth place.
    QCOMPARE(ids(db.continueWatching()).last(), QStringLiteral("m5"));
    // Leaves m2 and m14 down to m5, eleven titles, so m4 returns as the twelfth.
    QVERIFY(db.forgetProgress(QStringLiteral("movie"), QStringLiteral("m15")));
    const QList<TitleRecord> row = db.continueWatching();
    QCOMPARE(row.size(), 12);
    QVERIFY(!ids(row).contains(QStringLiteral("m15")));
    QCOMPARE(row.last().id, QStringLiteral("m4"));
    // Progress is handed on as a fraction of the duration, here about 0.035, and not as a
    // percentage.
    QCOMPARE(row.first().toVariantMap().value(QStringLiteral("progress")).toDouble(), 250.0 / 7200.0);
    // The limit of twelve does not apply here. The fifteen films less the forgotten m15 make
    // fourteen, and the started and finished titles do not count.
    QCOMPARE(db.resumableTitles().size(), 15); // 14 movies and the episode
}

void StoreDatabaseTest::hostileTextIsStoredVerbatim()
{
    // Quotes that would end an SQL string, printf and placeholder marks, and letters outside ASCII
    // with a character that reverses text direction. Each must be treated as plain data.
    const QStringList hostile{QStringLiteral("'); DROP TABLE titles; --"),
                              QStringLiteral("Robert\"); DELETE FROM favourites; --"),
                              QStringLiteral("%s %n ? :id ?1"), QStringLiteral("Çğıİöşü 漢字 \u202E")};
    StoreDatabase db(QStringLiteral("hostile"));
    QCOMPARE(db.open(path()), StoreDatabase::OpenResult::Opened);
    for (const QString &text : hostile) {
        // The same text serves as id, title and artwork, and below as a preference's key, so it is
        // tried in lookups as well as in stored values.
        TitleRecord r = movie(text, 600.0, 7200.0, text);
        r.artwork = text;
        QVERIFY(db.saveProgress(r, 1));
        QVERIFY(db.addFavourite(FavouriteChannel{text, text, text, text, 1}));
        QVERIFY(db.setPreference(text, text));
    }
    // A second loop, run after everything is saved, so that damage done by a later text to an
    // earlier one's rows would show.
    for (const QString &text : hostile) {
        const std::optional<TitleRecord> r = db.title(QStringLiteral("movie"), text);
        QVERIFY(r);
        QCOMPARE(r->title, text);
        QCOMPARE(r->artwork, text);
        QCOMPARE(db.preference(text), std::optional<QString>(text));
    }
    QCOMPARE(db.continueWatching().size(), hostile.size());
    QCOMPARE(db.favourites().size(), hostile.size());
    // All four favourites carry the same time, so this also expects the one added first to be
    // listed first.
    QCOMPARE(db.favourites().first().groupTitle, hostile.first());
}

void StoreDatabaseTest::clearHistoryKeepsPreferences()
{
    StoreDatabase db(QStringLiteral("clear"));
    QCOMPARE(db.open(path()), StoreDatabase::OpenResult::Opened);
    QVERIFY(db.saveProgress(movie(QStringLiteral("m1"), 600.0, 7200.0), 1));
    QVERIFY(db.addFavourite(FavouriteChannel{QStringLiteral("c1"), QStringLiteral("Kanal"), QString(), QString(), 1}));
    QVERIFY(db.setPreference(QStringLiteral("audioLanguage"), QStringLiteral("tr")));
    // History here covers the favourites as well as the titles. Preferences such as the audio
    // language are not part of it.
    QVERIFY(db.clearHistory());
    QVERIFY(!db.title(QStringLiteral("movie"), QStringLiteral("m1")));
    QVERIFY(db.favourites().isEmpty());
    QCOMPARE(db.preference(QStringLiteral("audioLanguage")), std::optional<QString>(QStringLiteral("tr")));
}

// ---- the file ---------------------------------------------------------------------------------

void StoreDatabaseTest::migratesFromEmptyAndFromTheFirstSchema()
{
    // An empty file is an empty database: every step runs.
    {
        // Opening for writing is enough to create the file with no bytes in it.
        QFile empty(path());
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    {
        StoreDatabase db(QStringLiteral("empty"));
        QCOMPARE(db.open(path()), StoreDatabase::OpenResult::Opened);
        QCOMPARE(db.schemaVersion(), StoreDatabase::kSchemaVersion);
        QVERIFY(db.saveProgress(movie(QStringLiteral("m1"), 600.0, 7200.0), 1));
        // Titles and favourites are both written, which needs the tables of the later steps and
        // not just the right version number.
        QVERIFY(db.addFavourite(FavouriteChannel{QStringLiteral("c1"), QStringLiteral("K"), QString(), QString(), 1}));
    }

    // The first schema kept bare positions, judged only when read; they are judged on the way over.
    const QString old = m_dir->filePath(QStringLiteral("old.sqlite"));
    writeWithSql(old, {QStringLiteral("CREATE TABLE positions (kind TEXT NOT NULL, id TEXT NOT NULL, position REAL "
                                      "NOT NULL, duration REAL NOT NULL, updated_at INTEGER NOT NULL, "
                                      "PRIMARY KEY (kind, id))"),
                       QStringLiteral("CREATE TABLE preferences (key TEXT PRIMARY KEY, value TEXT NOT NULL)"),
                       QStringLiteral("INSERT INTO positions VALUES ('movie', 'resume', 4204, 7200, 300)"),
                       QStringLiteral("INSERT INTO positions VALUES ('episode', 'later', 600, 1800, 400)"),
                       QStringLiteral("INSERT INTO positions VALUES ('movie', 'early', 12, 7200, 500)"),
                       QStringLiteral("INSERT INTO positions VALUES ('movie', 'done', 7000, 7200, 600)"),
                       QStringLiteral("INSERT INTO preferences VALUES ('audioLanguage', 'en')"),
                       QStringLiteral("PRAGMA user_version = 1")});
    StoreDatabase db(QStringLiteral("old"));
    QCOMPARE(db.open(old), StoreDatabase::OpenResult::Opened);
    QCOMPARE(db.schemaVersion(), StoreDatabase::kSchemaVersion);
    // Most recent first, by the times carried over: 400 for the episode, 300 for the film.
    QCOMPARE(ids(db.continueWatching()), (QStringList{"later", "resume"}));
    QCOMPARE(db.title(QStringLiteral("movie"), QStringLiteral("resume"))->positionSeconds, 4204.0);
    // Only started, so not in the row, yet its record must survive the move.
    QVERIFY(db.title(QStringLiteral("movie"), QStringLiteral("early")));
    QVERIFY(db.isWatched(QStringLiteral("movie"), QStringLiteral("done")));
    // The same rule as for a fresh save: the 7000 seconds are dropped once the title is judged as
    // watched.
    QCOMPARE(db.title(QStringLiteral("movie"), QStringLiteral("done"))->positionSeconds, 0.0);
    QCOMPARE(db.preference(QStringLiteral("audioLanguage")), std::optional<QString>(QStringLiteral("en")));
    // The first schema had no table for favourites, so this works only if the migration made one.
    QVERIFY(db.addFavourite(FavouriteChannel{QStringLiteral("c1"), QStringLiteral("K"), QString(), QString(), 1}));
    // Looks at the file through the store's own connection. The query is declared after db and so
    // is gone before the store is destroyed.
    QSqlQuery q(QSqlDatabase::database(db.connectionName()));
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'positions'")) && q.next());
    // The old table has to be gone, so that positions are not kept in two places.
    QCOMPARE(q.value(0).toInt(), 0);
    QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
    // A migrated file must end up in write-ahead mode too, although it was created without it.
    QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
}

// The file as the client before title groups left it: everything in it reads as before, and its
// titles' groups are unknown (the parental lock treats them as locked until seen again).
void StoreDatabaseTest::schemaThreeDataReadsOnWithGroupsUnknown()
{
    // The titles table here has no column for a group. Both titles are saved with progress 1, and
    // their times, 20 and 10, set the order expected below.
    writeWithSql(path(), {
        QStringLiteral("CREATE TABLE preferences (key TEXT PRIMARY KEY, value TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE titles (kind TEXT NOT NULL, id TEXT NOT NULL, title TEXT NOT NULL DEFAULT '', "
                       "artwork TEXT NOT NULL DEFAULT '', series_id TEXT NOT NULL DEFAULT '', "
                       "series_title TEXT NOT NULL DEFAULT '', position REAL NOT NULL DEFAULT 0, "
                       "duration REAL NOT NULL DEFAULT 0, progress INTEGER NOT NULL DEFAULT 0, "
                       "watched INTEGER NOT NULL DEFAULT 0, updated_at INTEGER NOT NULL, PRIMARY KEY (kind, id))"),
        QStringLiteral("CREATE INDEX titles_by_progress ON titles (progress, updated_at DESC)"),
        QStringLiteral("CREATE TABLE favourites (channel_id TEXT PRIMARY KEY, title TEXT NOT NULL, "
                       "group_title TEXT NOT NULL, logo_url TEXT NOT NULL, added_at INTEGER NOT NULL)"),
        QStringLiteral("INSERT INTO titles (kind, id, title, series_id, position, duration, progress, updated_at) "
                       "VALUES ('movie', 'adult', 'Gece', '', 900, 5400, 1, 20), "
                       "('episode', 'e1', 'Bölüm 1', 's1', 700, 2400, 1, 10)"),
        QStringLiteral("INSERT INTO favourites VALUES ('c1', 'Kanal 1', 'TR: Ulusal', 'http://l/1.png', 5)"),
        QStringLiteral("INSERT INTO preferences VALUES ('audioLanguage', 'tr'), ('subtitleLanguage', 'en'), "
                       "('parentalPinHash', '$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA')"),
        QStringLiteral("PRAGMA user_version = 3")});
    StoreDatabase db(QStringLiteral("three"));
    QCOMPARE(db.open(path()), StoreDatabase::OpenResult::Opened);
    QCOMPARE(db.schemaVersion(), StoreDatabase::kSchemaVersion);
    const QList<TitleRecord> row = db.continueWatching();
    QCOMPARE(ids(row), (QStringList{"adult", "e1"}));
    QCOMPARE(row.at(0).positionSeconds, 900.0);
    QCOMPARE(row.at(1).seriesId, QStringLiteral("s1"));
    for (const TitleRecord &r : row) {
        // Unknown is an unset optional, not an empty string. An empty string would say that the
        // title is known to have no group.
        QVERIFY(!r.groupTitle.has_value());
        QCOMPARE(r.toVariantMap().value(QStringLiteral("groupKnown")).toBool(), false);
    }
    QCOMPARE(db.favourites().size(), 1);
    QCOMPARE(db.favourites().first().groupTitle, QStringLiteral("TR: Ulusal"));
    QCOMPARE(db.preference(QStringLiteral("audioLanguage")), std::optional<QString>(QStringLiteral("tr")));
    QCOMPARE(db.preference(QStringLiteral("subtitleLanguage")), std::optional<QString>(QStringLiteral("en")));
    // The parental PIN's hash has to come through the migration like any other preference.
    QVERIFY(db.preference(QStringLiteral("parentalPinHash"))->startsWith(QStringLiteral("$argon2id$")));
}

void StoreDatabaseTest::titleGroupIsKeptAcrossSavesWithoutOne()
{
    StoreDatabase db(QStringLiteral("groups"));
    QCOMPARE(db.open(path()), StoreDatabase::OpenResult::Opened);
    // The one record is changed and saved four times, at times 1 to 4, so that each save builds on
    // what the one before it stored.
    TitleRecord r = movie(QStringLiteral("m1"), 600.0, 7200.0);
    QVERIFY(db.saveProgress(r, 1));
    QVERIFY(!db.title(r.kind, r.id)->groupTitle.has_value());
    r.groupTitle = QStringLiteral("Adults +18");
    QVERIFY(db.saveProgress(r, 2));
    // A later save that does not know the record (the catalogue not loaded) keeps the group.
    r.groupTitle.reset();
    r.positionSeconds = 700.0;
    QVERIFY(db.saveProgress(r, 3));
    // The other fields are updated by that save; only an unset group leaves the stored value
    // alone.
    QCOMPARE(db.title(r.kind, r.id)->groupTitle, std::optional<QString>(QStringLiteral("Adults +18")));
    // An empty group is a known one: the record has none.
    r.groupTitle = QString();
    // QString() is null as well as empty, and Qt's SQLite driver binds a null string as NULL. The
    // store has to keep this case apart from an unset group, or the old group would come back.
    QVERIFY(db.saveProgress(r, 4));
    QCOMPARE(db.title(r.kind, r.id)->groupTitle, std::optional<QString>(QString()));
    QCOMPARE(db.continueWatching().first().toVariantMap().value(QStringLiteral("groupKnown")).toBool(), true);
}

void StoreDatabaseTest::filesAreTheUsersAloneAlsoOverAnOldInstall()
{
    const auto modeOf = [](const QString &file) {
        struct stat st{};
        // lstat looks at the entry itself and does not follow a link. Only the permission bits are
        // kept, and -1 stands for a file that cannot be examined.
        return ::lstat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    // Not created here, so in the first round the store has to make the folder itself, with the
    // right mode.
    const QString folder = m_dir->filePath(QStringLiteral("personal"));
    const QString file = QDir(folder).filePath(QStringLiteral("account.sqlite"));
    // A fresh folder, and the same after an older client left everything readable to all.
    for (const bool oldInstall : {false, true}) {
        if (oldInstall) {
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
            // SQLite normally removes the two side files when the last connection closes, so they
            // may not exist by now. That is why the result of chmod is not checked.
            for (const char *suffix : {"", "-wal", "-shm"})
                ::chmod(QFile::encodeName(file + QLatin1String(suffix)).constData(), 0644);
            // Confirms that the mode was really loosened; otherwise the second round would prove
            // nothing.
            QCOMPARE(modeOf(file), 0644);
        }
        // Declared inside the loop, so the first round's store is closed before the second round
        // changes the modes and opens the file again.
        StoreDatabase db(QStringLiteral("modes"));
        QCOMPARE(db.open(file), StoreDatabase::OpenResult::Opened);
        QVERIFY(db.saveProgress(movie(QStringLiteral("m1"), 600.0, 7200.0), 1));
        // Owner only. In the second round open has to tighten a folder that already exists.
        QCOMPARE(modeOf(folder), 0700);
        for (const char *suffix : {"", "-wal", "-shm"}) {
            const QString f = file + QLatin1String(suffix);
            if (QFileInfo::exists(f))
                QVERIFY2(modeOf(f) == 0600, qPrintable(QStringLiteral("%1: %2").arg(f).arg(modeOf(f), 0, 8)));
        }
        // The loop above skips files that do not exist, so this makes sure the journal was among
        // those examined. It is present because the store is still open and has just written.
        QVERIFY(QFileInfo::exists(file + QStringLiteral("-wal")));
    }
}

void StoreDatabaseTest::newerSchemaIsLeftAlone()
{
    // The version is far above any this client writes, while the file itself is a sound database.
    writeWithSql(path(), {QStringLiteral("CREATE TABLE future (x)"), QStringLiteral("PRAGMA user_version = 99")});
    StoreDatabase db(QStringLiteral("newer"));
    // Has to be announced before open. An expected message that never comes also fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("newer schema")));
    QCOMPARE(db.open(path()), StoreDatabase::OpenResult::Unavailable);
    QVERIFY(!db.saveProgress(movie(QStringLiteral("m1"), 600.0, 7200.0), 1));
    QVERIFY(QFile::exists(path()));
    // Moving aside is for files that cannot be read. This one can, and a newer client may still
    // need it under its own name.
    QVERIFY(db.movedAsidePath().isEmpty());
}

void StoreDatabaseTest::unreadableFileIsMovedAsideAndRecreated_data()
{
    QTest::addColumn<QString>("damage");
    // The three kinds of damage show at different points: the first two as soon as SQLite looks at
    // the header, the last only when it reads further in.
    QTest::newRow("not a database") << QStringLiteral("text");
    QTest::newRow("header overwritten") << QStringLiteral("header");
    QTest::newRow("pages overwritten") << QStringLiteral("pages");
}

void StoreDatabaseTest::unreadableFileIsMovedAsideAndRecreated()
{
    QFETCH(QString, damage);
    if (damage == QLatin1String("text")) {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("these are not the bytes you are looking for\n");
    } else {
        {
            StoreDatabase db(QStringLiteral("fill"));
            QCOMPARE(db.open(path()), StoreDatabase::OpenResult::Opened);
            // 400 titles of 200 characters come to at least 80,000 bytes, which is well over the
            // eight pages, 32,768 bytes, required below.
            for (int i = 0; i < 400; ++i)
                QVERIFY(db.saveProgress(movie(QStringLiteral("m%1").arg(i), 600.0, 7200.0, QString(200, 'x')), i));
            // In write-ahead mode new pages may still be in the journal. This moves them into the
            // main file, so that the damage hits the data itself.
            QSqlQuery(QSqlDatabase::database(db.connectionName())).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        QFile f(path());
        // Opened for reading too because writing alone would empty the file, and then nothing
        // would be left to damage.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 8 * 4096);
        // The header's first bytes, or the middle of the table's pages (the header left intact).
        f.seek(damage == QLatin1String("header") ? 0 : 2 * 4096);
        // For "pages" this overwrites 16,384 bytes from offset 8192, which is the third to the
        // sixth page at 4096 bytes each. For "header" it is the first 64 bytes, which include the
        // mark SQLite knows its files by.
        f.write(QByteArray(damage == QLatin1String("header") ? 64 : 4 * 4096, '\x5a'));
    }
    // A journal of the broken file must not be replayed into the new one.
    {
        // Creates the journal, or empties one that is already there, so its content is exactly the
        // text written next.
        QFile wal(path() + QStringLiteral("-wal"));
        QVERIFY(wal.open(QIODevice::WriteOnly));
        wal.write("stale journal");
    }
    // Read before the store is opened, since open moves the file away. The copy moved aside must
    // match it byte for byte.
    const QByteArray broken = [&] {
        QFile f(path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    StoreDatabase db(QStringLiteral("recreate"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("moved aside")));
    // Recreated rather than Opened, so the caller can tell that the earlier content is no longer
    // in use.
    QCOMPARE(db.open(path(), kNow), StoreDatabase::OpenResult::Recreated);
    // The suffix is the time handed to open, written without separators inside the date or the
    // time.
    QCOMPARE(db.movedAsidePath(), path() + QStringLiteral(".corrupt-20261214-101500"));
    QFile aside(db.movedAsidePath());
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), broken);
    QFile wal(path() + QStringLiteral("-wal")); // SQLite may drop a stale journal itself; never keep it
    // Either there is no journal, or there is a new one without the old text.
    QVERIFY(!wal.open(QIODevice::ReadOnly) || !wal.readAll().contains("stale journal"));
    QCOMPARE(db.schemaVersion(), StoreDatabase::kSchemaVersion);
    QVERIFY(db.continueWatching().isEmpty());
    // The replacement has to be a working database, not just an empty file with the right version.
    QVERIFY(db.saveProgress(movie(QStringLiteral("m1"), 600.0, 7200.0), 1));
    QCOMPARE(ids(db.continueWatching()), QStringList{QStringLiteral("m1")});
}

void StoreDatabaseTest::unwritableFolderLeavesNothingOpen()
{
    // A plain file where the folder should be: no folder can be made there, not even by root.
    QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StoreDatabase db(QStringLiteral("unwritable"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be created")));
    // The path goes through the plain file as if it were a folder, so creating "personal" beneath
    // it has to fail.
    QCOMPARE(db.open(m_dir->filePath(QStringLiteral("blocker/personal/account.sqlite"))),
             StoreDatabase::OpenResult::Unavailable);
    QVERIFY(!db.isOpen());
    QVERIFY(!db.saveProgress(movie(QStringLiteral("m1"), 600.0, 7200.0), 1));
    // Reading from a store that did not open gives empty results, so callers can go on without
    // history or preferences.
    QVERIFY(db.continueWatching().isEmpty());
    QVERIFY(!db.preference(QStringLiteral("audioLanguage")));
}

void StoreDatabaseTest::fullDiskFailsQuietlyAndLogsOnce()
{
    StoreDatabase db(QStringLiteral("full"));
    QCOMPARE(db.open(path()), StoreDatabase::OpenResult::Opened);
    // Saved before the limit is set, so that there is something to read back once writing fails.
    QVERIFY(db.saveProgress(movie(QStringLiteral("kept"), 600.0, 7200.0), 1));
    // SQLite's own page limit: the database cannot grow, as on a full disk (SQLITE_FULL).
    QSqlQuery q(QSqlDatabase::database(db.connectionName()));
    QVERIFY(q.exec(QStringLiteral("PRAGMA page_count")) && q.next());
    QVERIFY(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(q.value(0).toInt())));

    // Accepts exactly one such warning. The next line turns any further one into a failure, and
    // together they check that a full disk is logged once however many saves fail.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not saved.*full")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("not saved")));
    int failed = 0;
    for (int i = 0; i < 200; ++i)
        failed += db.saveProgress(movie(QStringLiteral("m%1").arg(i), 600.0, 7200.0, QString(500, 'y')), 2) ? 0 : 1;
    // Not all 200 need fail: the first few may still fit into free space in the existing pages.
    QVERIFY(failed > 0);
    // 40,000 characters cannot fit into one page of 4096 bytes, so this would need new pages
    // whatever room is left. It must fail as well, without a second warning.
    QVERIFY(!db.addFavourite(FavouriteChannel{QStringLiteral("c"), QString(40000, 'z'), QString(), QString(), 1}));
    // What was there is still read.
    QCOMPARE(db.title(QStringLiteral("movie"), QStringLiteral("kept"))->positionSeconds, 600.0);
}

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(StoreDatabaseTest)
#include "store_database_test.moc"
