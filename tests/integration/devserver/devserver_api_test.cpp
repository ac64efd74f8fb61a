// The demo backend against the contract the client relies on: the real server process,
// real HTTP over loopback, the keys and types each reply must carry, the refresh rules,
// bad input answered with a 4xx and a JSON message, the fault switches and the state file.

#include "tests/support/devserver_fixture.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QSet>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <sodium.h>

namespace {

// Checks each listed key for its JSON type. A missing key reads as Undefined and a null as Null,
// so both fail against a named type such as String. Keys that are not listed are ignored, so the
// server may send more than the contract asks. QFAIL returns from this helper alone: the first
// mismatch ends the check of this object and marks the running test failed, while the calling test
// goes on with its next statement.
void verifyTypes(const QJsonObject &o, const QList<QPair<const char *, QJsonValue::Type>> &keys, const QString &what)
{
    // The message prints both types as their enum numbers, followed by the whole object in compact
    // form, so a failed run shows what the server sent without a rerun.
    for (const auto &k : keys) {
        const QJsonValue v = o.value(QLatin1String(k.first));
        if (v.type() != k.second)
            QFAIL(qPrintable(QStringLiteral("%1: key \"%2\" has type %3, expected %4 in %5")
                                 .arg(what, QLatin1String(k.first))
                                 .arg(int(v.type()))
                                 .arg(int(k.second))
                                 .arg(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)))));
    }
}

// Reduces a title to lower-case letters without accents, so that expected values can be written in
// ASCII. "TR: Çocuk" becomes "tr: cocuk". Characters that have no decomposition, such as the
// dotless ı, pass through as they are.
QString asciiFold(const QString &s)
{
    // Decomposition has to come before the filter: it splits Ç into C and the combining cedilla
    // U+0327, which lies inside 0x300 to 0x36f and is dropped. Without it the letter would be a
    // single code point outside that range and would stay accented.
    QString out;
    for (const QChar c : s.normalized(QString::NormalizationForm_KD))
        if (c.unicode() < 0x300 || c.unicode() > 0x36f)
            out.append(c);
    return out.toLower();
}

} // namespace

// Qt Test runs the private slots in the order declared here, initTestCase first, and calls a slot
// ending in _data to fill the rows of the test it is named after. Most tests talk to the one
// server started in initTestCase, so control switches, payments and expired tokens left behind by
// one slot are seen by the next. Tests that need other command-line options, or that stop the
// server, start their own in a separate directory.
class DevServerApiTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registrationAndSignIn();
    void refreshRotatesAndEnds();
    void accountPackagesAndPayments();
    void trialGrantsSubscription();
    void liveCatalogue();
    void liveFilters_data();
    void liveFilters();
    void movieAndSeriesCatalogues();
    void playbackResolution();
    void healthEventsAreLogged();
    void badInput_data();
    void badInput();
    void malformedHttp();
    void artwork();
    void faultSwitches();
    void updateOffer();
    void stateSurvivesRestart();

private:
    // Declared before m_server, so it is destroyed after it: the directory given to the server is
    // still there when the server object goes away. The health log is read from here as well.
    QTemporaryDir m_dir;
    DevServer m_server;
    // Sign-up reply of the shared account, with at least an access and a refresh token. It is
    // replaced at the end of refreshRotatesAndEnds, so copies of its tokens must not be kept
    // across slots.
    QJsonObject m_session;
    // Reads the session anew on each call, so tests pick up the replacement session without
    // further work.
    QString token() const { return m_session.value(QStringLiteral("accessToken")).toString(); }
};

// Starts the shared server and signs up the shared account. Qt Test skips the other test slots
// when this one fails, so they can take a running server and a token for granted.
void DevServerApiTest::initTestCase()
{
    // The path of the server program comes from outside the test. Checking it first gives a clear
    // message instead of a failed start.
    QVERIFY2(!DevServer::binary().isEmpty(), "CORVALE_DEVSERVER is not set");
    QVERIFY(m_dir.isValid());
    DEVSERVER_START(m_server, m_dir.path());
    m_session = m_server.signUp();
    QVERIFY(!token().isEmpty());
}

// Follows a new device through the two steps of getting in: registration hands out a code, and the
// code is then traded for a token pair. The profile read with that token must show the same code,
// which ties the session to the registered account.
void DevServerApiTest::registrationAndSignIn()
{
    // Registration may answer with any 2xx status, while the login below must answer exactly 200.
    const DevReply reg = m_server.post(QStringLiteral("/auth/register-anon"),
                                       {{QStringLiteral("deviceName"), QStringLiteral("Corvale Native Qt")},
                                        {QStringLiteral("platform"), QStringLiteral("windows-native-qt")},
                                        {QStringLiteral("installationId"), QStringLiteral("abc")}});
    QVERIFY(reg.status >= 200 && reg.status < 300);
    const QString code = reg.json().value(QStringLiteral("zizuzirizoCode")).toString();
    // The code is sixteen capital letters or digits without separators. The code itself is the
    // failure message, so a wrong shape can be seen in the log.
    QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z0-9]{16}$")).match(code).hasMatch(), qPrintable(code));
    // A second registration has to yield a different code. If codes repeated, two devices would
    // end up on one account.
    const QString second = m_server.post(QStringLiteral("/auth/register-anon"),
                                         {{QStringLiteral("deviceName"), QStringLiteral("x")},
                                          {QStringLiteral("platform"), QStringLiteral("y")},
                                          {QStringLiteral("installationId"), QStringLiteral("z")}})
                               .json().value(QStringLiteral("zizuzirizoCode")).toString();
    QVERIFY(second != code);

    const DevReply login = m_server.post(QStringLiteral("/auth/login-by-code"),
                                         {{QStringLiteral("code"), code},
                                          {QStringLiteral("deviceName"), QStringLiteral("Corvale Native Qt")},
                                          {QStringLiteral("platform"), QStringLiteral("windows-native-qt")},
                                          {QStringLiteral("installationId"), QStringLiteral("abc")}});
    QCOMPARE(login.status, 200);
    verifyTypes(login.json(), {{"accessToken", QJsonValue::String}, {"refreshToken", QJsonValue::String}}, "login");
    const QString access = login.json().value(QStringLiteral("accessToken")).toString();

    const DevReply me = m_server.get(QStringLiteral("/me"), access);
    QCOMPARE(me.status, 200);
    const QJsonObject user = me.json().value(QStringLiteral("user")).toObject();
    // The names and types here are the contract for the profile. activePackage must be an object
    // even though its own fields are checked separately below.
    verifyTypes(user, {{"id", QJsonValue::String},
                       {"status", QJsonValue::String},
                       {"hasActiveSubscription", QJsonValue::Bool},
                       {"activePackage", QJsonValue::Object},
                       {"zizuzirizoCode", QJsonValue::String},
                       {"hasAssignedLink", QJsonValue::Bool}},
                "user");
    QCOMPARE(user.value(QStringLiteral("zizuzirizoCode")).toString(), code);
    QCOMPARE(user.value(QStringLiteral("status")).toString(), QStringLiteral("active"));
    // JSON has one number type, which Qt reports as Double, so a whole number of days is checked
    // as Double too.
    verifyTypes(user.value(QStringLiteral("activePackage")).toObject(),
                {{"title", QJsonValue::String}, {"remainingDays", QJsonValue::Double}}, "activePackage");
    verifyTypes(me.json().value(QStringLiteral("contact")).toObject(),
                {{"whatsapp", QJsonValue::String}, {"telegram", QJsonValue::String}}, "contact");

    // The code is matched whatever its case or grouping; a wrong code is refused.
    QCOMPARE(m_server.post(QStringLiteral("/auth/login-by-code"),
                           {{QStringLiteral("code"), code.toLower().insert(4, QLatin1Char(' '))}}).status, 200);
    // Sixteen letters have the right shape, so this gets past the format check and fails on the
    // lookup with 401. A code that is too short gets 400 instead, as the rows of badInput_data
    // show.
    const DevReply wrong = m_server.post(QStringLiteral("/auth/login-by-code"), {{QStringLiteral("code"), QStringLiteral("ZZZZZZZZZZZZZZZZ")}});
    QCOMPARE(wrong.status, 401);
    QVERIFY(!wrong.message().isEmpty());
}

// Walks through the life of a refresh token: used once, used twice, unknown and expired. The
// client tells these apart by the "reason" field, since all the refusals share the status 401. The
// accounts are signed up here because reuse ends a session for good, which must not happen to the
// shared one.
void DevServerApiTest::refreshRotatesAndEnds()
{
    const QJsonObject session = m_server.signUp();
    const QString first = session.value(QStringLiteral("refreshToken")).toString();
    const DevReply rotated = m_server.post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refreshToken"), first}});
    QCOMPARE(rotated.status, 200);
    verifyTypes(rotated.json(), {{"accessToken", QJsonValue::String}, {"refreshToken", QJsonValue::String}, {"user", QJsonValue::Object}},
                "refresh");
    const QString second = rotated.json().value(QStringLiteral("refreshToken")).toString();
    // Each refresh hands out a new refresh token and spends the old one. The access token that
    // comes with it must work straight away, which the next request proves.
    QVERIFY(second != first);
    QCOMPARE(m_server.get(QStringLiteral("/me"), rotated.json().value(QStringLiteral("accessToken")).toString()).status, 200);

    // A rotated token used again ends the whole session: the newer token dies with it.
    const DevReply reused = m_server.post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refreshToken"), first}});
    QCOMPARE(reused.status, 401);
    QCOMPARE(reused.json().value(QStringLiteral("reason")).toString(), QStringLiteral("revoked"));
    // The second token was never used before this call. It is refused as "revoked" and not as
    // unknown, because the reuse of the first token ended the session both belong to.
    QCOMPARE(m_server.post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refreshToken"), second}})
                 .json().value(QStringLiteral("reason")).toString(),
             QStringLiteral("revoked"));

    const DevReply unknown = m_server.post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refreshToken"), QStringLiteral("rt_nope")}});
    QCOMPARE(unknown.status, 401);
    QCOMPARE(unknown.json().value(QStringLiteral("reason")).toString(), QStringLiteral("invalid-refresh"));

    // Expired access tokens answer 401 until a refresh; expired refresh tokens say "expired".
    const QJsonObject other = m_server.signUp();
    // The switch hits access tokens that already exist, on the whole server and not just for this
    // account. Tokens issued afterwards are unaffected: the renewed one below gets 200.
    QCOMPARE(m_server.control({{QStringLiteral("expireAccessTokens"), true}}).status, 200);
    const DevReply stale = m_server.get(QStringLiteral("/me"), other.value(QStringLiteral("accessToken")).toString());
    QCOMPARE(stale.status, 401);
    const DevReply renewed = m_server.post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refreshToken"), other.value(QStringLiteral("refreshToken"))}});
    QCOMPARE(renewed.status, 200);
    QCOMPARE(m_server.get(QStringLiteral("/me"), renewed.json().value(QStringLiteral("accessToken")).toString()).status, 200);
    QCOMPARE(m_server.control({{QStringLiteral("expireRefreshTokens"), true}}).status, 200);
    // Uses the refresh token from the renewal, not the one from sign-up. That older one was spent
    // by the refresh above and would count as reused, so it could not show the "expired" answer.
    const DevReply expired = m_server.post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refreshToken"), renewed.json().value(QStringLiteral("refreshToken"))}});
    QCOMPARE(expired.status, 401);
    QCOMPARE(expired.json().value(QStringLiteral("reason")).toString(), QStringLiteral("expired"));

    // This has to stay after both control calls, so that the new token pair is issued later than
    // the expiry. The slots that follow depend on it through token().
    m_session = m_server.signUp(); // the shared session's access token was expired above
}

// Reads the public price and payment lists, files two payment reports for the shared account and
// lets the control endpoint decide on them. Details taken from the lists, such as an asset that
// has a wallet, feed the requests further down.
void DevServerApiTest::accountPackagesAndPayments()
{
    const DevReply settings = m_server.get(QStringLiteral("/settings/public"));
    QCOMPARE(settings.status, 200);
    verifyTypes(settings.json(), {{"supportWhatsappUrl", QJsonValue::String}, {"supportTelegramUrl", QJsonValue::String}}, "settings");

    const QJsonArray packages = m_server.get(QStringLiteral("/admin/packages/public")).json().value(QStringLiteral("items")).toArray();
    // Collected and sorted, so the server may list the packages in whatever order it likes. A
    // missing, extra or doubled duration still fails the comparison with 1, 3, 6 and 12.
    QList<int> months;
    for (const QJsonValue &v : packages) {
        verifyTypes(v.toObject(), {{"slug", QJsonValue::String}, {"title", QJsonValue::String},
                                   {"priceLabel", QJsonValue::String}, {"durationMonths", QJsonValue::Double}}, "package");
        months.append(v.toObject().value(QStringLiteral("durationMonths")).toInt());
    }
    std::sort(months.begin(), months.end());
    QCOMPARE(months, (QList<int>{1, 3, 6, 12}));

    const QJsonArray methods = m_server.get(QStringLiteral("/payment-methods/public")).json().value(QStringLiteral("items")).toArray();
    // Both stay empty objects if the id is not in the list. The type check for the bank details
    // then fails on its first key, and the crypto part fails on the wallet checks.
    QJsonObject bank, crypto;
    for (const QJsonValue &v : methods) {
        verifyTypes(v.toObject(), {{"id", QJsonValue::String}, {"enabled", QJsonValue::Bool}, {"label", QJsonValue::String}}, "method");
        if (v.toObject().value(QStringLiteral("id")) == QStringLiteral("bank-transfer-eft"))
            bank = v.toObject();
        if (v.toObject().value(QStringLiteral("id")) == QStringLiteral("crypto"))
            crypto = v.toObject();
    }
    verifyTypes(bank.value(QStringLiteral("bankTransfer")).toObject(),
                {{"recipientName", QJsonValue::String}, {"iban", QJsonValue::String}, {"bankName", QJsonValue::String}}, "bankTransfer");
    // The asset list has to contain both kinds: at least one asset with an empty wallet address,
    // and at least one with an address. The first of the latter is remembered and used for the
    // crypto payment below.
    QString walletAsset;
    int withoutWallet = 0;
    for (const QJsonValue &v : crypto.value(QStringLiteral("cryptoAssets")).toArray()) {
        const QJsonObject a = v.toObject();
        verifyTypes(a, {{"id", QJsonValue::String}, {"label", QJsonValue::String}, {"symbol", QJsonValue::String},
                        {"walletAddress", QJsonValue::String}}, "asset");
        if (a.value(QStringLiteral("walletAddress")).toString().isEmpty())
            ++withoutWallet;
        else if (walletAsset.isEmpty())
            walletAsset = a.value(QStringLiteral("id")).toString();
    }
    QVERIFY(withoutWallet > 0);
    QVERIFY(!walletAsset.isEmpty());

    // Holds because the shared account was created at the end of refreshRotatesAndEnds and has
    // reported no payment since. A slot placed in between that files one would break this check
    // and the count of two below.
    QVERIFY(m_server.get(QStringLiteral("/me/payment-requests"), token()).json().value(QStringLiteral("items")).toArray().isEmpty());
    QCOMPARE(m_server.post(QStringLiteral("/me/payment-requests"),
                           {{QStringLiteral("packageSlug"), QStringLiteral("paket-6-ay")},
                            {QStringLiteral("paymentMethodId"), QStringLiteral("crypto")},
                            {QStringLiteral("cryptoAssetId"), walletAsset}}, token()).status, 201);
    // A bank transfer needs no asset id, whereas the crypto method is refused without one, as
    // badInput_data shows. The order of the two requests matters, because the list is checked for
    // newest first.
    QCOMPARE(m_server.post(QStringLiteral("/me/payment-requests"),
                           {{QStringLiteral("packageSlug"), QStringLiteral("paket-12-ay")},
                            {QStringLiteral("paymentMethodId"), QStringLiteral("bank-transfer-eft")}}, token()).status, 201);
    const QJsonArray mine = m_server.get(QStringLiteral("/me/payment-requests"), token()).json().value(QStringLiteral("items")).toArray();
    QCOMPARE(mine.size(), 2);
    for (const QJsonValue &v : mine)
        verifyTypes(v.toObject(), {{"packageTitle", QJsonValue::String}, {"status", QJsonValue::String}, {"createdAt", QJsonValue::String}}, "request");
    QCOMPARE(mine.first().toObject().value(QStringLiteral("packageTitle")).toString(), QStringLiteral("12 Aylık Paket")); // newest first
    // The control endpoint decides on reports: rejected and expired ones say so, code and text.
    QCOMPARE(m_server.control({{QStringLiteral("rejectPayment"), mine.at(0).toObject().value(QStringLiteral("id"))},
                               {QStringLiteral("expirePayment"), mine.at(1).toObject().value(QStringLiteral("id"))}}).status, 200);
    const QJsonArray decided = m_server.get(QStringLiteral("/me/payment-requests"), token()).json().value(QStringLiteral("items")).toArray();
    // statusCode is the stable value to compare in code, while status is the Turkish text to show.
    // Both are checked so that they cannot drift apart.
    QCOMPARE(decided.at(0).toObject().value(QStringLiteral("statusCode")).toString(), QStringLiteral("rejected"));
    QCOMPARE(decided.at(0).toObject().value(QStringLiteral("status")).toString(), QStringLiteral("Reddedildi"));
    QCOMPARE(decided.at(1).toObject().value(QStringLiteral("statusCode")).toString(), QStringLiteral("expired"));
    QCOMPARE(decided.at(1).toObject().value(QStringLiteral("status")).toString(), QStringLiteral("Süresi doldu"));
    // A payment id that does not exist is answered with 404 and is not silently accepted.
    QCOMPARE(m_server.control({{QStringLiteral("expirePayment"), QStringLiteral("pay-none")}}).status, 404);
    // Another account sees none of them.
    QVERIFY(m_server.get(QStringLiteral("/me/payment-requests"), m_server.signUp().value(QStringLiteral("accessToken")).toString())
                .json().value(QStringLiteral("items")).toArray().isEmpty());
}

// Takes one account through its subscription states: active on sign-up, switched off, active again
// through a trial, and finally blocked. It uses an account of its own, as the last step would cut
// the shared one off from the catalogue.
void DevServerApiTest::trialGrantsSubscription()
{
    const QJsonObject s = m_server.signUp();
    const QString access = s.value(QStringLiteral("accessToken")).toString();
    // A new account already has an active subscription, so a trial request conflicts with it and
    // gets 409.
    QCOMPARE(m_server.post(QStringLiteral("/me/trial-request"), {}, access).status, 409); // already active
    // The control endpoint finds the account by its code. The subscription is turned off while the
    // access token stays valid, so the calls below can go on using it.
    QCOMPARE(m_server.control({{QStringLiteral("account"), QJsonObject{{QStringLiteral("code"), s.value(QStringLiteral("code"))},
                                                                          {QStringLiteral("subscription"), QStringLiteral("inactive")}}}}).status, 200);
    QJsonObject user = m_server.get(QStringLiteral("/me"), access).json().value(QStringLiteral("user")).toObject();
    QCOMPARE(user.value(QStringLiteral("hasActiveSubscription")).toBool(), false);
    // Without a subscription the catalogue still lists, but nothing plays.
    const QJsonArray items = m_server.get(QStringLiteral("/me/catalog/live?pageSize=5"), access).json().value(QStringLiteral("items")).toArray();
    QVERIFY(!items.isEmpty());
    // Five rows are enough here: with the subscription off, each of them must be marked as not
    // playable.
    for (const QJsonValue &v : items)
        QCOMPARE(v.toObject().value(QStringLiteral("playbackAllowed")).toBool(), false);
    // 402 stands for content that is refused for want of a subscription. The movie id exists,
    // since badInput_data uses the same one to reach later checks, so this is not a 404 in
    // disguise.
    QCOMPARE(m_server.get(QStringLiteral("/me/native/vod/movie/mv-00001/playback?platform=x"), access).status, 402);

    QCOMPARE(m_server.post(QStringLiteral("/me/trial-request"), {{QStringLiteral("note"), QStringLiteral("Desktop native cihazindan test talebi")}}, access).status, 201);
    user = m_server.get(QStringLiteral("/me"), access).json().value(QStringLiteral("user")).toObject();
    QCOMPARE(user.value(QStringLiteral("hasActiveSubscription")).toBool(), true);
    QCOMPARE(m_server.post(QStringLiteral("/me/trial-request"), {}, access).status, 409); // one trial per account

    // A blocked account still reads its profile but gets no catalogue (and never a 401/403).
    QCOMPARE(m_server.control({{QStringLiteral("account"), QJsonObject{{QStringLiteral("code"), s.value(QStringLiteral("code"))},
                                                                          {QStringLiteral("status"), QStringLiteral("blocked")}}}}).status, 200);
    QCOMPARE(m_server.get(QStringLiteral("/me"), access).json().value(QStringLiteral("user")).toObject().value(QStringLiteral("status")).toString(),
             QStringLiteral("blocked"));
    const DevReply blocked = m_server.get(QStringLiteral("/me/catalog/live"), access);
    QCOMPARE(blocked.status, 423);
    QVERIFY(!blocked.message().isEmpty());
}

// Checks the channel list of the default server: the size of a page, the shape of its rows, the
// group counts, paging up to the end, and the rules for locked channels and quality variants.
void DevServerApiTest::liveCatalogue()
{
    const DevReply first = m_server.get(QStringLiteral("/me/catalog/live?page=1&pageSize=300"), token());
    QCOMPARE(first.status, 200);
    const QJsonObject page = first.json();
    const int total = page.value(QStringLiteral("total")).toInt();
    // The shared server is started without a --channels option, so this is the default number. The
    // paging numbers further down are worked out from it.
    QCOMPARE(total, 2000);
    const QJsonArray items = page.value(QStringLiteral("items")).toArray();
    QCOMPARE(items.size(), 300);
    for (const QJsonValue &v : items)
        verifyTypes(v.toObject(), {{"id", QJsonValue::String}, {"title", QJsonValue::String}, {"groupTitle", QJsonValue::String},
                                   {"logoUrl", QJsonValue::String}, {"streamUrl", QJsonValue::String},
                                   {"playbackAllowed", QJsonValue::Bool}, {"transport", QJsonValue::String},
                                   {"variantGroupKey", QJsonValue::String}, {"healthStatus", QJsonValue::String},
                                   {"isVerified", QJsonValue::Bool}, {"lastCheckedAt", QJsonValue::String}},
                    "channel");
    const QJsonArray groups = page.value(QStringLiteral("groups")).toArray();
    QVERIFY(groups.size() > 20);
    int groupSum = 0;
    for (const QJsonValue &v : groups) {
        verifyTypes(v.toObject(), {{"title", QJsonValue::String}, {"count", QJsonValue::Double}, {"kind", QJsonValue::String}}, "group");
        groupSum += v.toObject().value(QStringLiteral("count")).toInt();
    }
    // The counts add up to at most the 2000 channels, and to at least 1991 of them. A sum above
    // the total would mean that a channel was counted in two groups.
    QVERIFY(groupSum <= total && groupSum > total - 10); // a couple of channels carry no group

    // Pages tile the listing without gaps or repeats.
    QSet<QString> ids;
    int pageNo = 1;
    // The loop ends at the first empty page. With 300 rows a page, pages 1 to 6 hold 1800
    // channels, page 7 holds the last 200 and page 8 is empty, so pageNo stops at 8. A page past
    // the end is therefore an empty list and not an error.
    for (;; ++pageNo) {
        const QJsonArray part = m_server.get(QStringLiteral("/me/catalog/live?page=%1&pageSize=300").arg(pageNo), token())
                                    .json().value(QStringLiteral("items")).toArray();
        if (part.isEmpty())
            break;
        for (const QJsonValue &v : part)
            ids.insert(v.toObject().value(QStringLiteral("id")).toString());
    }
    QCOMPARE(ids.size(), total);
    QCOMPARE(pageNo, 8);

    // Locked channels and sibling variants are part of the catalogue.
    const QJsonArray all = m_server.get(QStringLiteral("/me/catalog/live?page=1&pageSize=1000"), token()).json().value(QStringLiteral("items")).toArray();
    // Collects the different quality ranks found under each variant key. A set is used so that two
    // variants with the same rank count once and do not pass for two qualities.
    QHash<QString, QSet<int>> ranksByKey;
    int locked = 0;
    for (const QJsonValue &v : all) {
        const QJsonObject c = v.toObject();
        // A locked channel must not reveal its stream address: the key is there, as the type check
        // above requires, but it is empty.
        if (!c.value(QStringLiteral("playbackAllowed")).toBool()) {
            ++locked;
            QVERIFY(c.value(QStringLiteral("streamUrl")).toString().isEmpty());
        }
        const QString key = c.value(QStringLiteral("variantGroupKey")).toString();
        // The rank falls back to -1 when the field is missing or is no number, and the check below
        // rejects that value. Channels without a key have no siblings and are left out.
        if (!key.isEmpty())
            ranksByKey[key].insert(c.value(QStringLiteral("qualityRank")).toInt(-1));
    }
    // Locked channels may be absent, but must stay below a quarter of the rows: fewer than 250 if
    // the page holds its full 1000.
    QVERIFY(locked == 0 || locked < all.size() / 4);
    QVERIFY(!ranksByKey.isEmpty());
    // Each key needs at least two different ranks among the rows just read. The siblings of a key
    // must therefore lie within the first 1000 channels, as a lone one on this page would fail.
    for (auto it = ranksByKey.cbegin(); it != ranksByKey.cend(); ++it)
        QVERIFY2(it.value().size() >= 2 && !it.value().contains(-1), qPrintable(it.key()));
}

// Each row gives a filter, an optional search word and the folded group titles that may come back.
// Without a search word the list has to be exact, because liveFilters also compares the number of
// groups seen with its length.
void DevServerApiTest::liveFilters_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("titles"); // every group title of the result is one of these (ASCII-folded)
    // A country filter gathers the bare "TR" group and those with the "TR:" prefix. The titles are
    // written as asciiFold returns them, hence "tr: cocuk" and "tr: muzik".
    QTest::newRow("country TR") << "country:TR" << ""
                                << QStringList{"tr", "tr: ulusal", "tr: spor", "tr: haber", "tr: sinema", "tr: belgesel",
                                               "tr: cocuk", "tr: muzik", "tr: yerel"};
    // Both ways of writing a prefix count for the country, with a colon as in "DE: Sport" and with
    // a hyphen as in "DE-Film".
    QTest::newRow("country DE prefixes") << "country:DE" << "" << QStringList{"de: sport", "de: nachrichten", "de-film"};
    QTest::newRow("family") << "family:LATIN AMERICA" << "" << QStringList{"latin america sports", "latin america"};
    QTest::newRow("family GERMANY") << "family:GERMANY" << "" << QStringList{"germany hd", "germany fhd"};
    // One filter value covers two differently written group titles, so this filter is not a plain
    // comparison of titles.
    QTest::newRow("adult titles merge") << "Adults" << "" << QStringList{"adults +18", "xxx:adults"};
    QTest::newRow("plain group") << "VIP Sports" << "" << QStringList{"vip sports"};
    // The slash belongs to the title. This row makes sure that it gets through the query string
    // and is not taken for a separator.
    QTest::newRow("slash group") << "7/24 Dizi" << "" << QStringList{"7/24 dizi"};
    // The filter and the search apply together. Of the nine TR groups listed above, the one whose
    // title contains the word is the only one allowed to remain.
    QTest::newRow("search in group") << "country:TR" << "spor" << QStringList{"tr: spor"};
}

// Runs one filter row against the channel list and checks the result from both sides: no row from
// a foreign group, and, when there is no search, no group of the filter missing.
void DevServerApiTest::liveFilters()
{
    QFETCH(QString, group);
    QFETCH(QString, search);
    QFETCH(QStringList, titles);
    // The query is built by QUrlQuery and sent fully encoded, so the space in a value like "VIP
    // Sports" travels as %20 and does not break the request line.
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("page"), QStringLiteral("1"));
    q.addQueryItem(QStringLiteral("pageSize"), QStringLiteral("1000"));
    if (!search.isEmpty())
        q.addQueryItem(QStringLiteral("search"), search);
    q.addQueryItem(QStringLiteral("group"), group);
    const QJsonObject page = m_server.get(QStringLiteral("/me/catalog/live?") + q.toString(QUrl::FullyEncoded), token()).json();
    const QJsonArray items = page.value(QStringLiteral("items")).toArray();
    QVERIFY(!items.isEmpty());
    const int total = page.value(QStringLiteral("total")).toInt();
    QVERIFY(total >= items.size());
    // Up to 1000 matches fit on this one page, so total and row count must agree. Above that the
    // page is cut and total is allowed to be larger.
    if (total <= 1000)
        QCOMPARE(total, items.size());
    QSet<QString> seen;
    for (const QJsonValue &v : items) {
        const QString g = asciiFold(v.toObject().value(QStringLiteral("groupTitle")).toString());
        QVERIFY2(titles.contains(g), qPrintable(g));
        seen.insert(g);
        if (!search.isEmpty()) // the search looks at the title and the group title
            QVERIFY((asciiFold(v.toObject().value(QStringLiteral("title")).toString()) + QLatin1Char(' ') + g).contains(search));
    }
    // Every title seen is in the expected list by now, so equal sizes mean that the two sets are
    // the same. With a search word some groups may rightly drop out, so the check is skipped.
    if (search.isEmpty())
        QCOMPARE(seen.size(), titles.size()); // every group of the filter is there
    // The group list keeps every group so the client keeps its chips.
    QVERIFY(page.value(QStringLiteral("groups")).toArray().size() > titles.size() || !search.isEmpty());
}

// Checks movies and series in the same way: totals, page limits, row types and the variety the
// demo data must offer, such as different artwork keys, empty seasons and an optional featured
// episode.
void DevServerApiTest::movieAndSeriesCatalogues()
{
    const QJsonObject movies = m_server.get(QStringLiteral("/me/catalog/movies?page=1&pageSize=120"), token()).json();
    QCOMPARE(movies.value(QStringLiteral("total")).toInt(), 600);
    const QJsonArray items = movies.value(QStringLiteral("items")).toArray();
    QCOMPARE(items.size(), 120);
    // Gathers which artwork keys occur at all on the page. A single movie may carry just one of
    // the three; the page as a whole has to show all of them.
    QSet<QString> artworkKeys;
    for (const QJsonValue &v : items) {
        const QJsonObject m = v.toObject();
        verifyTypes(m, {{"id", QJsonValue::String}, {"title", QJsonValue::String}, {"groupTitle", QJsonValue::String},
                        {"streamUrl", QJsonValue::String}, {"playbackAllowed", QJsonValue::Bool}}, "movie");
        for (const char *key : {"posterUrl", "stream_icon", "streamImageUrl"})
            if (m.contains(QLatin1String(key)))
                artworkKeys.insert(QLatin1String(key));
    }
    QCOMPARE(artworkKeys.size(), 3); // artwork arrives under every key feeds use
    const QJsonArray groups = movies.value(QStringLiteral("groups")).toArray();
    QVERIFY(groups.size() >= 5);
    // The genre is taken from the reply, so the test does not depend on a certain title. It is
    // percent-encoded because a title can hold spaces or letters outside ASCII.
    const QString genre = groups.first().toObject().value(QStringLiteral("title")).toString();
    const int genreCount = groups.first().toObject().value(QStringLiteral("count")).toInt();
    const QJsonObject filtered = m_server.get(QStringLiteral("/me/catalog/movies?page=1&pageSize=120&group=") + QString::fromLatin1(QUrl::toPercentEncoding(genre)), token()).json();
    // The count shown for a group has to be the total that its filter returns, otherwise a client
    // would show a number that does not match the list.
    QCOMPARE(filtered.value(QStringLiteral("total")).toInt(), genreCount);
    for (const QJsonValue &v : filtered.value(QStringLiteral("items")).toArray())
        QCOMPARE(v.toObject().value(QStringLiteral("groupTitle")).toString(), genre);
    // 600 movies at 120 a page make exactly five full pages. Page 6 must then be empty, which
    // catches a page count that is one too high or too low.
    const QJsonObject last = m_server.get(QStringLiteral("/me/catalog/movies?page=5&pageSize=120"), token()).json();
    QCOMPARE(last.value(QStringLiteral("items")).toArray().size(), 120);
    QVERIFY(m_server.get(QStringLiteral("/me/catalog/movies?page=6&pageSize=120"), token()).json().value(QStringLiteral("items")).toArray().isEmpty());

    const QJsonObject series = m_server.get(QStringLiteral("/me/catalog/series?page=1&pageSize=200"), token()).json();
    const QJsonArray list = series.value(QStringLiteral("items")).toArray();
    // 60 series fit on one page of 200, so the counts below cover the whole series catalogue.
    QCOMPARE(list.size(), 60);
    int emptySeasons = 0, featured = 0;
    for (const QJsonValue &v : list) {
        const QJsonObject s = v.toObject();
        verifyTypes(s, {{"id", QJsonValue::String}, {"title", QJsonValue::String}, {"posterUrl", QJsonValue::String},
                        {"groupTitle", QJsonValue::String}, {"seasonCount", QJsonValue::Double},
                        {"episodeCount", QJsonValue::Double}, {"seasons", QJsonValue::Array}}, "series");
        // The bool adds 1 when the key is present. It has to be present on some series and missing
        // on others, since the field is optional and clients must cope with both cases.
        featured += s.contains(QStringLiteral("featuredEpisode"));
        int episodes = 0;
        for (const QJsonValue &sv : s.value(QStringLiteral("seasons")).toArray()) {
            const QJsonObject season = sv.toObject();
            verifyTypes(season, {{"seasonNumber", QJsonValue::Double}, {"title", QJsonValue::String}, {"episodes", QJsonValue::Array}}, "season");
            const QJsonArray eps = season.value(QStringLiteral("episodes")).toArray();
            // Seasons without episodes are counted and must occur at least once. They add nothing
            // to the episode sum, so episodeCount has to match the episodes listed and not the
            // number of seasons.
            emptySeasons += eps.isEmpty();
            episodes += eps.size();
            for (const QJsonValue &ev : eps)
                verifyTypes(ev.toObject(), {{"id", QJsonValue::String}, {"title", QJsonValue::String},
                                            {"seasonNumber", QJsonValue::Double}, {"episodeNumber", QJsonValue::Double},
                                            {"streamUrl", QJsonValue::String}, {"playbackAllowed", QJsonValue::Bool}}, "episode");
        }
        QCOMPARE(s.value(QStringLiteral("episodeCount")).toInt(), episodes);
    }
    QVERIFY(emptySeasons > 0);
    QVERIFY(featured > 0 && featured < list.size());
}

// Asks the server for playable addresses of a channel, a movie and an episode, then checks how a
// locked channel is refused. The live address is fetched as well, to show that it leads to a real
// playlist.
void DevServerApiTest::playbackResolution()
{
    const QJsonObject live = m_server.get(QStringLiteral("/me/native/live/lc-000005/playback?platform=linux-native-qt&clientRuntime=native&preferRelay=1&cacheProfile=safe&forceRelayRestart=1"), token()).json();
    verifyTypes(live, {{"url", QJsonValue::String}, {"transport", QJsonValue::String}, {"deliveryMode", QJsonValue::String},
                       {"diagnosticsSessionId", QJsonValue::String}, {"headers", QJsonValue::Object}}, "live source");
    // The cache profile that was asked for comes back in the reply. An unknown name is refused
    // with 400, as the "bad cache profile" row shows.
    QCOMPARE(live.value(QStringLiteral("cacheProfile")).toString(), QStringLiteral("safe"));
    // The address is used just as the server returned it and without a token, so playback does not
    // depend on the API session.
    const DevReply playlist = m_server.get(live.value(QStringLiteral("url")).toString());
    QCOMPARE(playlist.status, 200);
    QVERIFY(playlist.body.startsWith("#EXTM3U"));

    // The empty entry leaves the audioTrackId parameter out, and the server must then choose the
    // default track, "eng". The other two ask for a track by name.
    for (const QString &track : {QString(), QStringLiteral("tur"), QStringLiteral("eng")}) {
        QString path = QStringLiteral("/me/native/vod/movie/mv-00002/playback?platform=linux-native-qt");
        if (!track.isEmpty())
            path += QStringLiteral("&audioTrackId=") + track;
        const QJsonObject vod = m_server.get(path, token()).json();
        const QJsonArray tracks = vod.value(QStringLiteral("audioTracks")).toArray();
        QCOMPARE(tracks.size(), 2);
        QCOMPARE(tracks[0].toObject().value(QStringLiteral("language")).toString(), QStringLiteral("eng"));
        QCOMPARE(tracks[0].toObject().value(QStringLiteral("isDefault")).toBool(), true);
        QCOMPARE(tracks[1].toObject().value(QStringLiteral("language")).toString(), QStringLiteral("tur"));
        // The default stays "eng" even when "tur" is requested; what changes is the selected
        // track. For "tur" the address has to end in "audio=tur", so the choice really reaches the
        // media request.
        QCOMPARE(vod.value(QStringLiteral("defaultAudioTrackId")).toString(), QStringLiteral("eng"));
        const QString selected = track.isEmpty() ? QStringLiteral("eng") : track;
        QCOMPARE(vod.value(QStringLiteral("selectedAudioTrackId")).toString(), selected);
        QVERIFY(vod.value(QStringLiteral("url")).toString().endsWith(QStringLiteral("audio=") + selected));
    }
    const QJsonObject episode = m_server.get(QStringLiteral("/me/native/vod/episode/ep-0001-s01e02/playback?platform=x&audioTrackId=tur"), token()).json();
    QCOMPARE(episode.value(QStringLiteral("selectedAudioTrackId")).toString(), QStringLiteral("tur"));

    // Locked content is refused with a status the client does not take for an expired session.
    const QJsonArray adults = m_server.get(QStringLiteral("/me/catalog/live?group=Adults&pageSize=1"), token()).json().value(QStringLiteral("items")).toArray();
    QCOMPARE(adults.size(), 1);
    const DevReply refused = m_server.get(QStringLiteral("/me/native/live/%1/playback?platform=x").arg(adults[0].toObject().value(QStringLiteral("id")).toString()), token());
    QCOMPARE(refused.status, 402);
    QVERIFY(!refused.message().isEmpty());
}

// Sends one live and one episode report and looks for both in the log, which holds one JSON object
// per line. The file is read right after the replies, so each line has to be written out by the
// time the server answers.
void DevServerApiTest::healthEventsAreLogged()
{
    const QJsonObject event{{QStringLiteral("event"), QStringLiteral("playing")},
                            {QStringLiteral("clientRuntime"), QStringLiteral("native")},
                            {QStringLiteral("detail"), QJsonObject{{QStringLiteral("ttffMs"), 420}}}};
    QVERIFY(m_server.post(QStringLiteral("/me/live/lc-000007/health"), event, token()).status < 300);
    QVERIFY(m_server.post(QStringLiteral("/me/vod/episode/ep-0001-s01e01/health"),
                          {{QStringLiteral("event"), QStringLiteral("session-created")}}, token()).status < 300);
    QFile log(m_dir.filePath(QStringLiteral("health.jsonl")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // trimmed() takes off the final line break; without it split would give an empty last entry
    // and the two indexes below would be off by one.
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    QVERIFY(lines.size() >= 2);
    // Counted from the end, because the log may already hold older lines. The requests were sent
    // one after the other, so the live report comes second to last and the episode report last.
    const QJsonObject live = QJsonDocument::fromJson(lines[lines.size() - 2]).object();
    QCOMPARE(live.value(QStringLiteral("contentId")).toString(), QStringLiteral("lc-000007"));
    // The event is stored whole under "report", nested detail included. The comparison works on
    // parsed objects, so the order of the keys does not matter.
    QCOMPARE(live.value(QStringLiteral("report")).toObject(), event);
    QCOMPARE(QJsonDocument::fromJson(lines.last()).object().value(QStringLiteral("contentKind")).toString(), QStringLiteral("episode"));
}

// Rows are method, path, raw body, whether to send the shared token, and the expected status. The
// body is raw bytes so that broken JSON can be sent too. As a rule 400 means bad input, 401 a
// failed sign-in or missing token, 404 something unknown and 405 a known path with the wrong
// method.
void DevServerApiTest::badInput_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("auth");
    QTest::addColumn<int>("status");
    const QByteArray ok = R"({"deviceName":"a","platform":"b","installationId":"c"})";
    // The first rows separate the stages of reading a body: cut-off JSON, JSON that is not an
    // object, no body, a missing field and a field of the wrong type. All of them must end in 400.
    QTest::newRow("register malformed") << QByteArray("POST") << "/auth/register-anon" << QByteArray("{\"deviceName\":") << false << 400;
    QTest::newRow("register array") << QByteArray("POST") << "/auth/register-anon" << QByteArray("[1]") << false << 400;
    QTest::newRow("register empty body") << QByteArray("POST") << "/auth/register-anon" << QByteArray() << false << 400;
    QTest::newRow("register missing id") << QByteArray("POST") << "/auth/register-anon" << QByteArray(R"({"deviceName":"a","platform":"b"})") << false << 400;
    QTest::newRow("register wrong type") << QByteArray("POST") << "/auth/register-anon" << QByteArray(R"({"deviceName":5,"platform":"b","installationId":"c"})") << false << 400;
    QTest::newRow("login missing code") << QByteArray("POST") << "/auth/login-by-code" << QByteArray("{}") << false << 400;
    QTest::newRow("login empty code") << QByteArray("POST") << "/auth/login-by-code" << QByteArray(R"({"code":""})") << false << 400;
    QTest::newRow("login short code") << QByteArray("POST") << "/auth/login-by-code" << QByteArray(R"({"code":"ABC"})") << false << 400;
    // Sixteen zeros have the right length, so this is a failed sign-in with 401. The three-letter
    // code above it never gets that far and is a 400.
    QTest::newRow("login unknown code") << QByteArray("POST") << "/auth/login-by-code" << QByteArray(R"({"code":"0000000000000000"})") << false << 401;
    QTest::newRow("refresh missing") << QByteArray("POST") << "/auth/refresh" << QByteArray("{}") << false << 400;
    QTest::newRow("refresh not text") << QByteArray("POST") << "/auth/refresh" << QByteArray(R"({"refreshToken":[]})") << false << 400;
    QTest::newRow("me without token") << QByteArray("GET") << "/me" << QByteArray() << false << 401;
    QTest::newRow("page zero") << QByteArray("GET") << "/me/catalog/live?page=0" << QByteArray() << true << 400;
    QTest::newRow("page text") << QByteArray("GET") << "/me/catalog/movies?page=abc" << QByteArray() << true << 400;
    // Large pages as such are allowed, as other tests ask the live list for 1000 rows. This value
    // is beyond the limit and must be refused, not quietly reduced.
    QTest::newRow("page size huge") << QByteArray("GET") << "/me/catalog/series?pageSize=100000" << QByteArray() << true << 400;
    QTest::newRow("unknown channel") << QByteArray("GET") << "/me/native/live/lc-999999/playback" << QByteArray() << true << 404;
    QTest::newRow("bad cache profile") << QByteArray("GET") << "/me/native/live/lc-000001/playback?cacheProfile=turbo" << QByteArray() << true << 400;
    QTest::newRow("unknown movie") << QByteArray("GET") << "/me/native/vod/movie/mv-99999/playback" << QByteArray() << true << 404;
    // The kinds used for playback elsewhere are movie and episode. A series is not itself
    // playable, so the path is unknown and gives 404 rather than 400.
    QTest::newRow("unknown kind") << QByteArray("GET") << "/me/native/vod/series/sr-0001/playback" << QByteArray() << true << 404;
    QTest::newRow("unknown audio track") << QByteArray("GET") << "/me/native/vod/movie/mv-00001/playback?audioTrackId=fra" << QByteArray() << true << 400;
    QTest::newRow("health unknown channel") << QByteArray("POST") << "/me/live/nope/health" << QByteArray(R"({"event":"playing"})") << true << 404;
    QTest::newRow("health malformed") << QByteArray("POST") << "/me/live/lc-000001/health" << QByteArray("not json") << true << 400;
    QTest::newRow("health without event") << QByteArray("POST") << "/me/vod/movie/mv-00001/health" << QByteArray("{}") << true << 400;
    QTest::newRow("payment unknown package") << QByteArray("POST") << "/me/payment-requests" << QByteArray(R"({"packageSlug":"x","paymentMethodId":"crypto","cryptoAssetId":"btc"})") << true << 400;
    QTest::newRow("payment unknown method") << QByteArray("POST") << "/me/payment-requests" << QByteArray(R"({"packageSlug":"paket-1-ay","paymentMethodId":"cash"})") << true << 400;
    // The method id is known but switched off, which is refused in the same way as an unknown one.
    QTest::newRow("payment disabled method") << QByteArray("POST") << "/me/payment-requests" << QByteArray(R"({"packageSlug":"paket-1-ay","paymentMethodId":"credit-card"})") << true << 400;
    QTest::newRow("crypto without asset") << QByteArray("POST") << "/me/payment-requests" << QByteArray(R"({"packageSlug":"paket-1-ay","paymentMethodId":"crypto"})") << true << 400;
    // Differs from the row before it in naming an asset, and is still refused: an asset without a
    // wallet address gives the customer nowhere to pay.
    QTest::newRow("crypto without wallet") << QByteArray("POST") << "/me/payment-requests" << QByteArray(R"({"packageSlug":"paket-1-ay","paymentMethodId":"crypto","cryptoAssetId":"sol"})") << true << 400;
    QTest::newRow("payment missing slug") << QByteArray("POST") << "/me/payment-requests" << QByteArray(R"({"paymentMethodId":"crypto"})") << true << 400;
    QTest::newRow("trial note not text") << QByteArray("POST") << "/me/trial-request" << QByteArray(R"({"note":7})") << true << 400;
    QTest::newRow("update without version") << QByteArray("GET") << "/me/app-update/check?platform=windows-native-qt" << QByteArray() << true << 400;
    QTest::newRow("unknown route") << QByteArray("GET") << "/me/nothing-here" << QByteArray() << true << 404;
    QTest::newRow("wrong method") << QByteArray("DELETE") << "/me" << QByteArray() << true << 405;
    QTest::newRow("GET on a POST route") << QByteArray("GET") << "/auth/register-anon" << QByteArray() << false << 405;
    // The media, artwork and download rows send no token and still get 404 or 400 instead of 401,
    // so these paths do not ask for a session.
    QTest::newRow("playlist unknown channel") << QByteArray("GET") << "/media/live/nope/index.m3u8" << QByteArray() << false << 404;
    QTest::newRow("segment bad name") << QByteArray("GET") << "/media/live/lc-000001/abc.ts" << QByteArray() << false << 404;
    QTest::newRow("movie file unknown") << QByteArray("GET") << "/media/vod/movie/mv-99999.mkv" << QByteArray() << false << 404;
    QTest::newRow("movie file bad audio") << QByteArray("GET") << "/media/vod/movie/mv-00001.mkv?audio=xx" << QByteArray() << false << 400;
    QTest::newRow("artwork unknown") << QByteArray("GET") << "/art/logo/nope.png" << QByteArray() << false << 404;
    // The shared server is started without an update offer, so there is no installer to hand out
    // and the path is unknown.
    QTest::newRow("download without offer") << QByteArray("GET") << "/downloads/Corvale-Pro-Setup-9.9.9.exe" << QByteArray() << false << 404;
    QTest::newRow("control unknown key") << QByteArray("POST") << "/__control" << QByteArray(R"({"explode":true})") << false << 400;
    // A fault rule needs an action the server knows, such as a status number, "drop" or "cut:10".
    // Any other word is refused when the rule is set, not when the route is called.
    QTest::newRow("control bad fault") << QByteArray("POST") << "/__control" << QByteArray(R"({"fault":"/me=sometimes"})") << false << 400;
    QTest::newRow("control unknown account") << QByteArray("POST") << "/__control" << QByteArray(R"({"account":{"code":"0000000000000000","status":"blocked"}})") << false << 404;
    Q_UNUSED(ok);
}

// Sends one bad request and checks more than the status: the answer must be JSON and carry a
// message that is not blank, even for media paths that otherwise serve files.
void DevServerApiTest::badInput()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(bool, auth);
    QFETCH(int, status);
    // The token is fetched here and not in the data slot, because the rows only store whether one
    // is wanted.
    const DevReply reply = m_server.call(method, path, body, auth ? token() : QString());
    QCOMPARE(reply.status, status);
    QVERIFY2(reply.headers.value("content-type").startsWith("application/json"), reply.headers.value("content-type"));
    QVERIFY2(!reply.message().trimmed().isEmpty(), reply.body);
    // The server is still there and answers.
    QCOMPARE(m_server.get(QStringLiteral("/settings/public")).status, 200);
}

// Goes below the HTTP client and writes raw bytes to a socket, since a proper client would not
// send such requests. The server has to answer each one with a status and stay up.
void DevServerApiTest::malformedHttp()
{
    const QUrl url(m_server.base);
    // Opens a new connection per request and collects the answer until the server closes it or
    // stays silent for three seconds. If the connection fails the result is empty, and the
    // startsWith check that follows then fails.
    auto raw = [&](const QByteArray &request) {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(url.port()));
        if (!socket.waitForConnected(5000))
            return QByteArray();
        socket.write(request);
        QByteArray answer;
        while (socket.waitForReadyRead(3000))
            answer += socket.readAll();
        return answer;
    };
    QByteArray answer = raw("HELLO\r\n\r\n");
    QVERIFY2(answer.startsWith("HTTP/1.1 400"), answer);
    QVERIFY(answer.contains("\"message\""));
    // No body follows the headers. The 413 must therefore come from the announced length alone; a
    // server waiting for the 99999999 bytes would leave the answer empty.
    answer = raw("POST /auth/refresh HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n");
    QVERIFY2(answer.startsWith("HTTP/1.1 413"), answer);
    // Chunked bodies are not supported and must be turned down with 501, rather than read as a
    // request without a body.
    answer = raw("POST /auth/refresh HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n");
    QVERIFY2(answer.startsWith("HTTP/1.1 501"), answer);
    // Two pipelined requests on one connection are answered in order.
    answer = raw("GET /settings/public HTTP/1.1\r\nHost: x\r\n\r\nGET /nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    QVERIFY2(answer.startsWith("HTTP/1.1 200") && answer.indexOf("HTTP/1.1 404") > 0, answer);
    QCOMPARE(m_server.get(QStringLiteral("/settings/public")).status, 200);
}

// Fetches a logo and a poster from the addresses given in the listings and decodes them, so a
// reply with the right type but a broken picture fails too.
void DevServerApiTest::artwork()
{
    const QJsonArray channels = m_server.get(QStringLiteral("/me/catalog/live?pageSize=3"), token()).json().value(QStringLiteral("items")).toArray();
    const DevReply logo = m_server.get(channels[0].toObject().value(QStringLiteral("logoUrl")).toString());
    QCOMPARE(logo.status, 200);
    QCOMPARE(logo.headers.value("content-type"), QByteArray("image/png"));
    QCOMPARE(QImage::fromData(logo.body, "PNG").size(), QSize(256, 256));
    const QJsonArray movies = m_server.get(QStringLiteral("/me/catalog/movies?pageSize=1"), token()).json().value(QStringLiteral("items")).toArray();
    // Movies carry artwork under different keys, so this depends on the first movie in the list
    // having a posterUrl.
    const DevReply poster = m_server.get(movies[0].toObject().value(QStringLiteral("posterUrl")).toString());
    QCOMPARE(QImage::fromData(poster.body, "PNG").size(), QSize(300, 450));
    const QByteArray etag = poster.headers.value("etag");
    QVERIFY(!etag.isEmpty());
    // Sending back the ETag from the first reply must give 304, so a client that kept the picture
    // does not have to load it again.
    const DevReply again = m_server.call("GET", movies[0].toObject().value(QStringLiteral("posterUrl")).toString(), {}, {},
                                         {{"If-None-Match", etag}});
    QCOMPARE(again.status, 304);
}

// Sets faults through the control endpoint and checks that each one hits its own route, lasts as
// often as stated and then goes away. The last part does the same through command-line options on
// a second server.
void DevServerApiTest::faultSwitches()
{
    // Rules can be text, as route=status followed by options, or an object with named fields.
    // "times" limits how many requests a rule affects. The rule for /me must match that path
    // alone: were it a prefix, the third catalogue request below would use it up and get 401
    // instead of 200.
    QCOMPARE(m_server.control({{QStringLiteral("faults"), QJsonArray{
                                   QStringLiteral("/me/catalog/live=500,times:2,message:Katalog geçici olarak kapalı."),
                                   QStringLiteral("/me=401,times:1"),
                                   QJsonObject{{QStringLiteral("route"), QStringLiteral("/settings/public")}, {QStringLiteral("delayMs"), 600}, {QStringLiteral("times"), 1}},
                                   QStringLiteral("/auth/refresh=401,reason:expired,times:1")}}}).status, 200);
    for (int i = 0; i < 2; ++i) {
        const DevReply failed = m_server.get(QStringLiteral("/me/catalog/live"), token());
        QCOMPARE(failed.status, 500);
        QCOMPARE(failed.message(), QStringLiteral("Katalog geçici olarak kapalı."));
    }
    QCOMPARE(m_server.get(QStringLiteral("/me/catalog/live"), token()).status, 200);
    QCOMPARE(m_server.get(QStringLiteral("/me"), token()).status, 401);
    QCOMPARE(m_server.get(QStringLiteral("/me"), token()).status, 200);
    // This rule has a delay but no status, so the normal reply comes, just later. The limit of 550
    // leaves 50 ms of slack below the 600 ms delay.
    const DevReply slow = m_server.get(QStringLiteral("/settings/public"));
    QCOMPARE(slow.status, 200);
    QVERIFY2(slow.ms >= 550, qPrintable(QString::number(slow.ms)));
    // The token itself was issued after the earlier expiry. The reason "expired" is the one given
    // in the rule, so a client can be shown this case without a token that has really run out.
    const DevReply refresh = m_server.post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refreshToken"), m_session.value(QStringLiteral("refreshToken"))}});
    QCOMPARE(refresh.json().value(QStringLiteral("reason")).toString(), QStringLiteral("expired"));
    // The rules allowed 2, 1, 1 and 1 uses and all have been spent, so the list must be empty: a
    // used-up rule is removed and not just ignored.
    QVERIFY(m_server.get(QStringLiteral("/__control")).json().value(QStringLiteral("faults")).toArray().isEmpty());

    // A dropped connection. (The network stack resends a GET once when a kept-alive
    // connection closes unanswered, so the switch stays on until it is cleared.)
    QCOMPARE(m_server.control({{QStringLiteral("fault"), QStringLiteral("/admin/packages/public=drop")}}).status, 200);
    const DevReply dropped = m_server.get(QStringLiteral("/admin/packages/public"));
    // Status 0 means that no HTTP reply arrived at all, which is how a dropped connection differs
    // from an error status.
    QCOMPARE(dropped.status, 0);
    QVERIFY(dropped.error != QNetworkReply::NoError);
    QCOMPARE(m_server.control({{QStringLiteral("clearFaults"), true}}).status, 200);
    QCOMPARE(m_server.get(QStringLiteral("/admin/packages/public")).status, 200);

    // A live stream that ends: its playlist carries the end mark until switched back.
    QCOMPARE(m_server.control({{QStringLiteral("liveEnds"), true}}).status, 200);
    QVERIFY(m_server.get(QStringLiteral("/media/live/lc-000001/index.m3u8")).body.contains("#EXT-X-ENDLIST"));
    // Turns the switch for all channels off and names a single channel in the same call. The next
    // two checks show that the list works by itself: channel 1 runs on while channel 2 ends.
    QCOMPARE(m_server.control({{QStringLiteral("liveEnds"), false}, {QStringLiteral("liveEndsChannels"), QJsonArray{QStringLiteral("lc-000002")}}}).status, 200);
    QVERIFY(!m_server.get(QStringLiteral("/media/live/lc-000001/index.m3u8")).body.contains("#EXT-X-ENDLIST"));
    QVERIFY(m_server.get(QStringLiteral("/media/live/lc-000002/index.m3u8")).body.contains("#EXT-X-ENDLIST"));
    QCOMPARE(m_server.control({{QStringLiteral("liveEndsChannels"), QJsonArray{}}}).status, 200);

    // Command-line switches and a cut body on a second server.
    QTemporaryDir dir;
    // Has its own directory and process, so these options do not touch the shared server. The
    // directory is declared first and thus outlives the server object.
    DevServer other;
    DEVSERVER_START(other, dir.path(), QStringList{QStringLiteral("--no-media"), QStringLiteral("--channels"), QStringLiteral("50"),
                                                   QStringLiteral("--fault"), QStringLiteral("/settings/public=503"),
                                                   QStringLiteral("--fault"), QStringLiteral("/payment-methods/public=cut:10"),
                                                   QStringLiteral("--live-ends")});
    // Asked twice on purpose: a rule without "times" must not wear off after the first request.
    QCOMPARE(other.get(QStringLiteral("/settings/public")).status, 503);
    QCOMPARE(other.get(QStringLiteral("/settings/public")).status, 503);
    const DevReply cut = other.get(QStringLiteral("/payment-methods/public"));
    // "cut:10" stops the reply after at most ten bytes of body. The client must notice the broken
    // transfer as an error, not take the short body for a complete one.
    QVERIFY(cut.error != QNetworkReply::NoError);
    QVERIFY(cut.body.size() <= 10);
    QCOMPARE(other.get(QStringLiteral("/__control")).json().value(QStringLiteral("liveEnds")).toBool(), true);
    QCOMPARE(other.get(QStringLiteral("/media/live/lc-000001/index.m3u8")).status, 503); // --no-media
}

// Covers the update check in two rounds: first with a generated placeholder installer on a server
// under a base path, then with an installer file and signature supplied on the command line.
void DevServerApiTest::updateOffer()
{
    QTemporaryDir dir;
    DevServer server;
    DEVSERVER_START(server, dir.path(), QStringList{QStringLiteral("--no-media"), QStringLiteral("--offer-update"), QStringLiteral("2.4.0"),
                                                    QStringLiteral("--base-path"), QStringLiteral("/api")});
    // Registers and signs in through the prefixed paths, since the API lives under /api on this
    // server. The lambda runs at once, so the token can be const and the registration reply does
    // not linger.
    const QString access = [&] {
        const DevReply reg = server.post(QStringLiteral("/api/auth/register-anon"),
                                         {{QStringLiteral("deviceName"), QStringLiteral("a")}, {QStringLiteral("platform"), QStringLiteral("b")},
                                          {QStringLiteral("installationId"), QStringLiteral("c")}});
        return server.post(QStringLiteral("/api/auth/login-by-code"), {{QStringLiteral("code"), reg.json().value(QStringLiteral("zizuzirizoCode"))}})
            .json().value(QStringLiteral("accessToken")).toString();
    }();
    QVERIFY(!access.isEmpty());
    QCOMPARE(server.get(QStringLiteral("/me"), access).status, 404); // API only under the base path
    const QJsonObject offer = server.get(QStringLiteral("/api/me/app-update/check?platform=windows-native-qt&appVersion=2.3.42"), access).json();
    verifyTypes(offer, {{"latestVersion", QJsonValue::String}, {"updateAvailable", QJsonValue::Bool}, {"downloadUrl", QJsonValue::String}}, "update");
    QCOMPARE(offer.value(QStringLiteral("updateAvailable")).toBool(), true);
    QCOMPARE(offer.value(QStringLiteral("latestVersion")).toString(), QStringLiteral("2.4.0"));
    // The placeholder installer, signed with the published demo key the build setting trusts.
    const DevReply installer = server.get(offer.value(QStringLiteral("downloadUrl")).toString());
    QCOMPARE(installer.status, 200);
    QVERIFY(installer.body.startsWith("#!/bin/sh\n"));
    QVERIFY(installer.body.contains("CORVALE_DEMO_INSTALLER_MARKER"));
    // The control endpoint is reached without the /api prefix, unlike the account routes. The key
    // it reports must equal the one this test was compiled with.
    const QString demoKey = server.get(QStringLiteral("/__control")).json().value(QStringLiteral("demoInstallerKey")).toString();
    QCOMPARE(demoKey, QStringLiteral(CORVALE_DEMO_INSTALLER_PUBLIC_KEY));
    const QByteArray key = QByteArray::fromHex(demoKey.toLatin1());
    const QByteArray demoSignature = QByteArray::fromBase64(offer.value(QStringLiteral("installerSignature")).toString().toLatin1());
    // The sizes, 32 bytes for the key and 64 for the signature, are checked before the call below.
    // libsodium takes both as bare pointers and reads that many bytes, so a shorter array would be
    // read past its end.
    QCOMPARE(key.size(), crypto_sign_PUBLICKEYBYTES);
    QCOMPARE(demoSignature.size(), crypto_sign_BYTES);
    // Returns 0 when the signature fits the whole body under this key. One changed byte in the
    // script or a signature from another key gives -1.
    QCOMPARE(crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(demoSignature.constData()),
                                         reinterpret_cast<const unsigned char *>(installer.body.constData()),
                                         size_t(installer.body.size()), reinterpret_cast<const unsigned char *>(key.constData())),
             0);
    // The client says 2.4 and the offer is 2.4.0. A missing part counts as zero, so the two are
    // equal and no update is announced.
    const QJsonObject current = server.get(QStringLiteral("/api/me/app-update/check?platform=windows-native-qt&appVersion=2.4"), access).json();
    QCOMPARE(current.value(QStringLiteral("updateAvailable")).toBool(), false);
    // A version from the control endpoint never reaches the script as shell text.
    QCOMPARE(server.control({{QStringLiteral("offerUpdate"), QStringLiteral("9.9.9';id;'")}}).status, 200);
    // The quotes and semicolons are dropped while letters, digits and dots stay: 9.9.9';id;' turns
    // into 9.9.9id, which the script holds within single quotes.
    const QJsonObject odd = server.get(QStringLiteral("/api/me/app-update/check?platform=windows-native-qt&appVersion=2.3.42"), access).json();
    const QByteArray oddScript = server.get(odd.value(QStringLiteral("downloadUrl")).toString()).body;
    QVERIFY(oddScript.contains("'9.9.9id'"));
    QVERIFY(!oddScript.contains(";id;"));
    QCOMPARE(server.control({{QStringLiteral("offerUpdate"), QString()}}).status, 200);
    // The same client version, 2.3.42, was offered an update before this control call and must now
    // be told that there is none.
    QCOMPARE(server.get(QStringLiteral("/api/me/app-update/check?platform=windows-native-qt&appVersion=2.3.42"), access)
                 .json().value(QStringLiteral("updateAvailable")).toBool(), false);
    // The same server object is started again below with other options, so the first process has
    // to be stopped here.
    server.stop();

    // A real installer from the command line; its detached signature goes with the offer.
    QFile installerFile(dir.filePath(QStringLiteral("setup.exe")));
    QVERIFY(installerFile.open(QIODevice::WriteOnly));
    installerFile.write(QByteArray(70000, 'x'));
    installerFile.close();
    QFile sig(installerFile.fileName() + QStringLiteral(".sig"));
    QVERIFY(sig.open(QIODevice::WriteOnly));
    // 64 filler bytes have the length of a signature but do not verify. This part tests that the
    // server passes the stored bytes on as Base64, not that they are genuine.
    const QByteArray signature(64, '\x5a');
    sig.write(signature);
    sig.close();
    DEVSERVER_START(server, dir.path(), QStringList{QStringLiteral("--no-media"), QStringLiteral("--offer-update"), QStringLiteral("2.5.0"),
                                                    QStringLiteral("--update-file"), installerFile.fileName()});
    // This local hides the member token() for the rest of the function. The shared token belongs
    // to another server process and would be refused here.
    const QString token = server.signUp().value(QStringLiteral("accessToken")).toString();
    const QJsonObject signedOffer = server.get(QStringLiteral("/me/app-update/check?platform=windows-native-qt&appVersion=2.3.42"), token).json();
    QCOMPARE(signedOffer.value(QStringLiteral("installerSignature")).toString(), QString::fromLatin1(signature.toBase64()));
    QCOMPARE(server.get(signedOffer.value(QStringLiteral("downloadUrl")).toString()).body, QByteArray(70000, 'x'));
}

// Restarts a server twice on the same directory. The first restart must bring back accounts,
// payments and refresh tokens; the second finds a ruined state file and must start with nothing.
// Its own server keeps this away from the shared state.
void DevServerApiTest::stateSurvivesRestart()
{
    QTemporaryDir dir;
    DevServer server;
    DEVSERVER_START(server, dir.path(), QStringList{QStringLiteral("--no-media")});
    const QJsonObject s = server.signUp();
    const QString access = s.value(QStringLiteral("accessToken")).toString();
    QCOMPARE(server.post(QStringLiteral("/me/payment-requests"), {{QStringLiteral("packageSlug"), QStringLiteral("paket-3-ay")},
                                                                  {QStringLiteral("paymentMethodId"), QStringLiteral("bank-transfer-eft")}}, access).status, 201);
    // Stopped before the file is opened, so the test reads the final state and not one that is
    // still being written.
    server.stop();

    QFile state(dir.filePath(QStringLiteral("state.json")));
    QVERIFY(state.open(QIODevice::ReadOnly));
    const QByteArray stored = state.readAll();
    QVERIFY(!stored.contains(s.value(QStringLiteral("refreshToken")).toString().toUtf8())); // only digests are kept
    // Masks out everything except reading by group and others, and expects nothing to remain:
    // those two may not read a file that holds account data.
    QCOMPARE(state.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    state.close();

    DEVSERVER_START(server, dir.path(), QStringList{QStringLiteral("--no-media")});
    // Access tokens live in memory only; the stored refresh token still works.
    QCOMPARE(server.get(QStringLiteral("/me"), access).status, 401);
    // The client gets back in after a restart with its refresh token, without typing the code
    // again. The new access token must lead to the same account, shown by the one payment reported
    // before the restart.
    const DevReply renewed = server.post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refreshToken"), s.value(QStringLiteral("refreshToken"))}});
    QCOMPARE(renewed.status, 200);
    const QString fresh = renewed.json().value(QStringLiteral("accessToken")).toString();
    QCOMPARE(server.get(QStringLiteral("/me/payment-requests"), fresh).json().value(QStringLiteral("items")).toArray().size(), 1);
    QCOMPARE(server.post(QStringLiteral("/auth/login-by-code"), {{QStringLiteral("code"), s.value(QStringLiteral("code"))}}).status, 200);
    server.stop();

    // A damaged state file is moved aside, not fatal.
    QVERIFY(state.open(QIODevice::WriteOnly | QIODevice::Truncate));
    state.write("{ not json");
    state.close();
    DEVSERVER_START(server, dir.path(), QStringList{QStringLiteral("--no-media"), QStringLiteral("--expire-refresh-tokens")});
    // The code worked before the damage and now gets 401: the server came up, but without the old
    // accounts.
    QCOMPARE(server.post(QStringLiteral("/auth/login-by-code"), {{QStringLiteral("code"), s.value(QStringLiteral("code"))}}).status, 401);
    // The damaged content is kept under a new name starting with state.json.corrupt-, so it can
    // still be looked at afterwards.
    QVERIFY(!QDir(dir.path()).entryList({QStringLiteral("state.json.corrupt-*")}).isEmpty());
}

// Provides main() and the application object the network calls need. The .moc file has to be
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(DevServerApiTest)
#include "devserver_api_test.moc"
