// Session: the token pair, its protected store, sign-in, the single-flight
// refresh with its waiting requests, and the reset of signed-in data.
#include "api/ApiClient.h"

#include "platform/SecretProtection.h"

#include <QJsonDocument>
#include <QMetaObject>
#include <QSettings>
#include <QUuid>

#include <utility>

namespace {

const QString kAccessTokenKey = QStringLiteral("session/accessToken");
const QString kRefreshTokenKey = QStringLiteral("session/refreshToken");
// Kept outside the session group: sign-out removes the two token keys but leaves this id, so the
// installation stays the same across accounts.
const QString kInstallationIdKey = QStringLiteral("device/installationId");
const QString kDefaultDeviceName = QStringLiteral("Corvale Native Qt");
const QString kDefaultPlatform = QStringLiteral("windows-native-qt");

// Writes a token protected, or removes the key. A token that cannot be
// protected is not stored at all: the session then lasts for this run only.
// False when the settings could not be written (the file or its folder is
// read-only): what was stored before stays as it was.
bool writeToken(const QString &key, const QString &token)
{
    QSettings settings;
    if (!settings.isWritable())
        return false;
    std::optional<std::string> protectedValue;
    if (!token.isEmpty())
        protectedValue = corvale::platform::protectSecret(token.toStdString());
    // The value is absent both for an empty token and for one that could not be protected. Both
    // cases remove the key, since an earlier token left there would be loaded at the next start.
    if (protectedValue)
        settings.setValue(key, QString::fromStdString(*protectedValue));
    else
        settings.remove(key);
    // Writes now instead of at some later moment, so that the status returned below covers this
    // change.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// Tells loadStoredSession what to do with the stored key: leave it, erase it, or write it again in
// protected form. Usable is also the state when nothing was stored.
enum class StoredToken { Usable, Dropped, Rewrite };

// The stored token. A value that cannot be unprotected, or that is not a
// token at all (a line break in a hand-edited file would become header
// lines), counts as no token and is dropped. A plain value from an older
// client is taken as it is and is to be stored again in protected form.
QString loadToken(const QString &key, StoredToken &state)
{
    QSettings settings;
    state = StoredToken::Usable;
    const QString stored = settings.value(key).toString().trimmed();
    if (stored.isEmpty())
        return {};
    const std::string raw = stored.toStdString();
    QString token = stored;
    const bool isProtected = corvale::platform::isProtectedSecret(raw);
    if (isProtected) {
        const std::optional<std::string> plain = corvale::platform::unprotectSecret(raw);
        // A failed unprotect leaves an empty token, which the validity check below reports as
        // Dropped.
        token = plain ? QString::fromStdString(*plain).trimmed() : QString();
    }
    if (!ApiClient::isValidToken(token)) {
        state = StoredToken::Dropped;
        return {};
    }
    // Decided only after the validity check, so a malformed plain value is erased and not
    // protected and kept.
    if (!isProtected)
        state = StoredToken::Rewrite;
    return token;
}

QString deviceNameOrDefault(const QString &deviceName)
{
    const QString trimmed = deviceName.trimmed();
    return trimmed.isEmpty() ? kDefaultDeviceName : trimmed;
}

QString platformOrDefault(const QString &platform)
{
    const QString trimmed = platform.trimmed();
    return trimmed.isEmpty() ? kDefaultPlatform : trimmed;
}

const QString kSessionExpiredMessage = QStringLiteral("Oturum süresi doldu. Lütfen tekrar giriş yapın.");
// This text goes out as the error of a request that was waiting for the refresh; the next one is
// the general notice set by the refresh itself.
const QString kSessionKeptMessage = QStringLiteral("Bağlantı sorunu nedeniyle oturum korunuyor. Tekrar denenecek.");
const QString kSessionKeptNotice = QStringLiteral("Bağlantı sorunu nedeniyle oturum korunuyor. Yeniden denenecek.");
const QString kSessionNotSavedMessage =
    QStringLiteral("Oturum bilgileri bu bilgisayara güvenli biçimde kaydedilemiyor (ayar dosyası yazılamıyor). "
                   "Oturum yalnızca uygulama kapanana kadar açık kalacak.");

} // namespace

// Fills the token members directly and not through the setters, so no change signals go out and an
// intact stored value is not written back. Only dropped and plain values touch the store.
void ApiClient::loadStoredSession()
{
    const auto load = [this](const QString &key) {
        StoredToken state = StoredToken::Usable;
        const QString token = loadToken(key, state);
        if (state == StoredToken::Dropped)
            storeToken(key, QString());
        else if (state == StoredToken::Rewrite)
            storeToken(key, token);
        return token;
    };
    m_accessToken = load(kAccessTokenKey);
    m_refreshToken = load(kRefreshTokenKey);
}

// A failed write only leads to a warning. The token in memory is not affected, so the session goes
// on for this run.
void ApiClient::storeToken(const QString &key, const QString &token)
{
    if (!writeToken(key, token))
        sessionNotSaved();
}

// Warns once, although one sign-in stores two tokens and can fail twice. A failure before
// bootstrap is only remembered, and bootstrap() calls this again to deliver it.
void ApiClient::sessionNotSaved()
{
    if (m_sessionNotSavedWarned)
        return;
    // Before bootstrap the window is not listening yet; it hears it then.
    if (!m_bootstrapped) {
        m_sessionNotSavedPending = true;
        return;
    }
    m_sessionNotSavedWarned = true;
    m_sessionNotSavedPending = false;
    emit requestFailed(QStringLiteral("session-store"), kSessionNotSavedMessage);
}

// The id is created on first use and then read back from the settings, so registration and sign-in
// send the same one. Despite being const, the method may write to the settings.
QString ApiClient::installationId() const
{
    QSettings settings;
    QString id = settings.value(kInstallationIdKey).toString().trimmed();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        settings.setValue(kInstallationIdKey, id);
    }
    return id;
}

// An empty token is accepted and means signed out. A malformed one is ignored and the current
// token stays, so callers that need to know must check isValidToken first, as the sign-in and
// refresh replies do.
void ApiClient::setAccessToken(const QString &token)
{
    const QString trimmed = token.trimmed();
    if (trimmed == m_accessToken)
        return;
    if (!trimmed.isEmpty() && !isValidToken(trimmed))
        return;
    // Read before the assignment, because authenticatedChanged is meant only for a step between
    // empty and non-empty. Replacing one token by another during a refresh emits
    // accessTokenChanged alone.
    const bool wasEmpty = m_accessToken.isEmpty();
    m_accessToken = trimmed;
    storeToken(kAccessTokenKey, trimmed);
    emit accessTokenChanged();
    if (wasEmpty != trimmed.isEmpty())
        emit authenticatedChanged();
}

void ApiClient::setRefreshToken(const QString &token)
{
    const QString trimmed = token.trimmed();
    if (trimmed == m_refreshToken)
        return;
    if (!trimmed.isEmpty() && !isValidToken(trimmed))
        return;
    m_refreshToken = trimmed;
    storeToken(kRefreshTokenKey, trimmed);
    // Without a refresh token there is nothing left to retry.
    if (trimmed.isEmpty())
        m_refreshRetryTimer->stop();
}

void ApiClient::bootstrap()
{
    // Must be set before the pending warning is replayed, or sessionNotSaved() would just postpone
    // it again.
    m_bootstrapped = true;
    if (m_sessionNotSavedPending)
        sessionNotSaved();
    setLastError(QString());
    reloadFromBackend();
}

// Loads the public data in every case, then picks one of three ways: an access token fetches the
// account data at once, a refresh token alone is first exchanged for a new pair, and with neither
// the account state is emptied.
void ApiClient::reloadFromBackend()
{
    fetchPublicSettings();
    fetchPackages();
    fetchPaymentMethods();
    if (!m_accessToken.isEmpty()) {
        fetchShellData(QString());
        return;
    }
    if (m_refreshToken.isEmpty()) {
        clearAccountState();
        return;
    }
    setRestoringSession(true);
    refreshSession([this](bool ok) {
        setRestoringSession(false);
        // A failed restore empties the account data even when the session is kept after a
        // connection problem; in that case the refresh token and the retry timer remain.
        if (ok)
            fetchShellData(QString());
        else if (!m_refreshAbandoned) // a sign-in or sign-out has taken over
            clearAccountState();
    });
}

// Asks for a new account code and hands it out through anonCodeIssued. It does not sign in: the
// tokens stay untouched until loginByCode() is called.
void ApiClient::issueAnonCode(const QString &deviceName, const QString &platform)
{
    setLastError(QString());
    setNotice(QString());
    const QJsonObject body{
        {QStringLiteral("deviceName"), deviceNameOrDefault(deviceName)},
        {QStringLiteral("platform"), platformOrDefault(platform)},
        {QStringLiteral("installationId"), installationId()},
    };
    sendPost(QStringLiteral("/auth/register-anon"), body, false, [this](const ApiReply &reply) {
        if (handleFailure(reply, QStringLiteral("register"), QStringLiteral("Kayıt kodu oluşturulamadı."), {}))
            return;
        const QString code = reply.object().value(QStringLiteral("zizuzirizoCode")).toString().trimmed();
        if (code.isEmpty())
            return;
        emit anonCodeIssued(code);
        setNotice(QStringLiteral("Hesap numarası oluşturuldu."));
    });
}

void ApiClient::loginByCode(const QString &code, const QString &deviceName, const QString &platform)
{
    setLastError(QString());
    setNotice(QString());
    const QJsonObject body{
        {QStringLiteral("code"), code.trimmed()},
        {QStringLiteral("deviceName"), deviceNameOrDefault(deviceName)},
        {QStringLiteral("platform"), platformOrDefault(platform)},
        {QStringLiteral("installationId"), installationId()},
    };
    const QString sentCode = code.trimmed();
    sendPost(QStringLiteral("/auth/login-by-code"), body, false, [this, sentCode](const ApiReply &reply) {
        const QString fallback = QStringLiteral("Login request failed.");
        if (handleFailure(reply, QStringLiteral("login"), fallback, {}, sentCode))
            return;
        // Both tokens are checked before any state changes. The setters silently ignore a
        // malformed token, so checking later could pair a new token with one from the previous
        // session.
        const QJsonObject object = reply.object();
        // Tokens that are not one line of visible ASCII are no sign-in.
        if (!isValidToken(object.value(QStringLiteral("accessToken")).toString().trimmed())
            || !isValidToken(object.value(QStringLiteral("refreshToken")).toString().trimmed())) {
            reportError(QStringLiteral("login"), fallback);
            return;
        }
        // A restore still in flight belongs to the previous session; its
        // late reply must not replace the tokens of this sign-in.
        ++m_sessionEpoch;
        abandonRefreshInFlight();
        // The refresh token goes first because setAccessToken emits signals; whoever reacts to
        // them then finds the complete new pair.
        setRefreshToken(object.value(QStringLiteral("refreshToken")).toString());
        setAccessToken(object.value(QStringLiteral("accessToken")).toString());
        setNotice(QString());
        fetchShellData(QString());
        emit loginSucceeded();
    });
}

// Allows one refresh at a time. If three requests are refused together, the first call sends the
// POST and the other two only queue their callbacks; the one reply then answers all three. The
// callback can also run before this method returns, when there is no refresh token.
void ApiClient::refreshSession(std::function<void(bool)> callback)
{
    if (callback)
        m_pendingRefreshCallbacks.append(std::move(callback));
    if (m_refreshInFlight)
        return;
    if (m_refreshToken.trimmed().isEmpty()) {
        m_sessionExpired = true;
        m_lastRefreshEndedSession = true;
        // The list is emptied before the callbacks run, so one that calls refreshSession() again
        // adds to a fresh list and not to the one being walked.
        const auto callbacks = std::exchange(m_pendingRefreshCallbacks, {});
        for (const auto &waiting : callbacks)
            waiting(false);
        return;
    }

    m_sessionExpired = false;
    m_refreshRetryTimer->stop();
    m_refreshInFlight = true;
    // The session number at sending time. If it is 4 here and a sign-out raises it to 5, the reply
    // is recognised as stale.
    const quint64 epoch = m_sessionEpoch;
    const QJsonObject body{{QStringLiteral("refreshToken"), m_refreshToken}};
    sendPost(QStringLiteral("/auth/refresh"), body, false, [this, epoch](const ApiReply &reply) {
        // Signed out (or in anew) while this was under way: the reply
        // belongs to a session that no longer exists.
        if (epoch != m_sessionEpoch)
            return;
        // Cleared before any callback runs, so that a callback may start another refresh.
        m_refreshInFlight = false;
        const auto callbacks = std::exchange(m_pendingRefreshCallbacks, {});

        const QJsonObject object = reply.failed ? QJsonObject() : reply.object();
        // A success without a usable token pair is no refresh: sent without
        // a token (or with header lines smuggled in), every retry would fail.
        const bool tokensUsable =
            isValidToken(object.value(QStringLiteral("accessToken")).toString().trimmed())
            && isValidToken(object.value(QStringLiteral("refreshToken")).toString().trimmed());
        if (reply.failed || !tokensUsable) {
            // A status 200 without usable tokens does not count as the end of the session either;
            // it takes the branch that keeps the tokens and starts the retry timer.
            m_sessionExpired = refreshEndsSession(reply.status, reply.body);
            m_lastRefreshEndedSession = m_sessionExpired;
            if (m_sessionExpired) {
                // Tokens and account data are gone before the waiting requests hear of the
                // failure, so they do not act on the ended session.
                setRefreshToken(QString());
                setAccessToken(QString());
                clearAccountState();
            } else {
                setNotice(kSessionKeptNotice);
                m_refreshRetryTimer->start();
            }
            for (const auto &waiting : callbacks)
                waiting(false);
            return;
        }

        setRefreshToken(object.value(QStringLiteral("refreshToken")).toString());
        setAccessToken(object.value(QStringLiteral("accessToken")).toString());
        m_sessionExpired = false;
        m_lastRefreshEndedSession = false;
        setLastError(QString());
        const QJsonValue user = object.value(QStringLiteral("user"));
        if (user.isObject() && !user.toObject().isEmpty()) {
            // Only the "user" entry is replaced; the other entries of the profile map survive the
            // refresh.
            QVariantMap me = m_me;
            me.insert(QStringLiteral("user"), user.toObject().toVariantMap());
            setMe(me);
        }
        // Runs last because the waiting requests are sent again from here and need the new access
        // token and the updated flags.
        for (const auto &waiting : callbacks)
            waiting(true);
    });
}

// Frees the single refresh slot for the next session. Callers raise m_sessionEpoch first, as
// sign-in and logout() do; otherwise the late reply would still be accepted and would overwrite
// the tokens.
void ApiClient::abandonRefreshInFlight()
{
    if (!m_refreshInFlight)
        return;
    // The refresh request itself runs on (its reply is ignored); whoever
    // waits for it hears "no new token" from the event loop.
    m_refreshInFlight = false;
    auto callbacks = std::exchange(m_pendingRefreshCallbacks, {});
    if (callbacks.isEmpty())
        return;
    // Queued so that the waiting callbacks run after the sign-in or sign-out has finished its own
    // steps. Since the call is bound to this object, Qt drops it if the client is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, callbacks = std::move(callbacks)] {
            // True only while these callbacks run. It lets them tell "replaced by another session"
            // from a real refresh failure, so they neither report an error nor clear the new
            // session's data.
            m_refreshAbandoned = true;
            for (const auto &waiting : callbacks)
                waiting(false);
            m_refreshAbandoned = false;
        },
        Qt::QueuedConnection);
}

// Decides whether a failed refresh is final. A 403 always is; a 401 only with one of the three
// known reasons in its JSON body. So 401 with "revoked" ends the session, while 401 with an HTML
// page, or a 500, keeps it for a retry.
bool ApiClient::refreshEndsSession(int status, const QByteArray &body)
{
    if (status == 403)
        return true;
    if (status != 401)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QString reason =
        document.isObject() ? document.object().value(QStringLiteral("reason")).toString().trimmed() : QString();
    return reason == QLatin1String("invalid-refresh") || reason == QLatin1String("revoked")
           || reason == QLatin1String("expired");
}

// By the time the timer fires, a request may have started a refresh of its own or the token may be
// gone, so both are checked again. No callback is passed, because no request waits for this
// attempt.
void ApiClient::onRefreshRetryTimeout()
{
    if (!m_refreshInFlight && !m_refreshToken.trimmed().isEmpty())
        refreshSession();
}

// Called for a request that was refused for lack of a valid sign-in. It joins or starts a refresh
// and runs retry() once new tokens are in place; otherwise the request ends with an error, unless
// another session has taken over.
void ApiClient::handleAuthFailure(const QString &context, const std::function<void()> &retry)
{
    if (m_refreshToken.trimmed().isEmpty()) {
        reportError(context, kSessionExpiredMessage);
        logout();
        return;
    }
    refreshSession([this, context, retry](bool ok) {
        if (ok) {
            // Raised only while retry() runs, which marks a request sent directly from it as a
            // second attempt. A request that retry() put off to the event loop would no longer see
            // the mark.
            ++m_retryAfterRefreshDepth;
            retry();
            --m_retryAfterRefreshDepth;
            return;
        }
        if (m_refreshAbandoned)
            return; // signed out or in anew meanwhile: this request is moot
        setRestoringSession(false);
        // Reads this flag and not m_sessionExpired because logout() resets the latter. With two
        // requests waiting, the first one's logout() would otherwise make the second report a
        // connection problem instead of an expired session.
        if (m_lastRefreshEndedSession) {
            reportError(context, kSessionExpiredMessage);
            logout();
        } else {
            reportError(context, kSessionKeptMessage);
        }
    });
}

void ApiClient::logout()
{
    m_sessionExpired = false;
    m_refreshRetryTimer->stop();
    ++m_sessionEpoch;
    abandonRefreshInFlight();
    setRefreshToken(QString());
    setAccessToken(QString());
    clearAccountState();
    setLastError(QString());
    setNotice(QString());
    setRestoringSession(false);
    emit logoutCompleted();
    m_joinPublicReads = true;
    fetchPublicSettings();
    fetchPackages();
    fetchPaymentMethods();
    m_joinPublicReads = false;
}

// Empties everything that belongs to the signed-in account but leaves the tokens alone, so it can
// also serve a failed restore whose refresh token is kept.
void ApiClient::clearAccountState()
{
    setMe(QVariantMap());
    assign(m_paymentRequests, QVariantList(), &ApiClient::paymentRequestsChanged);
    setAppUpdate(QVariantMap());

    assign(m_liveHasMore, false, &ApiClient::liveHasMoreChanged);
    assign(m_liveLoadingMore, false, &ApiClient::liveLoadingMoreChanged);
    assign(m_movieHasMore, false, &ApiClient::movieHasMoreChanged);
    assign(m_movieLoadingMore, false, &ApiClient::movieLoadingMoreChanged);
    assign(m_movieTotal, 0, &ApiClient::movieTotalChanged);

    // Paging, search and filter values are reset before the lists below, so code reacting to the
    // emptied lists already finds page 0 and no filter.
    m_livePage = 0;
    m_liveTotal = 0;
    m_liveSearch.clear();
    m_liveGroupFilter.clear();
    ++m_liveGeneration; // live replies still in flight are dropped
    m_moviePage = 0;
    m_movieSearch.clear();
    m_movieGroupFilter.clear();

    assign(m_liveChannels, QVariantList(), &ApiClient::liveChannelsChanged);
    assign(m_liveGroups, QVariantList(), &ApiClient::liveGroupsChanged);
    assign(m_movies, QVariantList(), &ApiClient::moviesChanged);
    assign(m_movieGroups, QVariantList(), &ApiClient::movieGroupsChanged);
    assign(m_series, QVariantList(), &ApiClient::seriesChanged);
    resetCatalogueIndexes();
}
