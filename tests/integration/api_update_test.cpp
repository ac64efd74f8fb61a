// Application update over real sockets: the offer rules, dismissal, and the
// installer download up to the trust check that guards the start.
#include "api_fixture.h"

#include "platform/InstallerTrust.h"

#include <QDir>
#include <QTemporaryDir>

#include <sodium.h>

using namespace apitest;

namespace {

// Sets an API client against a local stub backend and checks what it keeps in memory, in the
// settings and on disk. Most tests build a JSON offer here, let offeredClient() sign in and fetch
// it, then dismiss or install it and read the client's signals and state. An offer without a
// download address leaves the key out altogether, which is how the missing-link case arises. The
// last test needs no backend: it signs a file with fresh keys and calls the installer check
// directly. Stored settings are the state that could carry over between tests, so they are wiped
// before each one.
QByteArray offer(const QString &latest, bool available, const QString &downloadUrl = QString())
{
    QJsonObject object{{"latestVersion", latest}, {"updateAvailable", available}, {"notes", "Yenilikler"}};
    if (!downloadUrl.isEmpty())
        object.insert("downloadUrl", downloadUrl);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString updatesFolder()
{
    // The expected download paths are built from this folder, so it has to match the one the
    // client writes to.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath("Corvale/updates");
}

} // namespace

class ApiUpdateTest : public QObject
{
    Q_OBJECT

    // A signed-in client whose update check is answered with the given offer.
    std::unique_ptr<ApiClient> offeredClient(StubBackend &stub, const QByteArray &reply)
    {
        // The reply must be registered before the check is sent. The tokens are stored before the
        // client is made, and offerRules() expects that access token in the request's header.
        stub.on("GET", QStringLiteral("/me/app-update/check"), StubBackend::json(reply));
        storeTokens(QStringLiteral("acc"), QStringLiteral("ref"));
        auto client = makeClient(stub);
        client->checkAppUpdate();
        // Both conditions are needed: the request is counted before its reply has been handled, so
        // a count alone could let a test read the offer too early. A timeout gives a null pointer,
        // which callers must check, because QVERIFY cannot be used in a function that returns a
        // value.
        if (!QTest::qWaitFor([&] { return stub.requestCount() >= 1 && !client->busy(); }, 5000))
            return {};
        return client;
    }

private slots:
    void initTestCase() { initIdentity(); }
    // Qt Test runs this before each data row too, so a version suppressed by one row cannot hide
    // the offer of the next.
    void init() { wipeSettings(); }

    void offerRules_data()
    {
        QTest::addColumn<QString>("dismissed");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("dismissedAfter");
        // The client reports itself as 2.3.42, so build suffix +5 makes no newer version. The
        // expected empty value also shows that the stored 2.4 is cleared here.
        QTest::newRow("same version with build") << "2.4" << "2.3.42+5" << true << false << "";
        // A missing part counts as zero, so 2.4 and 2.4.0 are the same version, and the stored
        // text stays as it was written.
        QTest::newRow("dismissed 2.4 hides 2.4.0") << "2.4" << "2.4.0" << true << false << "2.4";
        QTest::newRow("dismissed 2.4 shows 2.4.1") << "2.4" << "2.4.1" << true << true << "2.4";
        // 2.4.0 is newer than 2.3.42, but the server's flag is off and that alone withholds the
        // offer.
        QTest::newRow("not available") << "" << "2.4.0" << false << false << "";
        QTest::newRow("unparseable counts as newer") << "" << "next" << true << true << "";
        // Parts compare as numbers: 9 is below 42, so this is older even though the server says
        // available. Compared as text, "9" would sort after "42" and the offer would appear.
        QTest::newRow("older") << "" << "2.3.9" << true << false << "";
    }
    void offerRules()
    {
        QFETCH(QString, dismissed);
        QFETCH(QString, latest);
        QFETCH(bool, available);
        QFETCH(bool, offered);
        QFETCH(QString, dismissedAfter);
        // An empty column means the key is absent, not stored as an empty string; the last check
        // of this test depends on that difference.
        if (!dismissed.isEmpty())
            QSettings().setValue("updates/suppressedVersion", dismissed);
        StubBackend stub;
        QVERIFY(stub.start());
        auto client = offeredClient(stub, offer(latest, available));
        QVERIFY(client);
        const auto request = stub.requests().at(0);
        QCOMPARE(request.header("authorization"), QByteArray("Bearer acc"));
        QCOMPARE(request.query.toString(), QStringLiteral("platform=windows-native-qt&appVersion=2.3.42"));
        QCOMPARE(!client->appUpdate().isEmpty(), offered);
        if (offered)
            QCOMPARE(client->appUpdate().value("notes").toString(), QStringLiteral("Yenilikler"));
        QCOMPARE(QSettings().value("updates/suppressedVersion").toString(), dismissedAfter);
        // Reading a missing key also yields an empty string, so only contains() proves that the
        // key was really removed.
        QCOMPARE(QSettings().contains("updates/suppressedVersion"), !dismissedAfter.isEmpty());
    }

    void failedCheckDropsTheOfferSilently()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        auto client = offeredClient(stub, offer("2.5.0", true));
        QVERIFY(client);
        QVERIFY(!client->appUpdate().isEmpty());
        // The spy starts after the successful check, so it watches the failing one alone. Waiting
        // for the offer to vanish shows that the 500 reply was handled before the silence is
        // checked.
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        stub.on("GET", QStringLiteral("/me/app-update/check"), StubBackend::json(R"({"message":"down"})", 500));
        client->checkAppUpdate();
        QTRY_VERIFY(client->appUpdate().isEmpty());
        QVERIFY(failed.isEmpty());
        QVERIFY(client->lastError().isEmpty());
    }

    void dismissal()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        ApiClient idle;
        idle.dismissAppUpdate(); // nothing offered: nothing happens
        QVERIFY(!QSettings().contains("updates/suppressedVersion"));

        // The pre-release suffix is dropped on dismissal: 2.5.0-rc1 is stored as 2.5.0.
        auto client = offeredClient(stub, offer("2.5.0-rc1", true));
        QVERIFY(client);
        QSignalSpy offerChanged(client.get(), &ApiClient::appUpdateChanged);
        client->dismissAppUpdate();
        QVERIFY(client->appUpdate().isEmpty());
        QCOMPARE(offerChanged.count(), 1);
        QCOMPARE(client->suppressedVersion(), QStringLiteral("2.5.0"));
        QCOMPARE(QSettings().value("updates/suppressedVersion").toString(), QStringLiteral("2.5.0"));
        // A second client stands for the next start and can know the version only from the
        // settings.
        ApiClient nextRun;
        QCOMPARE(nextRun.suppressedVersion(), QStringLiteral("2.5.0"));
    }

    void installWithoutLinkFails()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        auto client = offeredClient(stub, offer("2.5.0", true));
        QVERIFY(client);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        // The failure is checked without waiting, so it has to be signalled within this call.
        client->installAppUpdate();
        QCOMPARE(failures(failed), QStringList{QStringLiteral("app-update-install|Güncelleme bağlantısı bulunamadı.")});
        QCOMPARE(client->updateError(), QStringLiteral("Güncelleme bağlantısı bulunamadı."));
        QVERIFY(!client->updateInProgress());
    }

    void downloadFailures_data()
    {
        QTest::addColumn<StubBackend::Reply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("404") << StubBackend::text("yok", 404) << QStringLiteral("Güncelleme indirilemedi.");
        QTest::newRow("dropped") << StubBackend::dropped() << QStringLiteral("Güncelleme indirilemedi.");
        // The status is a success but no bytes arrive, so this gets the incomplete-file message
        // instead of the failed-download one.
        QTest::newRow("empty file") << StubBackend::status(200) << QStringLiteral("Güncelleme dosyası eksik indirildi.");
        QTest::newRow("stalled") << StubBackend::silent() << QStringLiteral("Güncelleme indirilemedi.");
    }
    void downloadFailures()
    {
        QFETCH(StubBackend::Reply, reply);
        QFETCH(QString, message);
        StubBackend stub;
        QVERIFY(stub.start());
        stub.on("GET", QStringLiteral("/files/Corvale Setup.exe"), reply);
        // The address carries the space as %20, while the stub's route and the expected file name
        // use the decoded form.
        auto client = offeredClient(stub, offer("2.5.0", true, stub.baseUrl("/files/Corvale%20Setup.exe")));
        QVERIFY(client);
        // Ends the stalled row after 300 ms, well within the default wait of QTRY_COMPARE. It is
        // set after the offer has arrived, so the check itself is not cut short.
        client->setTransferTimeout(300);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        client->installAppUpdate();
        QVERIFY(client->updateInProgress());
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failures(failed), QStringList{QStringLiteral("app-update-install|") + message});
        QVERIFY(!client->updateInProgress());
        QCOMPARE(client->downloadPath(), QDir(updatesFolder()).filePath("Corvale Setup.exe"));
        // A failed download must leave no partial file under the final name.
        QVERIFY(!QFile::exists(client->downloadPath()));
        QVERIFY(!client->appUpdate().isEmpty()); // the offer stays
    }

    // The body arrives in pieces without a known size: progress stays at 0
    // until the end, the file is complete on disk, and an installer without
    // a trusted signature is never started.
    void unsignedInstallerIsNotStarted()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        // 256 KiB in pieces of 64 KiB makes four pieces, sent with a 30 ms delay setting and no
        // Content-Length.
        StubBackend::Reply installer = StubBackend::text(QByteArray(256 * 1024, 'Z'), 200, "application/octet-stream");
        installer.omitContentLength = true;
        installer.chunkSize = 64 * 1024;
        installer.chunkDelayMs = 30;
        stub.on("GET", QStringLiteral("/dl/"), installer);
        // This address ends in a slash and so names no file; the client then builds a name from
        // the version, 2.5.0 becoming 2-5-0.
        auto client = offeredClient(stub, offer("2.5.0", true, stub.baseUrl("/dl/")));
        QVERIFY(client);
        QSignalSpy progress(client.get(), &ApiClient::updateProgressChanged);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        // Created after the check has finished, so the check's own busy changes are not in the
        // count.
        QSignalSpy busy(client.get(), &ApiClient::busyChanged);
        client->installAppUpdate();
        client->installAppUpdate(); // already running: ignored
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
        QCOMPARE(failures(failed), QStringList{QStringLiteral("app-update-install|Installer başlatılamadı.")});
        QCOMPARE(stub.requestCount("GET", "/dl/"), 1);
        QCOMPARE(busy.count(), 0); // the download is not counted
        const auto download = stub.requests("GET", "/dl/").at(0);
        // The download address comes from the reply, and the account's token must not be sent
        // along to it.
        QVERIFY(!download.hasHeader("authorization"));
        QCOMPARE(download.header("accept"), QByteArray("application/octet-stream"));
        QCOMPARE(progress.count(), 1);
        QCOMPARE(client->updateProgress(), 1.0);
        const QString path = QDir(updatesFolder()).filePath("Corvale-Pro-Setup-2-5-0.exe");
        QCOMPARE(client->downloadPath(), path);
        QCOMPARE(QFileInfo(path).size(), 256 * 1024);
        // The file stays on disk after the refusal, but without permission to run.
        QVERIFY(!(QFileInfo(path).permissions() & QFile::ExeUser));
        QVERIFY(!client->appUpdate().isEmpty());
        QVERIFY(client->notice().isEmpty());
    }

    // The Linux trust check itself: Ed25519 over the file's bytes, against
    // the listed keys only, on a file nobody else can change.
    void installerTrust()
    {
        // sodium_init() returns 1 when the library is already initialised, so only a negative
        // result is a failure.
        QVERIFY(sodium_init() >= 0);
        unsigned char publicKey[crypto_sign_PUBLICKEYBYTES], secretKey[crypto_sign_SECRETKEYBYTES];
        unsigned char otherPublic[crypto_sign_PUBLICKEYBYTES], otherSecret[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(publicKey, secretKey);
        crypto_sign_keypair(otherPublic, otherSecret);
        const auto hex = [](const unsigned char *key) {
            // Two hex digits per key byte plus the closing zero: 32 bytes need 65 characters.
            char text[crypto_sign_PUBLICKEYBYTES * 2 + 1];
            sodium_bin2hex(text, sizeof text, key, crypto_sign_PUBLICKEYBYTES);
            return std::string(text);
        };
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Starts with a folder only its owner can enter or change, so the early refusals come from
        // the key or signature and not from the folder's mode.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString path = dir.filePath("setup.exe");
        const QByteArray bytes = QByteArray("#!/bin/sh\nexit 0\n") + QByteArray(4096, 'x');
        const auto write = [&](const QByteArray &content) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
            file.close();
            // Truncating an existing file keeps its mode, so the run permission granted by an
            // earlier accepted check has to be taken away here.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        };
        write(bytes);
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(bytes.constData()),
                             size_t(bytes.size()), secretKey);
        // The signature is passed as Base64, the keys as hex.
        const std::string signatureText =
            QByteArray(reinterpret_cast<const char *>(signature), crypto_sign_BYTES).toBase64().toStdString();
        const std::string file = path.toStdString();
        using corvale::platform::verifyInstallerTrust;

        // Three refusals on an intact file: no listed key, no signature, and a key that did not
        // sign it. None of them may make the file executable.
        QVERIFY(!verifyInstallerTrust(file, signatureText, ""));
        QVERIFY(!verifyInstallerTrust(file, "", hex(publicKey)));
        QVERIFY(!verifyInstallerTrust(file, signatureText, hex(otherPublic)));
        QVERIFY(!(QFileInfo(path).permissions() & QFile::ExeOwner));
        // The list may hold several keys split by a semicolon and a space, and a match on the
        // second is enough. Success also sets the owner's run permission.
        QVERIFY(verifyInstallerTrust(file, signatureText, hex(otherPublic) + "; " + hex(publicKey)));
        QVERIFY(QFileInfo(path).permissions() & QFile::ExeOwner);

        write(QByteArray(bytes).append('!')); // changed after signing
        QVERIFY(!verifyInstallerTrust(file, signatureText, hex(publicKey)));

        // The signed bytes are restored, so the folder's mode is the only thing left that can
        // cause the refusal.
        write(bytes);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteOther
                                              | QFile::ReadOther | QFile::ExeOther);
        QVERIFY(!verifyInstallerTrust(file, signatureText, hex(publicKey))); // others could swap it
    }
};

QTEST_MAIN(ApiUpdateTest)
#include "api_update_test.moc"
