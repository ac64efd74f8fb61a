// Request conventions shared by every operation of the client and by the
// playback controllers: URL joining, headers, reply handling, busy count.
#include "api/ApiClient.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QRegularExpression>
#include <QSettings>
#include <QThreadPool>

#include <algorithm>

namespace {

constexpr auto kDefaultAppVersion = "2.3.42";

// Replies the client reads whole: what they legitimately carry is a few
// kilobytes, catalogue pages a few megabytes (a series page with its
// episodes the most).
constexpr qint64 kSmallReplyLimit = 256 * 1024;
constexpr qint64 kCatalogueReplyLimit = 64 * 1024 * 1024;
constexpr qint64 kInstallerLimit = 1024LL * 1024 * 1024;
// An error body is read for its "message" only.
constexpr qint64 kErrorBodyLimit = 64 * 1024;
// How far Qt's network thread may read ahead of what the handlers have taken. Without a bound it
// reads as fast as the socket delivers and queues every piece for the GUI thread, so a body that
// arrives faster than the GUI thread takes it is held whole, limit or not.
constexpr qint64 kSmallReadAhead = 64 * 1024;
constexpr qint64 kLargeReadAhead = 1024 * 1024;
constexpr int kReadDeadlineMs = 60 * 1000;
constexpr int kCatalogueDeadlineMs = 120 * 1000;
constexpr int kInstallerDeadlineMs = 60 * 60 * 1000;

constexpr qsizetype kMaxTokenLength = 8192;
constexpr qsizetype kMaxMessageLength = 300;

// Runs work on the pool; the future carries its result back.
template <typename T, typename Work>
QFuture<T> runOn(QThreadPool *pool, Work work)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    pool->start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

// The body stopped before the length its headers announced. Decompressed
// bodies have another length than the one announced and are not judged.
bool bodyCutShort(const QNetworkReply *reply, qsizetype received)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid() || !reply->rawHeader("Content-Encoding").isEmpty())
        return false;
    return received < length.toLongLong();
}

} // namespace

ApiClient::ApiClient(QObject *parent)
    : QObject(parent)
{
    m_refreshRetryTimer = new QTimer(this);
    m_refreshRetryTimer->setInterval(15000);
    m_refreshRetryTimer->setSingleShot(true);
    connect(m_refreshRetryTimer, &QTimer::timeout, this, &ApiClient::onRefreshRetryTimeout);
    m_networkManager = new QNetworkAccessManager(this);
    m_workers = new QThreadPool(this);
    m_workers->setMaxThreadCount(2);
    m_smallLimits = {kSmallReplyLimit, kReadDeadlineMs};
    m_catalogueLimits = {kCatalogueReplyLimit, kCatalogueDeadlineMs};
    m_installerLimits = {kInstallerLimit, kInstallerDeadlineMs};

    loadStoredSession();
    m_suppressedVersion = normalizeVersion(QSettings().value(QStringLiteral("updates/suppressedVersion")).toString());
}

ApiClient::~ApiClient()
{
    // Outstanding replies go with the network manager (a child); their
    // handlers are disconnected before that happens. A half-written installer
    // is deleted with m_downloadFile.
}

QString ApiClient::appVersion() const
{
    const QString version = QCoreApplication::applicationVersion().trimmed();
    return version.isEmpty() ? QString::fromLatin1(kDefaultAppVersion) : version;
}

void ApiClient::setApiBaseUrl(const QString &value)
{
    const QString url = value.trimmed();
    if (url == m_apiBaseUrl)
        return;
    m_apiBaseUrl = url;
    QSettings().setValue(QStringLiteral("api/baseUrl"), url);
    emit apiBaseUrlChanged();
}

void ApiClient::setRefreshRetryInterval(int milliseconds)
{
    m_refreshRetryTimer->setInterval(milliseconds);
}

void ApiClient::setReplyLimits(ReplyKind kind, ReplyLimits limits)
{
    switch (kind) {
    case ReplyKind::Small: m_smallLimits = limits; break;
    case ReplyKind::Catalogue: m_catalogueLimits = limits; break;
    case ReplyKind::Installer: m_installerLimits = limits; break;
    }
}

ApiClient::ReplyLimits ApiClient::replyLimits(ReplyKind kind) const
{
    switch (kind) {
    case ReplyKind::Small: return m_smallLimits;
    case ReplyKind::Catalogue: return m_catalogueLimits;
    case ReplyKind::Installer: return m_installerLimits;
    }
    return {};
}

bool ApiClient::isValidToken(const QString &token)
{
    if (token.isEmpty() || token.size() > kMaxTokenLength)
        return false;
    return std::all_of(token.cbegin(), token.cend(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

bool ApiClient::isPlainMessage(const QString &text)
{
    if (text.isEmpty() || text.size() > kMaxMessageLength)
        return false;
    if (text.startsWith(QLatin1Char('{')) || text.startsWith(QLatin1Char('[')))
        return false;
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        // Line breaks, control codes, direction overrides and other invisible formatting.
        if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph || category == QChar::Other_NotAssigned
            || category == QChar::Other_PrivateUse)
            return false;
        if (c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    }
    static const QRegularExpression entity(QStringLiteral("&#?[A-Za-z0-9]+;"));
    return !entity.match(text).hasMatch();
}

QUrl ApiClient::buildApiUrl(const QString &path) const
{
    // The final slash goes on the base's path, not on the text: a base
    // carrying a query or fragment must not lose its last path segment.
    QUrl base(m_apiBaseUrl, QUrl::TolerantMode);
    QString basePath = base.path(QUrl::FullyEncoded);
    if (!basePath.endsWith(QLatin1Char('/'))) {
        basePath += QLatin1Char('/');
        base.setPath(basePath, QUrl::TolerantMode);
    }
    QString relative = path;
    if (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    // A colon in the first segment would read as a scheme; "./" keeps the
    // reference a path (an id such as "tr:1" stays part of the path).
    const qsizetype colon = relative.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        const qsizetype slash = relative.indexOf(QLatin1Char('/'));
        if (slash < 0 || colon < slash)
            relative.prepend(QStringLiteral("./"));
    }
    return base.resolved(QUrl(relative, QUrl::TolerantMode));
}

QNetworkRequest ApiClient::buildJsonRequest(const QUrl &url, const QString &token) const
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("X-Corvale-Client-Runtime"), QByteArrayLiteral("native"));
    const QString trimmed = token.trimmed();
    // A token that is not one line of visible ASCII would go out as raw
    // header lines of its own; it never reaches the wire.
    if (isValidToken(trimmed))
        request.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + trimmed.toLatin1());
    // The network stack repeats headers and POST bodies on a redirect: a
    // bearer token, a refresh token or a sign-in code would go wherever the
    // redirect points, and that host's answer would be taken as the
    // backend's. No API request leaves its origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // A backend that stops answering ends in the request's ordinary error path.
    if (m_transferTimeoutMs > 0)
        request.setTransferTimeout(m_transferTimeoutMs);
    return request;
}

QNetworkRequest ApiClient::authorizedRequest(const QString &path) const
{
    return buildJsonRequest(buildApiUrl(path), m_accessToken);
}

QString ApiClient::extractErrorMessage(const QByteArray &body, const QString &fallback)
{
    // Only the reply's own "message" is ever shown: a page of HTML, a JSON
    // fragment or a long text from a broken or hostile backend is not.
    if (body.isEmpty() || body.size() > kErrorBodyLimit)
        return fallback;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return fallback;
    const QJsonValue value = document.object().value(QStringLiteral("message"));
    const QString message = value.isString() ? value.toString().trimmed() : QString();
    return isPlainMessage(message) ? message : fallback;
}

QString ApiClient::failureMessage(const ApiReply &reply, const QString &fallback, const QString &secret) const
{
    // Whatever arrived of a reply that did not arrive whole may be anything,
    // a success body with fresh tokens included.
    if (reply.transportFailure)
        return fallback;
    const QString message = extractErrorMessage(reply.body, fallback);
    for (const QString &value : {m_accessToken, m_refreshToken, secret.trimmed()}) {
        if (!value.isEmpty() && message.contains(value))
            return fallback;
    }
    return message;
}

bool ApiClient::isAuthFailure(const QNetworkReply *reply)
{
    if (!reply)
        return false;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    const int code = status.toInt();
    return code == 401 || code == 403;
}

void ApiClient::beginRequest()
{
    ++m_pendingRequestCount;
    assign(m_busy, m_pendingRequestCount > 0, &ApiClient::busyChanged);
}

void ApiClient::finishRequest()
{
    m_pendingRequestCount = m_pendingRequestCount <= 1 ? 0 : m_pendingRequestCount - 1;
    assign(m_busy, m_pendingRequestCount > 0, &ApiClient::busyChanged);
}

QJsonObject ApiClient::ApiReply::object() const
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isObject() ? document.object() : QJsonObject();
}

void ApiClient::sendGet(const QString &path, const QUrlQuery &query, bool withToken, ReplyHandler handler)
{
    QUrl url = buildApiUrl(path);
    if (!query.isEmpty())
        url.setQuery(query);
    const QNetworkRequest request = buildJsonRequest(url, withToken ? m_accessToken : QString());
    beginRequest();
    watchReply(m_networkManager->get(request), ReplyKind::Small, nullptr, nullptr, std::move(handler));
}

void ApiClient::sendPublicRead(const QString &path, ReplyHandler handler)
{
    const QString url = buildApiUrl(path).toString();
    if (m_joinPublicReads && m_publicReadsInFlight.value(url) > 0)
        return; // the answer on its way is applied for this call too
    ++m_publicReadsInFlight[url];
    sendGet(path, {}, false, [this, url, handler = std::move(handler)](const ApiReply &reply) {
        if (--m_publicReadsInFlight[url] <= 0)
            m_publicReadsInFlight.remove(url);
        handler(reply);
    });
}

void ApiClient::sendCatalogueGet(const QString &path, const QUrlQuery &query, CatalogRecords::RecordBuilder item,
                                 CatalogRecords::RecordBuilder group, ReplyHandler handler)
{
    QUrl url = buildApiUrl(path);
    if (!query.isEmpty())
        url.setQuery(query);
    const QNetworkRequest request = buildJsonRequest(url, m_accessToken);
    beginRequest();
    watchReply(m_networkManager->get(request), ReplyKind::Catalogue, item, group, std::move(handler));
}

void ApiClient::sendPost(const QString &path, const QJsonObject &body, bool withToken, ReplyHandler handler)
{
    const QNetworkRequest request = buildJsonRequest(buildApiUrl(path), withToken ? m_accessToken : QString());
    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    beginRequest();
    watchReply(m_networkManager->post(request, payload), ReplyKind::Small, nullptr, nullptr, std::move(handler));
}

std::shared_ptr<ApiClient::ReplyGuard> ApiClient::guardReply(QNetworkReply *reply, ReplyKind kind, bool collect)
{
    const ReplyLimits limits = replyLimits(kind);
    auto guard = std::make_shared<ReplyGuard>();
    guard->limit = limits.maxBytes;
    // The limit then holds at any speed: what is held is at most the limit plus this.
    const qint64 readAhead = kind == ReplyKind::Small ? kSmallReadAhead : kLargeReadAhead;
    reply->setReadBufferSize(readAhead);
    // A request with a body (a POST) starts from the event loop, and Qt's network thread only
    // hears of a size set after it has started: set again from the event loop, behind the start.
    QMetaObject::invokeMethod(
        reply, [reply, readAhead] { reply->setReadBufferSize(readAhead); }, Qt::QueuedConnection);
    // The reply is aborted from inside its own signals; abort() finishes it
    // at once and later signals of it are not delivered.
    const auto overLimit = [reply, guard](qint64 size) {
        if (guard->limit > 0 && size > guard->limit && !guard->overLimit && reply->isRunning()) {
            guard->overLimit = true;
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, guard, overLimit] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 400 && (guard->limit <= 0 || guard->limit > kErrorBodyLimit))
            guard->limit = kErrorBodyLimit;
        // A length announced beyond the limit is refused before any of it arrives.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            overLimit(length.toLongLong());
    });
    if (collect) {
        connect(reply, &QIODevice::readyRead, this, [reply, guard, overLimit] {
            if (guard->overLimit)
                return;
            QByteArray piece = reply->readAll();
            guard->received += piece.size();
            overLimit(guard->received);
            if (!guard->overLimit && !piece.isEmpty())
                guard->pieces.append(std::move(piece));
        });
    }
    if (limits.deadlineMs > 0) {
        // A child of the reply: it goes with it.
        auto *deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, reply, [reply, guard] {
            if (!reply->isRunning())
                return;
            guard->overDeadline = true;
            reply->abort();
        });
        deadline->start(limits.deadlineMs);
    }
    return guard;
}

ApiClient::ApiReply ApiClient::takeReply(QNetworkReply *reply, ReplyGuard &guard, QByteArrayList &pieces)
{
    ApiReply result;
    if (reply->isOpen()) { // a timed-out or aborted reply is closed
        QByteArray rest = reply->readAll();
        guard.received += rest.size();
        if (!rest.isEmpty())
            guard.pieces.append(std::move(rest));
    }
    pieces = std::exchange(guard.pieces, {});
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const bool cut = bodyCutShort(reply, guard.received);
    const bool oversized = guard.limit > 0 && guard.received > guard.limit;
    result.failed = error != QNetworkReply::NoError || cut || oversized;
    result.authFailure = isAuthFailure(reply);
    // Errors below 200 are the connection's (refused, closed, timed out,
    // aborted, redirect refused), not an HTTP status.
    result.transportFailure = guard.overLimit || guard.overDeadline || cut || oversized
                              || (result.failed && (result.status < 400 || error < 200));
    if (result.transportFailure)
        pieces.clear();
    return result;
}

void ApiClient::watchBoundedReply(QNetworkReply *reply, QObject *receiver, ReplyHandler handler)
{
    const std::shared_ptr<ReplyGuard> guard = guardReply(reply, ReplyKind::Small, true);
    // A reply that outlives its receiver is still cleaned up.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    connect(reply, &QNetworkReply::finished, receiver, [this, reply, guard, handler = std::move(handler)] {
        QByteArrayList pieces;
        ApiReply result = takeReply(reply, *guard, pieces);
        result.body = pieces.size() == 1 ? pieces.first() : pieces.join();
        if (handler)
            handler(result);
    });
}

void ApiClient::watchReply(QNetworkReply *reply, ReplyKind kind, CatalogRecords::RecordBuilder item,
                           CatalogRecords::RecordBuilder group, ReplyHandler handler)
{
    const bool afterRefresh = m_retryAfterRefreshDepth > 0;
    const std::shared_ptr<ReplyGuard> guard = guardReply(reply, kind, true);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, guard, afterRefresh, item, group, handler = std::move(handler)] {
                QByteArrayList pieces;
                ApiReply result = takeReply(reply, *guard, pieces);
                result.afterRefresh = afterRefresh;
                reply->deleteLater();

                if (result.failed || !item) {
                    result.body = pieces.size() == 1 ? pieces.first() : pieces.join();
                    finishRequest();
                    if (handler)
                        handler(result);
                    return;
                }
                // Parsing and building a large page takes longer than a
                // frame; the GUI thread only takes the result over.
                using Parsed = std::shared_ptr<CatalogRecords::CataloguePage>;
                auto *watcher = new QFutureWatcher<Parsed>(this);
                connect(watcher, &QFutureWatcherBase::finished, this,
                        [this, watcher, result = std::move(result), handler]() mutable {
                            result.page = watcher->result();
                            watcher->deleteLater();
                            finishRequest();
                            if (handler)
                                handler(result);
                        });
                const qsizetype maxRecords = m_maxPageRecords;
                watcher->setFuture(
                    runOn<Parsed>(m_workers, [pieces = std::move(pieces), item, group, maxRecords]() mutable {
                        // Joined and freed here, not on the GUI thread.
                        const QByteArray text = pieces.size() == 1 ? pieces.first() : pieces.join();
                        pieces.clear();
                        return std::make_shared<CatalogRecords::CataloguePage>(
                            CatalogRecords::parseCataloguePage(text, item, group, maxRecords));
                    }));
            });
}

bool ApiClient::takeAuthPath(const ApiReply &reply, const QString &context, const std::function<void()> &retry)
{
    if (!reply.failed || !reply.authFailure || !retry)
        return false;
    // Rejected again right after a fresh token: refreshing once more would
    // only loop, so this one is an ordinary error of its request.
    if (reply.afterRefresh)
        return false;
    handleAuthFailure(context, retry);
    return true;
}

bool ApiClient::handleFailure(const ApiReply &reply, const QString &context, const QString &fallback,
                              const std::function<void()> &retry, const QString &secret)
{
    if (!reply.failed)
        return false;
    if (takeAuthPath(reply, context, retry))
        return true;
    reportError(context, failureMessage(reply, fallback, secret));
    return true;
}

bool ApiClient::noteTrimmedPage(const CatalogRecords::CataloguePage &page)
{
    if (page.dropped <= 0)
        return false;
    setNotice(QStringLiteral("Sunucudan gelen katalog sayfası çok büyük; yalnızca ilk %1 kayıt gösteriliyor.")
                  .arg(m_maxPageRecords));
    return true;
}

void ApiClient::reportError(const QString &context, const QString &message)
{
    setLastError(message);
    emit requestFailed(context, message);
}

QVariantList ApiClient::itemsList(const QJsonObject &object)
{
    QVariantList list;
    const QJsonValue items = object.value(QStringLiteral("items"));
    if (!items.isArray())
        return list;
    const QJsonArray array = items.toArray();
    list.reserve(array.size());
    for (const QJsonValue &item : array)
        list.append(item.isObject() ? item.toObject().toVariantMap() : QVariantMap());
    return list;
}
