/*
 * Keeps accounts, their tokens and their payment and trial requests in memory, and copies all but
 * the access tokens to one JSON file. load() fills the lists once at the start. Later calls change
 * memory alone, so a caller has to follow a change with save() for it to outlive the process. A
 * session begins with issueSession(), which hands out an access and a refresh token; rotate()
 * trades the refresh token for a new pair in the same family, and accountForAccessToken() maps an
 * access token back to its account. Tokens are held as digests, so their plain text exists just in
 * the returned Tokens.
 */
#include "AccountStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QUuid>

#include <cmath>

namespace {

// An invalid time becomes an empty string, which fromIso() reads back as an invalid time, so "not
// set" survives a save and a load. Times are turned to UTC first, so the stored text does not
// depend on the machine's time zone.
QString iso(const QDateTime &t)
{
    return t.isValid() ? t.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime fromIso(const QJsonValue &v)
{
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

} // namespace

AccountStore::AccountStore(QString statePath, qint64 accessTtlSeconds, qint64 refreshTtlSeconds)
    : m_path(std::move(statePath)), m_accessTtl(accessTtlSeconds), m_refreshTtl(refreshTtlSeconds)
{
}

// Unsalted on purpose of lookup: the same token has to give the same digest each time, as it is
// the key in m_access and the value compared in rotate(). Hex keeps it plain ASCII, so it passes
// through the JSON file unchanged.
QByteArray AccountStore::digest(const QString &token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex();
}

QString AccountStore::newToken(const char *prefix)
{
    // Eight 32-bit words from the system generator make 32 random bytes, which is 43 characters of
    // unpadded base64url after the prefix. That alphabet needs no escaping in URLs or headers.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    QByteArray raw(reinterpret_cast<const char *>(words), sizeof(words));
    return QLatin1String(prefix) + QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString AccountStore::newCode()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString code;
    // bounded(36) yields 0 to 35, which covers the 26 letters and 10 digits and stops short of the
    // array's terminating zero. Uniqueness is not checked here; createAccount() does that.
    for (int i = 0; i < 16; ++i)
        code.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(36)]));
    return code;
}

QString AccountStore::newId(const QString &prefix)
{
    // The first 13 characters of a UUID are eight hex digits, a dash and four more, so dropping
    // the dash leaves 12 hex digits after the prefix.
    return prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).left(13).remove(QLatin1Char('-'));
}

// Returns false just when the file exists but cannot be opened. A missing file is a normal first
// start, and a damaged one gives true with *warning set, so look at the warning on success too.
// warning must not be null. Records are appended to the lists, so a second call on the same store
// would duplicate them.
bool AccountStore::load(QString *warning)
{
    QFile f(m_path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        *warning = QStringLiteral("cannot read the state file %1").arg(m_path);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parseError);
    // Closed before the rename below, since Windows does not let an open file be renamed.
    f.close();
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        // Keep the damaged file for inspection and start afresh rather than refusing to run.
        const QString aside = m_path + QStringLiteral(".corrupt-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
        QFile::rename(m_path, aside);
        *warning = QStringLiteral("the state file was not valid JSON; it was moved to %1").arg(aside);
        return true;
    }
    const QJsonObject root = doc.object();
    for (const QJsonValue &v : root.value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject o = v.toObject();
        Account a;
        a.id = o.value(QStringLiteral("id")).toString();
        a.code = o.value(QStringLiteral("code")).toString();
        // Tokens refer to an account by id and a login finds it by code, so an entry lacking
        // either is skipped. The next save() then writes the file without it.
        if (a.id.isEmpty() || a.code.isEmpty())
            continue;
        // The default applies when the field is missing or not a string; an empty string in the
        // file is kept as it is.
        a.status = o.value(QStringLiteral("status")).toString(QStringLiteral("active"));
        a.deviceName = o.value(QStringLiteral("deviceName")).toString();
        a.platform = o.value(QStringLiteral("platform")).toString();
        a.installationId = o.value(QStringLiteral("installationId")).toString();
        a.createdAt = fromIso(o.value(QStringLiteral("createdAt")));
        a.packageSlug = o.value(QStringLiteral("packageSlug")).toString();
        a.packageTitle = o.value(QStringLiteral("packageTitle")).toString();
        a.subscriptionEndsAt = fromIso(o.value(QStringLiteral("subscriptionEndsAt")));
        a.hasAssignedLink = o.value(QStringLiteral("hasAssignedLink")).toBool();
        m_accounts.append(a);
    }
    for (const QJsonValue &v : root.value(QStringLiteral("refreshTokens")).toArray()) {
        const QJsonObject o = v.toObject();
        RefreshRecord r;
        r.digest = o.value(QStringLiteral("sha256")).toString().toLatin1();
        r.accountId = o.value(QStringLiteral("accountId")).toString();
        r.family = o.value(QStringLiteral("family")).toString();
        r.expiresAt = fromIso(o.value(QStringLiteral("expiresAt")));
        r.revoked = o.value(QStringLiteral("revoked")).toBool();
        r.revokedAt = fromIso(o.value(QStringLiteral("revokedAt")));
        // A record without a digest could match no token, so it is not taken over.
        if (!r.digest.isEmpty())
            m_refresh.append(r);
    }
    for (const QJsonValue &v : root.value(QStringLiteral("paymentRequests")).toArray()) {
        const QJsonObject o = v.toObject();
        PaymentRequest p;
        p.id = o.value(QStringLiteral("id")).toString();
        p.accountId = o.value(QStringLiteral("accountId")).toString();
        p.packageSlug = o.value(QStringLiteral("packageSlug")).toString();
        p.packageTitle = o.value(QStringLiteral("packageTitle")).toString();
        p.paymentMethodId = o.value(QStringLiteral("paymentMethodId")).toString();
        p.paymentMethodLabel = o.value(QStringLiteral("paymentMethodLabel")).toString();
        p.cryptoAssetId = o.value(QStringLiteral("cryptoAssetId")).toString();
        p.status = o.value(QStringLiteral("status")).toString();
        p.createdAt = fromIso(o.value(QStringLiteral("createdAt")));
        m_payments.append(p);
    }
    for (const QJsonValue &v : root.value(QStringLiteral("trialRequests")).toArray()) {
        const QJsonObject o = v.toObject();
        TrialRequest t;
        t.id = o.value(QStringLiteral("id")).toString();
        t.accountId = o.value(QStringLiteral("accountId")).toString();
        t.note = o.value(QStringLiteral("note")).toString();
        t.status = o.value(QStringLiteral("status")).toString();
        t.createdAt = fromIso(o.value(QStringLiteral("createdAt")));
        m_trials.append(t);
    }
    return true;
}

// Rewrites the whole file from memory after dropping stale refresh records, so it also changes
// m_refresh. error may be null. On failure the lists stay as they are and a later call can try
// again.
bool AccountStore::save(QString *error)
{
    prune();
    QJsonArray accounts, refresh, payments, trials;
    for (const Account &a : m_accounts)
        accounts.append(QJsonObject{{QStringLiteral("id"), a.id},
                                    {QStringLiteral("code"), a.code},
                                    {QStringLiteral("status"), a.status},
                                    {QStringLiteral("deviceName"), a.deviceName},
                                    {QStringLiteral("platform"), a.platform},
                                    {QStringLiteral("installationId"), a.installationId},
                                    {QStringLiteral("createdAt"), iso(a.createdAt)},
                                    {QStringLiteral("packageSlug"), a.packageSlug},
                                    {QStringLiteral("packageTitle"), a.packageTitle},
                                    {QStringLiteral("subscriptionEndsAt"), iso(a.subscriptionEndsAt)},
                                    {QStringLiteral("hasAssignedLink"), a.hasAssignedLink}});
    for (const RefreshRecord &r : m_refresh)
        refresh.append(QJsonObject{{QStringLiteral("sha256"), QString::fromLatin1(r.digest)},
                                   {QStringLiteral("accountId"), r.accountId},
                                   {QStringLiteral("family"), r.family},
                                   {QStringLiteral("expiresAt"), iso(r.expiresAt)},
                                   {QStringLiteral("revoked"), r.revoked},
                                   {QStringLiteral("revokedAt"), iso(r.revokedAt)}});
    for (const PaymentRequest &p : m_payments)
        payments.append(QJsonObject{{QStringLiteral("id"), p.id},
                                    {QStringLiteral("accountId"), p.accountId},
                                    {QStringLiteral("packageSlug"), p.packageSlug},
                                    {QStringLiteral("packageTitle"), p.packageTitle},
                                    {QStringLiteral("paymentMethodId"), p.paymentMethodId},
                                    {QStringLiteral("paymentMethodLabel"), p.paymentMethodLabel},
                                    {QStringLiteral("cryptoAssetId"), p.cryptoAssetId},
                                    {QStringLiteral("status"), p.status},
                                    {QStringLiteral("createdAt"), iso(p.createdAt)}});
    for (const TrialRequest &t : m_trials)
        trials.append(QJsonObject{{QStringLiteral("id"), t.id},
                                  {QStringLiteral("accountId"), t.accountId},
                                  {QStringLiteral("note"), t.note},
                                  {QStringLiteral("status"), t.status},
                                  {QStringLiteral("createdAt"), iso(t.createdAt)}});
    const QJsonObject root{{QStringLiteral("version"), 1},
                           {QStringLiteral("accounts"), accounts},
                           {QStringLiteral("refreshTokens"), refresh},
                           {QStringLiteral("paymentRequests"), payments},
                           {QStringLiteral("trialRequests"), trials}};
    // QSaveFile writes to a temporary file and puts it in place of the old one in commit(), so a
    // failure halfway leaves the previous state file intact.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Account codes are the accounts' only credential: the file is for this user alone.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // A failed write is remembered by QSaveFile and makes commit() return false, so this one check
    // covers the write above as well.
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

void AccountStore::prune()
{
    // Rotated tokens are kept for two days to recognise a stolen copy coming back; after
    // that (and a week after expiry) they are dropped so the file does not grow for ever.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Example: a token rotated on day 0 with its expiry on day 30 goes at the first save after day
    // 2. From then on rotate() finds no record and answers Invalid instead of Revoked, and the
    // rest of its family is left alone. A record whose times are invalid is not dropped by that
    // time.
    m_refresh.removeIf([&](const RefreshRecord &r) {
        return (r.expiresAt.isValid() && r.expiresAt < now.addDays(-7))
               || (r.revoked && r.revokedAt.isValid() && r.revokedAt < now.addDays(-2));
    });
}

// The active flag decides whether the account starts with a 30-day package; status is "active"
// either way. The returned reference points into m_accounts, so finish with it before another
// account is added, as growth can move the elements.
AccountStore::Account &AccountStore::createAccount(const QString &deviceName, const QString &platform,
                                                   const QString &installationId, bool active)
{
    Account a;
    a.id = newId(QStringLiteral("acc-"));
    // Draws again until no account has the code, because accountByCode() returns the first match
    // and a duplicate would hide the later account.
    do {
        a.code = newCode();
    } while (accountByCode(a.code));
    a.status = QStringLiteral("active");
    a.deviceName = deviceName;
    a.platform = platform;
    a.installationId = installationId;
    a.createdAt = QDateTime::currentDateTimeUtc();
    if (active) {
        a.packageSlug = QStringLiteral("paket-1-ay");
        a.packageTitle = QStringLiteral("1 Aylık Paket");
        a.subscriptionEndsAt = a.createdAt.addDays(30);
    }
    m_accounts.append(a);
    return m_accounts.last();
}

AccountStore::Account *AccountStore::accountByCode(const QString &code)
{
    for (Account &a : m_accounts) {
        if (a.code == code)
            return &a;
    }
    return nullptr;
}

AccountStore::Account *AccountStore::accountById(const QString &id)
{
    for (Account &a : m_accounts) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

// Adds one access and one refresh record for the account. The append to m_refresh can move its
// elements, so callers must not use a reference into that list afterwards.
AccountStore::Tokens AccountStore::issue(const QString &accountId, const QString &family)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Tokens t;
    t.accessToken = newToken("at_");
    t.refreshToken = newToken("rt_");
    t.expiresIn = m_accessTtl;
    m_access.insert(digest(t.accessToken), {accountId, now.addSecs(m_accessTtl)});
    RefreshRecord r;
    r.digest = digest(t.refreshToken);
    r.accountId = accountId;
    r.family = family;
    r.expiresAt = now.addSecs(m_refreshTtl);
    m_refresh.append(r);
    // Expired access records are swept out just when the map has passed 5000 entries; live ones
    // stay, even if that leaves it above the limit. A swept token is then reported as unknown, not
    // as expired.
    if (m_access.size() > 5000) {
        for (auto it = m_access.begin(); it != m_access.end();)
            it = it->expiresAt < now ? m_access.erase(it) : std::next(it);
    }
    return t;
}

// Each login gets a fresh family, so ending one session through a replayed token leaves the
// account's other sessions running.
AccountStore::Tokens AccountStore::issueSession(const Account &account)
{
    return issue(account.id, newId(QStringLiteral("fam-")));
}

// Each refresh token works once. Success revokes it and returns a new pair in the same family;
// every other outcome returns nullopt with the reason in *error. Both pointers must be valid, and
// *accountId is set on success alone.
std::optional<AccountStore::Tokens> AccountStore::rotate(const QString &refreshToken, QString *accountId,
                                                         RefreshError *error)
{
    const QByteArray d = digest(refreshToken);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (qsizetype i = 0; i < m_refresh.size(); ++i) {
        RefreshRecord &r = m_refresh[i];
        if (r.digest != d)
            continue;
        // Checked before expiry, so a used token that has also expired still ends its family.
        // Example: R1 is rotated to R2, then R1 is presented again; R2 is revoked here, and
        // presenting R2 afterwards gives Revoked too.
        if (r.revoked) {
            // A rotated token came back: someone holds a copy. End that whole session.
            const QString family = r.family;
            for (RefreshRecord &other : m_refresh) {
                if (other.family == family && !other.revoked) {
                    other.revoked = true;
                    other.revokedAt = now;
                }
            }
            *error = RefreshError::Revoked;
            return std::nullopt;
        }
        if (r.expiresAt <= now) {
            *error = RefreshError::Expired;
            return std::nullopt;
        }
        if (!accountById(r.accountId)) {
            *error = RefreshError::Invalid;
            return std::nullopt;
        }
        r.revoked = true;
        r.revokedAt = now;
        *accountId = r.accountId;
        // issue() appends to m_refresh and can move r's record, so the family is taken as a copy
        // and r is not used after the call.
        const QString family = r.family;
        *error = RefreshError::None;
        return issue(*accountId, family);
    }
    *error = RefreshError::Invalid;
    return std::nullopt;
}

// A null result with *expired false means the token is unknown or its account is gone; with
// *expired true it was known but has run out, and a refresh may help. The record itself is not
// removed here.
AccountStore::Account *AccountStore::accountForAccessToken(const QString &token, bool *expired)
{
    *expired = false;
    const auto it = m_access.constFind(digest(token));
    if (it == m_access.cend())
        return nullptr;
    if (it->expiresAt <= QDateTime::currentDateTimeUtc()) {
        *expired = true;
        return nullptr;
    }
    return accountById(it->accountId);
}

void AccountStore::expireAllRefreshTokens()
{
    // One second in the past, so the tokens count as expired at once under both the "<=" and the
    // "<" comparisons used here.
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(-1);
    for (RefreshRecord &r : m_refresh) {
        // Expiry is moved back but not forward: a token that ran out earlier keeps its time, and
        // with it the week that prune() counts from there.
        if (r.expiresAt > now)
            r.expiresAt = now;
    }
}

// Afterwards rotate() answers Revoked for each stored token. Access tokens are left as they are;
// expireAllAccessTokens() deals with those.
void AccountStore::revokeAllRefreshTokens()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (RefreshRecord &r : m_refresh) {
        // Tokens revoked earlier keep their revokedAt, so the two days in prune() do not start
        // again.
        if (!r.revoked) {
            r.revoked = true;
            r.revokedAt = now;
        }
    }
}

void AccountStore::expireAllAccessTokens()
{
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(-1);
    for (AccessRecord &a : m_access)
        a.expiresAt = qMin(a.expiresAt, now);
}

// A subscription ending exactly at now is over, and an unset end date counts as none. The
// account's status plays no part.
bool AccountStore::hasActiveSubscription(const Account &a, const QDateTime &now)
{
    return a.subscriptionEndsAt.isValid() && a.subscriptionEndsAt > now;
}

int AccountStore::remainingDays(const Account &a, const QDateTime &now)
{
    if (!hasActiveSubscription(a, now))
        return 0;
    // A day that has begun counts in full: 86400 seconds left give 1, 86401 give 2.
    return int(std::ceil(now.secsTo(a.subscriptionEndsAt) / 86400.0));
}

void AccountStore::activatePackage(Account &a, const QString &slug, const QString &title, qint64 days)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Renewing the running package adds to its end, so 10 days left plus 30 make 40. Another slug,
    // or a lapsed subscription, starts from now, so the 10 days left are not carried over and the
    // result is 30.
    const QDateTime from = hasActiveSubscription(a, now) && a.packageSlug == slug ? a.subscriptionEndsAt : now;
    a.packageSlug = slug;
    a.packageTitle = title;
    a.subscriptionEndsAt = from.addDays(days);
}

// Clears the package and leaves status and hasAssignedLink alone. The invalid end date is what
// makes hasActiveSubscription() return false.
void AccountStore::deactivate(Account &a)
{
    a.packageSlug.clear();
    a.packageTitle.clear();
    a.subscriptionEndsAt = {};
}

// The request is stored as given, so id, status and createdAt have to be filled in by the caller.
// The reference is good until the next request is added.
AccountStore::PaymentRequest &AccountStore::addPaymentRequest(const PaymentRequest &request)
{
    m_payments.append(request);
    return m_payments.last();
}

QList<AccountStore::PaymentRequest> AccountStore::paymentRequestsOf(const QString &accountId) const
{
    QList<PaymentRequest> out;
    // Walks backwards so the latest added request comes first; the order rests on insertion, not
    // on createdAt. The results are copies, so a change to a stored request has to go through
    // paymentRequest().
    for (auto it = m_payments.crbegin(); it != m_payments.crend(); ++it) {
        if (it->accountId == accountId)
            out.append(*it);
    }
    return out;
}

AccountStore::PaymentRequest *AccountStore::paymentRequest(const QString &id)
{
    for (PaymentRequest &p : m_payments) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

int AccountStore::pendingPaymentCount(const QString &accountId) const
{
    int n = 0;
    for (const PaymentRequest &p : m_payments) {
        if (p.accountId == accountId && p.status == QLatin1String("pending"))
            ++n;
    }
    return n;
}

AccountStore::TrialRequest &AccountStore::addTrialRequest(const TrialRequest &request)
{
    m_trials.append(request);
    return m_trials.last();
}

// Returns the earliest added request if the account has several, or null if it has none. The
// pointer goes into m_trials, so do not keep it past the next addTrialRequest().
const AccountStore::TrialRequest *AccountStore::trialRequestOf(const QString &accountId) const
{
    for (const TrialRequest &t : m_trials) {
        if (t.accountId == accountId)
            return &t;
    }
    return nullptr;
}
