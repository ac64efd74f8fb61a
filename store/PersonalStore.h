#pragma once

// What the client remembers for the signed-in account, for QML: resume positions and the
// "continue watching" row, the remembered audio and subtitle languages, favourite channels and
// the last channel, the parental PIN, and clearing the history.
//
// One SQLite file per account (StoreDatabase) lives on a worker thread with its own connection:
// nothing here waits for the disk. Writes are queued to the worker; what QML reads is a copy kept
// on the GUI thread (resumable positions, the row, preferences, favourites), loaded when an
// account's file opens and updated as it is written. Switching accounts closes one file and opens
// the other; results of the closed one that arrive late are dropped.
//
// The file name is a hash of the account id the backend gives (`me.user.id`), never the access
// code or a token. A file that cannot be read is moved aside and recreated (one storeReset signal
// naming the copy, for a toast); a folder that cannot be written or a full disk leaves this run
// working from memory, and the first refused write is reported once (writeFailed).
//
// The parental PIN: failed tries and the growing lock-out they earn live in the file and are
// counted before the PIN is checked, so neither a restart nor a kill ends them. A marker in the
// user's settings (sealed with the per-user key) remembers that the account's file had a PIN and
// which one: a file that is lost, recreated or swapped keeps the lock on ("PIN lost") until a new
// PIN is set with the account's access code.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <cstddef>
#include <functional>
#include <memory>

class ApiClient;
class QThread;

namespace corvale::store {

class StoreDatabase;
struct TitleRecord;

class PersonalStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(QVariantList continueWatching READ continueWatching NOTIFY continueWatchingChanged)
    Q_PROPERTY(QString audioLanguage READ audioLanguage NOTIFY audioLanguageChanged)
    Q_PROPERTY(QString subtitleLanguage READ subtitleLanguage NOTIFY subtitleLanguageChanged)
    Q_PROPERTY(QVariantList favourites READ favourites NOTIFY favouritesChanged)
    Q_PROPERTY(QString lastChannelId READ lastChannelId NOTIFY lastChannelChanged)
    Q_PROPERTY(QString lastChannelGroup READ lastChannelGroup NOTIFY lastChannelChanged)
    Q_PROPERTY(bool parentalPinSet READ parentalPinSet NOTIFY parentalChanged)
    Q_PROPERTY(bool parentalUnlocked READ parentalUnlocked NOTIFY parentalChanged)
    Q_PROPERTY(bool parentalLockActive READ parentalLockActive NOTIFY parentalChanged)
    Q_PROPERTY(bool parentalBusy READ parentalBusy NOTIFY parentalChanged)
    // A PIN was set but its record cannot be used: only the access code can set a new one.
    Q_PROPERTY(bool parentalPinLost READ parentalPinLost NOTIFY parentalChanged)
    // Raised whenever a title's watched mark or resume position changes (bindings on titleMark).
    Q_PROPERTY(int titleMarksRevision READ titleMarksRevision NOTIFY titleMarksChanged)

public:
    // Wrong tries before the first lock-out; every further wrong try locks for the next step.
    static constexpr int kMaxPinAttempts = 5;
    static constexpr qint64 kPinLockoutStepsMs[] = {30'000, 60'000, 300'000, 900'000};
    // The lock-out a count of consecutive wrong tries earns (0 below kMaxPinAttempts).
    static qint64 lockoutForFailures(int failures);
    using Clock = std::function<qint64()>;

    explicit PersonalStore(QObject *parent = nullptr);
    ~PersonalStore() override; // writes still queued reach the file first

    // Where the account files go; by default "personal" in the application data folder.
    void setDataFolder(const QString &folder);
    QString dataFolder() const { return m_folder; }
    // Opens this account's file (closing any other); an empty id closes.
    void setAccountId(const QString &accountId);
    QString accountId() const { return m_accountId; }
    // Follows the client's signed-in account: its "me.user.id", closed on sign-out.
    void attach(ApiClient *api);
    // The file name of an account: a hash, so neither the id nor anything secret shows on disk.
    static QString fileNameFor(const QString &accountId);
    QString currentFilePath() const;

    // Blocks until the worker has run everything queued so far and its replies have been taken
    // in. For tests, benchmarks and shutdown; never called by the UI.
    void waitForIdle();
    void setClock(Clock clock);
    // The PIN's hashing cost (libsodium's "moderate" by default); tests make it cheap.
    void setPinCost(unsigned long long ops, std::size_t memoryBytes);

    bool available() const { return m_available; }
    QVariantList continueWatching() const { return m_continueWatching; }
    QString audioLanguage() const { return m_audioLanguage; }
    QString subtitleLanguage() const { return m_subtitleLanguage; }
    QVariantList favourites() const { return m_favourites; }
    QString lastChannelId() const { return m_lastChannelId; }
    QString lastChannelGroup() const { return m_lastChannelGroup; }
    bool parentalPinSet() const { return m_pinSet; }
    bool parentalUnlocked() const { return m_pinSet && m_unlocked; }
    bool parentalLockActive() const { return m_pinSet && !m_unlocked; }
    bool parentalBusy() const { return m_pinJobs > 0; }
    bool parentalPinLost() const { return m_pinSet && m_pinLost; }
    int titleMarksRevision() const { return m_marksRevision; }

    // ---- resume --------------------------------------------------------------------------------
    // details: "title", "artwork", "seriesId", "seriesTitle" (blank ones keep what is stored), and
    // "groupTitle" when the title's record is known (a series' group for an episode).
    Q_INVOKABLE void savePosition(const QString &kind, const QString &id, double positionSeconds,
                                  double durationSeconds, const QVariantMap &details = {});
    Q_INVOKABLE void markWatched(const QString &kind, const QString &id);
    // Where to start the title again; 0 when it should start from the beginning.
    Q_INVOKABLE double resumePositionFor(const QString &kind, const QString &id) const;
    Q_INVOKABLE void removeFromContinueWatching(const QString &kind, const QString &id);
    // What a title's card or episode pill shows: "watched" (bool) and "progress" (0..1, 0 when
    // there is nothing to resume).
    Q_INVOKABLE QVariantMap titleMark(const QString &kind, const QString &id) const;

    // ---- languages -----------------------------------------------------------------------------
    // The track the user picked (a track map of the controller's lists), or "off" / empty.
    Q_INVOKABLE void rememberAudioChoice(const QVariant &track);
    Q_INVOKABLE void rememberSubtitleChoice(const QVariant &track);
    // The id of the track in the remembered language; empty when none matches (keep the default).
    Q_INVOKABLE QString preferredAudioTrackId(const QVariantList &tracks) const;
    Q_INVOKABLE QString preferredSubtitleTrackId(const QVariantList &tracks) const;

    // ---- channels ------------------------------------------------------------------------------
    Q_INVOKABLE bool isFavourite(const QString &channelId) const;
    // channel: a live channel record ("id", "title", "groupTitle", "logoUrl").
    Q_INVOKABLE void setFavourite(const QVariantMap &channel, bool favourite);
    Q_INVOKABLE void toggleFavourite(const QVariantMap &channel);
    Q_INVOKABLE void rememberLastChannel(const QString &channelId, const QString &groupTitle);

    // ---- parental lock -------------------------------------------------------------------------
    // Sets or changes the 4-digit PIN, typed twice (currentPin needed once one is set).
    Q_INVOKABLE void setParentalPin(const QString &newPin, const QString &repeatedPin,
                                    const QString &currentPin = QString());
    Q_INVOKABLE void clearParentalPin(const QString &currentPin);
    // A new PIN for someone who holds the account: the access code instead of the old PIN (a
    // forgotten PIN, or one whose record was lost). Counts as a try like a wrong PIN.
    Q_INVOKABLE void resetParentalPinWithCode(const QString &accessCode, const QString &newPin,
                                              const QString &repeatedPin);
    // Unlocks adult content for this run.
    Q_INVOKABLE void unlockParental(const QString &pin);
    // Locks it again (e.g. from settings) without forgetting the PIN.
    Q_INVOKABLE void relockParental();

    // ---- privacy -------------------------------------------------------------------------------
    Q_INVOKABLE void clearHistory();

    // Texts for the UI.
    static QString resetMessage(const QString &movedAsidePath, bool pinKept);
    static QString wrongPinMessage();
    static QString pinFormatMessage();
    static QString pinMismatchMessage();
    static QString pinLockedMessage(qint64 remainingMs);
    static QString pinLostMessage();
    static QString wrongCodeMessage();
    static QString pinUnavailableMessage();
    static QString writeFailedMessage();

signals:
    void availableChanged();
    void continueWatchingChanged();
    void audioLanguageChanged();
    void subtitleLanguageChanged();
    void favouritesChanged();
    void lastChannelChanged();
    void parentalChanged();
    void titleMarksChanged();
    // The account's file could not be read and was started afresh (once per occurrence).
    void storeReset(const QString &message);
    // A PIN action finished: action is "set", "clear", "recover" or "unlock"; message is empty on
    // success.
    void parentalPinResult(const QString &action, bool ok, const QString &message);
    // A write was refused (full disk, read-only file); once per opened file.
    void writeFailed(const QString &message);

private:
    class Worker;
    struct Snapshot;

    void post(std::function<void(StoreDatabase &)> job);
    template <typename Reply>
    void postWithReply(std::function<Reply(StoreDatabase &)> job, std::function<void(const Reply &)> onReply);
    void applySnapshot(const Snapshot &snapshot, bool replaceAll);
    void resetToEmpty();
    void refreshContinueWatching();
    void marksChanged();
    void setPreferenceValue(const QString &key, const QString &value);
    void followAccount();
    struct PinReply;
    bool pinLockedOut() const;
    bool startPinJob(const QString &action);
    void runPinJob(const QString &action, std::function<PinReply(StoreDatabase &)> job);
    void finishPinJob(const QString &action, const PinReply &reply);
    QString markerKey() const;
    void watchWrites(StoreDatabase &db);
    qint64 now() const { return m_clock(); }

    QString m_folder;
    QString m_accountId;
    QThread *m_thread = nullptr;
    Worker *m_worker = nullptr;
    // Raised by every account switch: replies of an earlier file are dropped.
    quint64 m_generation = 0;
    QPointer<ApiClient> m_api;
    Clock m_clock;

    bool m_available = false;
    QHash<QString, QPair<double, double>> m_resumable; // "kind/id" -> position, duration
    QSet<QString> m_touched; // titles written since the current file began opening
    QSet<QString> m_watched; // "kind/id" of the titles marked watched
    int m_marksRevision = 0;
    QVariantList m_continueWatching;
    QString m_audioLanguage;
    QString m_subtitleLanguage;
    QVariantList m_favourites;
    QString m_lastChannelId;
    QString m_lastChannelGroup;
    bool m_pinSet = false;
    bool m_pinLost = false;
    bool m_unlocked = false;
    unsigned long long m_pinOps = 0;
    std::size_t m_pinMemory = 0;
    int m_reportedWriteFailures = 0; // worker side: failures already reported for the open file
    int m_pinJobs = 0;
    int m_failedPins = 0;
    qint64 m_lockedUntilMs = 0;
};

} // namespace corvale::store
