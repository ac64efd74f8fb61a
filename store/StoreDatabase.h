#pragma once

// One account's SQLite file: opening with recovery, the schema and its forward migrations, and
// every statement the personal data needs. Synchronous and bound to the thread that opened it
// (Qt SQL connections are per thread); PersonalStore runs one on its worker thread, the tests and
// the benchmark drive one directly.
//
// Every statement is prepared with bound values; no text from the catalogue or the user is ever
// spliced into SQL.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace corvale::store {

// Where a saved position leaves a title.
enum class Progress {
    Started = 0,   // known, but too early to offer resuming
    Resumable = 1, // past the start and before the end: offered to resume and listed
    Watched = 2,   // at or past the watched mark (or ended): its position is dropped
};

inline constexpr double kResumeAfterSeconds = 30.0;
inline constexpr double kWatchedFraction = 0.95;
inline constexpr int kContinueWatchingLimit = 12;

// The rule every save goes through; nullopt when the duration is unknown (nothing can be judged).
std::optional<Progress> classifyProgress(double positionSeconds, double durationSeconds);

// The title a position belongs to and what a card needs to show and replay it.
struct TitleRecord
{
    QString kind; // "movie" or "episode"
    QString id;
    QString title;
    QString artwork;
    QString seriesId;    // episodes: the series, so a card can open it
    QString seriesTitle; // episodes
    // The catalogue group (a series' group for its episodes), which the parental lock reads.
    // Unset when not known: titles remembered before groups were kept, or saved without a record.
    std::optional<QString> groupTitle;
    double positionSeconds = 0.0;
    double durationSeconds = 0.0;
    qint64 updatedAtMs = 0;

    QVariantMap toVariantMap() const; // with "progress" (0..1) for the card's bar and "groupKnown"
};

struct FavouriteChannel
{
    QString id;
    QString title;
    QString groupTitle;
    QString logoUrl;
    qint64 addedAtMs = 0;

    QVariantMap toVariantMap() const;
};

class StoreDatabase
{
public:
    static constexpr int kSchemaVersion = 4;

    enum class OpenResult {
        Opened,      // an existing or a new file, at the current schema
        Recreated,   // the file could not be read: it was moved aside and a fresh one made
        Unavailable, // no usable file (folder not writable, newer schema, ...): nothing is stored
    };

    // The connection name must be unique in the process.
    explicit StoreDatabase(const QString &connectionName);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase &) = delete;
    StoreDatabase &operator=(const StoreDatabase &) = delete;

    OpenResult open(const QString &filePath, const QDateTime &now = QDateTime::currentDateTime());
    void close();
    bool isOpen() const { return m_open; }
    QString filePath() const { return m_path; }
    QString connectionName() const { return m_connectionName; }
    // Where the unreadable file went, after OpenResult::Recreated.
    QString movedAsidePath() const { return m_movedAside; }
    int schemaVersion();
    // Writes refused so far (a full disk, a read-only file); the caller tells the user.
    int writeFailures() const { return m_writeFailures; }

    // ---- titles ------------------------------------------------------------------------------
    // Stores the position under the rule above; false when the write failed or was not judged.
    bool saveProgress(const TitleRecord &record, qint64 nowMs);
    bool markWatched(const QString &kind, const QString &id, qint64 nowMs);
    bool forgetProgress(const QString &kind, const QString &id);
    std::optional<TitleRecord> title(const QString &kind, const QString &id);
    bool isWatched(const QString &kind, const QString &id);
    // Every title marked watched, as "kind/id" keys (the GUI side marks episodes with them).
    QStringList watchedTitleKeys();
    // Resumable titles, most recent first.
    QList<TitleRecord> continueWatching(int limit = kContinueWatchingLimit);
    // Every resumable title (the GUI side keeps them to answer "where was I" at once).
    QList<TitleRecord> resumableTitles();

    // ---- small values ------------------------------------------------------------------------
    std::optional<QString> preference(const QString &key);
    bool setPreference(const QString &key, const QString &value);
    bool removePreference(const QString &key);

    // ---- favourite channels ------------------------------------------------------------------
    bool addFavourite(const FavouriteChannel &channel);
    bool removeFavourite(const QString &channelId);
    QList<FavouriteChannel> favourites(); // in the order they were added

    // History and favourites go; preferences (languages, PIN) stay.
    bool clearHistory();

private:
    bool configure();
    bool migrate();
    bool exec(const QString &sql);
    void noteWriteFailure(const QString &what, const QString &error);
    bool moveAside(const QDateTime &now);
    void tightenFiles();
    void dropConnection();

    QString m_connectionName;
    QString m_path;
    QString m_movedAside;
    bool m_open = false;
    bool m_writeFailureLogged = false;
    int m_writeFailures = 0;
};

} // namespace corvale::store
