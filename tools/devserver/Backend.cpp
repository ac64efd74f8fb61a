/*
 * Answers the HTTP requests of a demo streaming service: sign-up and sessions, catalogues,
 * payments, playback links, media files and a control endpoint that changes its behaviour at run
 * time. A request enters through handle(), which serves control directly, looks up a fault rule
 * for the rest and, unless a fault replaces the answer, passes it to route() to pick a handler.
 * Account handlers check token, rights and input in turn, and the first failed check fills the
 * error response they return. Those that change accounts call persist() before replying. Playback
 * handlers only hand out URLs, which the media routes then serve.
 */
#include "Backend.h"

#include "DemoInstaller.h"
#include "HlsPlaylist.h"
#include "TextNorm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

namespace {

// A package on sale. priceLabel is display text whose form differs from row to row ("249", "699
// TL", "1.299 ₺"), while price holds the same amount as a number.
struct PackageDef
{
    const char *slug, *title, *priceLabel;
    int months;
    double price;
};
// The slug is the key that a payment request stores. Approving a request looks the package up by
// it again, so renaming a slug leaves older requests without a package to activate.
const PackageDef kPackages[] = {
    {"paket-1-ay", "1 Aylık Paket", "249", 1, 249},
    {"paket-3-ay", "3 Aylık Paket", "699 TL", 3, 699},
    {"paket-6-ay", "6 Aylık Paket", "1.299 ₺", 6, 1299},
    {"paket-12-ay", "12 Aylık Paket", "2.399 TL", 12, 2399},
};

// A crypto asset offered for payment. Its fields are read as Latin-1, so keep them to ASCII; the
// package titles, which hold Turkish letters, are read as UTF-8 instead.
struct AssetDef
{
    const char *id, *label, *symbol, *wallet;
};
// Some assets carry no wallet address: the client must leave them out.
const AssetDef kAssets[] = {
    {"usdt-trc20", "Tether (TRC20)", "USDT", "TDEMOx9Vt3nUq1Yy7bCorvaLeWa11et0001"},
    {"tron", "Tron", "TRX", "TDEMOr7Kd2mZp4Qe8CorvaLeTrx0000002"},
    {"sol", "Solana", "SOL", ""},
    {"btc", "Bitcoin", "BTC", "bc1qdemocorvale0000000000000000000003"},
    {"usdc", "USD Coin", "USDC", ""},
    {"doge-demo", "Dogecoin", "DOGE", "DDemoCorvaleWallet00000000000000004"},
};

// The match is exact and case-sensitive. The result points into the static table, so it stays
// valid for the whole run, and it is null for an unknown slug.
const PackageDef *packageBySlug(const QString &slug)
{
    for (const PackageDef &p : kPackages) {
        if (slug == QLatin1String(p.slug))
            return &p;
    }
    return nullptr;
}

// Null for an unknown id. An asset that is found may still have an empty wallet, which the caller
// has to check for itself.
const AssetDef *assetById(const QString &id)
{
    for (const AssetDef &a : kAssets) {
        if (id == QLatin1String(a.id))
            return &a;
    }
    return nullptr;
}

HttpResponse badRequest(const QString &message)
{
    return HttpResponse::error(400, message);
}

// Turns a stored status code into the text shown to the user. Any code other than the three tested
// reads as waiting for approval, so a new status needs its own branch here.
QString paymentStatusText(const QString &status)
{
    if (status == QLatin1String("approved"))
        return QStringLiteral("Onaylandı");
    if (status == QLatin1String("rejected"))
        return QStringLiteral("Reddedildi");
    if (status == QLatin1String("expired"))
        return QStringLiteral("Süresi doldu");
    return QStringLiteral("Onay bekliyor");
}

// Formats in the time zone of the machine the server runs on. paymentJson() therefore sends the
// ISO form next to it for clients that need the exact moment.
QString displayTime(const QDateTime &t)
{
    return t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

// Parses a JSON object body; anything else is a 400 with a message.
std::optional<QJsonObject> objectBody(const HttpRequest &r, HttpResponse *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(r.body, &parseError);
    // An array parses without an error, so the object test is needed as well. An empty body ends
    // here too, which means a POST without fields must still send "{}".
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = badRequest(QStringLiteral("İstek gövdesi geçerli bir JSON nesnesi değil."));
        return std::nullopt;
    }
    return doc.object();
}

// A string field: missing (when required), of another type, or too long is a 400.
bool stringField(const QJsonObject &o, const char *key, bool required, int maxLength, QString *out,
                 HttpResponse *error)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // An explicit JSON null counts as missing, the same as an absent key.
    if (v.isUndefined() || v.isNull()) {
        if (required) {
            *error = badRequest(QStringLiteral("Eksik alan: %1").arg(QLatin1String(key)));
            return false;
        }
        // An absent optional field succeeds with an empty string, so callers tell "not given" from
        // "given" with isEmpty().
        out->clear();
        return true;
    }
    if (!v.isString()) {
        *error = badRequest(QStringLiteral("Geçersiz alan: %1 metin olmalı.").arg(QLatin1String(key)));
        return false;
    }
    // The length is measured before trimming, so surrounding spaces count towards the limit.
    // Required only means present: a text of blanks passes and arrives empty, which is why
    // refresh() and health() test for an empty value afterwards.
    if (v.toString().size() > maxLength) {
        *error = badRequest(QStringLiteral("Alan çok uzun: %1").arg(QLatin1String(key)));
        return false;
    }
    *out = v.toString().trimmed();
    return true;
}

// Fills the page request shared by the three catalogues. Each caller passes its own default and
// largest page size; on false the error is set and the page may be only partly filled.
bool pageParams(const HttpRequest &r, int defaultSize, int maxSize, Catalog::Page *page, HttpResponse *error)
{
    auto intParam = [&](const QString &key, int fallback, int min, int max, int *out) {
        // The fallback applies only when the key is absent. "page=" with no value fails the number
        // conversion and gives a 400, and values out of range are refused rather than clamped:
        // with a maximum of 500, pageSize=501 is an error.
        if (!r.hasQuery(key)) {
            *out = fallback;
            return true;
        }
        bool ok = false;
        const int v = r.queryValue(key).trimmed().toInt(&ok);
        if (!ok || v < min || v > max)
            return false;
        *out = v;
        return true;
    };
    if (!intParam(QStringLiteral("page"), 1, 1, 1000000, &page->page)) {
        *error = badRequest(QStringLiteral("Geçersiz sayfa değeri."));
        return false;
    }
    if (!intParam(QStringLiteral("pageSize"), defaultSize, 1, maxSize, &page->pageSize)) {
        *error = badRequest(QStringLiteral("Geçersiz sayfa boyutu (1-%1).").arg(maxSize));
        return false;
    }
    // Both filters are optional; an absent parameter and a blank one give the same empty text.
    page->search = r.queryValue(QStringLiteral("search")).trimmed();
    page->group = r.queryValue(QStringLiteral("group")).trimmed();
    if (page->search.size() > 200 || page->group.size() > 200) {
        *error = badRequest(QStringLiteral("Arama metni çok uzun."));
        return false;
    }
    return true;
}

// Every film and episode reports these same two tracks. Their ids are the values that
// vodPlayback() and vodFile() accept, so a new track has to be added in all three places.
QJsonArray audioTracksJson()
{
    return QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("eng")},
                                  {QStringLiteral("language"), QStringLiteral("eng")},
                                  {QStringLiteral("title"), QStringLiteral("English")},
                                  {QStringLiteral("channels"), 2},
                                  {QStringLiteral("isDefault"), true}},
                      QJsonObject{{QStringLiteral("id"), QStringLiteral("tur")},
                                  {QStringLiteral("language"), QStringLiteral("tur")},
                                  {QStringLiteral("title"), QStringLiteral("Türkçe")},
                                  {QStringLiteral("channels"), 2},
                                  {QStringLiteral("isDefault"), false}}};
}

// A random UUID, made new for each playback reply, so two requests for the same channel get
// different sessions.
QString newSessionId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

// The store, catalogue and artwork are held by reference and the media store by pointer; the
// caller owns them and must keep them alive longer than this object. The media pointer may be
// null, and the media handlers then answer 503.
Backend::Backend(BackendOptions options, AccountStore &store, Catalog &catalog, MediaStore *media, Artwork &artwork)
    : m_options(std::move(options)), m_store(store), m_catalog(catalog), m_media(media), m_artwork(artwork)
{
    if (!m_options.healthLogPath.isEmpty()) {
        // Opening the log does not create missing folders, so they are made first. If the open
        // fails the server still runs: health() checks isOpen() and then only counts its events.
        QDir().mkpath(QFileInfo(m_options.healthLogPath).absolutePath());
        m_healthLog.setFileName(m_options.healthLogPath);
        m_healthLog.open(QIODevice::WriteOnly | QIODevice::Append);
    }
}

// The base for the absolute links in the root reply and the update offer. Set it before serving
// requests, or those links come out without a host.
void Backend::setBaseUrl(const QString &url)
{
    m_baseUrl = url;
}

// Saves the account store after a change. A failed save is only logged: the request still succeeds
// and the change lives on in memory, so the next successful call can write it out.
void Backend::persist()
{
    QString error;
    if (!m_store.save(&error))
        qWarning("corvale-devserver: cannot save the state file: %s", qPrintable(error));
}

// Entry point for each request. It separates control from the rest, works out the path relative to
// the API base, and lets a fault rule replace or alter the normal answer.
HttpResponse Backend::handle(const HttpRequest &r)
{
    // Handled before the fault lookup, so a rule that breaks every route cannot lock out the
    // request that would clear it.
    if (r.path == QLatin1String("/__control"))
        return control(r);

    // Strip the API base path; media, artwork and downloads stay at the root.
    QStringList api = r.segments;
    // With no base path configured everything counts as API, and route() sorts out the media
    // addresses by their first segment.
    bool isApi = true;
    QString faultPath = r.path;
    if (!m_options.basePath.isEmpty()) {
        // Compared by whole segments, so a base of "/api" matches "/api/me" but not "/apix/me".
        const QStringList base = m_options.basePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        isApi = api.mid(0, base.size()) == base;
        if (isApi) {
            api = api.mid(base.size());
            // Fault rules are matched without the base path. With a base of "/api/v1", a request
            // for "/api/v1/auth/refresh" is looked up as "/auth/refresh"; an address outside the
            // base keeps its full path.
            faultPath = QLatin1Char('/') + api.join(QLatin1Char('/'));
        }
    }

    // Asked once for each request, before any handler runs.
    std::optional<FaultRule> fault = m_faults.take(QString::fromLatin1(r.method), faultPath);
    HttpResponse response;
    // An injected error replaces the handler completely, so nothing is changed in the store. An
    // optional reason goes into the body, as in the real 401 replies.
    if (fault && fault->status >= 400) {
        QJsonObject extra;
        if (!fault->reason.isEmpty())
            extra.insert(QStringLiteral("reason"), fault->reason);
        response = HttpResponse::error(
            fault->status,
            fault->message.isEmpty() ? QStringLiteral("Demo arızası (HTTP %1).").arg(fault->status) : fault->message,
            extra);
    } else if (fault && fault->status > 0) {
        // A status from 1 to 399 gives an empty JSON object, which lets a client be tried with a
        // successful reply that lacks its fields.
        response = HttpResponse::json(fault->status, QJsonObject{});
    } else if (!(fault && fault->drop)) {
        // Reached without a fault, or with one that sets no status, such as a pure delay; the
        // request then gets its real answer. A rule that only drops the connection skips routing,
        // so the handler has no side effects.
        response = route(r, api, isApi);
    }
    if (fault) {
        // These settings go on top of whichever answer was chosen, so a real reply can also be
        // delayed, dropped or cut short. Clearing quietLog marks a faulted media request as one to
        // log, although route() marks media quiet.
        response.delayMs = fault->delayMs;
        response.drop = fault->drop;
        response.cutAfterBytes = fault->cutAfterBytes;
        response.quietLog = false;
    }
    return response;
}

// Picks the handler. s holds the path's segments below the API base, while r.segments holds the
// full path; without a base path the two are equal.
HttpResponse Backend::route(const HttpRequest &r, const QStringList &s, bool isApi)
{
    const QByteArray &m = r.method;
    // HEAD is accepted wherever GET is and runs the same handler.
    const bool get = m == "GET" || m == "HEAD";
    const bool post = m == "POST";
    const int n = int(s.size());
    // Gives an empty string past the end, so the comparisons below need no length check of their
    // own.
    auto at = [&](int i) { return i < n ? s[i] : QString(); };
    auto methodNotAllowed = [](const char *allow) {
        HttpResponse resp = HttpResponse::error(405, QStringLiteral("Bu adres için izin verilmeyen yöntem."));
        resp.setHeader("Allow", allow);
        return resp;
    };
    // Wraps a handler that takes one kind of method. A wrong method gets its 405 here, before the
    // handler checks a token or reads the body.
    auto expect = [&](bool wantGet, auto &&handler) -> HttpResponse {
        if (wantGet ? !get : !post)
            return methodNotAllowed(wantGet ? "GET, HEAD" : "POST");
        return handler();
    };

    // Media, artwork and downloads: outside the API base path.
    if (at(0) == QLatin1String("media") || at(0) == QLatin1String("art") || at(0) == QLatin1String("downloads")) {
        if (!get)
            return methodNotAllowed("GET, HEAD");
        HttpResponse resp;
        // The match uses the full path, not the stripped one. A media address placed under the API
        // base therefore enters this branch by its first stripped segment and falls through to the
        // 404 below.
        if (r.segments.value(0) == QLatin1String("media") && r.segments.size() == 4
            && r.segments[1] == QLatin1String("live")) {
            // The name index.m3u8 is the playlist; any other name is taken as a segment, and
            // liveSegment() refuses it if it is no sequence number.
            resp = r.segments[3] == QLatin1String("index.m3u8") ? livePlaylist(r.segments[2])
                                                                 : liveSegment(r.segments[2], r.segments[3]);
        } else if (r.segments.value(0) == QLatin1String("media") && r.segments.size() == 4
                   && r.segments[1] == QLatin1String("vod")) {
            resp = vodFile(r, r.segments[2], r.segments[3]);
        } else if (r.segments.value(0) == QLatin1String("art") && r.segments.size() == 3) {
            resp = artworkFile(r, r.segments[1], r.segments[2]);
        } else if (r.segments.value(0) == QLatin1String("downloads") && r.segments.size() == 2) {
            resp = download(r, r.segments[1]);
        } else {
            resp = HttpResponse::error(404, QStringLiteral("İstenen adres bulunamadı."));
        }
        // Players fetch segments and posters in large numbers, so these answers, errors included,
        // are marked quiet for the log.
        resp.quietLog = true;
        return resp;
    }
    // The bare root tells a person or a script where the API and the control endpoint are.
    if (r.segments.isEmpty()) {
        return HttpResponse::json(200, QJsonObject{{QStringLiteral("service"), QStringLiteral("corvale-devserver")},
                                                   {QStringLiteral("apiBaseUrl"), m_baseUrl + m_options.basePath},
                                                   {QStringLiteral("control"), m_baseUrl + QStringLiteral("/__control")}});
    }
    // Placed after the media and root branches because those live outside the base path; whatever
    // else is outside it is unknown.
    if (!isApi)
        return HttpResponse::error(404, QStringLiteral("İstenen adres bulunamadı."));

    // Fixed routes are compared as one joined string; routes with an id in the middle are matched
    // by segment count and position further down.
    const QString path = s.join(QLatin1Char('/'));
    if (path == QLatin1String("auth/register-anon"))
        return expect(false, [&] { return registerAnon(r); });
    if (path == QLatin1String("auth/login-by-code"))
        return expect(false, [&] { return loginByCode(r); });
    if (path == QLatin1String("auth/refresh"))
        return expect(false, [&] { return refresh(r); });
    if (path == QLatin1String("me"))
        return expect(true, [&] { return me(r); });
    if (path == QLatin1String("settings/public"))
        return expect(true, [&] { return publicSettings(); });
    if (path == QLatin1String("admin/packages/public"))
        return expect(true, [&] { return packages(); });
    if (path == QLatin1String("payment-methods/public"))
        return expect(true, [&] { return paymentMethods(); });
    if (path == QLatin1String("me/payment-requests")) {
        // This address serves two methods with different handlers, so it does not go through
        // expect() and names both in its own 405.
        if (get)
            return listPayments(r);
        if (post)
            return createPayment(r);
        return methodNotAllowed("GET, HEAD, POST");
    }
    if (path == QLatin1String("me/trial-request"))
        return expect(false, [&] { return trialRequest(r); });
    if (path == QLatin1String("me/app-update/check"))
        return expect(true, [&] { return updateCheck(r); });
    // The third segment is restricted to three kinds here; catalog() relies on that and treats
    // whatever is neither live nor movies as series.
    if (n == 3 && at(0) == QLatin1String("me") && at(1) == QLatin1String("catalog")
        && (at(2) == QLatin1String("live") || at(2) == QLatin1String("movies") || at(2) == QLatin1String("series")))
        return expect(true, [&] { return catalog(r, at(2)); });
    // Shape: me/native/live/ID/playback, five segments with the id in the fourth.
    if (n == 5 && at(0) == QLatin1String("me") && at(1) == QLatin1String("native") && at(2) == QLatin1String("live")
        && at(4) == QLatin1String("playback"))
        return expect(true, [&] { return livePlayback(r, at(3)); });
    // Shape: me/native/vod/KIND/ID/playback. The kind is passed on unchecked, and vodPlayback()
    // answers 404 for one it does not know.
    if (n == 6 && at(0) == QLatin1String("me") && at(1) == QLatin1String("native") && at(2) == QLatin1String("vod")
        && at(5) == QLatin1String("playback"))
        return expect(true, [&] { return vodPlayback(r, at(3), at(4)); });
    // Health reports have no "native" segment. A live report is me/live/ID/health; a film or
    // episode report has the kind before the id and so one segment more.
    if (n == 4 && at(0) == QLatin1String("me") && at(1) == QLatin1String("live") && at(3) == QLatin1String("health"))
        return expect(false, [&] { return health(r, QStringLiteral("live"), at(2)); });
    if (n == 5 && at(0) == QLatin1String("me") && at(1) == QLatin1String("vod") && at(4) == QLatin1String("health"))
        return expect(false, [&] { return health(r, at(2), at(3)); });
    return HttpResponse::error(404, QStringLiteral("İstenen adres bulunamadı."));
}

// ---- session ---------------------------------------------------------------------------

AccountStore::Account *Backend::authenticate(const HttpRequest &r, HttpResponse *error)
{
    // Finds the account behind the request's access token. On null the error holds a 401 whose
    // reason tells a missing token, an expired one and an unknown one apart, and the caller just
    // returns it.
    const QByteArray header = r.header("authorization");
    // The scheme is matched exactly, with its capital B and one space; the token starts at offset
    // 7, the length of "Bearer ".
    if (!header.startsWith("Bearer ") || header.mid(7).trimmed().isEmpty()) {
        *error = HttpResponse::error(401, QStringLiteral("Oturum açmanız gerekiyor."),
                                     {{QStringLiteral("reason"), QStringLiteral("missing-token")}});
        return nullptr;
    }
    // Set by the store when the token is known but past its time, which selects the message and
    // reason below.
    bool expired = false;
    AccountStore::Account *account = m_store.accountForAccessToken(QString::fromUtf8(header.mid(7).trimmed()), &expired);
    if (!account) {
        *error = expired ? HttpResponse::error(401, QStringLiteral("Oturum süresi doldu."),
                                               {{QStringLiteral("reason"), QStringLiteral("expired-token")}})
                         : HttpResponse::error(401, QStringLiteral("Oturum geçersiz. Lütfen tekrar giriş yapın."),
                                               {{QStringLiteral("reason"), QStringLiteral("invalid-token")}});
    }
    return account;
}

// Never 401/403 here: the client would refresh and retry without end.
bool Backend::mayBrowse(const AccountStore::Account &a, HttpResponse *error) const
{
    // A blocked account gets 423. Catalogues, payments and trial requests stop here, while me()
    // does not ask, so a blocked user can still read the account's status and the contact links.
    if (a.status == QLatin1String("blocked")) {
        *error = HttpResponse::error(423, QStringLiteral("Hesabınız engellenmiş. Destek ekibiyle iletişime geçin."));
        return false;
    }
    return true;
}

// Playing needs everything browsing needs and a running subscription too. The order decides the
// answer: a blocked account without a package gets the 423, not the 402.
bool Backend::mayPlay(const AccountStore::Account &a, HttpResponse *error) const
{
    if (!mayBrowse(a, error))
        return false;
    if (!AccountStore::hasActiveSubscription(a, QDateTime::currentDateTimeUtc())) {
        *error = HttpResponse::error(402, QStringLiteral("Aktif paketiniz bulunmuyor."));
        return false;
    }
    return true;
}

// The user object sent by login, refresh and me(), built in one place so that the three agree.
// Whether the package is active is worked out from the current time on each call.
QJsonObject Backend::userJson(const AccountStore::Account &a) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const bool active = AccountStore::hasActiveSubscription(a, now);
    // Stays JSON null without a running subscription, so an expired package is not shown even
    // though the account may still hold its slug and title.
    QJsonValue activePackage = QJsonValue::Null;
    if (active)
        activePackage = QJsonObject{{QStringLiteral("slug"), a.packageSlug},
                                    {QStringLiteral("title"), a.packageTitle},
                                    {QStringLiteral("remainingDays"), AccountStore::remainingDays(a, now)},
                                    {QStringLiteral("expiresAt"), a.subscriptionEndsAt.toString(Qt::ISODate)}};
    return QJsonObject{{QStringLiteral("id"), a.id},
                       {QStringLiteral("status"), a.status},
                       {QStringLiteral("hasActiveSubscription"), active},
                       {QStringLiteral("activePackage"), activePackage},
                       {QStringLiteral("zizuzirizoCode"), a.code},
                       {QStringLiteral("code"), a.code},
                       {QStringLiteral("hasAssignedLink"), a.hasAssignedLink},
                       {QStringLiteral("deviceName"), a.deviceName},
                       {QStringLiteral("platform"), a.platform},
                       {QStringLiteral("createdAt"), a.createdAt.toString(Qt::ISODate)}};
}

// The reply shared by login and refresh. It carries the user object as well, so a client has the
// account's state without a further request.
QJsonObject Backend::tokenReply(const AccountStore::Tokens &t, const AccountStore::Account &a) const
{
    return QJsonObject{{QStringLiteral("accessToken"), t.accessToken},
                       {QStringLiteral("refreshToken"), t.refreshToken},
                       {QStringLiteral("tokenType"), QStringLiteral("Bearer")},
                       {QStringLiteral("expiresIn"), t.expiresIn},
                       {QStringLiteral("user"), userJson(a)}};
}

// Creates an account and returns its access code and id, but no tokens: the client signs in with
// the code through loginByCode() afterwards.
HttpResponse Backend::registerAnon(const HttpRequest &r)
{
    HttpResponse error;
    const auto body = objectBody(r, &error);
    if (!body)
        return error;
    QString deviceName, platform, installationId;
    if (!stringField(*body, "deviceName", true, 200, &deviceName, &error)
        || !stringField(*body, "platform", true, 100, &platform, &error)
        || !stringField(*body, "installationId", true, 100, &installationId, &error))
        return error;
    // The last argument comes from the server's options and decides whether a new account starts
    // with a subscription.
    AccountStore::Account &a = m_store.createAccount(deviceName, platform, installationId, m_options.newAccountsActive);
    // Copied out of the store's account so that the reply does not depend on the reference after
    // the save.
    const QString code = a.code, id = a.id;
    persist();
    return HttpResponse::json(201, QJsonObject{{QStringLiteral("zizuzirizoCode"), code},
                                               {QStringLiteral("accountId"), id}});
}

// Exchanges an access code for a session. The cheap checks come first and only a well-formed but
// unknown code counts as a failed attempt.
HttpResponse Backend::loginByCode(const HttpRequest &r)
{
    HttpResponse error;
    const auto body = objectBody(r, &error);
    if (!body)
        return error;
    QString code, deviceName, platform, installationId;
    // The limit of 64 is well above the 16 characters of a code and leaves room for the spaces and
    // hyphens removed below.
    if (!stringField(*body, "code", true, 64, &code, &error)
        || !stringField(*body, "deviceName", false, 200, &deviceName, &error)
        || !stringField(*body, "platform", false, 100, &platform, &error)
        || !stringField(*body, "installationId", false, 100, &installationId, &error))
        return error;

    // Guessing codes: a small rate limit on failed attempts.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Forgets failures older than 60 seconds. The list is shared by all clients of the server, not
    // kept per device.
    m_failedLogins.removeIf([now](qint64 t) { return now - t > 60000; });
    // After 20 failures within a minute even a correct code gets 429, because this runs before the
    // lookup. The refused attempt is not recorded, so waiting is enough for the window to empty.
    if (m_failedLogins.size() >= 20)
        return HttpResponse::error(429, QStringLiteral("Çok fazla hatalı deneme. Lütfen biraz sonra tekrar deneyin."));

    // Codes may be typed in groups and in lower case: "abcd-efgh 1234-5678" becomes
    // "ABCDEFGH12345678".
    code = code.toUpper().remove(QRegularExpression(QStringLiteral("[\\s-]")));
    if (code.isEmpty())
        return badRequest(QStringLiteral("Erişim kodu gerekli."));
    // Tested after the clean-up, so the 16 characters are counted without separators. A wrong
    // shape is a 400 and does not use up an attempt.
    static const QRegularExpression shape(QStringLiteral("^[A-Z0-9]{16}$"));
    if (!shape.match(code).hasMatch())
        return badRequest(QStringLiteral("Erişim kodu 16 harf ve rakamdan oluşmalıdır."));
    AccountStore::Account *account = m_store.accountByCode(code);
    if (!account) {
        // Uses the time taken above, so the entry is measured against the same clock as the
        // clean-up.
        m_failedLogins.append(now);
        return HttpResponse::error(401, QStringLiteral("Erişim kodu geçersiz."));
    }
    // The device fields are optional; an empty one keeps the value the account already has.
    if (!deviceName.isEmpty())
        account->deviceName = deviceName;
    if (!platform.isEmpty())
        account->platform = platform;
    // Issued after the device fields are updated, so the user object in the reply already shows
    // the new device.
    const AccountStore::Tokens tokens = m_store.issueSession(*account);
    const QJsonObject reply = tokenReply(tokens, *account);
    persist();
    return HttpResponse::json(200, reply);
}

// Trades a refresh token for a new pair. The store does the rotation and reports why it refused;
// this method turns that into a 401 with a reason.
HttpResponse Backend::refresh(const HttpRequest &r)
{
    HttpResponse error;
    const auto body = objectBody(r, &error);
    if (!body)
        return error;
    QString token;
    if (!stringField(*body, "refreshToken", true, 512, &token, &error))
        return error;
    // stringField() lets blanks through as an empty string, so this case gets the same message as
    // a missing field.
    if (token.isEmpty())
        return badRequest(QStringLiteral("Eksik alan: refreshToken"));
    QString accountId;
    AccountStore::RefreshError why = AccountStore::RefreshError::None;
    const auto tokens = m_store.rotate(token, &accountId, &why);
    if (!tokens) {
        persist(); // a detected reuse revokes the whole session
        // Three different reasons for the same status, so that a client can tell a session that
        // was ended from one that ran out. Any further error value falls into the default.
        switch (why) {
        case AccountStore::RefreshError::Revoked:
            return HttpResponse::error(401, QStringLiteral("Oturum sonlandırıldı. Lütfen tekrar giriş yapın."),
                                       {{QStringLiteral("reason"), QStringLiteral("revoked")}});
        case AccountStore::RefreshError::Expired:
            return HttpResponse::error(401, QStringLiteral("Oturum süresi doldu. Lütfen tekrar giriş yapın."),
                                       {{QStringLiteral("reason"), QStringLiteral("expired")}});
        default:
            return HttpResponse::error(401, QStringLiteral("Oturum anahtarı geçersiz."),
                                       {{QStringLiteral("reason"), QStringLiteral("invalid-refresh")}});
        }
    }
    // rotate() has filled accountId on success; the user object comes from the account as it is
    // now, not as it was at login.
    const QJsonObject reply = tokenReply(*tokens, *m_store.accountById(accountId));
    persist();
    return HttpResponse::json(200, reply);
}

// ---- account ---------------------------------------------------------------------------

HttpResponse Backend::me(const HttpRequest &r)
{
    HttpResponse error;
    const AccountStore::Account *a = authenticate(r, &error);
    if (!a)
        return error;
    // The support links come from the options and are sent with the account, next to the copies in
    // the public settings.
    return HttpResponse::json(200, QJsonObject{{QStringLiteral("user"), userJson(*a)},
                                               {QStringLiteral("contact"),
                                                QJsonObject{{QStringLiteral("whatsapp"), m_options.whatsappUrl},
                                                            {QStringLiteral("telegram"), m_options.telegramUrl}}}});
}

// Needs no token, so a client can show the support links and the announcement before anyone has
// signed in.
HttpResponse Backend::publicSettings() const
{
    return HttpResponse::json(
        200, QJsonObject{{QStringLiteral("serviceName"), QStringLiteral("Corvale Pro (demo)")},
                         {QStringLiteral("supportWhatsappUrl"), m_options.whatsappUrl},
                         {QStringLiteral("supportTelegramUrl"), m_options.telegramUrl},
                         {QStringLiteral("maintenanceMode"), false},
                         {QStringLiteral("announcement"),
                          QStringLiteral("Bu bir demo sunucusudur; ödemeler gerçek değildir.")}});
}

// The public price list, built from the static table on each call; it needs no account.
HttpResponse Backend::packages() const
{
    QJsonArray items;
    // Days are counted as 30 per month, so the 12-month package is announced with 360 days.
    // Approving a payment in control() uses the same rule; change both together.
    for (const PackageDef &p : kPackages)
        items.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("pkg-%1").arg(p.months)},
                                 {QStringLiteral("slug"), QLatin1String(p.slug)},
                                 {QStringLiteral("title"), QString::fromUtf8(p.title)},
                                 {QStringLiteral("durationMonths"), p.months},
                                 {QStringLiteral("durationDays"), p.months * 30},
                                 {QStringLiteral("priceLabel"), QString::fromUtf8(p.priceLabel)},
                                 {QStringLiteral("price"), p.price},
                                 {QStringLiteral("currency"), QStringLiteral("TRY")},
                                 {QStringLiteral("enabled"), true}});
    return HttpResponse::json(200, QJsonObject{{QStringLiteral("items"), items}});
}

// Lists how a package can be paid for. The ids here are the ones createPayment() tests for, and it
// repeats the labels, so a change to either has to be made in both places.
HttpResponse Backend::paymentMethods() const
{
    QJsonArray assets;
    // Assets without a wallet are sent with an empty address rather than left out, and
    // createPayment() refuses them.
    for (const AssetDef &a : kAssets)
        assets.append(QJsonObject{{QStringLiteral("id"), QLatin1String(a.id)},
                                  {QStringLiteral("label"), QLatin1String(a.label)},
                                  {QStringLiteral("symbol"), QLatin1String(a.symbol)},
                                  {QStringLiteral("walletAddress"), QLatin1String(a.wallet)}});
    const QJsonArray items{
        QJsonObject{{QStringLiteral("id"), QStringLiteral("bank-transfer-eft")},
                    {QStringLiteral("enabled"), true},
                    {QStringLiteral("label"), QStringLiteral("Banka Havalesi / EFT")},
                    {QStringLiteral("details"), QStringLiteral("Açıklamaya kullanıcı hesap numaranızı yazın.")},
                    {QStringLiteral("bankTransfer"),
                     QJsonObject{{QStringLiteral("recipientName"), QStringLiteral("Corvale Demo Medya Ltd.")},
                                 {QStringLiteral("iban"), QStringLiteral("TR00 0000 0000 0000 0000 0000 00")},
                                 {QStringLiteral("bankName"), QStringLiteral("Demo Katılım Bankası")}}}},
        QJsonObject{{QStringLiteral("id"), QStringLiteral("crypto")},
                    {QStringLiteral("enabled"), true},
                    {QStringLiteral("label"), QStringLiteral("Kripto Para")},
                    {QStringLiteral("details"), QStringLiteral("Transfer sonrası ödemeyi bildirin; onay destek ekibindedir.")},
                    {QStringLiteral("cryptoAssets"), assets}},
        QJsonObject{{QStringLiteral("id"), QStringLiteral("credit-card")},
                    {QStringLiteral("enabled"), false},
                    {QStringLiteral("label"), QStringLiteral("Kredi Kartı")},
                    {QStringLiteral("details"), QStringLiteral("Yakında.")}}};
    return HttpResponse::json(200, QJsonObject{{QStringLiteral("items"), items}});
}

// Sends status and time twice, once as text to show and once in a form to compare: statusCode
// holds the stored code such as "pending", and createdAtIso the ISO time.
QJsonObject Backend::paymentJson(const AccountStore::PaymentRequest &p) const
{
    return QJsonObject{{QStringLiteral("id"), p.id},
                       {QStringLiteral("packageSlug"), p.packageSlug},
                       {QStringLiteral("packageTitle"), p.packageTitle},
                       {QStringLiteral("paymentMethodId"), p.paymentMethodId},
                       {QStringLiteral("paymentMethodLabel"), p.paymentMethodLabel},
                       {QStringLiteral("cryptoAssetId"), p.cryptoAssetId},
                       {QStringLiteral("status"), paymentStatusText(p.status)},
                       {QStringLiteral("statusCode"), p.status},
                       {QStringLiteral("createdAt"), displayTime(p.createdAt)},
                       {QStringLiteral("createdAtIso"), p.createdAt.toString(Qt::ISODate)}};
}

// Returns only the requests filed under the caller's own account id. A blocked account may still
// read them, since mayBrowse() is not asked here.
HttpResponse Backend::listPayments(const HttpRequest &r)
{
    HttpResponse error;
    const AccountStore::Account *a = authenticate(r, &error);
    if (!a)
        return error;
    QJsonArray items;
    for (const AccountStore::PaymentRequest &p : m_store.paymentRequestsOf(a->id))
        items.append(paymentJson(p));
    return HttpResponse::json(200, QJsonObject{{QStringLiteral("items"), items}});
}

// Records a payment notice as pending. Nothing is activated here: the package starts only when
// approvePayment arrives through control().
HttpResponse Backend::createPayment(const HttpRequest &r)
{
    HttpResponse error;
    const AccountStore::Account *a = authenticate(r, &error);
    if (!a)
        return error;
    if (!mayBrowse(*a, &error))
        return error;
    const auto body = objectBody(r, &error);
    if (!body)
        return error;
    QString slug, methodId, assetId;
    if (!stringField(*body, "packageSlug", true, 100, &slug, &error)
        || !stringField(*body, "paymentMethodId", true, 100, &methodId, &error)
        || !stringField(*body, "cryptoAssetId", false, 100, &assetId, &error))
        return error;
    const PackageDef *package = packageBySlug(slug);
    // The package comes from the server's own table, so the title stored below is not taken from
    // the client.
    if (!package)
        return badRequest(QStringLiteral("Paket bulunamadı."));
    QString methodLabel;
    if (methodId == QLatin1String("bank-transfer-eft")) {
        methodLabel = QStringLiteral("Banka Havalesi / EFT");
        // An asset sent along with a bank transfer is dropped, so the stored request does not name
        // a currency it has no use for.
        assetId.clear();
    } else if (methodId == QLatin1String("crypto")) {
        // The asset is optional in the body and becomes required only for this method, so it is
        // checked here and not by stringField().
        if (assetId.isEmpty())
            return badRequest(QStringLiteral("Kripto ödemesi için bir varlık seçin."));
        const AssetDef *asset = assetById(assetId);
        if (!asset)
            return badRequest(QStringLiteral("Kripto varlığı bulunamadı."));
        // Tests the first character: an empty wallet string means that there is no address to pay
        // to.
        if (!*asset->wallet)
            return badRequest(QStringLiteral("Bu kripto varlığı için cüzdan adresi tanımlı değil."));
        // The symbol goes into the label, for example "Kripto Para (USDT)", so the payment list
        // shows the asset without looking it up again.
        methodLabel = QStringLiteral("Kripto Para (%1)").arg(QLatin1String(asset->symbol));
    } else if (methodId == QLatin1String("credit-card")) {
        return badRequest(QStringLiteral("Bu ödeme yöntemi şu anda kullanılamıyor."));
    } else {
        return badRequest(QStringLiteral("Ödeme yöntemi bulunamadı."));
    }
    // Counts only requests still pending: with 20 of them open the next is refused, and deciding
    // one makes room again.
    if (m_store.pendingPaymentCount(a->id) >= 20)
        return HttpResponse::error(429, QStringLiteral("Çok fazla bekleyen ödeme talebiniz var."));

    AccountStore::PaymentRequest p;
    p.id = AccountStore::newId(QStringLiteral("pay-"));
    p.accountId = a->id;
    p.packageSlug = slug;
    // Title and label are stored as they are now, so later changes to the tables do not alter old
    // requests.
    p.packageTitle = QString::fromUtf8(package->title);
    p.paymentMethodId = methodId;
    p.paymentMethodLabel = methodLabel;
    p.cryptoAssetId = assetId;
    p.status = QStringLiteral("pending");
    p.createdAt = QDateTime::currentDateTimeUtc();
    // The reply is built from what the store returns, so it shows the request as it was recorded.
    const QJsonObject item = paymentJson(m_store.addPaymentRequest(p));
    persist();
    return HttpResponse::json(201, QJsonObject{{QStringLiteral("item"), item},
                                               {QStringLiteral("message"), QStringLiteral("Ödeme bildiriminiz alındı.")}});
}

// Files a trial request. With autoTrial it is approved and the trial package activated in the same
// call; otherwise it stays pending.
HttpResponse Backend::trialRequest(const HttpRequest &r)
{
    HttpResponse error;
    AccountStore::Account *a = authenticate(r, &error);
    if (!a)
        return error;
    if (!mayBrowse(*a, &error))
        return error;
    const auto body = objectBody(r, &error);
    if (!body)
        return error;
    QString note;
    if (!stringField(*body, "note", false, 500, &note, &error))
        return error;
    // One request for each account, whatever its status: an approved trial that has run out still
    // blocks a second one. Tested before the subscription, so a user on a trial is told that the
    // request was already received.
    if (m_store.trialRequestOf(a->id))
        return HttpResponse::error(409, QStringLiteral("Deneme talebiniz zaten alındı."));
    if (AccountStore::hasActiveSubscription(*a, QDateTime::currentDateTimeUtc()))
        return HttpResponse::error(409, QStringLiteral("Aktif bir paketiniz zaten var."));
    AccountStore::TrialRequest t;
    t.id = AccountStore::newId(QStringLiteral("trial-"));
    t.accountId = a->id;
    t.note = note;
    t.createdAt = QDateTime::currentDateTimeUtc();
    // The stored status and the activation below depend on the same option, so an approved request
    // goes together with an active package.
    t.status = m_options.autoTrial ? QStringLiteral("approved") : QStringLiteral("pending");
    m_store.addTrialRequest(t);
    // The last argument is a number of days, so the trial runs for one day. Its slug is not in the
    // package table, which keeps it out of the price list.
    if (m_options.autoTrial)
        m_store.activatePackage(*a, QStringLiteral("deneme"), QStringLiteral("Deneme Paketi"), 1);
    persist();
    return HttpResponse::json(201, QJsonObject{{QStringLiteral("id"), t.id},
                                               {QStringLiteral("status"), t.status},
                                               {QStringLiteral("message"), QStringLiteral("Deneme talebiniz alındı.")}});
}

// The file name put in the download link and the one download() accepts, so both must come from
// here. A file given with the options is offered as .exe, the generated placeholder as .sh; the
// version is part of the name either way.
QString Backend::installerName() const
{
    if (!m_options.updateFile.isEmpty())
        return QStringLiteral("Corvale-Pro-Setup-%1.exe").arg(m_options.offerUpdate);
    return QStringLiteral("Corvale-Pro-Setup-%1-demo.sh").arg(m_options.offerUpdate);
}

QByteArray Backend::installerBytes() const
{
    // The placeholder, signed with the demo key: a client built to trust that key starts
    // it (it leaves a marker file); any other refuses it.
    return DemoInstaller::script(m_options.offerUpdate);
}

// Tells a client whether a newer version is on offer. The platform is required and echoed but does
// not choose a different installer.
HttpResponse Backend::updateCheck(const HttpRequest &r)
{
    HttpResponse error;
    const AccountStore::Account *a = authenticate(r, &error);
    if (!a)
        return error;
    const QString platform = r.queryValue(QStringLiteral("platform")).trimmed();
    const QString appVersion = r.queryValue(QStringLiteral("appVersion")).trimmed();
    if (platform.isEmpty())
        return badRequest(QStringLiteral("Eksik parametre: platform"));
    if (appVersion.isEmpty())
        return badRequest(QStringLiteral("Eksik parametre: appVersion"));
    const QString offered = m_options.offerUpdate;
    // An offer is an update only if it is newer than the client's own version; offering 2.0 to a
    // client already on 2.0 gives false.
    const bool available = !offered.isEmpty() && TextNorm::isNewerVersion(appVersion, offered);
    // With nothing on offer the client's own version is echoed as the latest and the link is
    // empty. With an offer the link is sent even to a client that is already up to date.
    QJsonObject reply{{QStringLiteral("platform"), platform},
                      {QStringLiteral("currentVersion"), appVersion},
                      {QStringLiteral("latestVersion"), offered.isEmpty() ? appVersion : offered},
                      {QStringLiteral("updateAvailable"), available},
                      {QStringLiteral("downloadUrl"),
                       offered.isEmpty() ? QString() : m_baseUrl + QStringLiteral("/downloads/") + installerName()},
                      {QStringLiteral("mandatory"), false}};
    if (available) {
        reply.insert(QStringLiteral("notes"),
                     QStringLiteral("Sürüm %1: oynatıcı iyileştirmeleri ve hata düzeltmeleri.").arg(offered));
        // A detached Ed25519 signature of the served installer travels with the offer:
        // FILE.sig beside --update-file, raw (64 bytes) or as base64 text; the demo key's
        // signature of the placeholder otherwise.
        QFile sig(m_options.updateFile + QStringLiteral(".sig"));
        // The placeholder is signed over the same bytes that download() serves, as both call
        // installerBytes().
        if (m_options.updateFile.isEmpty()) {
            reply.insert(QStringLiteral("installerSignature"), DemoInstaller::sign(installerBytes()));
        } else if (sig.open(QIODevice::ReadOnly) && sig.size() <= 4096) {
            const QByteArray bytes = sig.readAll();
            reply.insert(QStringLiteral("installerSignature"),
                         QString::fromLatin1(bytes.size() == 64 ? bytes.toBase64() : bytes.trimmed()));
        }
    }
    return HttpResponse::json(200, reply);
}

// ---- catalogues and playback -------------------------------------------------------------

HttpResponse Backend::catalog(const HttpRequest &r, const QString &kind)
{
    HttpResponse error;
    const AccountStore::Account *a = authenticate(r, &error);
    if (!a)
        return error;
    if (!mayBrowse(*a, &error))
        return error;
    // Browsing is open without a subscription. The flag goes into the reply so that the catalogue
    // can mark what this account may play.
    const bool playable = AccountStore::hasActiveSubscription(*a, QDateTime::currentDateTimeUtc());
    Catalog::Page page;
    if (kind == QLatin1String("live")) {
        // Default and largest page differ by kind: 300 and 1000 for channels, 18 and 500 for
        // films, 200 and 500 for series.
        if (!pageParams(r, 300, 1000, &page, &error))
            return error;
        return HttpResponse::json(200, m_catalog.liveReply(page, playable));
    }
    if (kind == QLatin1String("movies")) {
        if (!pageParams(r, 18, 500, &page, &error))
            return error;
        return HttpResponse::json(200, m_catalog.movieReply(page, playable));
    }
    if (!pageParams(r, 200, 500, &page, &error))
        return error;
    return HttpResponse::json(200, m_catalog.seriesReply(page, playable));
}

// Returns the stream address and its details for one channel. An unknown channel is reported
// before the subscription is checked, so a 404 does not depend on the account's package.
HttpResponse Backend::livePlayback(const HttpRequest &r, const QString &channelId)
{
    HttpResponse error;
    const AccountStore::Account *a = authenticate(r, &error);
    if (!a)
        return error;
    const Catalog::Channel *c = m_catalog.channel(channelId);
    if (!c)
        return HttpResponse::error(404, QStringLiteral("Kanal bulunamadı."));
    if (!mayPlay(*a, &error))
        return error;
    // A channel can be locked even for an active subscriber; it shares the 402 with a missing
    // package but has its own message.
    if (c->locked)
        return HttpResponse::error(402, QStringLiteral("Bu kanal paketinize dahil değil."));
    const QString profile = r.queryValue(QStringLiteral("cacheProfile")).trimmed().toLower();
    // Only an empty value, "fast" or "safe" passes. The value is lower-cased first and an empty
    // one is reported back as "fast".
    if (!profile.isEmpty() && profile != QLatin1String("fast") && profile != QLatin1String("safe"))
        return badRequest(QStringLiteral("Geçersiz önbellek profili."));
    const QString preferRelay = r.queryValue(QStringLiteral("preferRelay")).trimmed();
    const QString restart = r.queryValue(QStringLiteral("forceRelayRestart")).trimmed();
    // Both flags follow the same rule: empty, "0" or "1". Words such as "true" are refused rather
    // than read as off.
    for (const QString &flag : {preferRelay, restart}) {
        if (!flag.isEmpty() && flag != QLatin1String("0") && flag != QLatin1String("1"))
            return badRequest(QStringLiteral("Geçersiz parametre: 0 veya 1 bekleniyor."));
    }
    const QString session = newSessionId();
    // The flag changes only the delivery mode that is reported; the stream URL is the same for
    // relay and direct.
    const bool relay = preferRelay == QLatin1String("1");
    // The session id is both in the URL and in the reply, so a stream request can be matched with
    // the playback that caused it.
    QJsonObject source{{QStringLiteral("url"), m_catalog.liveStreamUrl(*c) + QStringLiteral("?session=") + session},
                       {QStringLiteral("transport"), QStringLiteral("hls")},
                       {QStringLiteral("deliveryMode"), relay ? QStringLiteral("relay") : QStringLiteral("direct")},
                       {QStringLiteral("diagnosticsSessionId"), session},
                       {QStringLiteral("cacheProfile"), profile.isEmpty() ? QStringLiteral("fast") : profile},
                       {QStringLiteral("relayRestarted"), restart == QLatin1String("1")},
                       {QStringLiteral("variantGroupKey"), c->variantGroupKey},
                       {QStringLiteral("qualityRank"), c->qualityRank},
                       {QStringLiteral("isVerified"), c->verified},
                       {QStringLiteral("lastCheckedAt"), m_catalog.channelJson(*c, true).value(QStringLiteral("lastCheckedAt"))},
                       {QStringLiteral("headers"), QJsonObject{}},
                       {QStringLiteral("cookie"), QString()}};
    return HttpResponse::json(200, source);
}

// Returns the file address for a film or an episode. Both kinds only supply the locked flag; the
// checks and the reply after that are shared.
HttpResponse Backend::vodPlayback(const HttpRequest &r, const QString &kind, const QString &id)
{
    HttpResponse error;
    const AccountStore::Account *a = authenticate(r, &error);
    if (!a)
        return error;
    bool locked = false;
    if (kind == QLatin1String("movie")) {
        const Catalog::Movie *m = m_catalog.movie(id);
        if (!m)
            return HttpResponse::error(404, QStringLiteral("Film bulunamadı."));
        locked = m->locked;
    } else if (kind == QLatin1String("episode")) {
        const Catalog::Episode *e = m_catalog.episode(id);
        if (!e)
            return HttpResponse::error(404, QStringLiteral("Bölüm bulunamadı."));
        locked = e->locked;
    } else {
        return HttpResponse::error(404, QStringLiteral("Bilinmeyen içerik türü."));
    }
    // Comes after the lookup, so an unknown id gives 404 and a known one without a subscription
    // 402, as for live channels.
    if (!mayPlay(*a, &error))
        return error;
    if (locked)
        return HttpResponse::error(402, QStringLiteral("Bu içerik paketinize dahil değil."));
    QString track = r.queryValue(QStringLiteral("audioTrackId")).trimmed();
    // Without a choice the English track is selected, the same one that is reported as the
    // default. The selected track is part of the URL, so changing the language means asking for
    // playback again.
    if (track.isEmpty())
        track = QStringLiteral("eng");
    if (track != QLatin1String("eng") && track != QLatin1String("tur"))
        return badRequest(QStringLiteral("Ses izi bulunamadı."));
    return HttpResponse::json(
        200, QJsonObject{{QStringLiteral("url"), m_catalog.vodStreamUrl(kind, id, track)},
                         {QStringLiteral("transport"), QStringLiteral("http")},
                         {QStringLiteral("deliveryMode"), QStringLiteral("direct")},
                         {QStringLiteral("diagnosticsSessionId"), newSessionId()},
                         {QStringLiteral("audioTracks"), audioTracksJson()},
                         {QStringLiteral("defaultAudioTrackId"), QStringLiteral("eng")},
                         {QStringLiteral("selectedAudioTrackId"), track},
                         {QStringLiteral("durationSeconds"), m_media ? m_media->movieSeconds() : 0},
                         {QStringLiteral("headers"), QJsonObject{}},
                         {QStringLiteral("cookie"), QString()}});
}

// Takes a playback report from the client. It needs a valid token and a known item but no
// subscription, so failures on an account without a package can be reported too.
HttpResponse Backend::health(const HttpRequest &r, const QString &kind, const QString &id)
{
    HttpResponse error;
    const AccountStore::Account *a = authenticate(r, &error);
    if (!a)
        return error;
    // The kind is "live" from one route and a path segment from the other; a kind outside the
    // three counts as unknown content.
    const bool known = kind == QLatin1String("live")      ? m_catalog.channel(id) != nullptr
                       : kind == QLatin1String("movie")   ? m_catalog.movie(id) != nullptr
                       : kind == QLatin1String("episode") ? m_catalog.episode(id) != nullptr
                                                          : false;
    if (!known)
        return HttpResponse::error(404, QStringLiteral("İçerik bulunamadı."));
    const auto body = objectBody(r, &error);
    if (!body)
        return error;
    QString event;
    if (!stringField(*body, "event", true, 64, &event, &error))
        return error;
    if (event.isEmpty())
        return badRequest(QStringLiteral("Eksik alan: event"));
    // Counted even when no log is open, so control() shows that reports arrive without a log file.
    ++m_healthEvents;
    if (m_healthLog.isOpen()) {
        const QJsonObject line{{QStringLiteral("receivedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                               {QStringLiteral("accountId"), a->id},
                               {QStringLiteral("contentKind"), kind},
                               {QStringLiteral("contentId"), id},
                               {QStringLiteral("report"), *body}};
        // One compact JSON object on each line. The client's body is nested under "report", so its
        // keys cannot overwrite the server's own.
        m_healthLog.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        // Flushed after each report, so another program can follow the log while the server runs.
        m_healthLog.flush();
    }
    return HttpResponse::json(202, QJsonObject{{QStringLiteral("received"), true}});
}

// ---- media, artwork, downloads -------------------------------------------------------------

HttpResponse Backend::livePlaylist(const QString &channelId)
{
    const Catalog::Channel *c = m_catalog.channel(channelId);
    if (!c)
        return HttpResponse::error(404, QStringLiteral("Kanal bulunamadı."));
    // Null when the server runs without media, and not ready while there is nothing to serve. Both
    // give 503 and not 404, as the channel itself exists.
    if (!m_media || !m_media->isReady())
        return HttpResponse::error(503, QStringLiteral("Demo medyası hazır değil."));
    // A stream is ended for all channels by the general switch or for a single one by its id;
    // control() can change either while players are connected.
    const bool ended = m_options.liveEnds || m_options.liveEndsChannels.contains(channelId);
    HttpResponse resp = HttpResponse::bytes(
        200, "application/vnd.apple.mpegurl",
        Hls::livePlaylist(QDateTime::currentMSecsSinceEpoch(), m_media->segmentMs(), m_options.liveWindowSegments, ended));
    // The window moves with the clock, so a stored copy would keep a player on old segments.
    resp.setHeader("Cache-Control", "no-cache, no-store");
    return resp;
}

HttpResponse Backend::liveSegment(const QString &channelId, const QString &name)
{
    const Catalog::Channel *c = m_catalog.channel(channelId);
    if (!c)
        return HttpResponse::error(404, QStringLiteral("Kanal bulunamadı."));
    if (!m_media || !m_media->isReady())
        return HttpResponse::error(503, QStringLiteral("Demo medyası hazır değil."));
    bool ok = false;
    // The name must be a number followed by ".ts": "1234.ts" gives 1234. Without that ending ok
    // stays false, so such names end in the 404 below.
    const qint64 sequence = name.endsWith(QLatin1String(".ts")) ? name.chopped(3).toLongLong(&ok) : -1;
    if (!ok || sequence < 0)
        return HttpResponse::error(404, QStringLiteral("Segment bulunamadı."));
    // Channels share the media variants that exist, and the remainder wraps the number: with 3
    // variants a channel with variant 7 gets 1.
    const int variant = c->mediaVariant % m_media->liveVariantCount();
    HttpResponse resp = HttpResponse::bytes(200, "video/mp2t", m_media->liveSegment(variant, sequence));
    resp.setHeader("Cache-Control", "max-age=60");
    return resp;
}

// Describes a file to send, whole or as one byte range, without reading it: only path, offset and
// length are set. In a file of 1000 bytes "bytes=200-" gives offset 200 and length 800, and
// "bytes=900-5000" is cut to 900-999.
static HttpResponse fileResponse(const HttpRequest &r, const QString &path, const QByteArray &contentType)
{
    const qint64 size = QFileInfo(path).size();
    HttpResponse resp;
    resp.filePath = path;
    resp.fileSize = size;
    resp.fileOffset = 0;
    resp.fileLength = size;
    resp.setHeader("Content-Type", contentType);
    resp.setHeader("Accept-Ranges", "bytes");
    const QByteArray range = r.header("range").trimmed();
    // One byte range ("a-b", "a-" or "-n"); anything else is answered with the whole file.
    static const QRegularExpression re(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    const auto m = re.match(QString::fromLatin1(range));
    // "bytes=-" matches the pattern with both numbers empty and is ruled out here, so it gets the
    // whole file with a 200.
    if (!range.isEmpty() && m.hasMatch() && !(m.captured(1).isEmpty() && m.captured(2).isEmpty())) {
        qint64 first = 0, last = size - 1;
        if (m.captured(1).isEmpty()) {
            // A suffix counts from the end: "-100" of 1000 bytes starts at 900. A suffix longer
            // than the file starts at 0 instead of going negative.
            first = qMax<qint64>(0, size - m.captured(2).toLongLong());
        } else {
            first = m.captured(1).toLongLong();
            if (!m.captured(2).isEmpty())
                last = qMin(last, m.captured(2).toLongLong());
        }
        // Catches a start at or past the end, a reversed range such as "500-200" and the suffix
        // "-0", whose start equals the size. The 416 names the real size so that the client can
        // ask again.
        if (first >= size || first > last) {
            HttpResponse bad = HttpResponse::error(416, QStringLiteral("İstenen aralık dosyanın dışında."));
            bad.setHeader("Content-Range", "bytes */" + QByteArray::number(size));
            return bad;
        }
        resp.status = 206;
        resp.fileOffset = first;
        // Both ends are inclusive, hence the added one: 0-99 is 100 bytes.
        resp.fileLength = last - first + 1;
        resp.setHeader("Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
                                            + QByteArray::number(size));
    }
    return resp;
}

// Serves a film or episode. The id only has to exist: the file is chosen by the audio language
// alone, so all titles play the same recording.
HttpResponse Backend::vodFile(const HttpRequest &r, const QString &kind, const QString &file)
{
    if (!file.endsWith(QLatin1String(".mkv")))
        return HttpResponse::error(404, QStringLiteral("Dosya bulunamadı."));
    const QString id = file.chopped(4);
    const bool known = kind == QLatin1String("movie")     ? m_catalog.movie(id) != nullptr
                       : kind == QLatin1String("episode") ? m_catalog.episode(id) != nullptr
                                                          : false;
    if (!known)
        return HttpResponse::error(404, QStringLiteral("İçerik bulunamadı."));
    if (!m_media || !m_media->isReady())
        return HttpResponse::error(503, QStringLiteral("Demo medyası hazır değil."));
    const QString audio = r.queryValue(QStringLiteral("audio")).trimmed();
    // An empty value is allowed and passed on as it is; other values must be one of the two track
    // ids.
    if (!audio.isEmpty() && audio != QLatin1String("eng") && audio != QLatin1String("tur"))
        return badRequest(QStringLiteral("Ses izi bulunamadı."));
    return fileResponse(r, m_media->movieFile(audio), "video/x-matroska");
}

// Serves a generated poster or logo. Each kind supplies title, caption and shape, and the picture
// is painted only after the ETag check has failed to save the work.
HttpResponse Backend::artworkFile(const HttpRequest &r, const QString &kind, const QString &file)
{
    if (!file.endsWith(QLatin1String(".png")))
        return HttpResponse::error(404, QStringLiteral("Görsel bulunamadı."));
    const QString id = file.chopped(4);
    QString title, caption;
    Artwork::Kind artKind = Artwork::Kind::Poster;
    if (kind == QLatin1String("logo")) {
        const Catalog::Channel *c = m_catalog.channel(id);
        if (!c)
            return HttpResponse::error(404, QStringLiteral("Görsel bulunamadı."));
        // Indexed by the channel's quality rank, so its order matters: 1 is SD and 4 is 4K. Rank 0
        // or anything above 4 gets the live caption instead.
        static const char *const quality[] = {"", "SD", "HD", "FHD", "4K"};
        // A ranked channel's title ends with its quality word, which goes into the caption.
        // Leaving out the last word turns "Demo Spor HD" into "Demo Spor".
        title = c->qualityRank > 0 ? c->title.section(QLatin1Char(' '), 0, -2) : c->title;
        caption = c->qualityRank > 0 && c->qualityRank < 5 ? QLatin1String(quality[c->qualityRank]) : QStringLiteral("CANLI");
        artKind = Artwork::Kind::Logo;
    } else if (kind == QLatin1String("movie")) {
        const Catalog::Movie *m = m_catalog.movie(id);
        if (!m)
            return HttpResponse::error(404, QStringLiteral("Görsel bulunamadı."));
        title = m->title;
        caption = QStringLiteral("%1 · %2").arg(m->groupTitle).arg(m->year);
    } else if (kind == QLatin1String("series")) {
        const Catalog::Series *s = m_catalog.seriesById(id);
        if (!s)
            return HttpResponse::error(404, QStringLiteral("Görsel bulunamadı."));
        title = s->title;
        caption = QStringLiteral("%1 · %2 sezon").arg(s->groupTitle).arg(s->seasons.size());
        artKind = Artwork::Kind::SeriesPoster;
    } else {
        return HttpResponse::error(404, QStringLiteral("Görsel bulunamadı."));
    }
    // Derived from kind, id and title and not from the image bytes, so it is known without
    // painting. MD5 serves only as a short fingerprint here, cut to 16 hex digits, and the quotes
    // are part of the header's format.
    const QByteArray etag = "\"" + QCryptographicHash::hash((kind + QLatin1Char('/') + id + title).toUtf8(),
                                                            QCryptographicHash::Md5).toHex().left(16) + "\"";
    // The client's copy still matches, so it gets a 304 without a body. The tag is repeated for
    // its next request.
    if (r.header("if-none-match") == etag) {
        HttpResponse notModified;
        notModified.status = 304;
        notModified.setHeader("ETag", etag);
        return notModified;
    }
    // The key given to the artwork includes the kind, so a film and a series with the same id do
    // not share a picture.
    HttpResponse resp = HttpResponse::bytes(200, "image/png", m_artwork.png(artKind, kind + QLatin1Char('/') + id, title, caption));
    resp.setHeader("Cache-Control", "public, max-age=86400");
    resp.setHeader("ETag", etag);
    return resp;
}

// Serves the installer on offer. The requested name is only compared with the expected one and is
// not used to build a path, so no other file can be fetched here.
HttpResponse Backend::download(const HttpRequest &r, const QString &name)
{
    // Without an offered version there is nothing to download, even if an installer file was
    // configured.
    if (m_options.offerUpdate.isEmpty())
        return HttpResponse::error(404, QStringLiteral("Dosya bulunamadı."));
    const QString installer = installerName();
    if (!m_options.updateFile.isEmpty()) {
        // A real installer given on the command line (its signature goes with the offer).
        if (name == installer)
            return fileResponse(r, m_options.updateFile, "application/octet-stream");
        return HttpResponse::error(404, QStringLiteral("Dosya bulunamadı."));
    }
    if (name != installer)
        return HttpResponse::error(404, QStringLiteral("Dosya bulunamadı."));
    HttpResponse resp = HttpResponse::bytes(200, "application/octet-stream", installerBytes());
    resp.setHeader("Content-Disposition", "attachment; filename=\"" + installer.toUtf8() + "\"");
    return resp;
}

// ---- control -----------------------------------------------------------------------------

QJsonObject Backend::controlState() const
{
    // A snapshot of what can be switched and counted, sent for a GET and again after each accepted
    // POST, so a script sees the result of its change at once.
    return QJsonObject{{QStringLiteral("faults"), m_faults.toJson()},
                       {QStringLiteral("liveEnds"), m_options.liveEnds},
                       {QStringLiteral("liveEndsChannels"), QJsonArray::fromStringList(m_options.liveEndsChannels)},
                       {QStringLiteral("offerUpdate"), m_options.offerUpdate},
                       {QStringLiteral("demoInstallerKey"), DemoInstaller::publicKeyHex()},
                       {QStringLiteral("accounts"), m_store.accountCount()},
                       {QStringLiteral("healthEvents"), m_healthEvents},
                       {QStringLiteral("healthLog"), m_options.healthLogPath},
                       {QStringLiteral("stateFile"), m_store.statePath()},
                       {QStringLiteral("channels"), int(m_catalog.channels().size())},
                       {QStringLiteral("movies"), int(m_catalog.movies().size())},
                       {QStringLiteral("series"), int(m_catalog.series().size())},
                       {QStringLiteral("mediaReady"), m_media && m_media->isReady()}};
}

// Reads or changes the server's behaviour at run time. A POST is handled in two halves, first
// checking and then applying, so a refused request leaves the state as it was.
HttpResponse Backend::control(const HttpRequest &r)
{
    // A disabled endpoint answers like an unknown address.
    if (!m_options.controlEnabled)
        return HttpResponse::error(404, QStringLiteral("İstenen adres bulunamadı."));
    if (r.method == "GET" || r.method == "HEAD")
        return HttpResponse::json(200, controlState());
    if (r.method != "POST") {
        HttpResponse resp = HttpResponse::error(405, QStringLiteral("Bu adres için izin verilmeyen yöntem."));
        resp.setHeader("Allow", "GET, HEAD, POST");
        return resp;
    }
    HttpResponse error;
    const auto body = objectBody(r, &error);
    if (!body)
        return error;
    // Each key handled below must be listed here, or the request is refused before it gets there.
    static const QStringList known = {
        QStringLiteral("clearFaults"), QStringLiteral("fault"), QStringLiteral("faults"),
        QStringLiteral("removeFault"), QStringLiteral("liveEnds"), QStringLiteral("liveEndsChannels"),
        QStringLiteral("expireRefreshTokens"), QStringLiteral("revokeRefreshTokens"),
        QStringLiteral("expireAccessTokens"), QStringLiteral("offerUpdate"), QStringLiteral("account"),
        QStringLiteral("approvePayment"), QStringLiteral("rejectPayment"), QStringLiteral("expirePayment")};
    // An unknown key is an error rather than ignored, so a misspelt switch does not look like a
    // successful change.
    for (auto it = body->begin(); it != body->end(); ++it) {
        if (!known.contains(it.key()))
            return badRequest(QStringLiteral("Unknown control key \"%1\". Known: %2").arg(it.key(), known.join(QStringLiteral(", "))));
    }
    // Validate everything before changing anything.
    QList<FaultRule> newFaults;
    // toArray() gives an empty list for a value that is no array; the check after it turns that
    // case into an error instead of silently adding nothing.
    QJsonArray faultList = body->value(QStringLiteral("faults")).toArray();
    if (body->contains(QStringLiteral("fault")))
        faultList.prepend(body->value(QStringLiteral("fault")));
    if (body->contains(QStringLiteral("faults")) && !body->value(QStringLiteral("faults")).isArray())
        return badRequest(QStringLiteral("\"faults\" must be an array"));
    for (const QJsonValue &v : faultList) {
        QString why;
        // A rule may be written as text or as an object. Any other type leaves why empty, and the
        // message then says what was expected.
        std::optional<FaultRule> rule = v.isString() ? FaultRule::parse(v.toString(), &why)
                                        : v.isObject() ? FaultRule::fromJson(v.toObject(), &why)
                                                       : std::nullopt;
        if (!rule)
            return badRequest(QStringLiteral("Bad fault: %1").arg(why.isEmpty() ? QStringLiteral("expected an object or ROUTE=SPEC") : why));
        newFaults.append(*rule);
    }
    // Checked by type because toBool() would quietly read the text "true" as false.
    for (const char *key : {"clearFaults", "liveEnds", "expireRefreshTokens", "revokeRefreshTokens", "expireAccessTokens"}) {
        const QJsonValue v = body->value(QLatin1String(key));
        if (!v.isUndefined() && !v.isBool())
            return badRequest(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
    }
    const QJsonValue ends = body->value(QStringLiteral("liveEndsChannels"));
    if (!ends.isUndefined() && !ends.isArray())
        return badRequest(QStringLiteral("\"liveEndsChannels\" must be an array of channel ids"));
    const QJsonValue offer = body->value(QStringLiteral("offerUpdate"));
    if (!offer.isUndefined() && !offer.isString())
        return badRequest(QStringLiteral("\"offerUpdate\" must be a version text (empty for none)"));
    const QJsonValue removeFault = body->value(QStringLiteral("removeFault"));
    if (!removeFault.isUndefined() && !removeFault.isDouble())
        return badRequest(QStringLiteral("\"removeFault\" must be a fault id"));

    // Found during the checks and used again in the second half; it stays null when the request
    // does not concern an account.
    AccountStore::Account *account = nullptr;
    const QJsonObject accountChange = body->value(QStringLiteral("account")).toObject();
    if (body->contains(QStringLiteral("account"))) {
        const QString code = accountChange.value(QStringLiteral("code")).toString().toUpper().remove(QLatin1Char(' '));
        const QString id = accountChange.value(QStringLiteral("id")).toString();
        // The code wins when both are given; the id is used only without a code.
        account = !code.isEmpty() ? m_store.accountByCode(code) : m_store.accountById(id);
        if (!account)
            return HttpResponse::error(404, QStringLiteral("Account not found (give \"code\" or \"id\")"));
        const QString status = accountChange.value(QStringLiteral("status")).toString();
        if (!status.isEmpty() && status != QLatin1String("active") && status != QLatin1String("blocked"))
            return badRequest(QStringLiteral("\"status\" must be active or blocked"));
        const QString subscription = accountChange.value(QStringLiteral("subscription")).toString();
        if (!subscription.isEmpty() && subscription != QLatin1String("active") && subscription != QLatin1String("inactive"))
            return badRequest(QStringLiteral("\"subscription\" must be active or inactive"));
        const QString slug = accountChange.value(QStringLiteral("package")).toString();
        if (!slug.isEmpty() && !packageBySlug(slug))
            return badRequest(QStringLiteral("unknown package"));
    }
    const QString approveId = body->value(QStringLiteral("approvePayment")).toString();
    const QString rejectId = body->value(QStringLiteral("rejectPayment")).toString();
    const QString expireId = body->value(QStringLiteral("expirePayment")).toString();
    // All three ids are looked up before any is applied, so one wrong id keeps the other two from
    // being changed.
    for (const QString &pid : {approveId, rejectId, expireId}) {
        if (!pid.isEmpty() && !m_store.paymentRequest(pid))
            return HttpResponse::error(404, QStringLiteral("Payment request not found"));
    }

    // Clearing and removing come before adding, so a single request with clearFaults and faults
    // replaces the whole set and keeps its new rules.
    if (body->value(QStringLiteral("clearFaults")).toBool())
        m_faults.clear();
    if (!removeFault.isUndefined())
        m_faults.remove(removeFault.toInt());
    for (const FaultRule &rule : newFaults)
        m_faults.add(rule);
    // Tests for the key and not for the value, because false is a real setting here. For the
    // switches that trigger an action, false and absent both mean do nothing.
    if (body->contains(QStringLiteral("liveEnds")))
        m_options.liveEnds = body->value(QStringLiteral("liveEnds")).toBool();
    if (ends.isArray()) {
        // The new list replaces the old one, so an empty array turns off the end of the stream for
        // all listed channels.
        m_options.liveEndsChannels.clear();
        for (const QJsonValue &v : ends.toArray())
            m_options.liveEndsChannels.append(v.toString());
    }
    if (offer.isString())
        m_options.offerUpdate = offer.toString().trimmed();
    if (body->value(QStringLiteral("expireRefreshTokens")).toBool())
        m_store.expireAllRefreshTokens();
    if (body->value(QStringLiteral("revokeRefreshTokens")).toBool())
        m_store.revokeAllRefreshTokens();
    if (body->value(QStringLiteral("expireAccessTokens")).toBool())
        m_store.expireAllAccessTokens();
    if (account) {
        const QString status = accountChange.value(QStringLiteral("status")).toString();
        // Takes effect with the account's next request, since handlers read the status each time
        // and do not keep it in the token.
        if (!status.isEmpty())
            account->status = status;
        const QString subscription = accountChange.value(QStringLiteral("subscription")).toString();
        const QString slug = accountChange.value(QStringLiteral("package")).toString(QStringLiteral("paket-1-ay"));
        if (subscription == QLatin1String("inactive"))
            m_store.deactivate(*account);
        else if (subscription == QLatin1String("active"))
            m_store.activatePackage(*account, slug, QString::fromUtf8(packageBySlug(slug)->title),
                                    accountChange.value(QStringLiteral("days")).toInt(30));
        // Tests for the key so that false can take the flag away again.
        if (accountChange.contains(QStringLiteral("hasAssignedLink")))
            account->hasAssignedLink = accountChange.value(QStringLiteral("hasAssignedLink")).toBool();
    }
    if (AccountStore::PaymentRequest *p = approveId.isEmpty() ? nullptr : m_store.paymentRequest(approveId)) {
        p->status = QStringLiteral("approved");
        // The package is looked up by the slug stored in the request. The period is 30 days for
        // each month, so three months give 90 days. If the account or the package no longer
        // exists, the request is still marked approved and nothing is activated.
        const PackageDef *package = packageBySlug(p->packageSlug);
        if (AccountStore::Account *owner = m_store.accountById(p->accountId); owner && package)
            m_store.activatePackage(*owner, p->packageSlug, QString::fromUtf8(package->title), package->months * 30);
    }
    if (AccountStore::PaymentRequest *p = rejectId.isEmpty() ? nullptr : m_store.paymentRequest(rejectId))
        p->status = QStringLiteral("rejected");
    if (AccountStore::PaymentRequest *p = expireId.isEmpty() ? nullptr : m_store.paymentRequest(expireId))
        p->status = QStringLiteral("expired");
    // Saves the store's changes. Fault rules, stream endings and the offered version are held in
    // this object and its options, not in the store.
    persist();
    return HttpResponse::json(200, controlState());
}
