/*
 * Holds the accounts, tokens and requests that Backend works on, as plain value structs in lists
 * plus a hash for access tokens. A caller signs an account in with issueSession, swaps its refresh
 * token through rotate and maps an access token back to its account on later requests. Lookups
 * hand out pointers, so callers edit records in place and then call save to write the change to
 * the state file.
 */
#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Accounts, sessions and requests of the demo service, kept in a JSON state file so that
// codes still sign in, sessions still refresh and payment/trial requests are still listed
// after a restart. Tokens are stored only as SHA-256 digests; access tokens live in memory.
class AccountStore
{
public:
    // The status is free text: Backend treats blocked as a bar to browsing and playing, and its
    // control endpoint accepts active or blocked.
    struct Account
    {
        QString id, code, status, deviceName, platform, installationId;
        QDateTime createdAt;
        QString packageSlug, packageTitle;
        QDateTime subscriptionEndsAt;
        bool hasAssignedLink = false;
    };
    struct PaymentRequest
    {
        QString id, accountId, packageSlug, packageTitle, paymentMethodId, paymentMethodLabel, cryptoAssetId, status;
        QDateTime createdAt;
    };
    struct TrialRequest
    {
        QString id, accountId, note, status;
        QDateTime createdAt;
    };
    struct Tokens
    {
        QString accessToken, refreshToken;
        qint64 expiresIn = 0;
    };
    enum class RefreshError { None, Invalid, Revoked, Expired };

    AccountStore(QString statePath, qint64 accessTtlSeconds, qint64 refreshTtlSeconds);

    bool load(QString *error);
    bool save(QString *error = nullptr);
    QString statePath() const { return m_path; }

    Account &createAccount(const QString &deviceName, const QString &platform, const QString &installationId,
                           bool active);
    Account *accountByCode(const QString &code);
    Account *accountById(const QString &id);
    int accountCount() const { return m_accounts.size(); }

    Tokens issueSession(const Account &account);
    // Gives nullopt on failure and tells why through error; on success the caller reads the owner
    // from accountId.
    std::optional<Tokens> rotate(const QString &refreshToken, QString *accountId, RefreshError *error);
    // The account of a valid access token; expired is set for a known but expired one.
    Account *accountForAccessToken(const QString &token, bool *expired);

    void expireAllRefreshTokens();
    void revokeAllRefreshTokens();
    void expireAllAccessTokens();

    static bool hasActiveSubscription(const Account &a, const QDateTime &now);
    static int remainingDays(const Account &a, const QDateTime &now);
    void activatePackage(Account &a, const QString &slug, const QString &title, qint64 days);
    void deactivate(Account &a);

    PaymentRequest &addPaymentRequest(const PaymentRequest &request);
    QList<PaymentRequest> paymentRequestsOf(const QString &accountId) const; // newest first
    PaymentRequest *paymentRequest(const QString &id);
    int pendingPaymentCount(const QString &accountId) const;
    TrialRequest &addTrialRequest(const TrialRequest &request);
    const TrialRequest *trialRequestOf(const QString &accountId) const;

    static QString newCode();
    static QString newId(const QString &prefix);

private:
    // Revocation is a flag on the record rather than its removal, which leaves room to tell
    // Revoked from Invalid.
    struct RefreshRecord
    {
        QByteArray digest;
        QString accountId, family;
        QDateTime expiresAt, revokedAt;
        bool revoked = false;
    };
    struct AccessRecord
    {
        QString accountId;
        QDateTime expiresAt;
    };
    static QByteArray digest(const QString &token);
    static QString newToken(const char *prefix);
    Tokens issue(const QString &accountId, const QString &family);
    void prune();

    QString m_path;
    qint64 m_accessTtl, m_refreshTtl;
    // Elements are stored by value, so adding an account can move them and leave earlier Account
    // pointers and references dangling; look the account up again after an insert.
    QList<Account> m_accounts;
    QList<RefreshRecord> m_refresh;
    QHash<QByteArray, AccessRecord> m_access;
    QList<PaymentRequest> m_payments;
    QList<TrialRequest> m_trials;
};
