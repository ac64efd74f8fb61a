// A broken or hostile backend against the client over real sockets: replies
// that never end, trickle, outgrow their kind, arrive cut or carry markup and
// secrets, redirects to another origin, tokens that are no tokens, and a
// settings file that cannot be written. Each ends in its request's ordinary
// error within its deadline, with nothing applied.
#include "tests/support/catalog_fixture.h"

#include <QElapsedTimer>
#include <QThread>
#include <QProcess>
#include <QScopeGuard>

#include <sys/stat.h>
#include <unistd.h>

using namespace apitest;
using namespace catalogtest;

namespace {

// The request that a faultTable row breaks. contextOf, fallbackOf, routeOf and the switch in
// faultTable each list the values without a default, so a new value needs a case in all four.
enum class Target { PublicSettings, Me, Live, Login };
// Reads whose bodies are bounded as they arrive.
enum class FastRead { Catalogue, Settings, UpdateCheck, Resolution, Health, Installer };

// The rows put these three values into server messages. The client can only hold such a message
// back because it has the value itself, from the settings or from the loginByCode call.
const QString kCode = QStringLiteral("KOD-7731-GIZLI");
const QString kAccess = QStringLiteral("acc-token-1");
const QString kRefresh = QStringLiteral("ref-token-1");
// Test deadlines: short, so that a row that is not ended by them runs into the wait below.
constexpr int kDeadlineMs = 800;
// Longer than the deadline by 3200 ms, so that a late ending is still seen and then judged by the
// elapsed time, while a reply that never ends fails the wait itself.
constexpr int kWaitMs = 4000;
// 1 MiB, set on the client explicitly so that the rows do not depend on its default. The installer
// row of the full-speed test gets twice this.
constexpr qint64 kCatalogueLimit = 1024 * 1024;

// The first argument of requestFailed for each request. The tests compare it joined to the message
// with a bar, as in "me|Profil bilgileri alinamadi."
QString contextOf(Target target)
{
    switch (target) {
    case Target::PublicSettings: return QStringLiteral("public-settings");
    case Target::Me: return QStringLiteral("me");
    case Target::Live: return QStringLiteral("catalog");
    case Target::Login: return QStringLiteral("login");
    }
    return {};
}

// The text expected when a row leaves its message empty. It is compared exactly, both in the
// signal and in lastError, so a reworded message in the client has to be changed here too.
QString fallbackOf(Target target)
{
    switch (target) {
    case Target::PublicSettings: return QStringLiteral("Genel ayarlar alinamadi.");
    case Target::Me: return QStringLiteral("Profil bilgileri alinamadi.");
    case Target::Live: return QStringLiteral("Live catalog request failed.");
    case Target::Login: return QStringLiteral("Login request failed.");
    }
    return {};
}

// Used for the faulty answer on the stub and for the address a redirect points to, so that the
// foreign backend is asked for the same path.
QString routeOf(Target target)
{
    switch (target) {
    case Target::PublicSettings: return QStringLiteral("/settings/public");
    case Target::Me: return QStringLiteral("/me");
    case Target::Live: return kLive;
    case Target::Login: return QStringLiteral("/auth/login-by-code");
    }
    return {};
}

// The JSON writer escapes control characters, so a token with a line break arrives as a
// well-formed reply whose value is bad, not as broken JSON.
QByteArray tokenPair(const QString &access, const QString &refresh)
{
    return QJsonDocument(QJsonObject{{"accessToken", access}, {"refreshToken", refresh}}).toJson(QJsonDocument::Compact);
}

// Quotes and line breaks in the text are escaped the same way: the client gets valid JSON and has
// to judge the decoded text.
QByteArray message(const QString &text)
{
    return QJsonDocument(QJsonObject{{"message", text}}).toJson(QJsonDocument::Compact);
}

// A JSON object of about `bytes` bytes.
QByteArray objectOfSize(qsizetype bytes)
{
    // The wrapping adds 12 bytes, so 2000 gives a body of 2012. The key is the one faultTable
    // checks beforehand, so a body applied by mistake would replace the brand that is shown.
    return "{\"brand\":\"" + QByteArray(bytes, 'x') + "\"}";
}

// A live page of about `bytes` bytes.
QByteArray liveListOfSize(qsizetype bytes)
{
    // Counts 60 bytes for each record: 2 * 1024 * 1024 gives 34953 ids. The real size depends on
    // what page() writes per id, so callers must ask for well over the limit they want to pass.
    // Zero or less gives an empty page.
    QStringList ids;
    for (int i = 0; bytes > 0; ++i, bytes -= 60)
        ids.append(QStringLiteral("big-%1").arg(i));
    return page(ids, int(ids.size()));
}

// What the client shows; none of it may change when a request fails.
struct Shown
{
    QVariantMap settings;
    QVariantMap me;
    QStringList channels;
    // Empty in the sign-in rows, which start without a session, so a token picked out of a failed
    // sign-in reply shows up as a difference.
    QString token;
    // Compares all the members, so a new one is checked without further work, provided shown()
    // fills it as well.
    bool operator==(const Shown &) const = default;
};

// Takes values, not references, so the copy made before the failing request stays as it was. The
// order in the braces must follow the members of Shown.
Shown shown(const ApiClient &client)
{
    return {client.publicSettings(), client.me(), ids(client.liveChannels()), client.accessToken()};
}

// Makes a file read-only even for root (which ignores permission bits): the
// immutable flag. False when neither holds here.
bool makeReadOnly(const QString &path)
{
    ::chmod(QFile::encodeName(path).constData(), 0444);
    // The result of chattr is not looked at: the tool may be absent or the file system may not
    // know the flag. The probe below decides.
    if (::geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path});
    // Append mode neither truncates nor writes, so a probe that succeeds leaves the content as it
    // was.
    QFile probe(path);
    return !probe.open(QIODevice::ReadWrite | QIODevice::Append);
}

// Undoes makeReadOnly in the opposite order: while the immutable flag is set, chmod is refused
// even to root.
void makeWritable(const QString &path)
{
    if (::geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
    ::chmod(QFile::encodeName(path).constData(), 0644);
}

} // namespace

// The macro specialises a Qt template and therefore has to stand outside the unnamed namespace,
// although the types live in it.
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(FastRead)

class ApiHostileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initIdentity(); }
    // Qt Test calls this before each data row as well, so tokens stored by one row do not sign in
    // the next. The sign-in rows rely on that when they expect an empty access token.
    void init() { wipeSettings(); }

    // Each row names the request to break, the reply that breaks it and the message the user
    // should get. The first good answers are set up in faultTable itself, so a row describes only
    // the fault.
    void faultTable_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<StubBackend::Reply>("reply");
        QTest::addColumn<QString>("shownMessage"); // empty: the request's fallback

        const QByteArray settings = objectOfSize(2000);
        StubBackend::Reply endlessPage = StubBackend::endlessBody(R"({"id":"x","title":"y"},)");
        // With this opening the stream is the beginning of a proper page at every point. Nothing
        // in the bytes gives it away, so only the size limit or the deadline can end it.
        endlessPage.body.prepend(R"({"items":[)");

        // Held before: silence, malformed error bodies.
        QTest::newRow("silence") << Target::PublicSettings << StubBackend::silent() << QString();
        QTest::newRow("invalid json error") << Target::PublicSettings << StubBackend::text("{not json", 500) << QString();
        QTest::newRow("message of the wrong type") << Target::Me << StubBackend::json(R"({"message":42})", 500)
                                                   << QString();
        QTest::newRow("message an object") << Target::Me << StubBackend::json(R"({"message":{"tr":"x"}})", 500)
                                           << QString();
        // 30000 levels are far beyond the 1024 that QJsonDocument accepts, so the parse has to
        // fail cleanly and leave the fallback.
        QTest::newRow("deep nesting") << Target::Live
                                      << StubBackend::json(QByteArray(30000, '[') + QByteArray(30000, ']'), 500)
                                      << QString();
        // Bodies without end, trickling, or beyond their kind.
        QTest::newRow("slow drip small read") << Target::PublicSettings << StubBackend::drip(settings, 1, 40)
                                              << QString();
        QTest::newRow("slow drip page") << Target::Live << StubBackend::drip(page({"a", "b", "c"}, 3), 2, 40)
                                        << QString();
        QTest::newRow("endless page") << Target::Live << endlessPage << QString();
        QTest::newRow("endless small read") << Target::PublicSettings << StubBackend::endlessBody(R"({"a":1},)")
                                            << QString();
        // 300 * 1024 plus the wrapping makes 307212 bytes. faultTable keeps the client's own size
        // limit for small replies, so this row needs that default to stay below this number.
        QTest::newRow("small read over its limit") << Target::PublicSettings << StubBackend::json(objectOfSize(300 * 1024))
                                                   << QString();
        // The JSON is valid and complete, so nothing but its size can make this request fail.
        QTest::newRow("page over its limit") << Target::Live << StubBackend::json(liveListOfSize(2 * kCatalogueLimit))
                                             << QString();
        QTest::newRow("2 MB error page") << Target::PublicSettings
                                         << StubBackend::text("<html>" + QByteArray(2 << 20, 'x') + "</html>", 502,
                                                              "text/html")
                                         << QString();
        // Cut bodies: nothing of what arrived is shown.
        const QByteArray signIn = tokenPair(QStringLiteral("new-access-9"), QStringLiteral("new-refresh-9"));
        // The compact body has 61 bytes and its half is 30, just behind the whole access token and
        // the comma. A client that used what had arrived would therefore find a complete token
        // here.
        QTest::newRow("cut sign-in reply") << Target::Login << StubBackend::cut(signIn, signIn.size() / 2) << QString();
        // Byte 30 falls inside the text: 12 bytes open the JSON and the next 18 hold "Bakım
        // çalışmas", the Turkish letters taking two bytes each. A readable start of a message is
        // still not to be shown.
        QTest::newRow("cut error message") << Target::Me
                                           << StubBackend::cut(message(QStringLiteral("Bakım çalışması var")), 30, 503)
                                           << QString();
        // Only a short plain "message" is shown.
        QTest::newRow("plain message") << Target::Me << StubBackend::json(message(QStringLiteral(" Bakım var ")), 503)
                                       << QStringLiteral("Bakım var");
        QTest::newRow("html page") << Target::PublicSettings
                                   << StubBackend::text("<html><body>Bad gateway</body></html>", 502, "text/html")
                                   << QString();
        QTest::newRow("json without message") << Target::Me << StubBackend::json(R"({"error":"x","at":"db"})", 500)
                                              << QString();
        // A view that takes the text as rich text would request the picture just by showing the
        // error.
        QTest::newRow("markup") << Target::Me
                                << StubBackend::json(message(QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">")), 500)
                                << QString();
        // Holds no tag at all, yet a rich-text view would turn the entities into angle brackets,
        // so looking for "<" alone is not enough.
        QTest::newRow("entity") << Target::Me << StubBackend::json(message(QStringLiteral("a &lt;b&gt;")), 500)
                                << QString();
        QTest::newRow("long") << Target::Me << StubBackend::json(message(QString(400, QLatin1Char('a'))), 500)
                              << QString();
        QTest::newRow("two lines") << Target::Me << StubBackend::json(message(QStringLiteral("bir\niki")), 500)
                                   << QString();
        // U+202E reverses the display order of what follows it, so the text on screen would differ
        // from the text sent.
        QTest::newRow("direction override") << Target::Me
                                            << StubBackend::json(message(QStringLiteral("ab\u202Ecd")), 500) << QString();
        // Valid as a string value, but what it holds is JSON again, which is nothing a user can
        // read as a message.
        QTest::newRow("json fragment") << Target::Me << StubBackend::json(message(QStringLiteral("{\"a\":1}")), 500)
                                       << QString();
        QTest::newRow("message with the access token")
            << Target::Me << StubBackend::json(message(QStringLiteral("geçersiz: ") + kAccess), 500) << QString();
        // The secret stands at the start here and at the end in the row above, so the search has
        // to cover the whole text.
        QTest::newRow("message with the refresh token")
            << Target::Me << StubBackend::json(message(kRefresh + QStringLiteral(" geçersiz")), 500) << QString();
        // The code is never stored: the client knows it only from the loginByCode call that is
        // being answered.
        QTest::newRow("message with the sign-in code")
            << Target::Login << StubBackend::json(message(kCode + QStringLiteral(" geçersiz")), 401) << QString();
        // The same route and status as the row above, without the code. It shows that the code is
        // what holds the other message back, and not the 401.
        QTest::newRow("sign-in message") << Target::Login << StubBackend::json(message(QStringLiteral("Kod geçersiz")), 401)
                                         << QStringLiteral("Kod geçersiz");
        // Redirects to another origin are not followed, with or without a token.
        QTest::newRow("redirect, no token") << Target::PublicSettings << StubBackend::redirect("elsewhere:") << QString();
        QTest::newRow("redirect, token") << Target::Me << StubBackend::redirect("elsewhere:") << QString();
        // A 307 keeps the method and the body, so following it would post the sign-in code to the
        // other origin.
        QTest::newRow("redirect, sign-in code") << Target::Login << StubBackend::redirect("elsewhere:", 307) << QString();
    }
    void faultTable()
    {
        QFETCH(Target, target);
        QFETCH(StubBackend::Reply, reply);
        QFETCH(QString, shownMessage);
        StubBackend stub;
        StubBackend elsewhere;
        QVERIFY(stub.start());
        QVERIFY(elsewhere.start());
        answerPublicReads(stub);
        stub.on("GET", QStringLiteral("/me"), StubBackend::json(R"({"name":"Ayşe"})"));
        stub.on("GET", kLive, pageReply({"a", "b"}, 2));
        // The reply is this row's own copy. The port of the other backend is known only once it
        // has started, so the data function leaves a placeholder that is filled in here.
        for (auto &header : reply.headers) {
            if (header.first == "Location")
                header.second.replace("elsewhere:", elsewhere.baseUrl(routeOf(target)).toUtf8());
        }
        // The other backend answers whatever it is asked with a usable token pair, so a redirect
        // that was followed could change the session besides raising its request count.
        elsewhere.setFallback(StubBackend::json(tokenPair(QStringLiteral("foreign-1"), QStringLiteral("foreign-2"))));
        // Must come before makeClient, because the client takes its session from the settings when
        // it is built.
        if (target != Target::Login)
            storeTokens(kAccess, kRefresh);
        auto client = makeClient(stub);
        // Half the deadline. Qt's transfer timeout counts only the time in which no bytes move, so
        // it can end a silent reply but not a dripping one, which is left to the deadline.
        client->setTransferTimeout(400);
        // The call sets size and time together, so the default size is read back and passed in
        // again to shorten only the time.
        client->setReplyLimits(ApiClient::ReplyKind::Small,
                               {client->replyLimits(ApiClient::ReplyKind::Small).maxBytes, kDeadlineMs});
        client->setReplyLimits(ApiClient::ReplyKind::Catalogue, {kCatalogueLimit, kDeadlineMs});
        // A good first round gives the client something to lose. Without it, a failure that clears
        // the data would look the same as one that leaves it alone.
        client->fetchPublicSettings();
        if (target != Target::Login) {
            client->fetchMe();
            client->fetchLiveCatalog();
        }
        QVERIFY(drained(*client));
        const Shown before = shown(*client);
        QCOMPARE(before.settings.value("brand").toString(), QStringLiteral("Corvale"));

        // Replaces the good answer only now, after the first round has drained. The spy is also
        // created after it and so counts this one request.
        stub.on(target == Target::Login ? "POST" : "GET", routeOf(target), reply);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        QElapsedTimer clock;
        clock.start();
        switch (target) {
        case Target::PublicSettings: client->fetchPublicSettings(); break;
        case Target::Me: client->fetchMe(); break;
        case Target::Live: client->fetchLiveCatalog(); break;
        case Target::Login: client->loginByCode(kCode); break;
        }
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kWaitMs);
        // Read before drained() and settle(), whose own waiting would otherwise be added to the
        // time of the request.
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(drained(*client), "busy stays on");
        // Leaves time for a second error or a late request to the other backend. Both would show
        // in the comparisons below, which expect exactly one failure.
        StubBackend::settle(50);

        const QString expected = shownMessage.isEmpty() ? fallbackOf(target) : shownMessage;
        QCOMPARE(failures(failed), QStringList{contextOf(target) + QLatin1Char('|') + expected});
        QCOMPARE(client->lastError(), expected);
        // 800 + 1500 gives 2300 ms. The margin is for slow machines, and the sum is still well
        // below the 4000 ms of the wait.
        QVERIFY2(elapsed < kDeadlineMs + 1500, qPrintable(QStringLiteral("ended after %1 ms").arg(elapsed)));
        QVERIFY(shown(*client) == before);
        QCOMPARE(elsewhere.requestCount(), 0);
    }

    // The two requests whose bodies carry secrets, redirected to another
    // origin that would issue tokens of its own: nothing goes there.
    void secretsInBodiesStayAtTheirOrigin_data()
    {
        // True sends the stored refresh token in the body of a refresh, false the code in the body
        // of a sign-in.
        QTest::addColumn<bool>("viaRefresh");
        QTest::newRow("refresh token") << true;
        QTest::newRow("sign-in code") << false;
    }
    void secretsInBodiesStayAtTheirOrigin()
    {
        QFETCH(bool, viaRefresh);
        StubBackend stub;
        StubBackend elsewhere;
        QVERIFY(stub.start());
        QVERIFY(elsewhere.start());
        answerPublicReads(stub);
        elsewhere.setFallback(StubBackend::json(tokenPair(QStringLiteral("foreign-1"), QStringLiteral("foreign-2"))));
        const QString path = viaRefresh ? QStringLiteral("/auth/refresh") : QStringLiteral("/auth/login-by-code");
        stub.on("POST", path, StubBackend::redirect(elsewhere.baseUrl(path).toUtf8(), 307));
        // Refuses the stored access token, which is what makes fetchMe go on to the refresh that
        // is redirected.
        stub.on("GET", QStringLiteral("/me"), rejectToken(kAccess.toUtf8(), 0, StubBackend::json("{}")));
        if (viaRefresh)
            storeTokens(kAccess, kRefresh);
        auto client = makeClient(stub);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        if (viaRefresh)
            client->fetchMe();
        else
            client->loginByCode(kCode);
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(drained(*client));
        QCOMPARE(elsewhere.requestCount(), 0);
        // A failed refresh is reported under the request that needed it, so the context is "me"
        // and the text is the one for a kept session.
        QCOMPARE(failures(failed), QStringList{viaRefresh ? QStringLiteral("me|") + kKept
                                                          : QStringLiteral("login|Login request failed.")});
        QCOMPARE(client->accessToken(), viaRefresh ? kAccess : QString());
        // The redirected request is sent once and not tried again at its own origin.
        QCOMPARE(stub.requestCount("POST", path), 1);
    }

    // Whatever a refresh reply holds that is not one line of visible ASCII
    // makes it a failed refresh: the session is kept, nothing is retried with
    // it, and no request carries it.
    void refreshedTokensMustBeTokens_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<bool>("usable");
        QTest::newRow("line break") << QStringLiteral("acc-2\r\nX-Injected: 1") << QStringLiteral("ref-2") << false;
        QTest::newRow("empty") << QString() << QStringLiteral("ref-2") << false;
        // Not empty as it arrives, but nothing is left once the outer blanks are trimmed.
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("ref-2") << false;
        QTest::newRow("inner blank") << QStringLiteral("acc 2") << QStringLiteral("ref-2") << false;
        QTest::newRow("not ascii") << QStringLiteral("acç-2") << QStringLiteral("ref-2") << false;
        QTest::newRow("too long") << QString(9000, QLatin1Char('a')) << QStringLiteral("ref-2") << false;
        QTest::newRow("refresh token with a line break") << QStringLiteral("acc-2") << QStringLiteral("ref\n2") << false;
        // A good access token alone is not enough: the pair is taken whole or not at all.
        QTest::newRow("no refresh token") << QStringLiteral("acc-2") << QString() << false;
        // The outer blanks are trimmed away and the punctuation stays, so the token in use is
        // "acc-2.x_y~z+/=". This row keeps the check from becoming too strict.
        QTest::newRow("a real pair") << QStringLiteral(" acc-2.x_y~z+/= ") << QStringLiteral("ref-2") << true;
    }
    void refreshedTokensMustBeTokens()
    {
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        QFETCH(bool, usable);
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        stub.on("GET", QStringLiteral("/me"), rejectToken(kAccess.toUtf8(), 0, StubBackend::json(R"({"id":"u1"})")));
        stub.on("POST", QStringLiteral("/auth/refresh"), StubBackend::json(tokenPair(access, refresh)));
        storeTokens(kAccess, kRefresh);
        auto client = makeClient(stub);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        client->fetchMe();
        // Makes sure a refresh took place. Without it the failing rows could pass with the refresh
        // reply never having been read.
        QVERIFY(stub.waitForRequests("POST", "/auth/refresh", 1));
        QVERIFY(drained(*client));

        if (usable) {
            QCOMPARE(client->accessToken(), access.trimmed());
            // The last of the requests is the repeat after the refresh, which has to carry the new
            // token without its blanks.
            QCOMPARE(stub.requests("GET", "/me").last().header("authorization"), "Bearer " + access.trimmed().toUtf8());
            QCOMPARE(failed.count(), 0);
            return;
        }
        QCOMPARE(failures(failed), QStringList{QStringLiteral("me|") + kKept});
        QCOMPARE(client->notice(), kKeptNotice);
        QCOMPARE(client->accessToken(), kAccess);
        QCOMPARE(stub.requestCount("GET", "/me"), 1); // no retry
        for (const auto &request : stub.requests())
            QVERIFY(!request.hasHeader("x-injected"));
        // A second client built on the same settings sees what a restart would see.
        ApiClient restarted; // what was stored is still the old pair
        QCOMPARE(restarted.accessToken(), kAccess);
    }

    // The same rule for tokens from a sign-in reply, the settings file and a
    // write of the property.
    void tokensFromEverySourceMustBeTokens()
    {
        // Pasted into an Authorization header, the line break would end that header and the rest
        // would become a header of its own, which is what the x-injected checks look for.
        const QString injected = QStringLiteral("acc-3\r\nX-Injected: 1");
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        stub.setFallback(StubBackend::json("{}"));
        stub.on("POST", QStringLiteral("/auth/login-by-code"), StubBackend::json(tokenPair(injected, kRefresh)));

        QSettings settings;
        settings.setValue(QStringLiteral("session/accessToken"), injected);
        settings.setValue(QStringLiteral("session/refreshToken"), QStringLiteral("ref\t3"));
        // Writes the values out before the client is built, which reads them through a QSettings
        // of its own.
        settings.sync();
        auto client = makeClient(stub);
        QVERIFY(!client->authenticated());
        QSettings after;
        // Bad tokens are removed from the settings, not just passed over, so the next start does
        // not meet them again.
        QVERIFY(!after.contains(QStringLiteral("session/accessToken")));
        QVERIFY(!after.contains(QStringLiteral("session/refreshToken")));

        client->setAccessToken(injected);
        QVERIFY(!client->authenticated());

        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        QSignalSpy signedIn(client.get(), &ApiClient::loginSucceeded);
        // The refresh token in this reply is a good one, so the access token alone has to make the
        // sign-in fail.
        client->loginByCode(kCode);
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failures(failed), QStringList{QStringLiteral("login|Login request failed.")});
        QCOMPARE(signedIn.count(), 0);
        QVERIFY(!client->authenticated());

        client->fetchMe();
        client->fetchPublicSettings();
        QVERIFY(drained(*client));
        // Goes through every request the stub received, the sign-in included: none of the three
        // sources may have left a header behind.
        for (const auto &request : stub.requests()) {
            QVERIFY(!request.hasHeader("authorization"));
            QVERIFY(!request.hasHeader("x-injected"));
        }
    }

    // A body without end from a backend on its own thread, as fast as loopback carries it, while
    // the GUI thread is busy for most of a second (a page being applied, a window being drawn): the
    // network thread must not read ahead meanwhile, so what reached the client before the reply
    // was closed stays near the limit, whatever the speed. Every kind of bounded read.
    void fullSpeedBodiesStopAtTheirLimit_data()
    {
        QTest::addColumn<FastRead>("read");
        QTest::newRow("catalogue page") << FastRead::Catalogue;
        QTest::newRow("public settings") << FastRead::Settings;
        QTest::newRow("update check") << FastRead::UpdateCheck;
        QTest::newRow("playback resolution") << FastRead::Resolution;
        QTest::newRow("health report") << FastRead::Health;
        QTest::newRow("installer download") << FastRead::Installer;
    }
    void fullSpeedBodiesStopAtTheirLimit()
    {
        QFETCH(FastRead, read);
        const QString resolution = QStringLiteral("/me/native/vod/movie/m1/playback");
        const QString health = QStringLiteral("/me/vod/movie/m1/health");
        const QString installer = QStringLiteral("/dl/setup.run");
        // Runs on its own thread so that it keeps sending while this test puts the GUI thread to
        // sleep.
        ThreadedStubBackend backend;
        QVERIFY(backend.start());
        backend.run([&](StubBackend &stub) {
            StubBackend::Reply endless = StubBackend::endlessBody(R"({"id":"x","title":"y"},)");
            endless.body.prepend(R"({"items":[)");
            // The endless page is the answer to any route without one of its own, so the settings,
            // catalogue, playback, health and installer reads all meet the same stream.
            stub.setFallback(endless);
            // The installer row first needs a proper offer whose download address leads to the
            // endless answer. The other rows get the stream here as well.
            stub.on("GET", QStringLiteral("/me/app-update/check"),
                    read == FastRead::Installer
                        ? StubBackend::json(QJsonObject{{"latestVersion", "9.0.0"},
                                                        {"updateAvailable", true},
                                                        {"downloadUrl", stub.baseUrl(installer)}})
                        : endless);
        });
        storeTokens(kAccess, kRefresh);
        ApiClient client;
        client.setApiBaseUrl(backend.baseUrl());
        client.setReplyLimits(ApiClient::ReplyKind::Catalogue, {kCatalogueLimit, 0});
        client.setReplyLimits(ApiClient::ReplyKind::Installer, {2 * kCatalogueLimit, 0});
        // The four reads besides the catalogue and the installer are held to the client's own
        // limit for small replies, read back here.
        const qint64 limit = read == FastRead::Catalogue   ? kCatalogueLimit
                             : read == FastRead::Installer ? 2 * kCatalogueLimit
                                                           : client.replyLimits(ApiClient::ReplyKind::Small).maxBytes;
        if (read == FastRead::Installer) {
            // installAppUpdate works from the offer, so it has to be there first. Getting it
            // before the spy exists keeps this step out of the count.
            client.checkAppUpdate();
            QTRY_VERIFY(!client.appUpdate().isEmpty());
        }

        QSignalSpy failed(&client, &ApiClient::requestFailed);
        QObject receiver;
        bool answered = false;
        // For replies started directly on the network manager: the client does not report them
        // through requestFailed, it only bounds them and hands the outcome to the callback.
        const auto own = [&](QNetworkReply *reply) {
            client.watchBoundedReply(reply, &receiver, [&answered](const ApiClient::ApiReply &r) {
                // A failing QVERIFY leaves only this lambda. The flag then stays false, so the
                // wait below fails too and the test cannot run on as if it had been answered.
                QVERIFY(r.failed && r.transportFailure && r.body.isEmpty());
                answered = true;
            });
        };
        // The usual sign of the end, replaced below for the reads that end without requestFailed
        // or that have a busy state of their own.
        std::function<bool()> ended = [&] { return failed.count() == 1 && !client.busy(); };
        switch (read) {
        case FastRead::Catalogue: client.fetchLiveCatalog(); break;
        case FastRead::Settings: client.fetchPublicSettings(); break;
        case FastRead::UpdateCheck:
            // Any other error clears the offer without a word.
            client.checkAppUpdate();
            ended = [&] { return !client.busy(); };
            break;
        case FastRead::Resolution:
            own(client.networkManager()->get(client.authorizedRequest(resolution)));
            ended = [&] { return answered; };
            break;
        case FastRead::Health:
            own(client.networkManager()->post(client.authorizedRequest(health), QByteArray("{}")));
            ended = [&] { return answered; };
            break;
        case FastRead::Installer:
            client.installAppUpdate();
            ended = [&] { return failed.count() == 1 && !client.updateInProgress(); };
            break;
        }
        // Waiting here runs the event loop, which the request needs to get out. Going to sleep at
        // once could block it before it had started.
        QTRY_VERIFY(backend.bytesSent() > 0);
        // Stops this thread's event loop and nothing else: the backend and Qt's network thread
        // keep running, so whatever is read ahead piles up now.
        QThread::msleep(800);
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 10000);
        StubBackend::settle(100);
        // Counts what the backend has sent, not what the client has read, so bytes still lying in
        // socket buffers are included. That is why the bound needs slack.
        const qint64 sent = backend.bytesSent();
        qInfo("%.1f MB taken for a limit of %.1f MB", double(sent) / 1e6, double(limit) / 1e6);
        // The limit, the read-ahead and what the system's socket buffers hold on both ends.
        constexpr qint64 kSlack = 16 * 1024 * 1024;
        // For a catalogue page the bound is 1048576 + 16777216 = 17825792 bytes, printed as 17.8
        // MB. A client that read on freely during the sleep would be expected to go far past it.
        QVERIFY2(sent < limit + kSlack, qPrintable(QStringLiteral("%1 MB taken for a limit of %2 MB")
                                                      .arg(double(sent) / 1e6, 0, 'f', 1)
                                                      .arg(double(limit) / 1e6, 0, 'f', 1)));
        QVERIFY(client.liveChannels().isEmpty());
        QVERIFY(client.publicSettings().isEmpty());
        if (read == FastRead::Installer)
            QVERIFY(!QFile::exists(client.downloadPath()));
        if (read == FastRead::UpdateCheck)
            QVERIFY(client.appUpdate().isEmpty());
    }

    // A backend that ignores the page size: a reply of more records than the client can use is
    // cut (items and groups), in order, with a notice; the listing pages no further, whatever
    // total it claims. Both the small and the large (over a megabyte) parse.
    void aPageOfMoreThanTheClientUsesIsCutWithANotice_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("delivered");
        QTest::newRow("live, small reply") << kLive << 1500;
        QTest::newRow("live, large reply") << kLive << 20000;
        QTest::newRow("movies") << kMovies << 1500;
        QTest::newRow("series") << kSeries << 1500;
    }
    void aPageOfMoreThanTheClientUsesIsCutWithANotice()
    {
        QFETCH(QString, route);
        QFETCH(int, delivered);
        // Below the smallest delivery of 1500, so that every row is cut. The notice compared below
        // spells this number out.
        constexpr int kCap = 1000;
        QStringList all;
        QJsonArray groups;
        // One group for each record, so that the groups pass the cap as well and their own cut can
        // be checked.
        for (int i = 0; i < delivered; ++i) {
            all << QStringLiteral("r%1").arg(i);
            groups.append(QJsonObject{{"title", QStringLiteral("G%1").arg(i)}, {"count", 1}});
        }
        // Padded, so that the large row goes through the item-by-item parse.
        QByteArray body = page(all, 50 * delivered, QStringLiteral("x").repeated(delivered > 10000 ? 40 : 1), groups);
        StubBackend stub;
        QVERIFY(stub.start());
        stub.on("GET", route, StubBackend::json(body));
        auto client = signedInClient(stub);
        client->setMaxPageRecords(kCap);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        if (route == kLive)
            client->fetchLiveCatalog();
        else if (route == kMovies)
            client->fetchMovieCatalog();
        else
            client->fetchSeriesCatalog();
        QVERIFY(drained(*client));
        QVERIFY(failed.isEmpty());
        const QVariantList list = route == kLive ? client->liveChannels()
                                  : route == kMovies ? client->movies()
                                                     : client->series();
        // Exactly the first 1000 in the order sent: r0 to r999, with no gaps and none taken from
        // the end.
        QCOMPARE(ids(list), all.mid(0, kCap));
        QCOMPARE(client->notice(),
                 QStringLiteral("Sunucudan gelen katalog sayfası çok büyük; yalnızca ilk 1000 kayıt gösteriliyor."));
        if (route == kLive) {
            QCOMPARE(client->liveGroups().size(), kCap);
            // The body claims 50 times what it holds, 75000 for 1500 records. Going by that total
            // would leave more to load.
            QVERIFY(!client->liveHasMore());
            client->loadMoreLive();
        } else if (route == kMovies) {
            QCOMPARE(client->movieGroups().size(), kCap);
            QVERIFY(!client->movieHasMore());
            // The total becomes the number of records kept, not the one the backend claimed.
            QCOMPARE(client->movieTotal(), kCap);
            client->loadMoreMovies();
        }
        StubBackend::settle(100);
        // The calls to load more above must not have sent anything, so the first request is still
        // the only one.
        QCOMPARE(stub.requestCount("GET", route), 1);

    }

    // Pages are parsed away from the GUI thread; a page of an older listing
    // that finishes parsing after a newer one must still be dropped.
    void aPageParsedLateNeverOverwritesANewerListing()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        QStringList many;
        // So many records that parsing them can be expected to outlast the 30 ms after which the
        // short listing is answered. With a small page the old one would simply finish first and
        // the race would not occur.
        for (int i = 0; i < 150000; ++i)
            many.append(QStringLiteral("old-%1").arg(i));
        const QByteArray big = page(many, int(many.size()));
        stub.on("GET", kLive, [big](const StubBackend::Request &request) {
            return request.queryValue(QStringLiteral("search")) == QLatin1String("big")
                       ? StubBackend::json(big)
                       : pageReply({"new"}, 1).after(30);
        });
        auto client = signedInClient(stub);
        QSignalSpy changed(client.get(), &ApiClient::liveChannelsChanged);
        client->fetchLiveCatalog(1, 300, QStringLiteral("big"));
        // The old request has to reach the backend before the new one is made, or there might be
        // no old reply to arrive late.
        QVERIFY(stub.waitForRequests("GET", kLive, 1));
        client->fetchLiveCatalog(1, 300, QStringLiteral("small"));
        QVERIFY(drained(*client, 10000));
        QCOMPARE(ids(client->liveChannels()), QStringList{"new"});
        // The old page must not have been shown even for a moment: one change, the one to the new
        // listing.
        QCOMPARE(changed.count(), 1);
    }

    // While a follow-up page is parsed the listing is still loading: asking
    // again sends nothing.
    void aFollowUpBeingParsedIsNotRequestedTwice()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        QStringList second;
        for (int i = 0; i < 60000; ++i)
            second.append(QStringLiteral("p2-%1").arg(i));
        const QByteArray big = page(second, 120000);
        // Page 1 holds a single record but claims 120000, so the listing has more to load. Any
        // other page number gets the 60000 records.
        stub.on("GET", kLive, [big](const StubBackend::Request &request) {
            return request.queryValue(QStringLiteral("page")) == QLatin1String("1") ? pageReply({"a"}, 120000)
                                                                                    : StubBackend::json(big);
        });
        auto client = signedInClient(stub);
        // Built whole, so that it takes its time on the worker.
        client->setMaxPageRecords(second.size());
        client->fetchLiveCatalog(1, 300);
        QVERIFY(drained(*client));
        client->loadMoreLive();
        // Keeps the loop from running for ever if the follow-up page is never applied.
        QDeadlineTimer deadline(10000);
        while (client->liveChannels().size() < 2 && !deadline.hasExpired()) {
            // Asks again between short turns of the event loop, so that some calls fall while the
            // page is being parsed. The loop has to stop as soon as the page is in: 60001 of
            // 120000 records leave more to load, and another call would then rightly send a
            // request.
            client->loadMoreLive();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QCOMPARE(client->liveChannels().size(), 60001);
        QVERIFY(drained(*client));
        // One for the first page and one for the follow-up, however often the loop asked.
        QCOMPARE(stub.requestCount("GET", kLive), 2);
    }

    // A settings file the client cannot write: the session read from it (or
    // signed in anew) lasts for the run, and the user hears once that it
    // cannot be kept safely.
    void readOnlySettingsKeepTheSessionForTheRunAndWarnOnce()
    {
        QSettings seed;
        seed.setValue(QStringLiteral("session/accessToken"), QStringLiteral("acc-plain"));
        seed.setValue(QStringLiteral("session/refreshToken"), QStringLiteral("ref-plain"));
        seed.sync();
        const QString path = settingsFilePath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Kept to prove at the end that not a byte of the file has changed.
        const QByteArray stored = file.readAll();
        file.close();
        const bool readOnly = makeReadOnly(path);
        // Set up before the skip, which returns from the function. Even a failed attempt may have
        // changed the mode of the file, and that has to be undone for the tests that follow.
        const auto restore = qScopeGuard([path] { makeWritable(path); });
        if (!readOnly)
            QSKIP("this file system cannot make the settings file read-only");

        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        stub.setFallback(StubBackend::json("{}"));
        // Refusing the stored token forces a refresh, so the client has a second pair to store in
        // the file it cannot write.
        stub.on("GET", QStringLiteral("/me"), rejectToken("acc-plain", 0, StubBackend::json(R"({"id":"u1"})")));
        stub.on("POST", QStringLiteral("/auth/refresh"), StubBackend::json(tokenPair("acc-next", "ref-next")));
        auto client = makeClient(stub);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        QVERIFY(client->authenticated());
        QCOMPARE(failed.count(), 0); // nobody listens before bootstrap
        client->bootstrap();
        QVERIFY(drained(*client));
        // The rotated pair cannot be stored either: still the one warning.
        QCOMPARE(client->accessToken(), QStringLiteral("acc-next"));
        QCOMPARE(stub.requests("GET", "/me").last().header("authorization"), QByteArray("Bearer acc-next"));
        QCOMPARE(failed.count(), 1);
        // The first argument is the context and the second the text, as in every requestFailed.
        // This context belongs to no request.
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("session-store"));
        QVERIFY(failed.at(0).at(1).toString().contains(QStringLiteral("güvenli biçimde kaydedilemiyor")));
        // Signing out touches the stored session once more. It cannot be written either, and still
        // there is no second warning.
        client->logout();
        QVERIFY(drained(*client));
        QCOMPARE(failed.count(), 1);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), stored);
    }
};

// The class is declared in a source file, so the moc output has to be included here for its
// signals and slots to be known.
QTEST_MAIN(ApiHostileTest)
#include "api_hostile_test.moc"
