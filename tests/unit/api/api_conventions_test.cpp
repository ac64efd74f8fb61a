// Pure parts of the client: URL joining, error messages, version texts and
// installer names; no network involved.
#include "api/ApiClient.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// Qt Test runs the private slots in declaration order, and a slot with a _data partner once per
// row of it. QFETCH finds a column by name, so its name and type must match the addColumn call.
// The slots that create an ApiClient also write the base URL to the shared settings, so that value
// carries over from one slot to the next.
class ApiConventionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A default-constructed QSettings finds its store through these two names, so they must be
        // set before the clear() below. The clear drops values that an earlier run left under the
        // same names.
        QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro"));
        QStandardPaths::setTestModeEnabled(true);
        QSettings().clear();
    }

    void buildApiUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        // The first two rows differ only in the slash that ends the base, and "path without slash"
        // leaves out the one that starts the path. In each case exactly one slash must join the
        // two.
        QTest::newRow("base path with slash") << "http://h:8080/api/" << "/me" << "http://h:8080/api/me";
        QTest::newRow("base path without slash") << "http://h:8080/api" << "/me" << "http://h:8080/api/me";
        QTest::newRow("no base path") << "https://h" << "/me/catalog/live" << "https://h/me/catalog/live";
        QTest::newRow("path without slash") << "https://h/api" << "me" << "https://h/api/me";
        QTest::newRow("query and fragment of base dropped") << "https://h/api?x=1#f" << "/me" << "https://h/api/me";
        // Without its leading slash, "tr:1/playback" would parse as a URL with the scheme "tr".
        // The join must keep it as a path segment below /api.
        QTest::newRow("colon in first segment") << "https://h/api" << "/tr:1/playback" << "https://h/api/tr:1/playback";
        QTest::newRow("nested") << "https://h/v2/api/" << "/me/native/live/42/playback"
                                << "https://h/v2/api/me/native/live/42/playback";
    }
    void buildApiUrl()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, url);
        ApiClient client;
        client.setApiBaseUrl(base);
        QCOMPARE(client.buildApiUrl(path).toString(), url);
    }

    void setApiBaseUrlComparesAndStores()
    {
        ApiClient client;
        QSignalSpy changed(&client, &ApiClient::apiBaseUrlChanged);
        // Once the blanks are trimmed both calls give the same URL, so the second one is no change
        // and emits nothing. Comparing before trimming would raise the count to 2.
        client.setApiBaseUrl(QStringLiteral("  https://h/api "));
        client.setApiBaseUrl(QStringLiteral("https://h/api"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(QSettings().value("api/baseUrl").toString(), QStringLiteral("https://h/api"));
        // Going back to an empty URL counts as a change and emits again. The key must still exist
        // in the store afterwards; the check leaves open which value it holds.
        client.setApiBaseUrl(QString());
        QCOMPARE(changed.count(), 2);
        QVERIFY(QSettings().contains("api/baseUrl"));
        QCOMPARE(client.appVersion(), QStringLiteral("2.3.42")); // no version set here: the default
    }

    void extractErrorMessage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "fallback";
        QTest::newRow("blanks") << QByteArray(" \r\n\t ") << "fallback";
        QTest::newRow("message trimmed") << QByteArray(R"({"message":"  Kod geçersiz  "})") << "Kod geçersiz";
        // Nothing but a short plain "message" is ever shown.
        QTest::newRow("message missing") << QByteArray(R"( {"error":"x"} )") << "fallback";
        QTest::newRow("message blank") << QByteArray(R"({"message":"  "})") << "fallback";
        QTest::newRow("message a number") << QByteArray(R"({"message":42})") << "fallback";
        // Valid JSON, but the top level is an array, so there is no "message" member to look up.
        QTest::newRow("json array") << QByteArray(R"(["message"])") << "fallback";
        QTest::newRow("html") << QByteArray("\n<html><body>502</body></html>\n") << "fallback";
        QTest::newRow("plain text") << QByteArray("Bakımda") << "fallback";
        // The length limit is inclusive: 300 characters come back whole, while the 301 of the next
        // row give the fallback and not a shortened text.
        QTest::newRow("300 characters") << QByteArray(R"({"message":")" + QByteArray(300, 'a') + R"("})")
                                        << QString(300, QLatin1Char('a'));
        QTest::newRow("301 characters") << QByteArray(R"({"message":")" + QByteArray(301, 'a') + R"("})")
                                        << "fallback";
        // The raw string holds a real tab character, not the escape sequence, so a control
        // character inside the message is enough to get the fallback.
        QTest::newRow("tab") << QByteArray(R"({"message":"a	b"})") << "fallback";
        // A lone ">" already rejects the message; it need not form a complete tag.
        QTest::newRow("angle bracket") << QByteArray(R"({"message":"a > b"})") << "fallback";
    }
    void extractErrorMessage()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QCOMPARE(ApiClient::extractErrorMessage(body, QStringLiteral("fallback")), message);
    }

    void normalizeVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalized");
        QTest::addColumn<QList<int>>("parsed");
        // Blanks are trimmed and everything from the "-" or "+" on is cut, so " 2.4.0-beta+7 "
        // becomes "2.4.0".
        QTest::newRow("build and pre-release") << " 2.4.0-beta+7 " << "2.4.0" << QList<int>{2, 4, 0};
        QTest::newRow("build only") << "2.3.42+5" << "2.3.42" << QList<int>{2, 3, 42};
        // Text that is no dotted number passes through normalizeVersion unchanged, but
        // parseVersion returns an empty list for it.
        QTest::newRow("leading letter") << "r2.4" << "r2.4" << QList<int>{};
        // Five parts are the most that parse. A sixth makes the whole list empty; it is not cut
        // down to the first five.
        QTest::newRow("five parts") << "1.2.3.4.5" << "1.2.3.4.5" << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("six parts") << "1.2.3.4.5.6" << "1.2.3.4.5.6" << QList<int>{};
        QTest::newRow("word") << "next" << "next" << QList<int>{};
    }
    void normalizeVersion()
    {
        QFETCH(QString, text);
        QFETCH(QString, normalized);
        QFETCH(QList<int>, parsed);
        QCOMPARE(ApiClient::normalizeVersion(text), normalized);
        // parseVersion gets the raw text, not the result of normalizeVersion, so it has to cope
        // with blanks and suffixes by itself.
        QCOMPARE(ApiClient::parseVersion(text), parsed);
    }

    void isNewerVersion_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("newer");
        QTest::newRow("patch") << "2.3.42" << "2.3.43" << true;
        // Parts compare as numbers: 9 is below 42, although as text "9" would sort after "42".
        QTest::newRow("older") << "2.3.42" << "2.3.9" << false;
        // Missing parts count as zero, so 2.4 equals 2.4.0 and is no update.
        QTest::newRow("equal padded") << "2.4" << "2.4.0" << false;
        QTest::newRow("minor beats patch") << "2.3.42" << "2.4" << true;
        // A candidate that does not parse cannot be ordered, so a differing text counts as newer.
        // The next row shows that the texts are trimmed before they are compared.
        QTest::newRow("word differs") << "2.3.42" << "next" << true;
        QTest::newRow("word same") << "next" << " next " << false;
        QTest::newRow("empty candidate") << "2.3.42" << " " << false;
        // Without a current version there is nothing to compare against, so even 9.0 is not
        // reported as newer.
        QTest::newRow("empty current") << "" << "9.0" << false;
    }
    void isNewerVersion()
    {
        QFETCH(QString, current);
        QFETCH(QString, candidate);
        QFETCH(bool, newer);
        QCOMPARE(ApiClient::isNewerVersion(current, candidate), newer);
    }

    void installerFileName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("name");
        QTest::newRow("decoded name") << "https://cdn/files/Setup%20new.exe" << "2.4.0" << "Setup new.exe";
        // The URL ends in a slash and offers no file name, so one is built from the version with
        // its dots turned into hyphens. An empty version becomes "latest", as in the next row.
        QTest::newRow("trailing slash") << "https://cdn/files/" << "2.4.0" << "Corvale-Pro-Setup-2-4-0.exe";
        QTest::newRow("no version") << "https://cdn/" << "" << "Corvale-Pro-Setup-latest.exe";
        // The last segment decodes to "../../evil.exe", and only the part after its final slash is
        // kept. The name must therefore be cut after decoding; cutting only before it would leave
        // the "../" parts in.
        QTest::newRow("encoded slash") << "https://cdn/a/..%2F..%2Fevil.exe" << "2.4" << "evil.exe";
        // A decoded backslash is not treated as a separator to cut at: the whole name is dropped
        // for the built one. The same happens below to "..", a colon, a NUL and a line break.
        QTest::newRow("encoded backslash") << "https://cdn/a/..%5Cevil.exe" << "2.4" << "Corvale-Pro-Setup-2-4.exe";
        QTest::newRow("dot dot") << "https://cdn/a/%2E%2E" << "" << "Corvale-Pro-Setup-latest.exe";
        QTest::newRow("colon") << "https://cdn/a/C%3Aevil.exe" << "2.4" << "Corvale-Pro-Setup-2-4.exe";
        QTest::newRow("encoded NUL") << "https://cdn/a/setup.exe%00.txt" << "2.4" << "Corvale-Pro-Setup-2-4.exe";
        QTest::newRow("encoded line break") << "https://cdn/a/set%0Aup.exe" << "" << "Corvale-Pro-Setup-latest.exe";
    }
    void installerFileName()
    {
        QFETCH(QString, url);
        QFETCH(QString, version);
        QFETCH(QString, name);
        QCOMPARE(ApiClient::installerFileName(QUrl(url), version), name);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it
// for the test to link.
QTEST_MAIN(ApiConventionsTest)
#include "api_conventions_test.moc"
