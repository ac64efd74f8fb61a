#pragma once

// Catalogue replies for the stub backend and small readers of the client's lists.

#include "tests/support/api_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace catalogtest {

using apitest::StubBackend;

inline const QString kLive = QStringLiteral("/me/catalog/live");
inline const QString kMovies = QStringLiteral("/me/catalog/movies");
inline const QString kSeries = QStringLiteral("/me/catalog/series");

// Items with the given ids ("#num" stands for a numeric id); titles tell the
// copies of one id apart ("<id>@<tag>").
inline QJsonArray itemsWithIds(const QStringList &ids, const QString &tag = QString())
{
    QJsonArray items;
    for (const QString &id : ids) {
        QJsonObject item;
        if (id == QLatin1String("#num"))
            item.insert(QStringLiteral("id"), 7);
        else
            item.insert(QStringLiteral("id"), id);
        item.insert(QStringLiteral("title"), id + QLatin1Char('@') + tag);
        item.insert(QStringLiteral("playbackAllowed"), true);
        items.append(item);
    }
    return items;
}

// A catalogue page; total < 0 leaves "total" out.
inline QByteArray page(const QStringList &ids, int total = -1, const QString &tag = QString(),
                       const QJsonArray &groups = QJsonArray())
{
    QJsonObject body;
    body.insert(QStringLiteral("items"), itemsWithIds(ids, tag));
    body.insert(QStringLiteral("groups"), groups);
    if (total >= 0)
        body.insert(QStringLiteral("total"), total);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

inline StubBackend::Reply pageReply(const QStringList &ids, int total = -1, const QString &tag = QString())
{
    return StubBackend::json(page(ids, total, tag));
}

inline QStringList ids(const QVariantList &list)
{
    QStringList result;
    for (const QVariant &value : list)
        result.append(value.toMap().value(QStringLiteral("id")).toString());
    return result;
}

inline QStringList titles(const QVariantList &list)
{
    QStringList result;
    for (const QVariant &value : list)
        result.append(value.toMap().value(QStringLiteral("title")).toString());
    return result;
}

// "name=value" of every query item, decoded, in the order sent.
inline QStringList queryItems(const StubBackend::Request &request)
{
    QStringList items;
    for (const auto &item : request.query.queryItems(QUrl::FullyDecoded))
        items.append(item.first + QLatin1Char('=') + item.second);
    return items;
}

// A client signed in with the access token "acc" (and the refresh token
// "ref" unless told otherwise), pointed at the stub.
inline std::unique_ptr<ApiClient> signedInClient(StubBackend &stub, const QString &refresh = QStringLiteral("ref"))
{
    apitest::storeTokens(QStringLiteral("acc"), refresh);
    apitest::answerPublicReads(stub);
    return apitest::makeClient(stub);
}

// Every counted request answered and handled.
inline bool drained(const ApiClient &client, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (client.busy()) {
        if (deadline.hasExpired())
            return false;
        StubBackend::settle(5);
    }
    StubBackend::settle(20);
    return !client.busy();
}

} // namespace catalogtest
