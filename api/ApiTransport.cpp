// Request conventions shared by every operation of the client and by the
// playback controllers: URL joining, headers, reply handling, busy count.
#include "api/ApiClient.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>

namespace {

constexpr auto kDefaultAppVersion = "2.3.42";

} // namespace

ApiClient::ApiClient(QObject *parent)
    : QObject(parent)
{
    m_refreshRetryTimer = new QTimer(this);
    m_refreshRetryTimer->setInterval(15000);
    m_refreshRetryTimer->setSingleShot(true);
    connect(m_refreshRetryTimer, &QTimer::timeout, this, &ApiClient::onRefreshRetryTimeout);
    m_networkManager = new QNetworkAccessManager(this);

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
    if (!trimmed.isEmpty()) {
        request.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + trimmed.toUtf8());
        // The network stack repeats every header on a redirect, the bearer
        // token included; a request carrying it never leaves its origin.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    }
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
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QString message = document.object().value(QStringLiteral("message")).toVariant().toString().trimmed();
        if (!message.isEmpty())
            return message;
    }
    const QString text = QString::fromUtf8(body).trimmed();
    return text.isEmpty() ? fallback : text;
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
    watchReply(m_networkManager->get(request), std::move(handler));
}

void ApiClient::sendPost(const QString &path, const QJsonObject &body, bool withToken, ReplyHandler handler)
{
    const QNetworkRequest request = buildJsonRequest(buildApiUrl(path), withToken ? m_accessToken : QString());
    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    beginRequest();
    watchReply(m_networkManager->post(request, payload), std::move(handler));
}

void ApiClient::watchReply(QNetworkReply *reply, ReplyHandler handler)
{
    const bool afterRefresh = m_retryAfterRefreshDepth > 0;
    connect(reply, &QNetworkReply::finished, this, [this, reply, afterRefresh, handler = std::move(handler)] {
        ApiReply result;
        if (reply->isOpen()) // a timed-out or aborted reply is closed
            result.body = reply->readAll();
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.failed = reply->error() != QNetworkReply::NoError;
        result.authFailure = isAuthFailure(reply);
        result.afterRefresh = afterRefresh;
        reply->deleteLater();
        finishRequest();
        if (handler)
            handler(result);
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
                              const std::function<void()> &retry)
{
    if (!reply.failed)
        return false;
    if (takeAuthPath(reply, context, retry))
        return true;
    reportError(context, extractErrorMessage(reply.body, fallback));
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
