// Request conventions over real sockets: headers on the wire, the busy count,
// the auth path versus plain errors, the transfer time-out, and redirects of
// requests that carry the bearer token.
#include "tests/support/api_fixture.h"

using namespace apitest;

// Most tests here issue a request through the client and then compare two sides: what the stub
// received, and what the client reports through its signals and properties. Stored tokens decide
// whether a rejection could lead to a refresh.
class ApiTransportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initIdentity(); }
    // Runs before each data row as well, so the tokens one row stores cannot change the outcome of
    // the next.
    void init() { wipeSettings(); }

    void headersOnTheWire_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QByteArray>("authorization");
        // The token is trimmed before it goes into the header: "  tok-1 " becomes "Bearer tok-1".
        QTest::newRow("token") << QStringLiteral("  tok-1 ") << QByteArray("Bearer tok-1");
        // A token of blanks only counts as none. The header must be left out altogether, not sent
        // as a bare "Bearer".
        QTest::newRow("blank token") << QStringLiteral("   ") << QByteArray();
        QTest::newRow("no token") << QString() << QByteArray();
    }
    void headersOnTheWire()
    {
        QFETCH(QString, token);
        QFETCH(QByteArray, authorization);
        StubBackend stub;
        QVERIFY(stub.start());
        stub.on("GET", QStringLiteral("/api/me/anything"), StubBackend::json("{}"));
        // The base address has a path of its own, so "/me/anything" must be appended to it and
        // arrive as "/api/me/anything".
        auto client = makeClient(stub, QStringLiteral("/api"));
        // The request is built by the client but sent straight through its network manager, so no
        // reply handling takes part and only the building of address and headers is tested.
        const QNetworkRequest request = client->buildJsonRequest(client->buildApiUrl("/me/anything"), token);
        QNetworkReply *reply = client->networkManager()->get(request);
        QVERIFY(stub.waitForRequests(1));
        QTRY_VERIFY(reply->isFinished());
        // The caller owns a reply from QNetworkAccessManager. deleteLater() puts off the deletion
        // until control is back in the event loop.
        reply->deleteLater();

        const auto sent = stub.requests().at(0);
        QCOMPARE(sent.path, QStringLiteral("/api/me/anything"));
        QCOMPARE(sent.header("content-type"), QByteArray("application/json"));
        QCOMPARE(sent.header("accept"), QByteArray("application/json"));
        QCOMPARE(sent.header("x-corvale-client-runtime"), QByteArray("native"));
        // Checks presence apart from the value, because a missing header and an empty one would
        // both compare equal to an empty byte array.
        QCOMPARE(sent.hasHeader("authorization"), !authorization.isEmpty());
        QCOMPARE(sent.header("authorization"), authorization);
    }

    void publicReadsCarryNoTokenAndPostsAreCompactJson()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        stub.on("POST", QStringLiteral("/me/trial-request"), StubBackend::json("{}"));
        storeTokens(QStringLiteral("acc"), QStringLiteral("ref"));
        auto client = makeClient(stub);
        client->fetchPublicSettings();
        client->requestTrial(QStringLiteral("  bir not  "));
        QVERIFY(stub.waitForRequests(2));
        const auto publicRead = stub.requests("GET", "/settings/public").at(0);
        // An access token is stored at this point, so the missing header shows that the read
        // leaves it out by rule and not for want of one.
        QVERIFY(!publicRead.hasHeader("authorization"));
        const auto post = stub.requests("POST", "/me/trial-request").at(0);
        QCOMPARE(post.header("authorization"), QByteArray("Bearer acc"));
        // Compares raw bytes: indented JSON or an untrimmed note would differ, and the dotless
        // letters go out as UTF-8.
        QCOMPARE(post.body, QStringLiteral(R"({"note":"bir not"})").toUtf8());
    }

    void busyCountsEveryRequestOnce()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        // Replaces the answer set up just before. This read ends late and with an error, so the
        // count must also come down on the failure path.
        stub.on("GET", QStringLiteral("/payment-methods/public"), StubBackend::status(500).after(80));
        auto client = makeClient(stub);
        QSignalSpy busy(client.get(), &ApiClient::busyChanged);
        client->fetchPublicSettings();
        client->fetchPackages();
        client->fetchPaymentMethods();
        // Checked before the event loop runs, so the requests must be counted at the moment they
        // are issued.
        QVERIFY(client->busy());
        QCOMPARE(client->pendingRequestCount(), 3);
        QTRY_VERIFY(!client->busy());
        StubBackend::settle(50);
        // The signal fires only when the state flips: once as the count goes from 0 to 1 and once
        // as it returns to 0. The steps between 1 and 3 are silent.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(client->pendingRequestCount(), 0);
    }

    // 401 and 403 take the auth path only on token-carrying requests.
    void authFailuresVersusPlainErrors_data()
    {
        QTest::addColumn<bool>("tokenRequest");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("loggedOut");
        const QString body = QStringLiteral("sunucu mesajı");
        // On the auth path the session-expired text replaces the server's message; in the rows
        // without sign-out the trimmed message is passed on.
        QTest::newRow("token 401") << true << 401 << QStringLiteral("me|") + kExpired << true;
        QTest::newRow("token 403") << true << 403 << QStringLiteral("me|") + kExpired << true;
        QTest::newRow("token 500") << true << 500 << QStringLiteral("me|") + body << false;
        QTest::newRow("token 404") << true << 404 << QStringLiteral("me|") + body << false;
        // The same status on a public read says nothing about the session, so it is reported as a
        // plain error and the user stays signed in.
        QTest::newRow("public 401") << false << 401 << QStringLiteral("public-settings|") + body << false;
        QTest::newRow("public 403") << false << 403 << QStringLiteral("public-settings|") + body << false;
        QTest::newRow("public 500") << false << 500 << QStringLiteral("public-settings|") + body << false;
    }
    void authFailuresVersusPlainErrors()
    {
        QFETCH(bool, tokenRequest);
        QFETCH(int, status);
        QFETCH(QString, failure);
        QFETCH(bool, loggedOut);
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        const auto error = StubBackend::json(QStringLiteral(R"({"message":"  sunucu mesajı "})").toUtf8(), status);
        // Only the path under test fails; the other public reads keep their normal answers, which
        // the reload after a sign-out needs.
        stub.on("GET", tokenRequest ? QStringLiteral("/me") : QStringLiteral("/settings/public"), error);
        storeTokens(QStringLiteral("acc"), QString()); // no refresh token: the auth path signs out
        auto client = makeClient(stub);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        QSignalSpy logout(client.get(), &ApiClient::logoutCompleted);

        if (tokenRequest)
            client->fetchMe();
        else
            client->fetchPublicSettings();
        QTRY_COMPARE(failed.count(), 1);
        // Leaves time for a second failure or sign-out to appear before the counts are compared.
        StubBackend::settle(100);
        QCOMPARE(failures(failed), QStringList{failure});
        QCOMPARE(logout.count(), loggedOut ? 1 : 0);
        QCOMPARE(client->authenticated(), !loggedOut);
        QCOMPARE(stub.requestCount("POST", "/auth/refresh"), 0);
        // logout() clears lastError after reporting.
        QCOMPARE(client->lastError(), loggedOut ? QString() : QStringLiteral("sunucu mesajı"));
    }

    void errorBodiesBecomeMessages_data()
    {
        QTest::addColumn<StubBackend::Reply>("reply");
        QTest::addColumn<QString>("message");
        const QString fallback = QStringLiteral("Genel ayarlar alinamadi.");
        QTest::newRow("empty body") << StubBackend::status(500) << fallback;
        QTest::newRow("blank body") << StubBackend::text(" \n ", 500) << fallback;
        // An error page from a proxy is no message for the user, so a body of markup gives way to
        // the fallback text.
        QTest::newRow("html page") << StubBackend::text("  <html><body>Bad gateway</body></html>\n", 502, "text/html")
                                   << fallback;
        QTest::newRow("message") << StubBackend::json(QByteArrayLiteral(R"({"message":" Bakımda "})"), 503)
                                 << QStringLiteral("Bakımda");
        // No HTTP status arrives here at all, yet the result must look like any other failure.
        QTest::newRow("dropped connection") << StubBackend::dropped() << fallback;
    }
    void errorBodiesBecomeMessages()
    {
        QFETCH(StubBackend::Reply, reply);
        QFETCH(QString, message);
        StubBackend stub;
        QVERIFY(stub.start());
        stub.on("GET", QStringLiteral("/settings/public"), reply);
        auto client = makeClient(stub);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        client->fetchPublicSettings();
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failures(failed), QStringList{QStringLiteral("public-settings|") + message});
        QCOMPARE(client->lastError(), message);
        QVERIFY(!client->busy());
    }

    void successWithoutJsonYieldsEmptyValues()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        stub.on("GET", QStringLiteral("/me"), StubBackend::json(QByteArrayLiteral(R"({"name":"Ayşe"})")));
        storeTokens(QStringLiteral("acc"), QStringLiteral("ref"));
        auto client = makeClient(stub);
        QSignalSpy me(client.get(), &ApiClient::meChanged);
        client->fetchMe();
        QTRY_COMPARE(me.count(), 1);
        QCOMPARE(client->me().value("name").toString(), QStringLiteral("Ayşe"));
        // Scripting the same path again replaces the earlier answer. A 200 without a body is a
        // success with an empty value, so the name from the first read must not linger.
        stub.on("GET", QStringLiteral("/me"), StubBackend::status(200));
        client->fetchMe();
        QTRY_COMPARE(me.count(), 2);
        QVERIFY(client->me().isEmpty());
        stub.on("GET", QStringLiteral("/me"), StubBackend::text("not json"));
        client->fetchMe();
        // The signal cannot be waited for, since none is expected, so the test waits for the third
        // request and then for the client to fall idle.
        QVERIFY(stub.waitForRequests(3));
        QTRY_VERIFY(!client->busy());
        QCOMPARE(me.count(), 2); // still empty: no change, no signal
    }

    // A backend that accepts the request and never answers ends in the
    // ordinary error path instead of leaving busy on.
    void silentBackendTimesOut()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        stub.on("GET", QStringLiteral("/settings/public"), StubBackend::silent());
        auto client = makeClient(stub);
        // Pins the default before it is shortened for this test.
        QCOMPARE(client->transferTimeout(), 30000);
        client->setTransferTimeout(300);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        client->fetchPublicSettings();
        QVERIFY(client->busy());
        // The limit of 5000 is well above the time-out of 300, which leaves room for a slow
        // machine but still ends long before the default of 30000.
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
        QCOMPARE(failures(failed), QStringList{QStringLiteral("public-settings|Genel ayarlar alinamadi.")});
        QVERIFY(!client->busy());
    }

    // The network stack repeats headers on a redirect; the bearer token must
    // never reach another origin, and no request takes another origin's
    // answer for the backend's.
    void tokenNeverFollowsARedirectToAnotherOrigin()
    {
        // Two stubs listen on different ports, and the port is part of an origin, so the same host
        // is enough to make the second one foreign.
        StubBackend home;
        StubBackend elsewhere;
        QVERIFY(home.start());
        QVERIFY(elsewhere.start());
        elsewhere.on("GET", QStringLiteral("/me"), StubBackend::json(QByteArrayLiteral(R"({"stolen":true})")));
        elsewhere.on("GET", QStringLiteral("/settings/public"), StubBackend::json(QByteArrayLiteral(R"({"moved":true})")));
        home.on("GET", QStringLiteral("/me"), StubBackend::redirect(elsewhere.baseUrl("/me").toUtf8()));
        home.on("GET", QStringLiteral("/settings/public"),
                StubBackend::redirect(elsewhere.baseUrl("/settings/public").toUtf8()));
        storeTokens(QStringLiteral("secret-token"), QStringLiteral("ref"));
        auto client = makeClient(home);

        // What the stack does on its own with a header-carrying request.
        QNetworkRequest plain(QUrl(home.baseUrl("/me")));
        // Sent past the client's own request code, so this shows the plain behaviour of the
        // network stack.
        plain.setRawHeader("Authorization", "Bearer probe");
        QNetworkReply *probe = client->networkManager()->get(plain);
        QTRY_VERIFY(probe->isFinished());
        probe->deleteLater();
        // Only reported and not asserted, because the outcome depends on the Qt in use. The client
        // has to hold to its rule either way.
        const bool stackForwards = elsewhere.requestCount("GET", "/me") == 1
                                   && elsewhere.requests("GET", "/me").at(0).hasHeader("authorization");
        qInfo("default redirect handling forwards Authorization to another origin: %s", stackForwards ? "yes" : "no");
        // Forgets the probe, so the zero count below concerns the client's own requests alone.
        elsewhere.clearRequests();

        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        QSignalSpy settings(client.get(), &ApiClient::publicSettingsChanged);
        client->fetchMe();
        client->fetchPublicSettings();
        QTRY_VERIFY(!client->busy());
        // Neither request may even arrive there, including the public read that carries no token.
        QCOMPARE(elsewhere.requestCount(), 0);
        QCOMPARE(failures(failed),
                 (QStringList{QStringLiteral("me|Profil bilgileri alinamadi."),
                              QStringLiteral("public-settings|Genel ayarlar alinamadi.")}));
        QVERIFY(client->me().isEmpty());
        // Together with the empty profile this shows that nothing from the other origin's answers
        // was taken over.
        QCOMPARE(settings.count(), 0);
    }
};

// Each test file has its own main() and so becomes a program of its own, with the event loop that
// the sockets need.
QTEST_MAIN(ApiTransportTest)
#include "api_transport_test.moc"
