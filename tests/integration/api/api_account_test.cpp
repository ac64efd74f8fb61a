// Account side over real sockets: reads and their lists, the two write
// requests and their bodies, and the shell-data fan-out.
#include "tests/support/api_fixture.h"

using namespace apitest;

// Runs an ApiClient against a StubBackend on a local port, then checks the requests the stub saw,
// the lists and notice the client holds, and the signals it sent. QtTest calls init() before each
// test function and each data row, so every case starts from wiped settings; a case that needs a
// session calls storeTokens() before makeClient(). Where traffic is expected the test waits for a
// signal or a number of requests, and where silence is expected it lets a short settle pass before
// counting. The slots ending in _data supply the rows for the slot of the same name.
class ApiAccountTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initIdentity(); }
    void init() { wipeSettings(); }

    void listsComeFromItems()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        // The two replies are used in turn: the first fetch gets three items, the second a body
        // with no "items" key.
        stub.on("GET", QStringLiteral("/admin/packages/public"),
                QList<StubBackend::Reply>{StubBackend::json(R"({"items":[{"slug":"aylik"},7,{"slug":"yillik"}]})"),
                                          StubBackend::json(R"({"total":3})")});
        auto client = makeClient(stub);
        QSignalSpy packages(client.get(), &ApiClient::packagesChanged);
        client->fetchPackages();
        QTRY_COMPARE(packages.count(), 1);
        // The stray number 7 is not dropped. It keeps its place as an entry that converts to an
        // empty map, so the size is 3 and "yillik" stays at index 2.
        QCOMPARE(client->packages().size(), 3);
        QCOMPARE(client->packages().at(0).toMap().value("slug").toString(), QStringLiteral("aylik"));
        QVERIFY(client->packages().at(1).toMap().isEmpty());
        client->fetchPackages(); // "items" missing: the list empties
        QTRY_COMPARE(packages.count(), 2);
        QVERIFY(client->packages().isEmpty());
    }

    void tokenReadsWithoutTokenSendNothing()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        auto client = makeClient(stub);
        QSignalSpy busy(client.get(), &ApiClient::busyChanged);
        client->fetchMe();
        client->fetchPaymentRequests();
        client->requestPayment(QStringLiteral("aylik"), QStringLiteral("havale"));
        client->requestTrial(QStringLiteral("not"));
        StubBackend::settle(100);
        QCOMPARE(stub.requestCount(), 0);
        // The missing token is noticed before any work starts: busy never flips, not even for a
        // moment.
        QCOMPARE(busy.count(), 0);
    }

    void paymentRequestBodies_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QByteArray>("body"); // empty: nothing is sent
        // Slug and method are trimmed, and an asset of blanks counts as none, so the cryptoAssetId
        // key is left out rather than sent empty.
        QTest::newRow("bank") << " aylik " << "havale " << "  " << QByteArray(R"({"packageSlug":"aylik","paymentMethodId":"havale"})");
        // QJsonObject keeps its keys sorted, which is why cryptoAssetId comes first in the
        // expected text.
        QTest::newRow("crypto") << "aylik" << "kripto" << " usdt-trc20 "
                                << QByteArray(R"({"cryptoAssetId":"usdt-trc20","packageSlug":"aylik","paymentMethodId":"kripto"})");
        QTest::newRow("blank slug") << "   " << "havale" << "" << QByteArray();
        QTest::newRow("blank method") << "aylik" << " " << "usdt" << QByteArray();
    }
    void paymentRequestBodies()
    {
        QFETCH(QString, slug);
        QFETCH(QString, method);
        QFETCH(QString, asset);
        QFETCH(QByteArray, body);
        StubBackend stub;
        QVERIFY(stub.start());
        stub.on("POST", QStringLiteral("/me/payment-requests"), StubBackend::json(R"({"id":"pr1"})", 201));
        stub.on("GET", QStringLiteral("/me/payment-requests"), StubBackend::json(R"({"items":[{"id":"pr1"}]})"));
        // With tokens in place, the blank rows can only be refused for their blank value, not for
        // a missing session.
        storeTokens(QStringLiteral("acc"), QStringLiteral("ref"));
        auto client = makeClient(stub);
        QSignalSpy busy(client.get(), &ApiClient::busyChanged);
        client->requestPayment(slug, method, asset);
        // An empty expected body marks a row that must be refused, so there is no reply or list
        // reload to wait for.
        if (body.isEmpty()) {
            StubBackend::settle(100);
            QCOMPARE(stub.requestCount(), 0);
            QCOMPARE(busy.count(), 0);
            return;
        }
        // Two requests: the POST, then the reload of the payment list that a successful POST sets
        // off.
        QVERIFY(stub.waitForRequests(2));
        QTRY_VERIFY(!client->busy());
        // Gives a surplus third request time to arrive before the exact list is compared.
        StubBackend::settle(50);
        QCOMPARE(stub.requestLines(), (QStringList{"POST /me/payment-requests", "GET /me/payment-requests"}));
        // Parsing and writing the body again in compact form keeps whitespace and key order in the
        // sent text out of the comparison.
        QCOMPARE(QJsonDocument::fromJson(stub.requests().at(0).body).toJson(QJsonDocument::Compact), body);
        QCOMPARE(client->notice(), QStringLiteral("Ödeme talebi oluşturuldu. Lütfen destek ekibi ile iletişime geçin."));
        QCOMPARE(client->paymentRequests().size(), 1);
    }

    void writeFailuresReport_data()
    {
        QTest::addColumn<bool>("payment");
        QTest::addColumn<StubBackend::Reply>("reply");
        QTest::addColumn<QString>("failure");
        // The expected text is the request's name and the message, joined by "|". A bare 500
        // brings no message, so the client's own text is used; the 409 below carries one, and that
        // is shown instead.
        QTest::newRow("payment fallback") << true << StubBackend::status(500)
                                          << QStringLiteral("payment-request|Ödeme talebi oluşturulamadı.");
        QTest::newRow("trial message") << false << StubBackend::json(R"({"message":"Zaten deneme aldınız"})", 409)
                                       << QStringLiteral("trial-request|Zaten deneme aldınız");
    }
    void writeFailuresReport()
    {
        QFETCH(bool, payment);
        QFETCH(StubBackend::Reply, reply);
        QFETCH(QString, failure);
        StubBackend stub;
        QVERIFY(stub.start());
        // Both paths get the same reply, so the payment flag alone decides which request fails.
        stub.on("POST", QStringLiteral("/me/payment-requests"), reply);
        stub.on("POST", QStringLiteral("/me/trial-request"), reply);
        storeTokens(QStringLiteral("acc"), QStringLiteral("ref"));
        auto client = makeClient(stub);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        if (payment)
            client->requestPayment(QStringLiteral("aylik"), QStringLiteral("havale"));
        else
            client->requestTrial();
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failures(failed), QStringList{failure});
        QVERIFY(client->notice().isEmpty());
        // A trial request without a note still sends a JSON object, just an empty one.
        if (!payment)
            QCOMPARE(stub.requests().at(0).body, QByteArray("{}"));
        // A successful payment would reload its list, so the wait gives such a GET the chance to
        // show up before the count.
        StubBackend::settle(50);
        QCOMPARE(stub.requestCount(), 1); // nothing reloaded
    }

    // A rejected write is repeated after the refresh with the same values.
    void writeIsRepeatedAfterRefresh()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        // The answer depends on the token sent: "old" is rejected, which leads to the refresh, and
        // the "new" token from that refresh gets the success body.
        stub.on("POST", QStringLiteral("/me/payment-requests"), rejectToken("old", 0, StubBackend::json("{}")));
        stub.on("GET", QStringLiteral("/me/payment-requests"), StubBackend::json(R"({"items":[]})"));
        stub.on("POST", QStringLiteral("/auth/refresh"),
                StubBackend::json(R"({"accessToken":"new","refreshToken":"ref2"})"));
        storeTokens(QStringLiteral("old"), QStringLiteral("ref"));
        auto client = makeClient(stub);
        client->requestPayment(QStringLiteral(" aylik "), QStringLiteral(" kripto "), QStringLiteral(" btc "));
        // Four requests: the rejected POST, the refresh, the repeated POST and the list reload
        // after it.
        QVERIFY(stub.waitForRequests(4));
        const auto posts = stub.requests("POST", "/me/payment-requests");
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts.at(1).body, posts.at(0).body);
        QCOMPARE(posts.at(1).header("authorization"), QByteArray("Bearer new"));
    }

    void shellDataIssuesItsRequestsInOrder()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        storeTokens(QStringLiteral("acc"), QStringLiteral("ref"));
        auto client = makeClient(stub);
        // Order is recorded where the client issues requests, because requests on separate
        // connections may reach the stub in a different order.
        IssueOrder order(client->networkManager());
        client->fetchShellData(QStringLiteral("abc"));
        QVERIFY(stub.waitForRequests(6));
        QTRY_VERIFY(!client->busy());
        QCOMPARE(order.paths(), (QStringList{"/me", "/me/payment-requests", "/me/catalog/live", "/me/catalog/movies",
                                             "/me/catalog/series", "/me/app-update/check"}));
        const QList<QUrl> urls = order.urls();
        // Indexes 2 to 4 are the live, movie and series reads, the ones that must carry the search
        // text.
        for (int i = 2; i <= 4; ++i)
            QCOMPARE(QUrlQuery(urls.at(i)).queryItemValue("search"), QStringLiteral("abc"));
        QCOMPARE(QUrlQuery(urls.at(3)).queryItemValue("pageSize"), QStringLiteral("120"));
        // The query is compared as one string, so a different version or parameter order fails
        // here too.
        QCOMPARE(QUrlQuery(urls.at(5)).toString(), QStringLiteral("platform=windows-native-qt&appVersion=2.3.42"));
    }
};

QTEST_MAIN(ApiAccountTest)
#include "api_account_test.moc"
