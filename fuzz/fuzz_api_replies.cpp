// The small replies the client takes over as they come (account, packages, payment methods and
// requests) and the error message it may show from a failed reply. Whatever the body, the builders
// return an object or a list of objects, and a message is shown only when it is plain text that
// repeats no secret; anything else falls back to the client's own text.

#include "FuzzSupport.h"

#include "api/ApiClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

struct ApiClientFuzzProbe
{
    static QVariantMap account(const QByteArray &body)
    {
        ApiClient::ApiReply reply;
        reply.body = body;
        return reply.object().toVariantMap();
    }

    static QVariantList items(const QByteArray &body)
    {
        ApiClient::ApiReply reply;
        reply.body = body;
        return ApiClient::itemsList(reply.object());
    }

    static QString failure(ApiClient &client, const QByteArray &body, bool cutShort, const QString &secret)
    {
        ApiClient::ApiReply reply;
        reply.body = body;
        reply.failed = true;
        reply.status = 400;
        reply.transportFailure = cutShort;
        return client.failureMessage(reply, QStringLiteral("Yedek"), secret);
    }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    const QByteArray body(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QVariantMap account = ApiClientFuzzProbe::account(body);
    FUZZ_CHECK(account.size() == (document.isObject() ? document.object().size() : 0), QStringLiteral("account"));

    const QVariantList items = ApiClientFuzzProbe::items(body);
    const QJsonValue array = document.object().value(QStringLiteral("items"));
    FUZZ_CHECK(items.size() == (array.isArray() ? array.toArray().size() : 0), QStringLiteral("items"));
    for (const QVariant &item : items)
        FUZZ_CHECK(item.typeId() == QMetaType::QVariantMap, QStringLiteral("item of type %1").arg(item.typeName()));

    const QString fallback = QStringLiteral("Yedek");
    const QString message = ApiClient::extractErrorMessage(body, fallback);
    FUZZ_CHECK(message == fallback || (ApiClient::isPlainMessage(message) && message == message.trimmed()), message);

    // The reply's own secret (a sign-in code) never comes back in the message, nor does a cut-short body.
    static ApiClient *client = new ApiClient;
    const QString secret = message.mid(message.size() / 3, 6);
    const QString shown = ApiClientFuzzProbe::failure(*client, body, false, secret);
    FUZZ_CHECK(shown == fallback || secret.trimmed().isEmpty() || !shown.contains(secret.trimmed()), shown);
    FUZZ_CHECK(ApiClientFuzzProbe::failure(*client, body, true, QString()) == fallback, QStringLiteral("cut short"));
    return 0;
}
