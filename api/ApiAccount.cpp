// Account side: profile, public settings, packages, payment methods and
// requests, the two write requests, and the fan-out for a signed-in window.
#include "api/ApiClient.h"

// Without a token nothing is sent and the profile is emptied at once; with one, it is replaced
// when the reply arrives.
void ApiClient::fetchMe()
{
    if (m_accessToken.isEmpty()) {
        setMe(QVariantMap());
        return;
    }
    sendGet(QStringLiteral("/me"), {}, true, [this](const ApiReply &reply) {
        // A non-empty retry marks the request as token-carrying, so a 401 or 403 takes the auth
        // path and this call can be repeated after a refresh.
        if (handleFailure(reply, QStringLiteral("me"), QStringLiteral("Profil bilgileri alinamadi."),
                          [this] { fetchMe(); }))
            return;
        // A body that is not a JSON object gives an empty map here; a profile equal to the stored
        // one emits no signal.
        setMe(reply.object().toVariantMap());
    });
}

void ApiClient::fetchPublicSettings()
{
    sendPublicRead(QStringLiteral("/settings/public"), [this](const ApiReply &reply) {
        // Sent without a token, so the retry stays empty and a failure is only reported. The
        // settings already held are kept.
        if (handleFailure(reply, QStringLiteral("public-settings"), QStringLiteral("Genel ayarlar alinamadi."), {}))
            return;
        assign(m_publicSettings, reply.object().toVariantMap(), &ApiClient::publicSettingsChanged);
    });
}

void ApiClient::fetchPackages()
{
    sendPublicRead(QStringLiteral("/admin/packages/public"), [this](const ApiReply &reply) {
        if (handleFailure(reply, QStringLiteral("packages"), QStringLiteral("Paketler alınamadı."), {}))
            return;
        assign(m_packages, itemsList(reply.object()), &ApiClient::packagesChanged);
    });
}

void ApiClient::fetchPaymentMethods()
{
    sendPublicRead(QStringLiteral("/payment-methods/public"), [this](const ApiReply &reply) {
        if (handleFailure(reply, QStringLiteral("payment-methods"), QStringLiteral("Ödeme yöntemleri alınamadı."), {}))
            return;
        assign(m_paymentMethods, itemsList(reply.object()), &ApiClient::paymentMethodsChanged);
    });
}

void ApiClient::fetchPaymentRequests()
{
    // Signed out, the list is emptied rather than left showing the previous account's requests.
    if (m_accessToken.isEmpty()) {
        assign(m_paymentRequests, QVariantList(), &ApiClient::paymentRequestsChanged);
        return;
    }
    sendGet(QStringLiteral("/me/payment-requests"), {}, true, [this](const ApiReply &reply) {
        if (handleFailure(reply, QStringLiteral("payments"), QStringLiteral("Ödeme talepleri alınamadı."),
                          [this] { fetchPaymentRequests(); }))
            return;
        assign(m_paymentRequests, itemsList(reply.object()), &ApiClient::paymentRequestsChanged);
    });
}

// Starts the requests without waiting for any of them, so replies may come in any order. The
// search text narrows only the catalogues, and each first page supersedes the listing before it:
// after "a" then "ab", late replies for "a" are dropped.
void ApiClient::fetchShellData(const QString &search)
{
    fetchMe();
    fetchPaymentRequests();
    fetchLiveCatalog(1, 300, search, QString());
    fetchMovieCatalog(1, kMovieFirstPageSize, search, QString());
    fetchSeriesCatalog(1, kSeriesFirstPageSize, search);
    checkAppUpdate();
}

void ApiClient::requestPayment(const QString &packageSlug, const QString &paymentMethodId,
                               const QString &cryptoAssetId)
{
    const QString slug = packageSlug.trimmed();
    const QString methodId = paymentMethodId.trimmed();
    const QString assetId = cryptoAssetId.trimmed();
    // A blank slug or method, or no token, ends the call silently, with lastError untouched.
    if (slug.isEmpty() || methodId.isEmpty() || m_accessToken.isEmpty())
        return;
    // The setter signals only on change, so without this reset a second identical failure would
    // not emit lastErrorChanged.
    setLastError(QString());
    QJsonObject body{
        {QStringLiteral("packageSlug"), slug},
        {QStringLiteral("paymentMethodId"), methodId},
    };
    if (!assetId.isEmpty())
        body.insert(QStringLiteral("cryptoAssetId"), assetId);
    // The trimmed texts are captured by value because the caller's references may be gone when the
    // reply arrives.
    sendPost(QStringLiteral("/me/payment-requests"), body, true, [this, slug, methodId, assetId](const ApiReply &reply) {
        if (handleFailure(reply, QStringLiteral("payment-request"), QStringLiteral("Ödeme talebi oluşturulamadı."),
                          [this, slug, methodId, assetId] { requestPayment(slug, methodId, assetId); }))
            return;
        setNotice(QStringLiteral("Ödeme talebi oluşturuldu. Lütfen destek ekibi ile iletişime geçin."));
        // The new request enters the list through a reload from the backend, not by a local
        // insert.
        fetchPaymentRequests();
    });
}

void ApiClient::requestTrial(const QString &note)
{
    if (m_accessToken.isEmpty())
        return;
    const QString trimmed = note.trimmed();
    setLastError(QString());
    QJsonObject body;
    // A note of blanks only, such as "  ", is left out, and the body is sent as an empty object.
    if (!trimmed.isEmpty())
        body.insert(QStringLiteral("note"), trimmed);
    sendPost(QStringLiteral("/me/trial-request"), body, true, [this, trimmed](const ApiReply &reply) {
        if (handleFailure(reply, QStringLiteral("trial-request"), QStringLiteral("Deneme talebi oluşturulamadı."),
                          [this, trimmed] { requestTrial(trimmed); }))
            return;
        setNotice(QStringLiteral("Deneme talebiniz oluşturuldu."));
    });
}
