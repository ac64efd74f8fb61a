#include "store/PersonalStore.h"

#include "api/ApiClient.h"
#include "store/StoreDatabase.h"
#include "store/TrackLanguage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QJSValue>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <sodium.h>

#include <algorithm>
#include <atomic>

namespace corvale::store {

namespace {

// A track handed over from QML arrives as a script value, not as a map.
QVariant plainValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

const QString kAudioLanguageKey = QStringLiteral("audioLanguage");
const QString kSubtitleLanguageKey = QStringLiteral("subtitleLanguage");
const QString kLastChannelIdKey = QStringLiteral("lastChannelId");
const QString kLastChannelGroupKey = QStringLiteral("lastChannelGroup");
const QString kPinHashKey = QStringLiteral("parentalPinHash");
// Kept in the file so that restarting the app does not end a lockout early.
const QString kPinLockedUntilKey = QStringLiteral("parentalPinLockedUntil");

QString titleKey(const QString &kind, const QString &id)
{
    return kind + QLatin1Char('/') + id;
}

bool validKind(const QString &kind)
{
    return kind == QLatin1String("movie") || kind == QLatin1String("episode");
}

bool validPin(const QString &pin)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    return fourDigits.match(pin).hasMatch();
}

// Argon2id at libsodium's interactive cost: the hash is all the file keeps of the PIN.
QString hashPin(const QString &pin)
{
    const QByteArray bytes = pin.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool pinMatches(const QString &pin, const QString &hash)
{
    const QByteArray bytes = pin.toUtf8();
    const QByteArray stored = hash.toLatin1();
    return !stored.isEmpty()
        && crypto_pwhash_str_verify(stored.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

QVariantList recordsToList(const QList<TitleRecord> &records)
{
    QVariantList out;
    out.reserve(records.size());
    for (const TitleRecord &r : records)
        out.append(r.toVariantMap());
    return out;
}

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
    StoreDatabase db;
};

// What an account's file holds for the GUI side, read in one go when it opens.
struct PersonalStore::Snapshot
{
    StoreDatabase::OpenResult result = StoreDatabase::OpenResult::Unavailable;
    QList<TitleRecord> resumable;
    QStringList watched;
    QList<FavouriteChannel> favourites;
    QString audioLanguage;
    QString subtitleLanguage;
    QString lastChannelId;
    QString lastChannelGroup;
    bool pinSet = false;
    qint64 pinLockedUntilMs = 0;
};

PersonalStore::PersonalStore(QObject *parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    if (sodium_init() < 0)
        qWarning("libsodium could not be initialised; the parental PIN cannot be set");
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("PersonalStore"));
    m_worker = new Worker(QStringLiteral("corvale-store-%1").arg(++g_connectionSerial));
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

PersonalStore::~PersonalStore()
{
    // Everything queued is written and the connection closed on its own thread before it ends
    // (quit alone would leave queued writes behind).
    Worker *worker = m_worker;
    QMetaObject::invokeMethod(m_worker, [worker] { worker->db.close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_worker; // its thread has ended: nothing else can touch it
}

void PersonalStore::post(std::function<void(StoreDatabase &)> job)
{
    Worker *worker = m_worker;
    QMetaObject::invokeMethod(m_worker, [worker, job = std::move(job)] { job(worker->db); }, Qt::QueuedConnection);
}

template <typename Reply>
void PersonalStore::postWithReply(std::function<Reply(StoreDatabase &)> job,
                                  std::function<void(const Reply &)> onReply)
{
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

void PersonalStore::waitForIdle()
{
    QMetaObject::invokeMethod(m_worker, [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents(this);
}

void PersonalStore::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void PersonalStore::setDataFolder(const QString &folder)
{
    m_folder = folder;
}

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
    postWithReply<Snapshot>(
        [path](StoreDatabase &db) {
            Snapshot s;
            s.result = db.open(path);
            if (s.result == StoreDatabase::OpenResult::Unavailable)
                return s;
            s.resumable = db.resumableTitles();
            s.watched = db.watchedTitleKeys();
            s.favourites = db.favourites();
            s.audioLanguage = db.preference(kAudioLanguageKey).value_or(QString());
            s.subtitleLanguage = db.preference(kSubtitleLanguageKey).value_or(QString());
            s.lastChannelId = db.preference(kLastChannelIdKey).value_or(QString());
            s.lastChannelGroup = db.preference(kLastChannelGroupKey).value_or(QString());
            s.pinSet = !db.preference(kPinHashKey).value_or(QString()).isEmpty();
            s.pinLockedUntilMs = db.preference(kPinLockedUntilKey).value_or(QString()).toLongLong();
            return s;
        },
        [this](const Snapshot &s) {
            const bool touched = !m_touched.isEmpty();
            applySnapshot(s, false);
            if (touched)
                refreshContinueWatching();
        });
}

void PersonalStore::resetToEmpty()
{
    m_unlocked = false;
    m_failedPins = 0;
    m_lockedUntilMs = 0;
    m_touched.clear();
    applySnapshot(Snapshot(), true);
}

void PersonalStore::applySnapshot(const Snapshot &s, bool replaceAll)
{
    const bool available = s.result != StoreDatabase::OpenResult::Unavailable;
    if (!available && !replaceAll) {
        // No file: what this run has done so far stays known to it.
        if (m_available) {
            m_available = false;
            emit availableChanged();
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
        if (!m_touched.contains(key))
            resumable.insert(key, {r.positionSeconds, r.durationSeconds});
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
    if (m_pinSet != s.pinSet) {
        m_pinSet = s.pinSet;
        emit parentalChanged();
    }
    // A clock set back cannot stretch a stored lockout past its minute.
    m_lockedUntilMs = std::max(m_lockedUntilMs, std::min(s.pinLockedUntilMs, now() + kPinLockoutMs));
    if (s.result == StoreDatabase::OpenResult::Recreated)
        emit storeReset(resetMessage());
}

void PersonalStore::refreshContinueWatching()
{
    postWithReply<QList<TitleRecord>>([](StoreDatabase &db) { return db.continueWatching(kContinueWatchingLimit); },
                                      [this](const QList<TitleRecord> &records) {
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
    const std::optional<Progress> progress = classifyProgress(positionSeconds, durationSeconds);
    if (!progress)
        return;
    const QString key = titleKey(kind, id);
    m_touched.insert(key);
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
    r.positionSeconds = positionSeconds;
    r.durationSeconds = durationSeconds;
    const qint64 at = now();
    post([r = std::move(r), at](StoreDatabase &db) { db.saveProgress(r, at); });
    refreshContinueWatching();
}

void PersonalStore::markWatched(const QString &kind, const QString &id)
{
    if (m_accountId.isEmpty() || !validKind(kind) || id.isEmpty())
        return;
    m_resumable.remove(titleKey(kind, id));
    m_touched.insert(titleKey(kind, id));
    m_watched.insert(titleKey(kind, id));
    marksChanged();
    const qint64 at = now();
    post([kind, id, at](StoreDatabase &db) { db.markWatched(kind, id, at); });
    refreshContinueWatching();
}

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
    const auto it = m_resumable.constFind(key);
    if (it != m_resumable.constEnd() && it->second > 0.0)
        progress = std::clamp(it->first / it->second, 0.0, 1.0);
    return {{QStringLiteral("watched"), m_watched.contains(key)}, {QStringLiteral("progress"), progress}};
}

void PersonalStore::marksChanged()
{
    ++m_marksRevision;
    emit titleMarksChanged();
}

void PersonalStore::removeFromContinueWatching(const QString &kind, const QString &id)
{
    if (m_accountId.isEmpty())
        return;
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
    if (m_accountId.isEmpty() || id.isEmpty() || isFavourite(id) == favourite)
        return;
    if (favourite) {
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
    setFavourite(channel, !isFavourite(channel.value(QStringLiteral("id")).toString().trimmed()));
}

void PersonalStore::rememberLastChannel(const QString &channelId, const QString &groupTitle)
{
    if (m_accountId.isEmpty() || channelId.isEmpty())
        return;
    if (channelId == m_lastChannelId && groupTitle == m_lastChannelGroup)
        return;
    m_lastChannelId = channelId;
    m_lastChannelGroup = groupTitle;
    setPreferenceValue(kLastChannelIdKey, channelId);
    setPreferenceValue(kLastChannelGroupKey, groupTitle);
    emit lastChannelChanged();
}

// ---- parental lock -----------------------------------------------------------------------------

QString PersonalStore::resetMessage()
{
    return QStringLiteral("Kayıtlı izleme bilgileri okunamadı; yeni bir kayıt başlatıldı.");
}

QString PersonalStore::wrongPinMessage()
{
    return QStringLiteral("PIN yanlış.");
}

QString PersonalStore::pinFormatMessage()
{
    return QStringLiteral("PIN 4 rakamdan oluşmalı.");
}

QString PersonalStore::pinLockedMessage()
{
    return QStringLiteral("Çok fazla yanlış deneme. Bir dakika sonra tekrar deneyin.");
}

bool PersonalStore::pinLockedOut()
{
    return now() < m_lockedUntilMs;
}

void PersonalStore::pinAttemptFailed()
{
    if (++m_failedPins >= kMaxPinAttempts) {
        m_failedPins = 0;
        m_lockedUntilMs = now() + kPinLockoutMs;
        setPreferenceValue(kPinLockedUntilKey, QString::number(m_lockedUntilMs));
    }
}

void PersonalStore::finishPinJob(const QString &action, bool ok, const QString &message)
{
    --m_pinJobs;
    emit parentalChanged();
    emit parentalPinResult(action, ok, message);
}

namespace {
enum class PinOutcome { Done, WrongPin, Failed };
}

// Every PIN action waits out a lockout; one that runs is counted until its reply is in.
bool PersonalStore::startPinJob(const QString &action)
{
    if (m_pinSet && pinLockedOut()) {
        emit parentalPinResult(action, false, pinLockedMessage());
        return false;
    }
    ++m_pinJobs;
    emit parentalChanged();
    return true;
}

void PersonalStore::setParentalPin(const QString &newPin, const QString &currentPin)
{
    const QString action = QStringLiteral("set");
    if (m_accountId.isEmpty() || !m_available) {
        emit parentalPinResult(action, false, QString());
        return;
    }
    if (!validPin(newPin)) {
        emit parentalPinResult(action, false, pinFormatMessage());
        return;
    }
    if (!startPinJob(action))
        return;
    // Hashing takes a tenth of a second by design: it runs beside the writes, off the GUI thread.
    postWithReply<PinOutcome>(
        [newPin, currentPin](StoreDatabase &db) {
            const QString stored = db.preference(kPinHashKey).value_or(QString());
            if (!stored.isEmpty() && !pinMatches(currentPin, stored))
                return PinOutcome::WrongPin;
            const QString hash = hashPin(newPin);
            return !hash.isEmpty() && db.setPreference(kPinHashKey, hash) ? PinOutcome::Done : PinOutcome::Failed;
        },
        [this, action](const PinOutcome &outcome) {
            if (outcome == PinOutcome::WrongPin)
                pinAttemptFailed();
            if (outcome == PinOutcome::Done) {
                m_pinSet = true;
                m_unlocked = false; // handed over locked, the way a parent sets it up
                m_failedPins = 0;
            }
            finishPinJob(action, outcome == PinOutcome::Done,
                         outcome == PinOutcome::WrongPin ? (pinLockedOut() ? pinLockedMessage() : wrongPinMessage())
                                                         : QString());
        });
}

void PersonalStore::clearParentalPin(const QString &currentPin)
{
    const QString action = QStringLiteral("clear");
    if (!m_pinSet) {
        emit parentalPinResult(action, true, QString());
        return;
    }
    if (!startPinJob(action))
        return;
    postWithReply<PinOutcome>(
        [currentPin](StoreDatabase &db) {
            const QString stored = db.preference(kPinHashKey).value_or(QString());
            if (!stored.isEmpty() && !pinMatches(currentPin, stored))
                return PinOutcome::WrongPin;
            return db.removePreference(kPinHashKey) ? PinOutcome::Done : PinOutcome::Failed;
        },
        [this, action](const PinOutcome &outcome) {
            if (outcome == PinOutcome::WrongPin)
                pinAttemptFailed();
            if (outcome == PinOutcome::Done) {
                m_pinSet = false;
                m_unlocked = false;
                m_failedPins = 0;
            }
            finishPinJob(action, outcome == PinOutcome::Done,
                         outcome == PinOutcome::WrongPin ? (pinLockedOut() ? pinLockedMessage() : wrongPinMessage())
                                                         : QString());
        });
}

void PersonalStore::unlockParental(const QString &pin)
{
    const QString action = QStringLiteral("unlock");
    if (!m_pinSet || m_unlocked) {
        emit parentalPinResult(action, true, QString());
        return;
    }
    if (!startPinJob(action))
        return;
    postWithReply<PinOutcome>(
        [pin](StoreDatabase &db) {
            const QString stored = db.preference(kPinHashKey).value_or(QString());
            return pinMatches(pin, stored) ? PinOutcome::Done : PinOutcome::WrongPin;
        },
        [this, action](const PinOutcome &outcome) {
            if (outcome == PinOutcome::Done) {
                m_unlocked = true;
                m_failedPins = 0;
            } else {
                pinAttemptFailed();
            }
            finishPinJob(action, outcome == PinOutcome::Done,
                         outcome == PinOutcome::Done ? QString()
                                                     : (pinLockedOut() ? pinLockedMessage() : wrongPinMessage()));
        });
}

void PersonalStore::relockParental()
{
    if (!m_unlocked)
        return;
    m_unlocked = false;
    emit parentalChanged();
}

// ---- privacy -----------------------------------------------------------------------------------

void PersonalStore::clearHistory()
{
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
    post([](StoreDatabase &db) { db.clearHistory(); });
}

} // namespace corvale::store
