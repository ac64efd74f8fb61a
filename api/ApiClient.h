#pragma once

// The one client of the backend's REST/JSON API, and the object the UI binds
// to for session state, account data, the update offer and the catalogues.
//
// Sources, one per concern:
//   ApiTransport.cpp  URL joining, request building, reply handling, busy count,
//                     size limits and deadlines of replies, what of an error is shown
//   ApiSession.cpp    tokens, session store, sign-in, refresh, logout
//   ApiAccount.cpp    profile, public settings, packages, payments
//   ApiUpdate.cpp     update check, dismissal, installer download
//   ApiDesktop.cpp    clipboard, text files, first-run flag, base URL change
//   ApiCatalog*.cpp   live, movie and series catalogues and their lookups

#include <QByteArray>
#include <QByteArrayList>
#include <QJsonObject>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantList>
#include <QVariantMap>

#include "api/CatalogRecords.h"

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QThreadPool;
namespace corvale::platform {
class InstallerFile;
}

class ApiClient : public QObject
{
    Q_OBJECT
public:
    // The first page of a movie or series listing the client asks for (the UI's are in Vod.js).
    static constexpr int kMovieFirstPageSize = 120;
    static constexpr int kSeriesFirstPageSize = 200;

private:
    Q_PROPERTY(QString apiBaseUrl READ apiBaseUrl WRITE setApiBaseUrl NOTIFY apiBaseUrlChanged)
    Q_PROPERTY(QString accessToken READ accessToken WRITE setAccessToken NOTIFY accessTokenChanged)
    Q_PROPERTY(bool authenticated READ authenticated NOTIFY authenticatedChanged)
    Q_PROPERTY(bool restoringSession READ restoringSession NOTIFY restoringSessionChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(QVariantMap me READ me NOTIFY meChanged)
    Q_PROPERTY(QVariantMap publicSettings READ publicSettings NOTIFY publicSettingsChanged)
    Q_PROPERTY(QVariantList packages READ packages NOTIFY packagesChanged)
    Q_PROPERTY(QVariantList paymentMethods READ paymentMethods NOTIFY paymentMethodsChanged)
    Q_PROPERTY(QVariantList paymentRequests READ paymentRequests NOTIFY paymentRequestsChanged)
    Q_PROPERTY(QVariantMap appUpdate READ appUpdate NOTIFY appUpdateChanged)
    Q_PROPERTY(bool updateInProgress READ updateInProgress NOTIFY updateInProgressChanged)
    Q_PROPERTY(double updateProgress READ updateProgress NOTIFY updateProgressChanged)
    Q_PROPERTY(QString updateError READ updateError NOTIFY updateErrorChanged)
    Q_PROPERTY(QVariantList liveChannels READ liveChannels NOTIFY liveChannelsChanged)
    Q_PROPERTY(QVariantList liveGroups READ liveGroups NOTIFY liveGroupsChanged)
    Q_PROPERTY(bool liveHasMore READ liveHasMore NOTIFY liveHasMoreChanged)
    Q_PROPERTY(bool liveLoadingMore READ liveLoadingMore NOTIFY liveLoadingMoreChanged)
    Q_PROPERTY(QVariantList movies READ movies NOTIFY moviesChanged)
    Q_PROPERTY(QVariantList movieGroups READ movieGroups NOTIFY movieGroupsChanged)
    Q_PROPERTY(int movieTotal READ movieTotal NOTIFY movieTotalChanged)
    Q_PROPERTY(bool movieHasMore READ movieHasMore NOTIFY movieHasMoreChanged)
    Q_PROPERTY(bool movieLoadingMore READ movieLoadingMore NOTIFY movieLoadingMoreChanged)
    Q_PROPERTY(QVariantList series READ series NOTIFY seriesChanged)

public:
    explicit ApiClient(QObject *parent = nullptr);
    ~ApiClient() override;

    // ---- property reads --------------------------------------------------
    QString apiBaseUrl() const { return m_apiBaseUrl; }
    QString accessToken() const { return m_accessToken; }
    bool authenticated() const { return !m_accessToken.isEmpty(); }
    bool restoringSession() const { return m_restoringSession; }
    bool busy() const { return m_busy; }
    QString lastError() const { return m_lastError; }
    QString notice() const { return m_notice; }
    QString appVersion() const;
    QVariantMap me() const { return m_me; }
    QVariantMap publicSettings() const { return m_publicSettings; }
    QVariantList packages() const { return m_packages; }
    QVariantList paymentMethods() const { return m_paymentMethods; }
    QVariantList paymentRequests() const { return m_paymentRequests; }
    QVariantMap appUpdate() const { return m_appUpdate; }
    bool updateInProgress() const { return m_updateInProgress; }
    double updateProgress() const { return m_updateProgress; }
    QString updateError() const { return m_updateError; }
    QVariantList liveChannels() const { return m_liveChannels; }
    QVariantList liveGroups() const { return m_liveGroups; }
    bool liveHasMore() const { return m_liveHasMore; }
    bool liveLoadingMore() const { return m_liveLoadingMore; }
    QVariantList movies() const { return m_movies; }
    QVariantList movieGroups() const { return m_movieGroups; }
    int movieTotal() const { return m_movieTotal; }
    bool movieHasMore() const { return m_movieHasMore; }
    bool movieLoadingMore() const { return m_movieLoadingMore; }
    QVariantList series() const { return m_series; }

    // ---- shared with the playback controllers ----------------------------
    QNetworkAccessManager *networkManager() const { return m_networkManager; }
    QUrl buildApiUrl(const QString &path) const;
    QNetworkRequest buildJsonRequest(const QUrl &url, const QString &token) const;
    QNetworkRequest authorizedRequest(const QString &path) const;
    static QString extractErrorMessage(const QByteArray &body, const QString &fallback);
    static bool isAuthFailure(const QNetworkReply *reply);
    // One refresh at a time; the callback gets true once a new access token is
    // in place. It always runs exactly once, from the event loop (or at once
    // when there is no refresh token at all).
    void refreshSession(std::function<void(bool)> callback = {});

    // ---- session ----------------------------------------------------------
    void setAccessToken(const QString &token);
    QString installationId() const;
    bool refreshInFlight() const { return m_refreshInFlight; }
    bool sessionExpired() const { return m_sessionExpired; }
    int pendingRequestCount() const { return m_pendingRequestCount; }
    QString suppressedVersion() const { return m_suppressedVersion; }
    QString downloadPath() const { return m_downloadPath; }

    // ---- tuning (tests shorten these; the defaults are what users get) ----
    // Transfer time-out of every API request; 0 disables it. It counts
    // silence only; the deadlines below bound a request however it trickles.
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }
    int transferTimeout() const { return m_transferTimeoutMs; }
    // What a backend may send back, per kind of request: a reply that grows
    // past maxBytes, or is not complete deadlineMs after it was sent, is
    // aborted and ends in its request's ordinary error. 0 means no bound.
    enum class ReplyKind {
        Small,     // sign-in, account, settings, packages, payments, update check
        Catalogue, // live, movie and series pages
        Installer, // the update's installer download
    };
    struct ReplyLimits
    {
        qint64 maxBytes = 0;
        int deadlineMs = 0;
    };
    void setReplyLimits(ReplyKind kind, ReplyLimits limits);
    ReplyLimits replyLimits(ReplyKind kind) const;
    void setRefreshRetryInterval(int milliseconds);
    // Records of one catalogue reply the client builds at most (items and groups each); a reply
    // with more (the client asks for a few hundred) is cut there, with a notice, and ends the
    // listing's paging: a backend that ignores the page size cannot be paged through.
    void setMaxPageRecords(qsizetype records) { m_maxPageRecords = records; }
    qsizetype maxPageRecords() const { return m_maxPageRecords; }
    // Ed25519 public keys (hex, ';'-separated) a downloaded installer must be
    // signed with on Linux; by default the build's CORVALE_INSTALLER_TRUSTED_KEYS.
    // Nothing in the application changes them; tests give their own signer.
    void setInstallerTrustedKeys(const QString &keys) { m_installerTrustedKeys = keys; }
    QString installerTrustedKeys() const { return m_installerTrustedKeys; }

    // ---- pure helpers ------------------------------------------------------
    static QString sanitizeFileNamePart(const QString &text);
    static QString normalizeVersion(const QString &text);
    static QList<int> parseVersion(const QString &text);
    static bool isNewerVersion(const QString &current, const QString &candidate);
    static QString installerFileName(const QUrl &url, const QString &version);
    // A token is one line of visible ASCII (no blanks, no control characters)
    // of reasonable length: anything else would reach the wire as raw header text.
    static bool isValidToken(const QString &token);
    // A backend message fit to be shown as it is: short, one line, no markup,
    // no control or direction-changing characters, not a JSON fragment.
    static bool isPlainMessage(const QString &text);

    // ---- invokables, in the order the UI contract lists them -------------
    Q_INVOKABLE void setApiBaseUrl(const QString &value);
    Q_INVOKABLE bool updateApiBaseUrl(const QString &value);
    Q_INVOKABLE void bootstrap();
    Q_INVOKABLE void issueAnonCode(const QString &deviceName = QStringLiteral("Corvale Native Qt"),
                                   const QString &platform = QString());
    Q_INVOKABLE void loginByCode(const QString &code,
                                 const QString &deviceName = QStringLiteral("Corvale Native Qt"),
                                 const QString &platform = QString());
    Q_INVOKABLE void logout();
    Q_INVOKABLE void fetchMe();
    Q_INVOKABLE void fetchPublicSettings();
    Q_INVOKABLE void fetchPackages();
    Q_INVOKABLE void fetchPaymentMethods();
    Q_INVOKABLE void fetchPaymentRequests();
    Q_INVOKABLE void fetchShellData(const QString &search = QString());
    Q_INVOKABLE void checkAppUpdate();
    Q_INVOKABLE void dismissAppUpdate(const QString &version = QString());
    Q_INVOKABLE void installAppUpdate();
    Q_INVOKABLE void fetchLiveCatalog(int page = 1, int pageSize = 300, const QString &search = QString(),
                                      const QString &group = QString());
    Q_INVOKABLE void loadMoreLive();
    Q_INVOKABLE void fetchMovieCatalog(int page = 1, int pageSize = 18, const QString &search = QString(),
                                       const QString &group = QString());
    Q_INVOKABLE void loadMoreMovies();
    Q_INVOKABLE void fetchSeriesCatalog(int page = 1, int pageSize = kSeriesFirstPageSize, const QString &search = QString());
    Q_INVOKABLE void fetchAllCatalogs(const QString &search = QString(), int livePageSize = 300);
    Q_INVOKABLE void requestPayment(const QString &packageSlug, const QString &paymentMethodId,
                                    const QString &cryptoAssetId = QString());
    Q_INVOKABLE void requestTrial(const QString &note = QString());
    Q_INVOKABLE bool copyText(const QString &value);
    Q_INVOKABLE QString saveTextFile(const QString &nameHint, const QString &content);
    Q_INVOKABLE bool consumeInitialRegisterPrompt();
    Q_INVOKABLE QVariantMap liveChannelById(const QString &channelId) const;
    // Where the channel sits in liveChannels, -1 when it is not there; by the id index, not a scan.
    qsizetype liveChannelPosition(const QString &channelId) const;
    Q_INVOKABLE QVariantMap movieById(const QString &movieId) const;
    Q_INVOKABLE QVariantMap seriesById(const QString &seriesId) const;
    Q_INVOKABLE QVariantMap episodeById(const QString &episodeId) const;
    Q_INVOKABLE QVariantMap nextEpisodeForEpisode(const QString &episodeId) const;
    Q_INVOKABLE QString normalizedPlatformName() const;

signals:
    void apiBaseUrlChanged();
    void accessTokenChanged();
    void authenticatedChanged();
    void restoringSessionChanged();
    void busyChanged();
    void lastErrorChanged();
    void noticeChanged();
    void meChanged();
    void publicSettingsChanged();
    void packagesChanged();
    void paymentMethodsChanged();
    void paymentRequestsChanged();
    void appUpdateChanged();
    void updateInProgressChanged();
    void updateProgressChanged();
    void updateErrorChanged();
    void liveChannelsChanged();
    void liveGroupsChanged();
    void liveHasMoreChanged();
    void liveLoadingMoreChanged();
    void moviesChanged();
    void movieGroupsChanged();
    void movieTotalChanged();
    void movieHasMoreChanged();
    void movieLoadingMoreChanged();
    void seriesChanged();
    void anonCodeIssued(const QString &code);
    void loginSucceeded();
    void logoutCompleted();
    void requestFailed(const QString &context, const QString &message);
    // The verified installer runs; the application quits by itself 300 ms later.
    void installerStarted();

public:
    // ---- transport helpers (every source of the client uses these) --------
    // What a reply handler needs once the reply itself is gone.
    struct ApiReply
    {
        QByteArray body;
        int status = 0;             // HTTP status, 0 without one
        bool failed = false;        // network error or status >= 400
        bool authFailure = false;   // status 401 or 403
        bool afterRefresh = false;  // the request was the retry after a refresh
        // No complete HTTP answer: connection failure, refused redirect, a
        // body cut short, over its size limit or past its deadline. Nothing
        // of such a body is shown.
        bool transportFailure = false;
        // Catalogue requests: the body parsed and built on a worker thread
        // (then body itself is empty), the handler's to take; null for every
        // other request.
        std::shared_ptr<CatalogRecords::CataloguePage> page;
        QJsonObject object() const; // the body's top-level object, empty when not one
    };
    using ReplyHandler = std::function<void(const ApiReply &reply)>;
    // A request another part of the client sent itself (playback sources,
    // health reports), under the bounds of a small reply: handler gets its
    // body, status and failure on receiver's thread unless receiver is gone
    // by then; the reply is deleted either way. Not counted as busy.
    void watchBoundedReply(QNetworkReply *reply, QObject *receiver, ReplyHandler handler);

private:
    // The fuzz targets (fuzz/) feed hostile bodies to the reply builders below.
    friend struct ApiClientFuzzProbe;
    // Shared between a reply and the bounds watching it.
    struct ReplyGuard
    {
        qint64 limit = 0;
        bool overLimit = false;
        bool overDeadline = false;
        // The body as it arrived, piece by piece: reading a large reply in
        // one go at its end costs the GUI thread a long stall, joining the
        // pieces is left to whoever parses them.
        QByteArrayList pieces;
        qint64 received = 0;
    };

    void beginRequest();
    void finishRequest();
    // Counts the request, sends it (GET without body, POST with the compact
    // JSON body), and on finish runs steps 1-2 of reply handling (read body,
    // schedule deletion, finishRequest) before calling the handler.
    void sendGet(const QString &path, const QUrlQuery &query, bool withToken, ReplyHandler handler);
    void sendPost(const QString &path, const QJsonObject &body, bool withToken, ReplyHandler handler);
    // A GET without token whose answer is the same for everyone. While m_joinPublicReads is set
    // and one for the same URL is on its way, the call joins it instead of sending again.
    void sendPublicRead(const QString &path, ReplyHandler handler);
    // A token-carrying catalogue GET whose successful body is parsed and its
    // records built on a worker thread; the handler runs on the GUI thread
    // with reply.page filled, and the request counts as busy until then.
    void sendCatalogueGet(const QString &path, const QUrlQuery &query, CatalogRecords::RecordBuilder item,
                          CatalogRecords::RecordBuilder group, ReplyHandler handler);
    void watchReply(QNetworkReply *reply, ReplyKind kind, CatalogRecords::RecordBuilder item,
                    CatalogRecords::RecordBuilder group, ReplyHandler handler);
    // Aborts the reply once it outgrows the kind's size limit (error bodies
    // get a small one) or outlives its deadline. collect: the guard reads the
    // body into its pieces as it arrives; otherwise the caller reads as it
    // goes and checks the guard's limit itself.
    std::shared_ptr<ReplyGuard> guardReply(QNetworkReply *reply, ReplyKind kind, bool collect);
    // The finished reply's outcome; its body's pieces (none after a transport
    // failure) go to pieces.
    ApiReply takeReply(QNetworkReply *reply, ReplyGuard &guard, QByteArrayList &pieces);
    // Steps 3-4 for a failed reply: the auth path for a token-carrying request
    // (retry non-empty), else lastError plus requestFailed. Returns true when
    // the reply failed, i.e. the caller must stop. secret: what the request
    // itself carried (a sign-in code) and no message may repeat.
    bool handleFailure(const ApiReply &reply, const QString &context, const QString &fallback,
                       const std::function<void()> &retry, const QString &secret = QString());
    // The text a failed reply shows: the backend's own message when it is fit
    // to be shown and repeats no secret, else the fallback.
    QString failureMessage(const ApiReply &reply, const QString &fallback, const QString &secret) const;
    // Only the auth path: true when the reply went to handleAuthFailure.
    bool takeAuthPath(const ApiReply &reply, const QString &context, const std::function<void()> &retry);
    void reportError(const QString &context, const QString &message);
    // A page cut at maxPageRecords: the notice says so. True when it was cut.
    bool noteTrimmedPage(const CatalogRecords::CataloguePage &page);

    // ---- compare-before-store setters -------------------------------------
    template <typename T, typename Signal>
    bool assign(T &field, const T &value, Signal changed)
    {
        if (field == value)
            return false;
        field = value;
        emit(this->*changed)();
        return true;
    }
    void setLastError(const QString &value) { assign(m_lastError, value, &ApiClient::lastErrorChanged); }
    void setNotice(const QString &value) { assign(m_notice, value, &ApiClient::noticeChanged); }
    void setUpdateError(const QString &value) { assign(m_updateError, value, &ApiClient::updateErrorChanged); }
    void setRestoringSession(bool value) { assign(m_restoringSession, value, &ApiClient::restoringSessionChanged); }
    void setMe(const QVariantMap &value) { assign(m_me, value, &ApiClient::meChanged); }
    void setAppUpdate(const QVariantMap &value) { assign(m_appUpdate, value, &ApiClient::appUpdateChanged); }
    void setUpdateInProgress(bool value) { assign(m_updateInProgress, value, &ApiClient::updateInProgressChanged); }
    static QVariantList itemsList(const QJsonObject &object);

    // ---- session ----------------------------------------------------------
    void loadStoredSession();
    void setRefreshToken(const QString &token);
    // Writes a token through the session store; a store that cannot be
    // written (a read-only settings file) keeps the session for this run and
    // warns once.
    void storeToken(const QString &key, const QString &token);
    void sessionNotSaved();
    void handleAuthFailure(const QString &context, const std::function<void()> &retry);
    void clearAccountState();
    void onRefreshRetryTimeout();
    void reloadFromBackend();
    static bool refreshEndsSession(int status, const QByteArray &body);

    // ---- update ------------------------------------------------------------
    void setSuppressedVersion(const QString &version);
    void setUpdateProgress(double value);
    void finishInstallerDownload(const QString &version, const QString &signature, bool overLimit);
    void failInstall(const QString &message);
    static QString defaultInstallerTrustedKeys();
    // Deletes an installer that was not started (defined beside the update code).
    struct InstallerFileDeleter
    {
        void operator()(corvale::platform::InstallerFile *file) const;
    };

    // ---- fields, in declaration order --------------------------------------
    QString m_apiBaseUrl;
    QString m_accessToken;
    QString m_refreshToken;
    bool m_restoringSession = false;
    bool m_refreshInFlight = false;
    bool m_sessionExpired = false;
    bool m_busy = false;
    int m_pendingRequestCount = 0;
    QString m_lastError;
    QString m_notice;
    QString m_suppressedVersion;
    QVariantMap m_me;
    QVariantMap m_publicSettings;
    QVariantList m_packages;
    QVariantList m_paymentMethods;
    QVariantList m_paymentRequests;
    QVariantMap m_appUpdate;
    bool m_updateInProgress = false;
    double m_updateProgress = 0.0;
    QString m_updateError;
    QString m_downloadPath;
    QPointer<QNetworkReply> m_downloadReply;
    // Open from its creation to its start, so the verified bytes are the ones
    // that run; gone (and a file not started deleted) after each attempt.
    std::unique_ptr<corvale::platform::InstallerFile, InstallerFileDeleter> m_downloadFile;
    bool m_downloadWriteFailed = false;
    QString m_installerTrustedKeys = defaultInstallerTrustedKeys();

    // --- catalogue state (owned by the catalogue code) ---
    // Members and private helpers of the live, movie and series catalogues go
    // here. clearAccountState() resets the fields below itself and then calls
    // resetCatalogueIndexes() for whatever else the catalogue code keeps.
    void resetCatalogueIndexes();
    QVariantList m_liveChannels;
    QVariantList m_liveGroups;
    bool m_liveHasMore = false;
    bool m_liveLoadingMore = false;
    int m_livePage = 0;
    int m_livePageSize = 300;
    int m_liveTotal = 0;
    QString m_liveSearch;
    QString m_liveGroupFilter;
    quint64 m_liveGeneration = 0;
    QVariantList m_movies;
    QVariantList m_movieGroups;
    bool m_movieHasMore = false;
    bool m_movieLoadingMore = false;
    int m_movieTotal = 0;
    int m_moviePage = 0;
    int m_moviePageSize = 18;
    QString m_movieSearch;
    QString m_movieGroupFilter;
    QVariantList m_series;
    // Id indexes beside the paged lists: a follow-up page is de-duplicated in
    // proportion to the page, not to everything listed so far, and the
    // channel and movie lookups find a record without walking the list.
    RecordIdIndex m_liveChannelIndex;
    RecordIdIndex m_movieIndex;
    // Movie and series replies carry a generation like the live ones, so a
    // reply to a superseded request never overwrites a newer listing.
    quint64 m_movieGeneration = 0;
    quint64 m_seriesGeneration = 0;
    void applyLiveReply(CatalogRecords::CataloguePage page, int pageNumber, int pageSize, const QString &search,
                        const QString &group, bool followUp);
    void applyMovieReply(CatalogRecords::CataloguePage page, int pageNumber, int pageSize, const QString &search,
                         const QString &group);
    // A list taken out of use is freed on a worker: a hundred thousand
    // records take longer to free than a frame lasts.
    void retire(CatalogRecords::RecordPage page);
    // --- end of catalogue state ---

    QList<std::function<void(bool)>> m_pendingRefreshCallbacks;
    QTimer *m_refreshRetryTimer = nullptr;
    QNetworkAccessManager *m_networkManager = nullptr;

    // Bookkeeping of our own beyond the listed fields.
    int m_transferTimeoutMs = 30000;
    ReplyLimits m_smallLimits;
    ReplyLimits m_catalogueLimits;
    ReplyLimits m_installerLimits;
    qsizetype m_maxPageRecords = 2000;
    // Public reads on their way, per URL (sendPublicRead). A sign-out joins them: every request
    // a revoked session failed signs out in turn, and each sign-out reads the public data.
    QHash<QString, int> m_publicReadsInFlight;
    bool m_joinPublicReads = false;
    // Parses catalogue replies and frees retired lists.
    QThreadPool *m_workers = nullptr;
    // The session store refused a write: warned once per run, at bootstrap
    // at the earliest (before it nobody listens).
    bool m_bootstrapped = false;
    bool m_sessionNotSavedPending = false;
    bool m_sessionNotSavedWarned = false;
    // Raised by logout and by a sign-in: a refresh reply or an auth callback
    // from an earlier session must not act on the current one.
    quint64 m_sessionEpoch = 0;
    // Set while a retry after a successful refresh issues its request, so that
    // request is retried at most once.
    int m_retryAfterRefreshDepth = 0;
    // Outcome of the refresh whose callbacks are being delivered: did it end
    // the session? Kept apart from m_sessionExpired, which a callback's
    // logout() resets while later callbacks of the same refresh still wait.
    bool m_lastRefreshEndedSession = false;
    // True while callbacks of a refresh that logout or a new sign-in made
    // moot are told "false": the auth path then stays silent.
    bool m_refreshAbandoned = false;
    void abandonRefreshInFlight();
};
