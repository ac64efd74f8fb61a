// Desktop services: clipboard, text files, the first-run flag, and the
// validating base-URL change that writes corvale.ini and reloads.
#include "tests/support/api_fixture.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QNetworkProxy>
#include <QRegularExpression>

using namespace apitest;

// Checks the client's desktop helpers through their real effects: the clipboard, files in the
// documents folder, stored settings and corvale.ini. The tests that change the base URL write that
// ini, so initTestCase() keeps its bytes and cleanupTestCase() puts them back after the last test.
// Settings are wiped before each test and each data row, which makes every one a first run. The
// base-URL tests also follow the reload the change starts, by counting requests at a StubBackend
// or by sending them into a dead proxy.
class ApiDesktopTest : public QObject
{
    Q_OBJECT

    QString iniPath() const { return QDir(QCoreApplication::applicationDirPath()).filePath("corvale.ini"); }
    QByteArray m_savedIni;
    // Tells an empty ini from none at all: m_savedIni is empty in both cases, but only a file that
    // was there is written back.
    bool m_hadIni = false;

private slots:
    void initTestCase()
    {
        initIdentity();
        // corvale.ini lives beside the executable; leave it as it was found.
        QFile ini(iniPath());
        m_hadIni = ini.open(QIODevice::ReadOnly);
        if (m_hadIni)
            m_savedIni = ini.readAll();
    }
    void cleanupTestCase()
    {
        // Removing comes first, so that if there was no ini at the start, none written by a test
        // is left behind.
        QFile::remove(iniPath());
        if (m_hadIni) {
            QFile ini(iniPath());
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(m_savedIni);
        }
    }
    void init() { wipeSettings(); }

    void copyText()
    {
        ApiClient client;
        QClipboard *clipboard = QGuiApplication::clipboard();
        // A known text on the clipboard lets the refused copy below prove that it left the
        // clipboard alone.
        clipboard->setText(QStringLiteral("önceki"));
        QVERIFY(!client.copyText(QStringLiteral(" \n\t ")));
        QCOMPARE(clipboard->text(), QStringLiteral("önceki"));
        // Only the ends are trimmed; the blanks inside the text are copied as they are.
        QVERIFY(client.copyText(QStringLiteral("  Hesap: 123 456 \n")));
        QCOMPARE(clipboard->text(), QStringLiteral("Hesap: 123 456"));
    }

    void saveTextFile_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("plain hint") << "corvale-kod" << "corvale-kod";
        // Leading dots and slashes fall away and the inner slash becomes a dash, so the hint
        // cannot lead out of the target folder.
        QTest::newRow("path in hint") << "../../etc/passwd" << "etc-passwd";
        QTest::newRow("absolute path") << "/tmp/x" << "tmp-x";
        // The colon and backslash after "C" form one run and give a single dash.
        QTest::newRow("windows path") << "C:\\Users\\x\\y" << "C-Users-x-y";
        QTest::newRow("nothing usable") << "..." << "corvale";
    }
    void saveTextFile()
    {
        QFETCH(QString, hint);
        QFETCH(QString, prefix);
        ApiClient client;
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString content = QStringLiteral("Hesap numarası: 42\nİkinci satır\n");
        const QString path = client.saveTextFile(hint, content);
        QVERIFY(!path.isEmpty());
        const QFileInfo info(path);
        // A folder of the client's own in the documents folder, and the file, for the user alone.
        QCOMPARE(info.absolutePath(), QDir(documents).absoluteFilePath(QStringLiteral("Corvale")));
        // In QFile::Permissions the mask 0x0077 covers the group bits (0x0070) and the others bits
        // (0x0007); the owner and user bits lie above it.
        QCOMPARE(QFileInfo(info.absolutePath()).permissions() & 0x0077, QFile::Permissions());
        QCOMPARE(info.permissions() & 0x0077, QFile::Permissions());
        QVERIFY(info.permissions() & QFile::ReadOwner);
        // The name is the cleaned hint, eight digits, six digits and .txt, such as "etc-passwd-"
        // followed by the digits. The anchors make any leftover of the original path fail.
        QVERIFY2(QRegularExpression(QStringLiteral("^%1-\\d{8}-\\d{6}\\.txt$").arg(QRegularExpression::escape(prefix)))
                     .match(info.fileName())
                     .hasMatch(),
                 qPrintable(info.fileName()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Unlike copyText(), saving does not trim: the final newline must come back, and the
        // Turkish letters must be UTF-8.
        QCOMPARE(QString::fromUtf8(file.readAll()), content);
        file.remove();
    }

    void saveTextFileWithBlankContentWritesNothing()
    {
        ApiClient client;
        const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Corvale");
        // Comparing listings taken before and after tolerates files that were already there, and a
        // folder that does not exist lists as empty both times.
        const QStringList before = documents.entryList(QDir::Files);
        QCOMPARE(client.saveTextFile(QStringLiteral("kod"), QStringLiteral(" \n \r\n\t")), QString());
        QCOMPARE(documents.entryList(QDir::Files), before);
    }

    void sanitizeFileNamePart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The dotless "ı" is not among the kept characters; it turns into a dash, which is then
        // cut because it ends the name.
        QTest::newRow("turkish letters") << "Hesap numarası" << "Hesap-numaras";
        QTest::newRow("version") << "2.4.0" << "2-4-0";
        QTest::newRow("punctuation only") << "?!./\\:*" << "corvale";
        QTest::newRow("blank") << "   " << "corvale";
        // Each run of unusable characters shrinks to one dash, and dashes at either end are
        // removed.
        QTest::newRow("leading and trailing runs") << " --a  b-- " << "a-b";
        // A name part is cut at 48 characters.
        QTest::newRow("60 letters") << QString(60, QLatin1Char('x')) << QString(48, QLatin1Char('x'));
        QTest::newRow("underscore kept") << "kod_2026" << "kod_2026";
    }
    void sanitizeFileNamePart()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ApiClient::sanitizeFileNamePart(text), expected);
    }

    void initialRegisterPromptOncePerUser()
    {
        {
            ApiClient client;
            // Asking also uses the prompt up, so the second call on the same client already
            // answers false.
            QVERIFY(client.consumeInitialRegisterPrompt());
            QVERIFY(!client.consumeInitialRegisterPrompt());
        }
        // The first client is gone by now, so a flag held only in that object would make this one
        // answer true.
        ApiClient laterRun;
        QVERIFY(!laterRun.consumeInitialRegisterPrompt());
        QCOMPARE(laterRun.normalizedPlatformName(), QStringLiteral("windows-native-qt"));
    }

    void updateApiBaseUrlNormalisesStoresAndReloads()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        ApiClient client;
        QSignalSpy changed(&client, &ApiClient::apiBaseUrlChanged);

        QVERIFY(!client.updateApiBaseUrl(QStringLiteral("   ")));
        QCOMPARE(changed.count(), 0);

        const QString typed = QStringLiteral(" 127.0.0.1:%1/api// ").arg(stub.port());
        const QString expected = QStringLiteral("http://127.0.0.1:%1/api").arg(stub.port());
        QVERIFY(client.updateApiBaseUrl(typed));
        QCOMPARE(client.apiBaseUrl(), expected);
        QCOMPARE(changed.count(), 1);
        // The address is stored twice, in the user's settings and in the ini beside the
        // executable.
        QCOMPARE(QSettings().value("api/baseUrl").toString(), expected);
        QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("api/baseUrl").toString(), expected);
        // Signed out: the public data is reloaded from the new address.
        QVERIFY(stub.waitForRequests(3));
        QCOMPARE(stub.requestLines(), (QStringList{"GET /api/settings/public", "GET /api/admin/packages/public",
                                                   "GET /api/payment-methods/public"}));

        // The same address again: no change signal, but the file and the data are renewed.
        QFile::remove(iniPath());
        // With its closing slash removed this equals the current address, hence no second signal.
        // The ini was deleted just before, so finding the value there again proves a fresh write.
        QVERIFY(client.updateApiBaseUrl(expected + QStringLiteral("/")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("api/baseUrl").toString(), expected);
        // Three public reads from the first change and three more from this call.
        QVERIFY(stub.waitForRequests(6));
    }

    void updateApiBaseUrlSchemeRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("https kept") << "https://api.example.com/" << "https://api.example.com";
        QTest::newRow("capital scheme") << "HTTPS://api.example.com" << "http://HTTPS://api.example.com";
    }
    void updateApiBaseUrlSchemeRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ApiClient client;
        // The reload goes to a dead local proxy: no name lookups, no traffic.
        client.networkManager()->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
        // The call starts the reload itself, so the proxy has to be in place before it.
        QVERIFY(client.updateApiBaseUrl(typed));
        QCOMPARE(client.apiBaseUrl(), stored);
    }

    void signedInReloadFetchesShellData()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        answerPublicReads(stub);
        stub.on("GET", QStringLiteral("/me"), StubBackend::json(R"({"id":"u1"})"));
        storeTokens(QStringLiteral("acc"), QStringLiteral("ref"));
        ApiClient client;
        QVERIFY(client.updateApiBaseUrl(stub.baseUrl()));
        // Nine requests: the three public reads plus the six that fetchShellData() issues for a
        // signed-in user.
        QVERIFY(stub.waitForRequests(9));
        QTRY_VERIFY(!client.busy());
        // One request each shows that the reload runs the shell-data reads a single time.
        QCOMPARE(stub.requestCount("GET", "/me"), 1);
        QCOMPARE(stub.requestCount("GET", "/me/app-update/check"), 1);
    }
};

// The clipboard needs a QGuiApplication, so the guiless variant of this macro would not do here.
QTEST_MAIN(ApiDesktopTest)
#include "api_desktop_test.moc"
