// Session over real sockets: single-flight refresh with waiting requests,
// session end versus kept session, the retry timer, the protected store,
// the installation id, and the two faults around refresh (late reply after
// logout, retry only once).
#include "tests/support/api_fixture.h"

#include <QRegularExpression>

using namespace apitest;

namespace {

// Both placeholders are filled by one arg() call, so a "%2" inside the access token would not be
// replaced again. The values go in unescaped and must hold no quotes or backslashes.
QByteArray tokens(const char *access, const char *refresh)
{
    return QStringLiteral(R"({"accessToken":"%1","refreshToken":"%2"})")
        .arg(QLatin1String(access), QLatin1String(refresh))
        .toUtf8();
}

// Three token-carrying requests, rejected for the stale token in the order
// /me, /me/payment-requests, /me/trial-request (issued the other way round).
void scriptThreeRejections(StubBackend &stub)
{
    // The second arguments 0, 60 and 120 stagger the rejections, so /me comes back first although
    // it is issued last. Tests that compare retry or failure order rely on this spacing.
    stub.on("GET", QStringLiteral("/me"), rejectToken("old", 0, StubBackend::json(R"({"id":"u1"})")));
    stub.on("GET", QStringLiteral("/me/payment-requests"),
            rejectToken("old", 60, StubBackend::json(R"({"items":[{"id":"p1"}]})")));
    stub.on("POST", QStringLiteral("/me/trial-request"), rejectToken("old", 120, StubBackend::json("{}")));
}

// Issues in the reverse of the rejection order, so a test can tell a queue kept by rejection from
// one kept by issue.
void issueThree(ApiClient &client)
{
    client.requestTrial();
    client.fetchPaymentRequests();
    client.fetchMe();
}

} // namespace

// Each test sets up its own stub backend and client. The one thing that would carry over from test
// to test is the settings store, so a session is prepared by writing tokens there before the
// client is made.
class ApiSessionTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, while init() runs before each test function and again
    // before each data row. A row therefore never sees the tokens of the row before it.
    void initTestCase() { initIdentity(); }
    void init() { wipeSettings(); }

    // Three requests with a stale token must cause one refresh between them, then each goes out
    // again with the new token and no failure is reported.
    void concurrentRejectionsShareOneRefreshAndRetryInOrder()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        scriptThreeRejections(stub);
        // The refresh is held for 250, longer than the last rejection at 120, so all three
        // requests are already waiting when the new tokens arrive. With a quicker reply a late
        // rejection could miss the shared refresh.
        stub.on("POST", QStringLiteral("/auth/refresh"),
                StubBackend::json(QByteArrayLiteral(R"({"accessToken":"new","refreshToken":"ref2","user":{"name":"Ece"}})"))
                    .after(250));
        // The store must be filled before the client exists, because the client reads its tokens
        // on construction.
        storeTokens(QStringLiteral("old"), QStringLiteral("ref1"));
        auto client = makeClient(stub);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        issueThree(*client);

        // Three rejected requests, one refresh and three retries make 7.
        QVERIFY(stub.waitForRequests(7));
        QTRY_VERIFY(!client->busy());
        // Keeps the event loop going a little longer, so that a surplus refresh or retry would
        // still show up in the counts below.
        StubBackend::settle(100);
        QCOMPARE(stub.requestCount("POST", "/auth/refresh"), 1);
        QCOMPARE(stub.requests("POST", "/auth/refresh").at(0).json().value("refreshToken").toString(),
                 QStringLiteral("ref1"));
        // The refresh authenticates by the token in its body and must not carry the stale bearer
        // token.
        QVERIFY(!stub.requests("POST", "/auth/refresh").at(0).hasHeader("authorization"));
        // The first four requests are the three originals and the refresh, so what follows is the
        // retries alone. They must go out in the order of rejection, not of issue.
        const QStringList retried = stub.requestLines().mid(4);
        QCOMPARE(retried, (QStringList{"GET /me", "GET /me/payment-requests", "POST /me/trial-request"}));
        for (const auto &request : stub.requests().mid(4))
            QCOMPARE(request.header("authorization"), QByteArray("Bearer new"));
        QVERIFY(failed.isEmpty());
        QCOMPARE(client->accessToken(), QStringLiteral("new"));
        QCOMPARE(client->me().value("id").toString(), QStringLiteral("u1"));
        QCOMPARE(client->paymentRequests().size(), 1);
        QCOMPARE(client->notice(), QStringLiteral("Deneme talebiniz oluşturuldu."));
    }

    // A 401 whose reason is "revoked" is a definite end of the session. Each of the three waiting
    // requests reports its own failure and completes its own sign-out, while work shared between
    // them happens once.
    void refreshRevokedEndsTheSessionForEveryWaitingRequest()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        scriptThreeRejections(stub);
        stub.on("POST", QStringLiteral("/auth/refresh"),
                StubBackend::json(QByteArrayLiteral(R"({"reason":"revoked"})"), 401).after(250));
        storeTokens(QStringLiteral("old"), QStringLiteral("ref1"));
        auto client = makeClient(stub);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        QSignalSpy logouts(client.get(), &ApiClient::logoutCompleted);
        QSignalSpy access(client.get(), &ApiClient::accessTokenChanged);
        QSignalSpy authenticated(client.get(), &ApiClient::authenticatedChanged);
        issueThree(*client);

        QTRY_COMPARE(logouts.count(), 3);
        // The failures come in the order of rejection, with the session-expired text in place of a
        // message from the server.
        QCOMPARE(failures(failed), (QStringList{QStringLiteral("me|") + kExpired,
                                                QStringLiteral("payments|") + kExpired,
                                                QStringLiteral("trial-request|") + kExpired}));
        QCOMPARE(stub.requestCount("POST", "/auth/refresh"), 1);
        QVERIFY(client->accessToken().isEmpty());
        QVERIFY(!client->authenticated());
        // Three sign-outs run, but only the first changes anything: the token goes from "old" to
        // empty once, so each change signal fires once.
        QCOMPARE(access.count(), 1);
        QCOMPARE(authenticated.count(), 1);
        // Sign-out clears lastError, so the failure text reaches the user interface through
        // requestFailed and not through this property.
        QVERIFY(client->lastError().isEmpty());
        QSettings settings;
        // Both keys must be gone from the store, otherwise the next start would try to restore the
        // ended session.
        QVERIFY(!settings.contains("session/accessToken"));
        QVERIFY(!settings.contains("session/refreshToken"));
        // Every waiting request signs out, but the public data is read once, not once each.
        QTRY_VERIFY(!client->busy());
        StubBackend::settle(100);
        for (const char *path : {"/settings/public", "/admin/packages/public", "/payment-methods/public"})
            QCOMPARE(stub.requestCount("GET", QString::fromLatin1(path)), 1);
        QCOMPARE(client->publicSettings().value("brand").toString(), QStringLiteral("Corvale"));
        // Once that read is in, the next sign-out reads afresh.
        client->logout();
        QTRY_COMPARE(stub.requestCount("GET", QStringLiteral("/settings/public")), 2);
    }

    // Anything but a definite "this session is over" keeps the tokens and
    // tries again on the timer.
    void transientRefreshFailureKeepsTheSession_data()
    {
        QTest::addColumn<StubBackend::Reply>("failure");
        QTest::addColumn<bool>("restoreWaits");
        // The reason is matched with its exact case: "Expired" with a capital letter does not
        // count as a definite end, so this row expects the tokens to be kept.
        QTest::newRow("401 Expired (case differs)") << StubBackend::json(R"({"reason":"Expired"})", 401) << false;
        QTest::newRow("401 without reason") << StubBackend::json("{}", 401) << false;
        QTest::newRow("500") << StubBackend::json(R"({"message":"down"})", 500) << false;
        QTest::newRow("dropped connection") << StubBackend::dropped() << false;
        // The only row that starts from bootstrap() without an access token, where no request is
        // waiting on the refresh.
        QTest::newRow("500 while restoring") << StubBackend::status(500) << true;
    }
    void transientRefreshFailureKeepsTheSession()
    {
        QFETCH(StubBackend::Reply, failure);
        QFETCH(bool, restoreWaits);
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        stub.on("GET", QStringLiteral("/me"), rejectToken("old", 0, StubBackend::json(R"({"id":"u1"})")));
        // Fails until the test lets it succeed (the stack itself re-sends a
        // request whose connection dropped before any answer).
        auto recovered = std::make_shared<bool>(false);
        // The handler runs anew for each request and shares the flag through the pointer, so
        // setting it later changes the next reply. A bool captured by value would stay false for
        // good.
        stub.on("POST", QStringLiteral("/auth/refresh"), [failure, recovered](const StubBackend::Request &) {
            return *recovered ? StubBackend::json(tokens("new", "ref2")) : failure;
        });
        // With the access token left empty, bootstrap() has to refresh before there is a session.
        // In the other rows the stale token makes /me start the refresh.
        storeTokens(restoreWaits ? QString() : QStringLiteral("old"), QStringLiteral("ref1"));
        auto client = makeClient(stub);
        // Shortens the wait between attempts so that the test can sit through a retry.
        client->setRefreshRetryInterval(300);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        QSignalSpy restoring(client.get(), &ApiClient::restoringSessionChanged);

        if (restoreWaits) {
            client->bootstrap();
            // The flag must be up as soon as bootstrap() returns, before any reply has been
            // handled.
            QVERIFY(client->restoringSession());
        } else {
            client->fetchMe();
        }
        QVERIFY(stub.waitForRequests("POST", "/auth/refresh", 1));
        QTRY_COMPARE(client->notice(), kKeptNotice);
        QCOMPARE(client->accessToken(), restoreWaits ? QString() : QStringLiteral("old"));
        // A failed refresh ends the restoring state even though the timer will try again, so
        // nothing is left waiting on a backend that is down.
        QVERIFY(!client->restoringSession());
        // While restoring, no request is queued, so nothing is reported as failed. Otherwise the
        // waiting /me fails with the text that says the session is kept.
        QCOMPARE(failures(failed), restoreWaits ? QStringList() : QStringList{QStringLiteral("me|") + kKept});

        // The retry timer sends the next refresh, which now succeeds.
        const int attempts = stub.requestCount("POST", "/auth/refresh");
        *recovered = true;
        // The count is taken from the stub and not assumed to be 1, since a dropped connection may
        // have been sent again by the network stack. The limit of 3000 leaves room for ten retry
        // intervals of 300.
        QVERIFY(stub.waitForRequests("POST", "/auth/refresh", attempts + 1, 3000));
        QTRY_COMPARE(client->accessToken(), QStringLiteral("new"));
        // Waits longer than the retry interval of 300, so a timer still running after the success
        // would send another refresh and break the count below.
        StubBackend::settle(400);
        QCOMPARE(stub.requestCount("POST", "/auth/refresh"), attempts + 1);
        // Two changes: on in bootstrap() and off after the first failure. The later refresh from
        // the timer does not raise the flag again.
        QCOMPARE(restoring.count(), restoreWaits ? 2 : 0);
    }

    // Without a refresh token there is nothing to try, so the first 401 leads straight to the
    // sign-out and the server's "no" gives way to the session-expired text.
    void rejectionWithoutRefreshTokenSignsOut()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        stub.on("GET", QStringLiteral("/me"), StubBackend::json(R"({"message":"no"})", 401));
        storeTokens(QStringLiteral("old"), QString());
        auto client = makeClient(stub);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        QSignalSpy logouts(client.get(), &ApiClient::logoutCompleted);
        client->fetchMe();
        QTRY_COMPARE(logouts.count(), 1);
        QCOMPARE(failures(failed), QStringList{QStringLiteral("me|") + kExpired});
        QVERIFY(client->lastError().isEmpty());
        QVERIFY(!client->authenticated());
        // logout() sends nothing to the backend but reloads the public data.
        QVERIFY(stub.waitForRequests(4));
        // Skips the rejected GET /me. The exact list also shows that neither a refresh nor a
        // sign-out call was sent.
        QCOMPARE(stub.requestLines().mid(1),
                 (QStringList{"GET /settings/public", "GET /admin/packages/public", "GET /payment-methods/public"}));
    }

    // A request still rejected right after a fresh token is not refreshed
    // again: it fails as itself.
    void requestIsRetriedOnlyOnceAfterARefresh()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        // The stub gives this 403 whatever the token is, so the retry with the fresh token is
        // rejected too. A 403 starts a refresh just as a 401 does.
        stub.on("GET", QStringLiteral("/me"), StubBackend::json(R"({"message":"Profil kapalı"})", 403));
        stub.on("POST", QStringLiteral("/auth/refresh"), StubBackend::json(tokens("new", "ref2")));
        storeTokens(QStringLiteral("old"), QStringLiteral("ref1"));
        auto client = makeClient(stub);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        client->fetchMe();
        QTRY_COMPARE(failed.count(), 1);
        StubBackend::settle(200);
        // The whole exchange is the original, the refresh and a single retry. Without the limit,
        // rejection and refresh would follow each other endlessly.
        QCOMPARE(stub.requestLines(), (QStringList{"GET /me", "POST /auth/refresh", "GET /me"}));
        // The second rejection is reported with the server's own message and not as an expired
        // session, and the user stays signed in.
        QCOMPARE(failures(failed), QStringList{QStringLiteral("me|Profil kapalı")});
        QVERIFY(client->authenticated());
        // The next call is an ordinary request again and may refresh once more.
        client->fetchMe();
        QTRY_COMPARE(failed.count(), 2);
        // The limit belongs to the single request, not to the session, so a new fetchMe() may
        // bring the refresh count from 1 to 2.
        QCOMPARE(stub.requestCount("POST", "/auth/refresh"), 2);
    }

    // Sign-out while a refresh is on the wire: its late reply must not bring
    // the session back, and nothing waits on it any more.
    void lateRefreshReplyAfterLogoutIsIgnored()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        stub.on("GET", QStringLiteral("/me"), rejectToken("old", 0, StubBackend::json(R"({"id":"u1"})")));
        stub.on("POST", QStringLiteral("/auth/refresh"), StubBackend::json(tokens("new", "ref2")).after(300));
        storeTokens(QStringLiteral("old"), QStringLiteral("ref1"));
        auto client = makeClient(stub);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        // Starts as true, so the check for false further down can pass only if the callback really
        // ran and reported failure.
        bool controllerOutcome = true;
        int controllerCalls = 0;
        client->fetchMe();
        // The sign-out has to fall between the arrival of the refresh at the backend and its reply
        // 300 later, so the test waits for the arrival first.
        QVERIFY(stub.waitForRequests("POST", "/auth/refresh", 1));
        // Adds a second waiter beside the rejected /me. The callback holds references to locals,
        // so it has to run before this function returns, which the wait after logout() gives it
        // time to do.
        client->refreshSession([&](bool ok) {
            controllerOutcome = ok;
            ++controllerCalls;
        });
        client->logout();
        QCOMPARE(controllerCalls, 0); // told from the event loop, not inside logout()
        // Twice the refresh delay of 300, so the late reply arrives within this wait and has its
        // chance to restore the tokens.
        StubBackend::settle(600);
        QTRY_VERIFY(!client->busy());

        QCOMPARE(controllerCalls, 1);
        QVERIFY(!controllerOutcome);
        QVERIFY(client->accessToken().isEmpty());
        QVERIFY(!client->authenticated());
        QVERIFY(!client->refreshInFlight());
        QSettings settings;
        QVERIFY(!settings.contains("session/accessToken"));
        QVERIFY(!settings.contains("session/refreshToken"));
        // The waiting /me is dropped quietly: it is neither sent again nor reported as failed,
        // since the user has already left the session.
        QCOMPARE(stub.requestCount("GET", "/me"), 1);
        QVERIFY(failed.isEmpty());
        QVERIFY(client->me().isEmpty());
    }

    void signInStoresProtectedTokensAndFetchesShellData()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        stub.on("POST", QStringLiteral("/auth/login-by-code"), StubBackend::json(tokens("acc-TOKEN-1", "ref-TOKEN-1")));
        stub.on("GET", QStringLiteral("/me"), StubBackend::json(R"({"id":"u1"})"));
        auto client = makeClient(stub);
        QSignalSpy succeeded(client.get(), &ApiClient::loginSucceeded);
        QSignalSpy authenticated(client.get(), &ApiClient::authenticatedChanged);
        // The spaces around the code are there on purpose: the body must hold the trimmed
        // "123456".
        client->loginByCode(QStringLiteral(" 123456 "));
        QTRY_COMPARE(succeeded.count(), 1);
        QCOMPARE(authenticated.count(), 1);
        QCOMPARE(client->accessToken(), QStringLiteral("acc-TOKEN-1"));
        const auto login = stub.requests("POST", "/auth/login-by-code").at(0).json();
        QCOMPARE(login.value("code").toString(), QStringLiteral("123456"));
        QCOMPARE(login.value("deviceName").toString(), QStringLiteral("Corvale Native Qt"));
        QCOMPARE(login.value("platform").toString(), QStringLiteral("windows-native-qt"));
        // The test never asks for the profile itself; the sign-in fetches it.
        QVERIFY(stub.waitForRequests("GET", "/me", 1));

        // Writes pending settings to disk, as the file is read directly below and could otherwise
        // lack the new tokens.
        QSettings().sync();
        QFile file(settingsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        // Both sample tokens contain "TOKEN", so one search covers the access token and the
        // refresh token.
        QVERIFY(!raw.contains("TOKEN"));
        QVERIFY(corvale::platform::isProtectedSecret(QSettings().value("session/accessToken").toString().toStdString()));

        // Another run restores the same session from the store.
        ApiClient again;
        // The token is there right after construction, with no bootstrap() and no request.
        QCOMPARE(again.accessToken(), QStringLiteral("acc-TOKEN-1"));
    }

    void signInFailuresReport_data()
    {
        QTest::addColumn<StubBackend::Reply>("reply");
        QTest::addColumn<QString>("failure");
        QTest::newRow("backend message") << StubBackend::json(R"({"message":"Kod geçersiz"})", 400)
                                         << QStringLiteral("login|Kod geçersiz");
        // A wrong code can also answer 401, but this request carries no session token, so it must
        // not go down the refresh path. The empty body leaves the fallback text.
        QTest::newRow("401 is no refresh") << StubBackend::status(401) << QStringLiteral("login|Login request failed.");
    }
    void signInFailuresReport()
    {
        QFETCH(StubBackend::Reply, reply);
        QFETCH(QString, failure);
        StubBackend stub;
        QVERIFY(stub.start());
        stub.on("POST", QStringLiteral("/auth/login-by-code"), reply);
        // A refresh token is stored so that a refresh would be possible. Without it, the zero
        // count at the end would prove nothing.
        storeTokens(QString(), QStringLiteral("ref1"));
        auto client = makeClient(stub);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        client->loginByCode(QStringLiteral("   "));
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failures(failed), QStringList{failure});
        // Blank input is trimmed to "" and still sent. Comparing with a string value also shows
        // that the key is present, because a missing key would be undefined and not equal.
        QCOMPARE(stub.requests().at(0).json().value("code"), QJsonValue(QString()));
        QCOMPARE(stub.requestCount("POST", "/auth/refresh"), 0);
    }

    void anonymousCode()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        // The replies are used in turn: the first is a success without a code, the second carries
        // one with spaces around it.
        stub.on("POST", QStringLiteral("/auth/register-anon"),
                QList<StubBackend::Reply>{StubBackend::json(R"({"ok":true})"),
                                          StubBackend::json(R"({"zizuzirizoCode":" 778899 "})")});
        auto client = makeClient(stub);
        QSignalSpy issued(client.get(), &ApiClient::anonCodeIssued);
        QSignalSpy notice(client.get(), &ApiClient::noticeChanged);

        // A blank device name falls back to the default, while a platform that is given is trimmed
        // and kept.
        client->issueAnonCode(QStringLiteral("  "), QStringLiteral(" linux-test "));
        QVERIFY(stub.waitForRequests(1));
        QTRY_VERIFY(!client->busy());
        // A success without a code must not announce anything, neither the code nor a notice.
        QVERIFY(issued.isEmpty());
        QVERIFY(notice.isEmpty());
        const auto body = stub.requests().at(0).json();
        QCOMPARE(body.value("deviceName").toString(), QStringLiteral("Corvale Native Qt"));
        QCOMPARE(body.value("platform").toString(), QStringLiteral("linux-test"));

        client->issueAnonCode();
        QTRY_COMPARE(issued.count(), 1);
        QCOMPARE(issued.at(0).at(0).toString(), QStringLiteral("778899"));
        QCOMPARE(client->notice(), QStringLiteral("Hesap numarası oluşturuldu."));
        QCOMPARE(stub.requests().at(1).json().value("platform").toString(), QStringLiteral("windows-native-qt"));
    }

    void installationIdIsStableAcrossBodiesAndRuns()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        stub.on("POST", QStringLiteral("/auth/register-anon"), StubBackend::json(R"({"zizuzirizoCode":"1"})"));
        stub.on("POST", QStringLiteral("/auth/login-by-code"), StubBackend::status(400));
        QString first;
        {
            // This client goes out of scope before the next one is made, as between two runs of
            // the program, so the second can know the id only from the store.
            auto client = makeClient(stub);
            client->issueAnonCode();
            client->loginByCode(QStringLiteral("1"));
            QVERIFY(stub.waitForRequests(2));
            first = client->installationId();
        }
        auto secondRun = makeClient(stub);
        secondRun->loginByCode(QStringLiteral("1"));
        QVERIFY(stub.waitForRequests(3));
        // Lower-case hex in groups of 8-4-4-4-12, without the braces that QUuid::toString() adds
        // by default.
        static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
        QVERIFY2(uuid.match(first).hasMatch(), qPrintable(first));
        // Covers all three requests, two from the first run and one from the second, and both
        // kinds of body.
        for (const auto &request : stub.requests())
            QCOMPARE(request.json().value("installationId").toString(), first);
    }

    // An older client stored the refresh token in the clear: it still restores
    // the session, and the store holds it protected from then on.
    void plainStoredRefreshTokenRestoresAndIsProtected()
    {
        {
            // Writes the value directly and not through storeTokens(), so that it sits in the
            // store unprotected.
            QSettings settings;
            settings.setValue("session/refreshToken", "plain-REFRESH-value");
            settings.sync();
        }
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        // The backend returns the very refresh token it was sent. A client that saved only changed
        // tokens would leave the plain text in place, so this shows that it is rewritten even when
        // equal.
        stub.on("POST", QStringLiteral("/auth/refresh"),
                StubBackend::json(R"({"accessToken":"acc-2","refreshToken":"plain-REFRESH-value"})").after(100));
        stub.on("GET", QStringLiteral("/me"), StubBackend::json(R"({"id":"u1"})"));
        auto client = makeClient(stub);
        // A refresh token alone is not a session; the client counts as signed in only once the
        // refresh has brought an access token.
        QVERIFY(!client->authenticated());
        QSignalSpy restoring(client.get(), &ApiClient::restoringSessionChanged);
        client->bootstrap();
        QVERIFY(client->restoringSession());
        QVERIFY(stub.waitForRequests("POST", "/auth/refresh", 1));
        QCOMPARE(stub.requests("POST", "/auth/refresh").at(0).json().value("refreshToken").toString(),
                 QStringLiteral("plain-REFRESH-value"));
        QTRY_VERIFY(client->authenticated());
        QTRY_COMPARE(restoring.count(), 2);
        QVERIFY(stub.waitForRequests("GET", "/me", 1));
        QTRY_COMPARE(client->me().value("id").toString(), QStringLiteral("u1"));

        QSettings().sync();
        QFile file(settingsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Searches the whole file, so a plain copy under any other key would be found too.
        QVERIFY(!file.readAll().contains("REFRESH"));
    }

    // A protected value that no longer opens (key lost, tampered) is no token.
    void unreadableStoredTokenMeansSignedOut()
    {
        storeTokens(QStringLiteral("acc"), QStringLiteral("ref"));
        {
            QSettings settings;
            QString value = settings.value("session/refreshToken").toString();
            // Changes the third character from the end and is certain to differ: an 'A' becomes
            // 'B' and anything else becomes 'A'. The length stays the same, so only the content is
            // damaged.
            value[value.size() - 3] = value.at(value.size() - 3) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
            settings.setValue("session/refreshToken", value);
            // A second kind of damage: the payload holds '-' and '!', which are not in the
            // standard base64 alphabet, so decoding already has to fail.
            settings.setValue("session/accessToken", "sbx1:not-base64!");
            settings.sync();
        }
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        auto client = makeClient(stub);
        QVERIFY(!client->authenticated());
        client->bootstrap();
        // With no usable refresh token there is nothing to restore, so bootstrap() must not leave
        // the restoring state on.
        QVERIFY(!client->restoringSession());
        // The three requests are the public reads, which go out for a signed-out user as well.
        QVERIFY(stub.waitForRequests(3));
        StubBackend::settle(100);
        QCOMPARE(stub.requestCount("POST", "/auth/refresh"), 0);
    }
};

// Supplies main() with the application object whose event loop the sockets and timers need. The
// .moc include after it is required because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(ApiSessionTest)
#include "api_session_test.moc"
