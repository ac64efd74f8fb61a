/*
 * Keeps one account's personal data (resume positions, watched marks, favourites, languages, last
 * channel, parental PIN) in a file per account, with a copy in memory that the GUI reads without
 * waiting. A change goes into the memory copy first and is then queued as a job for a worker
 * thread that owns the database connection; PIN actions wait for the worker's answer instead. Jobs
 * run in the order they were queued, and replies come back to the GUI thread carrying the
 * generation of the account that asked, so a late reply cannot touch the next account. Switching
 * the account empties the memory copy, opens the other file and merges its snapshot with whatever
 * was saved while it was opening. A sealed marker in the user's settings remembers that a PIN
 * exists, so losing or swapping the file does not open the lock.
 */
#include "store/PersonalStore.h"

#include "api/ApiClient.h"
#include "platform/SecretProtection.h"
#include "store/PinVerifier.h"
#include "store/StoreDatabase.h"
#include "store/TrackLanguage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QJSValue>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <optional>
#include <string>

namespace corvale::store {

namespace {

// A track handed over from QML arrives as a script value, not as a map.
QVariant plainValue(const QVariant &value)
{
    // Without this unwrapping the type checks in the remember functions would see a QJSValue, not
    // a QVariantMap, and a chosen track would not be recognised.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

// Keys of the preference rows in the account's file. Changing a text here orphans the values that
// existing files hold under the old one.
const QString kAudioLanguageKey = QStringLiteral("audioLanguage");
const QString kSubtitleLanguageKey = QStringLiteral("subtitleLanguage");
const QString kLastChannelIdKey = QStringLiteral("lastChannelId");
const QString kLastChannelGroupKey = QStringLiteral("lastChannelGroup");
const QString kPinHashKey = QStringLiteral("parentalPinHash");
// Kept in the file so that restarting the app does not end a lockout early.
const QString kPinLockedUntilKey = QStringLiteral("parentalPinLockedUntil");

// One key for m_resumable, m_watched and m_touched, for example "movie/42". The kind is part of it
// because a movie and an episode may carry the same id.
QString titleKey(const QString &kind, const QString &id)
{
    return kind + QLatin1Char('/') + id;
}

// Keeps other kinds out of the saving functions; neither accepted kind holds a slash, so the first
// slash of a title key ends the kind.
bool validKind(const QString &kind)
{
    return kind == QLatin1String("movie") || kind == QLatin1String("episode");
}

bool validPin(const QString &pin)
{
    // The PIN stays text throughout, so 0042 is valid and differs from 42, which is refused. The
    // expression is static and therefore compiled once.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    return fourDigits.match(pin).hasMatch();
}

const QString kPinFailuresKey = QStringLiteral("parentalPinFailures");

// ---- the PIN marker ----------------------------------------------------------------------------
// Kept in the user's settings, apart from the store, under a digest of the store file's path: the
// fingerprints of the verifiers the file may hold (two while one replaces the other), sealed with
// the per-user key. Present but unreadable means "a PIN existed": the lock stays on.

struct PinMarker
{
    // True as soon as settings hold anything under the key, even when it cannot be unsealed;
    // judgePin tells the two cases apart by the empty fingerprint list.
    bool present = false;
    QStringList fingerprints;
};

QString markerKeyFor(const QString &filePath)
{
    // No account means no file and no key; readMarker then reports no marker and writeMarker
    // refuses.
    if (filePath.isEmpty())
        return QString();
    // cleanPath makes different spellings of one path, such as a//b and a/b, give the same key. A
    // file in another folder gets another key, and so a marker of its own.
    const QByteArray digest = QCryptographicHash::hash(QDir::cleanPath(filePath).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("parental/%1").arg(QString::fromLatin1(digest.toHex().left(32)));
}

// Makes its own QSettings object on each call, because markers are read on the GUI thread in
// setAccountId and on the worker in the PIN jobs.
PinMarker readMarker(const QString &key)
{
    PinMarker marker;
    if (key.isEmpty())
        return marker;
    const QString stored = QSettings().value(key).toString();
    if (stored.isEmpty())
        return marker;
    // Set before the unsealing is tried: a marker that fails to unseal must still count as
    // present, or damaging it would switch the lock off.
    marker.present = true;
    const std::optional<std::string> plain = platform::unprotectSecret(stored.toStdString());
    // The unsealed text looks like "pin:ab,cd", which gives the fingerprints ab and cd. Text
    // without the prefix leaves the list empty.
    const QString text = plain ? QString::fromStdString(*plain) : QString();
    if (text.startsWith(QLatin1String("pin:")))
        marker.fingerprints = text.mid(4).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return marker;
}

// Replaces the whole marker; an empty list removes it. Returns true only when the settings were
// written without an error.
bool writeMarker(const QString &key, const QStringList &fingerprints)
{
    if (key.isEmpty())
        return false;
    QSettings settings;
    if (fingerprints.isEmpty()) {
        settings.remove(key);
    } else {
        const std::optional<std::string> sealed =
            platform::protectSecret((QStringLiteral("pin:") + fingerprints.join(QLatin1Char(','))).toStdString());
        // Leaves before the settings are touched, so a failed sealing keeps the former marker.
        if (!sealed)
            return false;
        settings.setValue(key, QString::fromStdString(*sealed));
    }
    // Forces the write out now, since status would otherwise not yet know of a failure, and
    // storeVerifier may change the file only after the marker is stored.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// A new verifier into the file, the marker knowing both while one replaces the other, so that no
// moment (a crash, a full disk) leaves the file's PIN unrecognised or the marker gone.
bool storeVerifier(StoreDatabase &db, const QString &markerKey, const QString &previous, const QString &next)
{
    // An empty verifier means the hashing failed. Storing it would look like "no PIN" to judgePin.
    if (next.isEmpty())
        return false;
    const PinMarker before = readMarker(markerKey);
    QStringList both = before.fingerprints;
    // The previous verifier may be missing from the marker when the marker was absent or
    // unreadable; it is added so that the file is still recognised if the next step fails.
    if (!previous.isEmpty() && !both.contains(pinVerifierFingerprint(previous)))
        both.append(pinVerifierFingerprint(previous));
    both.append(pinVerifierFingerprint(next));
    // Marker before file: were the file written first, a crash in between would leave a verifier
    // the marker does not know, and judgePin would call the PIN lost.
    if (!writeMarker(markerKey, both))
        return false;
    // On failure the marker goes back to what it was. The "-" stands in for an unreadable marker,
    // because an empty list would remove it and with it the lock. With no marker but a previous
    // verifier, the marker naming both stays, and judgePin trims it at the next opening.
    if (!db.setPreference(kPinHashKey, next)) {
        if (before.present)
            writeMarker(markerKey, before.fingerprints.isEmpty() ? QStringList{QStringLiteral("-")} : before.fingerprints);
        else if (previous.isEmpty())
            writeMarker(markerKey, {});
        return false;
    }
    // The result is not needed: if this write fails, the marker still names both verifiers, the
    // new one among them.
    writeMarker(markerKey, {pinVerifierFingerprint(next)});
    return true;
}

// Where the file's PIN stands, from the file and the marker.
void judgePin(const QString &verifier, const QString &markerKey, bool fileUsable, bool &pinSet, bool &pinLost)
{
    // Four cases follow: no usable verifier (set and lost exactly when a marker exists), a
    // verifier without a marker (adopted), a verifier the marker knows (fine), and a verifier it
    // does not know (lost).
    const PinMarker marker = readMarker(markerKey);
    if (!fileUsable || verifier.isEmpty()) {
        pinSet = marker.present;
        pinLost = marker.present;
        return;
    }
    // Comparing fingerprints catches a file replaced by one with another PIN: its verifier may be
    // well formed, yet the marker does not name it.
    const QString fingerprint = pinVerifierFingerprint(verifier);
    pinSet = true;
    if (!marker.present) {
        // Set by a client from before the marker: from now on it is remembered.
        writeMarker(markerKey, {fingerprint});
        pinLost = false;
    } else {
        // An unreadable marker has no fingerprints, so it ends up here as lost as well.
        pinLost = !marker.fingerprints.contains(fingerprint);
        // Two fingerprints remain when a replacement was cut short. The file shows which verifier
        // won, so the marker is reduced to that one.
        if (!pinLost && marker.fingerprints.size() > 1)
            writeMarker(markerKey, {fingerprint});
    }
}

// An access code as typed or as the backend sends it: letters and digits, upper case.
QString plainCode(const QString &code)
{
    QString out;
    for (const QChar c : code)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            out.append(c.toUpper());
    return out;
}

// Compares in a time that does not depend on where the first difference lies. Empty never matches,
// so an account whose code is unknown cannot be recovered with an empty entry.
bool sameSecret(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return !x.isEmpty() && x.size() == y.size() && sodium_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

QVariantList recordsToList(const QList<TitleRecord> &records)
{
    QVariantList out;
    out.reserve(records.size());
    for (const TitleRecord &r : records)
        out.append(r.toVariantMap());
    return out;
}

// Gives each store in the process its own connection name; the first one gets 1.
std::atomic<quint64> g_connectionSerial{0};

} // namespace

// Lives on the store's thread and owns the account's connection there.
class PersonalStore::Worker : public QObject
{
public:
    explicit Worker(const QString &connectionName)
        : db(connectionName)
    {
    }
    // Built on the GUI thread together with the worker, but from then on used only inside jobs on
    // the worker's thread.
    StoreDatabase db;
};

// What an account's file holds for the GUI side, read in one go when it opens.
struct PersonalStore::Snapshot
{
    // Unavailable as the default makes a plain Snapshot() the empty state, which resetToEmpty
    // relies on.
    StoreDatabase::OpenResult result = StoreDatabase::OpenResult::Unavailable;
    QList<TitleRecord> resumable;
    QStringList watched;
    QList<FavouriteChannel> favourites;
    QString audioLanguage;
    QString subtitleLanguage;
    QString lastChannelId;
    QString lastChannelGroup;
    bool pinSet = false;
    bool pinLost = false;
    int pinFailures = 0;
    qint64 pinLockedUntilMs = 0;
    QString movedAside;
};

PersonalStore::PersonalStore(QObject *parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    // A negative result is the failure; a positive one means the library was already initialised,
    // as with a second store.
    if (sodium_init() < 0)
        qWarning("libsodium could not be initialised; the parental PIN cannot be set");
    const PinCost cost = defaultPinCost();
    m_pinOps = cost.ops;
    m_pinMemory = cost.memoryBytes;
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("PersonalStore"));
    // The worker gets no parent, because an object with a parent cannot be moved to another
    // thread. The destructor deletes it.
    m_worker = new Worker(QStringLiteral("corvale-store-%1").arg(++g_connectionSerial));
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

PersonalStore::~PersonalStore()
{
    // Everything queued is written and the connection closed on its own thread before it ends
    // (quit alone would leave queued writes behind).
    Worker *worker = m_worker;
    // The blocking call queues behind all earlier jobs and returns once they and the close have
    // run. Called on the worker's own thread it would wait for itself.
    QMetaObject::invokeMethod(m_worker, [worker] { worker->db.close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_worker; // its thread has ended: nothing else can touch it
}

// Queues a job for the worker and returns at once. Jobs must capture copies of what they need and
// leave the store's members alone, since the GUI thread goes on changing those. Capturing this is
// sound because the destructor waits for the queue to empty.
void PersonalStore::post(std::function<void(StoreDatabase &)> job)
{
    Worker *worker = m_worker;
    QMetaObject::invokeMethod(
        m_worker,
        [this, worker, job = std::move(job)] {
            job(worker->db);
            watchWrites(worker->db);
        },
        Qt::QueuedConnection);
}

// Worker side: the first refused write of an open file is told to the user; the next saves try
// again on their own (positions are saved every few seconds while a title plays).
void PersonalStore::watchWrites(StoreDatabase &db)
{
    // The field belongs to the worker thread. It holds the failure count at opening, or -1 once
    // the user has been told: opened at 2, the third failure is reported and the fourth is silent
    // until another file is opened.
    if (m_reportedWriteFailures < 0 || db.writeFailures() <= m_reportedWriteFailures)
        return;
    m_reportedWriteFailures = -1;
    QMetaObject::invokeMethod(this, [this] { emit writeFailed(writeFailedMessage()); }, Qt::QueuedConnection);
}

template <typename Reply>
void PersonalStore::postWithReply(std::function<Reply(StoreDatabase &)> job,
                                  std::function<void(const Reply &)> onReply)
{
    // Taken on the GUI thread at the time of asking. An account switch in between raises
    // m_generation, so the reply is dropped, while the job itself still runs against the file that
    // was open when it was queued.
    const quint64 generation = m_generation;
    post([this, generation, job = std::move(job), onReply = std::move(onReply)](StoreDatabase &db) {
        Reply reply = job(db);
        // Queued to this object: dropped with it, and ignored once another account took over.
        QMetaObject::invokeMethod(
            this,
            [this, generation, reply = std::move(reply), onReply] {
                if (generation == m_generation)
                    onReply(reply);
            },
            Qt::QueuedConnection);
    });
}

// Waits until the jobs queued so far have run, then delivers their replies. A reply that queues a
// further job is not waited for; that takes another call. Must not be called from the worker's
// thread.
void PersonalStore::waitForIdle()
{
    QMetaObject::invokeMethod(m_worker, [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents(this);
}

void PersonalStore::setClock(Clock clock)
{
    // The clock is read on the GUI thread and the time handed to the jobs, so the worker does not
    // call it.
    m_clock = std::move(clock);
}

void PersonalStore::setDataFolder(const QString &folder)
{
    // To be set before the account: the open file does not move, but currentFilePath and the
    // marker key are worked out from this folder on each call.
    m_folder = folder;
}

// The digest turns any id into a valid file name of fixed length, "account-" and 32 hex digits,
// and keeps the id itself out of the folder listing.
QString PersonalStore::fileNameFor(const QString &accountId)
{
    const QByteArray digest = QCryptographicHash::hash(accountId.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("account-%1.sqlite").arg(QString::fromLatin1(digest.left(32)));
}

QString PersonalStore::currentFilePath() const
{
    if (m_accountId.isEmpty())
        return QString();
    QString folder = m_folder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/personal");
    return QDir(folder).filePath(fileNameFor(m_accountId));
}

// Follows one client at a time, and takes over its present state at once instead of waiting for
// the next signal. A null client ends the following but leaves the current account open.
void PersonalStore::attach(ApiClient *api)
{
    if (m_api)
        disconnect(m_api, nullptr, this, nullptr);
    m_api = api;
    if (!api)
        return;
    connect(api, &ApiClient::meChanged, this, &PersonalStore::followAccount);
    connect(api, &ApiClient::authenticatedChanged, this, &PersonalStore::followAccount);
    connect(api, &ApiClient::logoutCompleted, this, &PersonalStore::followAccount);
    followAccount();
}

// Any of the three signals may come first or repeat; that does no harm, since setAccountId ignores
// the id it already has.
void PersonalStore::followAccount()
{
    if (!m_api)
        return;
    if (!m_api->authenticated()) {
        setAccountId(QString());
        return;
    }
    // While a session is restored the profile is not known yet: keep what is open until it is.
    const QString id = m_api->me().value(QStringLiteral("user")).toMap().value(QStringLiteral("id")).toString().trimmed();
    if (!id.isEmpty())
        setAccountId(id);
}

// The order matters: the new id and generation come first so that old replies are dropped, then
// memory is emptied, then the file is opened. Writes still queued for the old account run before
// the opening job, and so land in the old file.
void PersonalStore::setAccountId(const QString &accountId)
{
    if (accountId == m_accountId)
        return;
    m_accountId = accountId;
    ++m_generation;
    resetToEmpty();
    if (accountId.isEmpty()) {
        post([](StoreDatabase &db) { db.close(); });
        return;
    }
    const QString path = currentFilePath();
    const QString marker = markerKey();
    // Until the file has been read, a PIN the marker knows of keeps the lock on.
    if (readMarker(marker).present && !m_pinSet) {
        // Read on the GUI thread, before the worker has answered, so there is no moment in which
        // the new account looks unlocked. Whether the PIN is lost is known once judgePin has seen
        // the file.
        m_pinSet = true;
        emit parentalChanged();
    }
    postWithReply<Snapshot>(
        [this, path, marker](StoreDatabase &db) {
            // From here to the return the code runs on the worker. It collects everything in the
            // snapshot and leaves the fields the GUI reads alone.
            Snapshot s;
            // A file that cannot even be opened for a full disk is reported like a refused save.
            m_reportedWriteFailures = db.writeFailures();
            s.result = db.open(path);
            s.movedAside = db.movedAsidePath();
            if (s.result == StoreDatabase::OpenResult::Unavailable) {
                judgePin(QString(), marker, false, s.pinSet, s.pinLost);
                return s;
            }
            s.resumable = db.resumableTitles();
            s.watched = db.watchedTitleKeys();
            s.favourites = db.favourites();
            s.audioLanguage = db.preference(kAudioLanguageKey).value_or(QString());
            s.subtitleLanguage = db.preference(kSubtitleLanguageKey).value_or(QString());
            s.lastChannelId = db.preference(kLastChannelIdKey).value_or(QString());
            s.lastChannelGroup = db.preference(kLastChannelGroupKey).value_or(QString());
            judgePin(db.preference(kPinHashKey).value_or(QString()), marker, true, s.pinSet, s.pinLost);
            s.pinFailures = db.preference(kPinFailuresKey).value_or(QString()).toInt();
            s.pinLockedUntilMs = db.preference(kPinLockedUntilKey).value_or(QString()).toLongLong();
            return s;
        },
        [this](const Snapshot &s) {
            // Asked before applySnapshot, which clears the set. The snapshot's row was read before
            // those saves reached the file, so it is read again after them.
            const bool touched = !m_touched.isEmpty();
            applySnapshot(s, false);
            if (touched)
                refreshContinueWatching();
        });
}

void PersonalStore::resetToEmpty()
{
    // The counters and the touched set are cleared before applySnapshot, which takes the larger of
    // old and new counters and keeps touched titles; otherwise the previous account's would carry
    // over.
    m_unlocked = false;
    m_pinLost = false;
    m_failedPins = 0;
    m_lockedUntilMs = 0;
    m_touched.clear();
    applySnapshot(Snapshot(), true);
}

// Takes a snapshot into memory and signals only what differs, so bindings stay quiet when an
// opened file brings nothing new. With replaceAll an unavailable snapshot empties everything;
// without it, the titles and choices of this run are kept.
void PersonalStore::applySnapshot(const Snapshot &s, bool replaceAll)
{
    const bool available = s.result != StoreDatabase::OpenResult::Unavailable;
    if (!available && !replaceAll) {
        // No file: what this run has done so far stays known to it, and a PIN the marker knows
        // of keeps the lock on.
        if (m_available) {
            m_available = false;
            emit availableChanged();
        }
        if (m_pinSet != s.pinSet || m_pinLost != s.pinLost) {
            m_pinSet = s.pinSet;
            m_pinLost = s.pinLost;
            emit parentalChanged();
        }
        return;
    }
    // Positions saved while the file was opening are newer than the file's.
    QHash<QString, QPair<double, double>> resumable;
    for (auto it = m_resumable.cbegin(); it != m_resumable.cend(); ++it)
        if (m_touched.contains(it.key()))
            resumable.insert(it.key(), it.value());
    QList<TitleRecord> row;
    for (const TitleRecord &r : s.resumable) {
        const QString key = titleKey(r.kind, r.id);
        // A touched title without an entry in m_resumable was finished or removed during the
        // opening; the file's older position must not bring it back.
        if (!m_touched.contains(key))
            resumable.insert(key, {r.positionSeconds, r.durationSeconds});
        // The hash takes each resumable title, the visible row just the first
        // kContinueWatchingLimit, so a title beyond the row still resumes where it stopped.
        if (row.size() < kContinueWatchingLimit)
            row.append(r);
    }
    m_resumable = resumable;
    // Marks made while the file was opening stay; the file's own are added.
    QSet<QString> watched;
    for (const QString &key : std::as_const(m_watched))
        if (m_touched.contains(key))
            watched.insert(key);
    for (const QString &key : s.watched)
        watched.insert(key);
    // Watched marks are joined, not replaced: a title counts as watched when either the file or
    // this run says so.
    m_watched = watched;
    m_touched.clear();
    marksChanged();
    QVariantList favourites;
    for (const FavouriteChannel &c : s.favourites)
        favourites.append(c.toVariantMap());
    const QVariantList continueWatching = recordsToList(row);

    if (m_available != available) {
        m_available = available;
        emit availableChanged();
    }
    if (m_continueWatching != continueWatching) {
        m_continueWatching = continueWatching;
        emit continueWatchingChanged();
    }
    if (m_favourites != favourites) {
        m_favourites = favourites;
        emit favouritesChanged();
    }
    if (m_audioLanguage != s.audioLanguage) {
        m_audioLanguage = s.audioLanguage;
        emit audioLanguageChanged();
    }
    if (m_subtitleLanguage != s.subtitleLanguage) {
        m_subtitleLanguage = s.subtitleLanguage;
        emit subtitleLanguageChanged();
    }
    if (m_lastChannelId != s.lastChannelId || m_lastChannelGroup != s.lastChannelGroup) {
        m_lastChannelId = s.lastChannelId;
        m_lastChannelGroup = s.lastChannelGroup;
        emit lastChannelChanged();
    }
    if (m_pinSet != s.pinSet || m_pinLost != s.pinLost) {
        m_pinSet = s.pinSet;
        m_pinLost = s.pinLost;
        emit parentalChanged();
    }
    // A clock set back cannot stretch a stored lock-out past its step.
    m_failedPins = std::max(m_failedPins, s.pinFailures);
    // The stored end is capped by the step the failures earned: with a step of one minute and an
    // end that lies ten minutes ahead after a clock change, the wait is one minute.
    m_lockedUntilMs = std::max(m_lockedUntilMs,
                               std::min(s.pinLockedUntilMs, now() + lockoutForFailures(s.pinFailures)));
    // Sent last, when the fields already show the new file, so a listener reading them sees the
    // state the message speaks of.
    if (s.result == StoreDatabase::OpenResult::Recreated)
        emit storeReset(resetMessage(s.movedAside, s.pinSet));
}

// Reads the row back from the file instead of working it out here. As jobs keep their order, a
// call right after a write sees that write.
void PersonalStore::refreshContinueWatching()
{
    postWithReply<QList<TitleRecord>>([](StoreDatabase &db) { return db.continueWatching(kContinueWatchingLimit); },
                                      [this](const QList<TitleRecord> &records) {
                                          // Without an open file the answer says nothing about the
                                          // titles, so the row known to this run stays.
                                          if (!m_available)
                                              return;
                                          const QVariantList row = recordsToList(records);
                                          if (row == m_continueWatching)
                                              return;
                                          m_continueWatching = row;
                                          emit continueWatchingChanged();
                                      });
}

// ---- resume ------------------------------------------------------------------------------------

void PersonalStore::savePosition(const QString &kind, const QString &id, double positionSeconds,
                                 double durationSeconds, const QVariantMap &details)
{
    if (m_accountId.isEmpty() || !validKind(kind) || id.isEmpty())
        return;
    // No value means the position and duration cannot be judged; the former mark then stays as it
    // is.
    const std::optional<Progress> progress = classifyProgress(positionSeconds, durationSeconds);
    if (!progress)
        return;
    const QString key = titleKey(kind, id);
    // Tells applySnapshot that this title's state in memory is newer than the file's. Removals
    // need it as much as new positions do.
    m_touched.insert(key);
    // A position that is no longer resumable also drops an earlier one, so a title played to its
    // end does not offer its old position again.
    if (*progress == Progress::Resumable)
        m_resumable.insert(key, {positionSeconds, durationSeconds});
    else
        m_resumable.remove(key);
    if (*progress == Progress::Watched)
        m_watched.insert(key);
    marksChanged();

    TitleRecord r;
    r.kind = kind;
    r.id = id;
    r.title = details.value(QStringLiteral("title")).toString();
    r.artwork = details.value(QStringLiteral("artwork")).toString();
    r.seriesId = details.value(QStringLiteral("seriesId")).toString();
    r.seriesTitle = details.value(QStringLiteral("seriesTitle")).toString();
    // Set only when the caller supplies it, so a missing group is left at the record's default
    // instead of becoming an assigned empty text.
    if (details.contains(QStringLiteral("groupTitle")))
        r.groupTitle = details.value(QStringLiteral("groupTitle")).toString();
    r.positionSeconds = positionSeconds;
    r.durationSeconds = durationSeconds;
    // The time of the call, not of the write, which may wait behind a long job such as a PIN hash.
    const qint64 at = now();
    post([r = std::move(r), at](StoreDatabase &db) { db.saveProgress(r, at); });
    refreshContinueWatching();
}

void PersonalStore::markWatched(const QString &kind, const QString &id)
{
    if (m_accountId.isEmpty() || !validKind(kind) || id.isEmpty())
        return;
    // A watched title has nothing to resume, so both marks change together. The touched entry
    // keeps a file still being opened from undoing this.
    m_resumable.remove(titleKey(kind, id));
    m_touched.insert(titleKey(kind, id));
    m_watched.insert(titleKey(kind, id));
    marksChanged();
    const qint64 at = now();
    post([kind, id, at](StoreDatabase &db) { db.markWatched(kind, id, at); });
    refreshContinueWatching();
}

// The stored pair is position, then duration, in seconds. Zero stands for "start from the
// beginning", whether the title is unknown or not worth resuming.
double PersonalStore::resumePositionFor(const QString &kind, const QString &id) const
{
    const auto it = m_resumable.constFind(titleKey(kind, id));
    if (it == m_resumable.constEnd())
        return 0.0;
    // The rule again: a hash entry is only ever made for a resumable position, but cheap to be sure.
    return classifyProgress(it->first, it->second) == Progress::Resumable ? it->first : 0.0;
}

QVariantMap PersonalStore::titleMark(const QString &kind, const QString &id) const
{
    const QString key = titleKey(kind, id);
    double progress = 0.0;
    // A title stopped at 1800 of 7200 seconds gives 0.25. The check for a positive duration avoids
    // a division by zero, and the clamp holds a position past the end at 1.
    const auto it = m_resumable.constFind(key);
    if (it != m_resumable.constEnd() && it->second > 0.0)
        progress = std::clamp(it->first / it->second, 0.0, 1.0);
    return {{QStringLiteral("watched"), m_watched.contains(key)}, {QStringLiteral("progress"), progress}};
}

void PersonalStore::marksChanged()
{
    // To be called after m_resumable or m_watched has changed. The number grows on each call, so a
    // reader can tell that titleMark must be asked again.
    ++m_marksRevision;
    emit titleMarksChanged();
}

void PersonalStore::removeFromContinueWatching(const QString &kind, const QString &id)
{
    if (m_accountId.isEmpty())
        return;
    // Only the position goes; a watched mark of the title stays.
    m_resumable.remove(titleKey(kind, id));
    m_touched.insert(titleKey(kind, id));
    marksChanged();
    // The card goes at once; the next row (a 13th title moving up) follows from the file.
    QVariantList row = m_continueWatching;
    row.removeIf([&](const QVariant &v) {
        const QVariantMap m = v.toMap();
        return m.value(QStringLiteral("kind")).toString() == kind && m.value(QStringLiteral("id")).toString() == id;
    });
    if (row != m_continueWatching) {
        m_continueWatching = row;
        emit continueWatchingChanged();
    }
    post([kind, id](StoreDatabase &db) { db.forgetProgress(kind, id); });
    refreshContinueWatching();
}

// ---- languages ---------------------------------------------------------------------------------

void PersonalStore::setPreferenceValue(const QString &key, const QString &value)
{
    // An empty value is stored as no row at all. Opening reads a missing row as an empty text, so
    // both mean "no choice".
    if (value.isEmpty())
        post([key](StoreDatabase &db) { db.removePreference(key); });
    else
        post([key, value](StoreDatabase &db) { db.setPreference(key, value); });
}

void PersonalStore::rememberAudioChoice(const QVariant &chosen)
{
    const QVariant track = plainValue(chosen);
    if (m_accountId.isEmpty() || track.typeId() != QMetaType::QVariantMap)
        return; // audio has no "off"
    const QString key = languageKeyOfTrack(track.toMap());
    // A track without a known language is ignored instead of wiping the earlier choice, and the
    // same language again costs no write.
    if (key.isEmpty() || key == m_audioLanguage)
        return;
    m_audioLanguage = key;
    setPreferenceValue(kAudioLanguageKey, key);
    emit audioLanguageChanged();
}

void PersonalStore::rememberSubtitleChoice(const QVariant &chosen)
{
    const QVariant track = plainValue(chosen);
    if (m_accountId.isEmpty())
        return;
    // Stays empty when subtitles were switched off, which removes the stored language below. Empty
    // text, a null value and "off" all count as off; other text, such as a bare track id, is
    // ignored.
    QString key;
    if (track.typeId() == QMetaType::QVariantMap) {
        key = languageKeyOfTrack(track.toMap());
        // A track that names no language cannot be found again in another title.
        if (key.isEmpty())
            return;
    } else if (const QString text = track.toString().trimmed(); !text.isEmpty() && text != QLatin1String("off")) {
        return;
    }
    if (key == m_subtitleLanguage)
        return;
    m_subtitleLanguage = key;
    setPreferenceValue(kSubtitleLanguageKey, key);
    emit subtitleLanguageChanged();
}

QString PersonalStore::preferredAudioTrackId(const QVariantList &tracks) const
{
    return trackIdForLanguage(tracks, m_audioLanguage);
}

QString PersonalStore::preferredSubtitleTrackId(const QVariantList &tracks) const
{
    return trackIdForLanguage(tracks, m_subtitleLanguage);
}

// ---- channels ----------------------------------------------------------------------------------

bool PersonalStore::isFavourite(const QString &channelId) const
{
    for (const QVariant &v : m_favourites)
        if (v.toMap().value(QStringLiteral("id")).toString() == channelId)
            return true;
    return false;
}

void PersonalStore::setFavourite(const QVariantMap &channel, bool favourite)
{
    const QString id = channel.value(QStringLiteral("id")).toString().trimmed();
    // Asking for the state it already has ends here, so a channel is not listed twice and no
    // needless write is queued. The id is trimmed first, and the trimmed form is the one compared
    // and stored.
    if (m_accountId.isEmpty() || id.isEmpty() || isFavourite(id) == favourite)
        return;
    if (favourite) {
        // Title, group and logo are stored with the id, so the favourite can be shown while the
        // channel itself is not loaded.
        const FavouriteChannel c{id, channel.value(QStringLiteral("title")).toString(),
                                 channel.value(QStringLiteral("groupTitle")).toString(),
                                 channel.value(QStringLiteral("logoUrl")).toString(), now()};
        m_favourites.append(c.toVariantMap());
        post([c](StoreDatabase &db) { db.addFavourite(c); });
    } else {
        m_favourites.removeIf([&](const QVariant &v) { return v.toMap().value(QStringLiteral("id")).toString() == id; });
        post([id](StoreDatabase &db) { db.removeFavourite(id); });
    }
    emit favouritesChanged();
}

void PersonalStore::toggleFavourite(const QVariantMap &channel)
{
    // Trims the id the way setFavourite does; otherwise an id with a trailing space would look new
    // here and be found as a favourite there.
    setFavourite(channel, !isFavourite(channel.value(QStringLiteral("id")).toString().trimmed()));
}

void PersonalStore::rememberLastChannel(const QString &channelId, const QString &groupTitle)
{
    if (m_accountId.isEmpty() || channelId.isEmpty())
        return;
    // Both parts are compared, because the same channel may be opened from another group and that
    // group has to be remembered too.
    if (channelId == m_lastChannelId && groupTitle == m_lastChannelGroup)
        return;
    m_lastChannelId = channelId;
    m_lastChannelGroup = groupTitle;
    setPreferenceValue(kLastChannelIdKey, channelId);
    setPreferenceValue(kLastChannelGroupKey, groupTitle);
    emit lastChannelChanged();
}

// ---- parental lock -----------------------------------------------------------------------------

qint64 PersonalStore::lockoutForFailures(int failures)
{
    // Below kMaxPinAttempts there is no wait. Reaching it gives the first step, each further
    // failure the next one, and after the last step the wait stays at that length.
    if (failures < kMaxPinAttempts)
        return 0;
    const int steps = int(std::size(kPinLockoutStepsMs));
    return kPinLockoutStepsMs[std::min(failures - kMaxPinAttempts, steps - 1)];
}

QString PersonalStore::resetMessage(const QString &movedAsidePath, bool pinKept)
{
    QString text = QStringLiteral("Kişisel verileriniz okunamadı; yedeği %1 olarak saklandı.")
                       .arg(QDir::toNativeSeparators(movedAsidePath));
    if (pinKept)
        text += QStringLiteral(" Ebeveyn kilidi açık kalmaz: yeni PIN'i Ayarlar'da erişim kodunuzla belirleyin.");
    return text;
}

QString PersonalStore::wrongPinMessage()
{
    return QStringLiteral("PIN yanlış.");
}

QString PersonalStore::pinFormatMessage()
{
    return QStringLiteral("PIN 4 rakamdan oluşmalı.");
}

QString PersonalStore::pinMismatchMessage()
{
    return QStringLiteral("Girilen iki PIN aynı değil.");
}

QString PersonalStore::pinLockedMessage(qint64 remainingMs)
{
    // Both roundings go up, so the message does not promise too short a wait: 30500 ms gives 31
    // seconds, 61000 ms gives 2 minutes. Zero or less is shown as one second.
    const qint64 seconds = std::max<qint64>(1, (remainingMs + 999) / 1000);
    const QString wait = seconds < 60 ? QStringLiteral("%1 saniye").arg(seconds)
                                      : QStringLiteral("%1 dakika").arg((seconds + 59) / 60);
    return QStringLiteral("Çok fazla yanlış deneme. %1 sonra tekrar deneyin.").arg(wait);
}

QString PersonalStore::pinLostMessage()
{
    return QStringLiteral("PIN kaydı okunamadı. Yeni bir PIN'i erişim kodunuzla belirleyin.");
}

QString PersonalStore::wrongCodeMessage()
{
    return QStringLiteral("Erişim kodu bu hesabın kodu değil.");
}

QString PersonalStore::pinUnavailableMessage()
{
    return QStringLiteral("Kişisel veriler şu anda kaydedilemiyor; PIN değiştirilemedi.");
}

QString PersonalStore::writeFailedMessage()
{
    return QStringLiteral("Disk dolu ya da yazılamıyor: izleme bilgileri kaydedilemedi. Yer açıldığında yeniden "
                          "kaydedilecek.");
}

void PersonalStore::setPinCost(unsigned long long ops, std::size_t memoryBytes)
{
    // Applies to PIN actions started afterwards; each action copies the cost before it is queued.
    m_pinOps = ops;
    m_pinMemory = memoryBytes;
}

QString PersonalStore::markerKey() const
{
    return markerKeyFor(currentFilePath());
}

bool PersonalStore::pinLockedOut() const
{
    // The lock-out ends exactly at m_lockedUntilMs. This is the GUI's quick check; runPinJob
    // checks again against the file.
    return now() < m_lockedUntilMs;
}

namespace {
// The outcome decides what happens to the counted try: WrongPin and WrongCode keep it, Lost gives
// it back, Done and Failed clear the count. Locked means that the check did not run at all.
enum class PinOutcome { Done, WrongPin, WrongCode, Locked, Lost, Failed };
}

struct PersonalStore::PinReply
{
    // Failed by default, so a job that does not set an outcome cannot pass for a success.
    PinOutcome outcome = PinOutcome::Failed;
    int failures = 0;
    qint64 lockedUntilMs = 0;
    qint64 nowMs = 0;
    bool pinSet = false; // after the action
};

namespace {

// A try that checks a secret: counted in the file before the check, so that ending the process
// while the hash is worked out does not give the try back; a right answer clears the count.
struct PinTry
{
    int failures = 0;
    qint64 lockedUntilMs = 0;
};

PinTry readTry(StoreDatabase &db)
{
    // Missing or unreadable rows read as 0: no failures and no lock-out.
    return PinTry{db.preference(kPinFailuresKey).value_or(QString()).toInt(),
                  db.preference(kPinLockedUntilKey).value_or(QString()).toLongLong()};
}

} // namespace

// Refuses at once when the GUI already knows of a lock-out, so no job is queued for it. On false
// the result has been signalled and the caller just returns.
bool PersonalStore::startPinJob(const QString &action)
{
    if (m_pinSet && pinLockedOut()) {
        emit parentalPinResult(action, false, pinLockedMessage(m_lockedUntilMs - now()));
        return false;
    }
    ++m_pinJobs;
    emit parentalChanged();
    return true;
}

// Runs a check of the PIN (or of the access code) on the worker: refused while locked out, the
// try counted before the check, the next lock-out earned by a wrong answer.
void PersonalStore::runPinJob(const QString &action, std::function<PinReply(StoreDatabase &)> job)
{
    // One time is used for the whole job: a wait starts when the answer was given, not when the
    // slow hash ended.
    const qint64 at = now();
    postWithReply<PinReply>(
        [job = std::move(job), at](StoreDatabase &db) {
            const PinTry before = readTry(db);
            // A clock set back cannot stretch a stored lock-out past its step.
            const qint64 until = std::min(before.lockedUntilMs, at + lockoutForFailures(before.failures));
            if (at < until) {
                PinReply r;
                r.outcome = PinOutcome::Locked;
                r.failures = before.failures;
                r.lockedUntilMs = until;
                return r;
            }
            // Written before the job runs. At two failures the row reads 3 while the hash is
            // worked out, and it stays 3 if the process ends there.
            const int counted = before.failures + 1;
            db.setPreference(kPinFailuresKey, QString::number(counted));
            PinReply r = job(db);
            r.nowMs = at;
            if (r.outcome == PinOutcome::WrongPin || r.outcome == PinOutcome::WrongCode) {
                r.failures = counted;
                // The failure that brings the count to kMaxPinAttempts is the first to earn a
                // wait; earlier ones only raise the count and store no end time.
                const qint64 lockout = lockoutForFailures(counted);
                r.lockedUntilMs = lockout > 0 ? at + lockout : 0;
                if (lockout > 0)
                    db.setPreference(kPinLockedUntilKey, QString::number(r.lockedUntilMs));
            } else if (r.outcome == PinOutcome::Lost) {
                // Nothing was guessed: the try is given back.
                r.failures = before.failures;
                db.setPreference(kPinFailuresKey, QString::number(before.failures));
            } else {
                // Failed arrives here too: the jobs report it only once the secret was accepted or
                // no PIN was stored, so a full disk does not count as a wrong guess.
                r.failures = 0;
                r.lockedUntilMs = 0;
                db.removePreference(kPinFailuresKey);
                db.removePreference(kPinLockedUntilKey);
            }
            return r;
        },
        [this, action](const PinReply &reply) { finishPinJob(action, reply); });
}

void PersonalStore::finishPinJob(const QString &action, const PinReply &r)
{
    --m_pinJobs;
    // The GUI's copies follow the file's values as the worker settled them, so the next
    // startPinJob can refuse without asking the worker.
    m_failedPins = r.failures;
    m_lockedUntilMs = r.lockedUntilMs;
    QString message;
    switch (r.outcome) {
    case PinOutcome::Done:
        if (action == QLatin1String("unlock")) {
            m_unlocked = true;
        } else {
            // The reply's pinSet is used for "set", "recover" and "clear" alike; after "clear" it
            // is false, which removes the lock. Unlocking leaves it alone.
            m_pinSet = r.pinSet;
            m_pinLost = false;
            m_unlocked = false; // handed over locked, the way a parent sets it up
        }
        break;
    case PinOutcome::WrongPin:
    case PinOutcome::WrongCode:
        // nowMs is the time the wait was counted from, so the message names the full step even
        // though hashing has used up part of it.
        message = r.lockedUntilMs > r.nowMs ? pinLockedMessage(r.lockedUntilMs - r.nowMs)
                  : r.outcome == PinOutcome::WrongPin ? wrongPinMessage()
                                                      : wrongCodeMessage();
        break;
    case PinOutcome::Locked:
        // A refused job does not fill in nowMs, so the remaining time is measured from the
        // present.
        message = pinLockedMessage(r.lockedUntilMs - now());
        break;
    case PinOutcome::Lost:
        // From now on "set", "clear" and "unlock" are refused before any hashing; "recover" stays
        // open and clears this again.
        m_pinLost = true;
        message = pinLostMessage();
        break;
    case PinOutcome::Failed:
        message = pinUnavailableMessage();
        break;
    }
    // The state is signalled before the result, so a handler of the result already reads the new
    // lock state.
    emit parentalChanged();
    emit parentalPinResult(action, r.outcome == PinOutcome::Done, message);
}

void PersonalStore::setParentalPin(const QString &newPin, const QString &repeatedPin, const QString &currentPin)
{
    const QString action = QStringLiteral("set");
    // The cheap checks come before startPinJob: a mistyped new PIN or a missing file must not use
    // up a try.
    if (m_accountId.isEmpty() || !m_available) {
        emit parentalPinResult(action, false, m_accountId.isEmpty() ? QString() : pinUnavailableMessage());
        return;
    }
    if (!validPin(newPin)) {
        emit parentalPinResult(action, false, pinFormatMessage());
        return;
    }
    if (newPin != repeatedPin) {
        emit parentalPinResult(action, false, pinMismatchMessage());
        return;
    }
    // A lost PIN cannot be checked against the current one, so this way is closed and the access
    // code is needed.
    if (m_pinSet && m_pinLost) {
        emit parentalPinResult(action, false, pinLostMessage());
        return;
    }
    if (!startPinJob(action))
        return;
    const QString marker = markerKey();
    const PinCost cost{m_pinOps, m_pinMemory};
    // Hashing takes most of a second by design: it runs beside the writes, off the GUI thread.
    runPinJob(action, [newPin, currentPin, marker, cost](StoreDatabase &db) {
        PinReply r;
        const QString stored = db.preference(kPinHashKey).value_or(QString());
        // With no verifier stored this is the first PIN: the current PIN is not asked for, and
        // whatever was passed is ignored.
        if (!stored.isEmpty()) {
            const PinCheck check = checkPin(currentPin, stored);
            if (check != PinCheck::Match) {
                r.outcome = check == PinCheck::Unusable ? PinOutcome::Lost : PinOutcome::WrongPin;
                r.pinSet = true;
                return r;
            }
        }
        r.outcome = storeVerifier(db, marker, stored, makePinVerifier(newPin, cost)) ? PinOutcome::Done
                                                                                     : PinOutcome::Failed;
        // If storing failed, the earlier PIN, where there was one, is still the valid one.
        r.pinSet = r.outcome == PinOutcome::Done || !stored.isEmpty();
        return r;
    });
}

// The way out of a forgotten or lost PIN, so unlike setParentalPin it does not refuse when
// m_pinLost is set. Wrong codes share the counter with wrong PINs, so switching between the two
// gives no extra tries.
void PersonalStore::resetParentalPinWithCode(const QString &accessCode, const QString &newPin,
                                             const QString &repeatedPin)
{
    const QString action = QStringLiteral("recover");
    if (m_accountId.isEmpty() || !m_available) {
        emit parentalPinResult(action, false, m_accountId.isEmpty() ? QString() : pinUnavailableMessage());
        return;
    }
    if (!validPin(newPin)) {
        emit parentalPinResult(action, false, pinFormatMessage());
        return;
    }
    if (newPin != repeatedPin) {
        emit parentalPinResult(action, false, pinMismatchMessage());
        return;
    }
    if (!startPinJob(action))
        return;
    // The account's own code, as the backend reports it for the signed-in profile.
    const QString expected = m_api ? plainCode(m_api->me()
                                                   .value(QStringLiteral("user"))
                                                   .toMap()
                                                   .value(QStringLiteral("zizuzirizoCode"))
                                                   .toString())
                                   : QString();
    // Compared here, as the profile belongs to the GUI thread, but the verdict is told only by the
    // job, after lock-out and counting. Without a client the expected code is empty and nothing
    // matches.
    const bool codeMatches = sameSecret(plainCode(accessCode), expected);
    const QString marker = markerKey();
    const PinCost cost{m_pinOps, m_pinMemory};
    runPinJob(action, [codeMatches, newPin, marker, cost](StoreDatabase &db) {
        PinReply r;
        const QString stored = db.preference(kPinHashKey).value_or(QString());
        if (!codeMatches) {
            r.outcome = PinOutcome::WrongCode;
            r.pinSet = true;
            return r;
        }
        // The stored verifier is passed along although its PIN was not checked, so that the marker
        // knows both while one replaces the other.
        r.outcome = storeVerifier(db, marker, stored, makePinVerifier(newPin, cost)) ? PinOutcome::Done
                                                                                     : PinOutcome::Failed;
        r.pinSet = true;
        return r;
    });
}

void PersonalStore::clearParentalPin(const QString &currentPin)
{
    const QString action = QStringLiteral("clear");
    // Nothing to clear counts as success, so a caller need not check for a PIN first.
    if (!m_pinSet) {
        emit parentalPinResult(action, true, QString());
        return;
    }
    if (m_pinLost) {
        emit parentalPinResult(action, false, pinLostMessage());
        return;
    }
    if (!startPinJob(action))
        return;
    const QString marker = markerKey();
    runPinJob(action, [currentPin, marker](StoreDatabase &db) {
        PinReply r;
        r.pinSet = true;
        const QString stored = db.preference(kPinHashKey).value_or(QString());
        const PinCheck check = checkPin(currentPin, stored);
        if (check != PinCheck::Match) {
            r.outcome = check == PinCheck::Unusable ? PinOutcome::Lost : PinOutcome::WrongPin;
            return r;
        }
        // The file first: a marker left behind keeps the lock on, never the other way round.
        if (!db.removePreference(kPinHashKey)) {
            // The row could not be removed, so the PIN stays in force and the marker is left
            // alone.
            r.outcome = PinOutcome::Failed;
            return r;
        }
        // If this fails, the next opening finds a marker without a verifier and judgePin reports
        // the PIN as lost; the access code then helps.
        writeMarker(marker, {});
        r.outcome = PinOutcome::Done;
        r.pinSet = false;
        return r;
    });
}

void PersonalStore::unlockParental(const QString &pin)
{
    const QString action = QStringLiteral("unlock");
    // Without a PIN, or when already unlocked, the answer is yes at once, with no hashing and no
    // try counted.
    if (!m_pinSet || m_unlocked) {
        emit parentalPinResult(action, true, QString());
        return;
    }
    if (m_pinLost) {
        emit parentalPinResult(action, false, pinLostMessage());
        return;
    }
    if (!startPinJob(action))
        return;
    const QString marker = markerKey();
    const PinCost cost{m_pinOps, m_pinMemory};
    runPinJob(action, [pin, marker, cost](StoreDatabase &db) {
        PinReply r;
        r.pinSet = true;
        const QString stored = db.preference(kPinHashKey).value_or(QString());
        const PinCheck check = checkPin(pin, stored);
        // The rewrite's result is not looked at: the PIN was right either way, and if storing
        // fails the old verifier stays valid and is tried again at the next unlock.
        if (check == PinCheck::Match) {
            // A verifier of an older client is made as strong as today's while the PIN is known.
            if (pinVerifierWantsRewrite(stored, cost))
                storeVerifier(db, marker, stored, makePinVerifier(pin, cost));
            r.outcome = PinOutcome::Done;
        } else {
            r.outcome = check == PinCheck::Unusable ? PinOutcome::Lost : PinOutcome::WrongPin;
        }
        return r;
    });
}

void PersonalStore::relockParental()
{
    // Relocking needs no worker: the unlocked state lives in memory only, so a restart or an
    // account switch locks as well.
    if (!m_unlocked)
        return;
    m_unlocked = false;
    emit parentalChanged();
}

// ---- privacy -----------------------------------------------------------------------------------

void PersonalStore::clearHistory()
{
    // Favourites go together with positions and watched marks. The languages, the last channel and
    // the PIN state in memory are left as they are.
    if (m_accountId.isEmpty())
        return;
    m_resumable.clear();
    m_watched.clear();
    marksChanged();
    if (!m_continueWatching.isEmpty()) {
        m_continueWatching.clear();
        emit continueWatchingChanged();
    }
    if (!m_favourites.isEmpty()) {
        m_favourites.clear();
        emit favouritesChanged();
    }
    // Queued after memory is emptied. Saves queued earlier run first, so the clearing also covers
    // positions that were still on their way to the file.
    post([](StoreDatabase &db) { db.clearHistory(); });
}

} // namespace corvale::store
