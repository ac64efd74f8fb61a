// The real ApiClient against the running demo backend: registration, sign-in, the shell
// data fan-out, one catalogue page of each kind, paging, a refresh after the access token
// expired, the end of a session, a failure reported with the server's message, and an
// offered update: dismissed, refused without the demo key, started with it.

#include "tests/support/devserver_fixture.h"

#include "api/ApiClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

// Drives a real client over HTTP against one demo server process that lives through the whole run.
// Qt Test calls initTestCase once and init before each test function, so init has to undo what the
// previous test left behind on the server and in the settings. Apart from the registration test,
// which walks through sign-in step by step, the tests start from signedInClient. They then change
// the server's state through control(), let the client act, and wait for a signal or for busy() to
// fall before they compare. That change must come before the client's request, or the request
// meets the old state.
class DevServerContractTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void registerSignInAndLoadCatalogues();
    void refreshAfterAccessTokenExpired();
    void sessionEndsWhenRefreshTokenExpired();
    void failuresCarryTheServerMessage();
    void offeredDemoUpdate();

private:
    // A client signed in with a fresh code, all shell data loaded.
    std::unique_ptr<ApiClient> signedInClient(QString *code = nullptr);

    // Declared before m_server, so it is destroyed after it and the folder outlives the server
    // object that was started in it.
    QTemporaryDir m_dir;
    DevServer m_server;
    QString m_apiBase;
};

void DevServerContractTest::initTestCase()
{
    // A QSettings built without arguments finds its store by these two names, so they must be set
    // before init() clears it.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro"));
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Under a base path, as a deployed API would be, so the client's URL joining is exercised.
    DEVSERVER_START(m_server, m_dir.path(), QStringList{QStringLiteral("--no-media"), QStringLiteral("--base-path"), QStringLiteral("/api")});
    // The prefix repeats the --base-path value above, so the two must change together. Paths given
    // to m_server.get have to spell out /api themselves, as the refresh test does.
    m_apiBase = m_server.base + QStringLiteral("/api/");
}

void DevServerContractTest::init()
{
    QSettings().clear();
    // The server is not restarted between tests: a fault left over from one test would otherwise
    // hit a request of the next.
    m_server.control({{QStringLiteral("clearFaults"), true}});
    m_server.control({{QStringLiteral("offerUpdate"), QString()}});
}

// Returns null when a step times out, because QVERIFY can't be used in a function that returns a
// value. Callers must therefore check the result before using it.
std::unique_ptr<ApiClient> DevServerContractTest::signedInClient(QString *code)
{
    auto client = std::make_unique<ApiClient>();
    client->setApiBaseUrl(m_apiBase);
    // Both spies are attached before the first request, so neither signal can be missed.
    QSignalSpy issued(client.get(), &ApiClient::anonCodeIssued);
    QSignalSpy signedIn(client.get(), &ApiClient::loginSucceeded);
    client->issueAnonCode();
    if (!issued.wait(10000))
        return nullptr;
    const QString issuedCode = issued.first().first().toString();
    if (code)
        *code = issuedCode;
    client->loginByCode(issuedCode);
    if (!signedIn.wait(10000))
        return nullptr;
    // A successful login is not the end of the work: the shell requests are still running. Waiting
    // for them keeps their results and failures out of the calling test's spies. qWait runs the
    // event loop, without which no reply would be handled.
    QElapsedTimer clock;
    clock.start();
    while (client->busy() && clock.elapsed() < 15000)
        QTest::qWait(20);
    // Still busy after 15 seconds counts as a failed sign-in.
    return client->busy() ? nullptr : std::move(client);
}

void DevServerContractTest::registerSignInAndLoadCatalogues()
{
    auto client = std::make_unique<ApiClient>();
    client->setApiBaseUrl(m_apiBase);
    // Attached before the first request and kept to the end, so a failure in a step whose data
    // isn't compared still shows up in the two count checks.
    QSignalSpy failures(client.get(), &ApiClient::requestFailed);
    client->bootstrap();
    QTRY_VERIFY_WITH_TIMEOUT(!client->busy(), 10000);
    QVERIFY(!client->publicSettings().value(QStringLiteral("supportWhatsappUrl")).toString().isEmpty());
    QCOMPARE(client->packages().size(), 4);
    QVERIFY(client->paymentMethods().size() >= 2);

    QSignalSpy issued(client.get(), &ApiClient::anonCodeIssued);
    client->issueAnonCode();
    QVERIFY(issued.wait(10000));
    const QString code = issued.first().first().toString();
    // The same shape that login demands: sixteen letters and digits. A mismatch prints the code
    // that was received.
    QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z0-9]{16}$")).match(code).hasMatch(), qPrintable(code));
    QCOMPARE(client->notice(), QStringLiteral("Hesap numarası oluşturuldu."));

    QSignalSpy signedIn(client.get(), &ApiClient::loginSucceeded);
    client->loginByCode(code);
    QVERIFY(signedIn.wait(10000));
    QVERIFY(client->authenticated());
    // The shell fan-out: profile, payments, the three catalogues and the update check.
    QTRY_VERIFY_WITH_TIMEOUT(!client->busy(), 15000);
    QCOMPARE(failures.count(), 0);
    const QVariantMap user = client->me().value(QStringLiteral("user")).toMap();
    // The profile must name the code just used, which ties the loaded data to this new account.
    QCOMPARE(user.value(QStringLiteral("zizuzirizoCode")).toString(), code);
    QCOMPARE(user.value(QStringLiteral("hasActiveSubscription")).toBool(), true);
    QVERIFY(client->appUpdate().isEmpty());

    const QVariantList live = client->liveChannels();
    QCOMPARE(live.size(), 300);
    QVERIFY(client->liveHasMore());
    QVERIFY(client->liveGroups().size() > 20);
    const QVariantMap channel = live.first().toMap();
    QVERIFY(!channel.value(QStringLiteral("id")).toString().isEmpty());
    // Stream addresses arrive complete, with the server's own address in front, so a player can
    // open them without the API base.
    QVERIFY(channel.value(QStringLiteral("streamUrl")).toString().startsWith(m_server.base));
    QCOMPARE(client->liveChannelById(channel.value(QStringLiteral("id")).toString()), channel);
    // The next page is appended to the first rather than replacing it: 300 + 300 = 600.
    client->loadMoreLive();
    QTRY_COMPARE_WITH_TIMEOUT(client->liveChannels().size(), 600, 10000);

    QCOMPARE(client->movies().size(), 120);
    QCOMPARE(client->movieTotal(), 600);
    QVERIFY(client->movieHasMore());
    // Adding the negated isEmpty() counts the movies that have a poster. With 120 loaded and 115
    // required, at most five may lack one.
    int withPoster = 0;
    for (const QVariant &m : client->movies())
        withPoster += !m.toMap().value(QStringLiteral("posterUrl")).toString().isEmpty();
    QVERIFY(withPoster >= 115); // the client's poster fallback picks up the other artwork keys
    client->loadMoreMovies();
    QTRY_COMPARE_WITH_TIMEOUT(client->movies().size(), 240, 10000);

    const QVariantList series = client->series();
    QCOMPARE(series.size(), 60);
    const QVariantList seasons = series.first().toMap().value(QStringLiteral("seasons")).toList();
    const QVariantList episodes = seasons.first().toMap().value(QStringLiteral("episodes")).toList();
    const QString firstEpisode = episodes.first().toMap().value(QStringLiteral("id")).toString();
    // An episode found by its id alone must lead back to its series, and its successor must be the
    // second entry of the same season. The first season therefore needs at least two episodes.
    QCOMPARE(client->episodeById(firstEpisode).value(QStringLiteral("seriesId")), series.first().toMap().value(QStringLiteral("id")));
    QCOMPARE(client->nextEpisodeForEpisode(firstEpisode).value(QStringLiteral("id")), episodes.at(1).toMap().value(QStringLiteral("id")));

    // A payment request and its listing.
    client->requestPayment(QStringLiteral("paket-3-ay"), QStringLiteral("crypto"), QStringLiteral("usdt-trc20"));
    QTRY_COMPARE_WITH_TIMEOUT(client->paymentRequests().size(), 1, 10000);
    QCOMPARE(client->paymentRequests().first().toMap().value(QStringLiteral("packageTitle")).toString(), QStringLiteral("3 Aylık Paket"));
    QCOMPARE(failures.count(), 0);
}

void DevServerContractTest::refreshAfterAccessTokenExpired()
{
    auto client = signedInClient();
    QVERIFY(client);
    const QString before = client->accessToken();
    QSignalSpy failures(client.get(), &ApiClient::requestFailed);
    // Expires the access tokens on the server alone; the client finds out from the next reply.
    QCOMPARE(m_server.control({{QStringLiteral("expireAccessTokens"), true}}).status, 200);
    // Sent back to back, so both requests go out with the same expired token and have to share one
    // refresh.
    client->fetchLiveCatalog(1, 50, QString(), QStringLiteral("country:DE"));
    client->fetchMe();
    // Both fail with 401, one refresh rotates the tokens, both are sent again.
    QTRY_VERIFY_WITH_TIMEOUT(client->accessToken() != before && !client->busy(), 10000);
    // Page one replaces the channels loaded at sign-in, so the count settles at 50 instead of
    // growing.
    QTRY_COMPARE_WITH_TIMEOUT(client->liveChannels().size(), 50, 10000);
    // The group titles show that the country filter was still on the request when it was sent the
    // second time.
    for (const QVariant &c : client->liveChannels())
        QVERIFY(c.toMap().value(QStringLiteral("groupTitle")).toString().startsWith(QStringLiteral("DE"), Qt::CaseInsensitive)
                || c.toMap().value(QStringLiteral("groupTitle")).toString().startsWith(QStringLiteral("de-")));
    QVERIFY(client->authenticated());
    QCOMPARE(failures.count(), 0);
    // Asks the server directly, so the new token is proved valid without relying on the client's
    // own view.
    QCOMPARE(m_server.get(QStringLiteral("/api/me"), client->accessToken()).status, 200);
}

void DevServerContractTest::sessionEndsWhenRefreshTokenExpired()
{
    auto client = signedInClient();
    QVERIFY(client);
    QSignalSpy failures(client.get(), &ApiClient::requestFailed);
    QSignalSpy loggedOut(client.get(), &ApiClient::logoutCompleted);
    // With the refresh token expired too, the 401 can't be repaired and the session has to end.
    QCOMPARE(m_server.control({{QStringLiteral("expireAccessTokens"), true}, {QStringLiteral("expireRefreshTokens"), true}}).status, 200);
    client->fetchMe();
    QTRY_COMPARE_WITH_TIMEOUT(loggedOut.count(), 1, 10000);
    QVERIFY(!client->authenticated());
    // One failure, reported under the request the caller made and not under the refresh that
    // failed behind it.
    QCOMPARE(failures.count(), 1);
    QCOMPARE(failures.first().at(0).toString(), QStringLiteral("me"));
    QCOMPARE(failures.first().at(1).toString(), QStringLiteral("Oturum süresi doldu. Lütfen tekrar giriş yapın."));
    // The channels loaded at sign-in must be gone once the session has ended.
    QVERIFY(client->liveChannels().isEmpty());
}

void DevServerContractTest::failuresCarryTheServerMessage()
{
    QString code;
    // The code is kept because the account is blocked by it further down.
    auto client = signedInClient(&code);
    QVERIFY(client);
    QSignalSpy failures(client.get(), &ApiClient::requestFailed);
    // The fault names a path, the status to answer with, how often, and the message. With times:1
    // the fault is used up by the fetch below.
    QCOMPARE(m_server.control({{QStringLiteral("fault"), QStringLiteral("/me/catalog/movies=503,times:1,message:Film kataloğu bakımda.")}}).status, 200);
    client->fetchMovieCatalog(1, 120);
    // The spy is never cleared, so the expected counts run on through the test: 1, 2, then 3.
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, 10000);
    QCOMPARE(failures.first().at(0).toString(), QStringLiteral("movies"));
    QCOMPARE(failures.first().at(1).toString(), QStringLiteral("Film kataloğu bakımda."));

    // Validation errors of the server reach the user as they are.
    client->loginByCode(QStringLiteral("ABC"));
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 2, 10000);
    QCOMPARE(failures.last().at(0).toString(), QStringLiteral("login"));
    QCOMPARE(client->lastError(), QStringLiteral("Erişim kodu 16 harf ve rakamdan oluşmalıdır."));

    // A blocked account keeps its session and is told why the catalogue is closed.
    QCOMPARE(m_server.control({{QStringLiteral("account"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("status"), QStringLiteral("blocked")}}}}).status, 200);
    client->fetchMe();
    client->fetchLiveCatalog();
    // Two requests go out but the count rises by one: the profile still loads for a blocked
    // account, and the catalogue is what fails.
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 3, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!client->busy(), 10000);
    QCOMPARE(failures.last().at(0).toString(), QStringLiteral("catalog"));
    QVERIFY(client->authenticated());
    QCOMPARE(client->me().value(QStringLiteral("user")).toMap().value(QStringLiteral("status")).toString(), QStringLiteral("blocked"));
}

void DevServerContractTest::offeredDemoUpdate()
{
    auto client = signedInClient();
    QVERIFY(client);
    // True when the client is idle again within ten seconds and shows exactly this version.
    const auto offered = [&](const QString &version) {
        m_server.control({{QStringLiteral("offerUpdate"), version}});
        client->checkAppUpdate();
        return QTest::qWaitFor([&] { return !client->busy(); }, 10000)
               && client->appUpdate().value(QStringLiteral("latestVersion")).toString() == version;
    };
    QVERIFY(offered(QStringLiteral("9.9.9")));
    QVERIFY(!client->appUpdate().value(QStringLiteral("notes")).toString().isEmpty());
    // A dismissal holds for one version: 9.9.9 stays hidden when offered again, while 9.9.10
    // appears.
    client->dismissAppUpdate();
    QVERIFY(!offered(QStringLiteral("9.9.9"))); // hidden for the run
    QVERIFY(offered(QStringLiteral("9.9.10")));

    const QString marker = QDir(m_dir.path()).filePath(QStringLiteral("demo-installer.marker"));
    // A child process inherits the environment, so this must be set before the installer is
    // started.
    qputenv("CORVALE_DEMO_INSTALLER_MARKER", QFile::encodeName(marker));
    QSignalSpy failed(client.get(), &ApiClient::requestFailed);
    QSignalSpy started(client.get(), &ApiClient::installerStarted);

    // A build that does not trust the demo key refuses the placeholder.
    client->setInstallerTrustedKeys(QString());
    client->installAppUpdate();
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
    QVERIFY(client->updateError().startsWith(QStringLiteral("Güncellemenin imzası doğrulanamadı")));
    // A refused download must not stay on disk, where it could still be run.
    QVERIFY(!QFileInfo::exists(client->downloadPath()));

    // The key the build setting CORVALE_TRUST_DEMO_INSTALLER_KEY adds.
    client->setInstallerTrustedKeys(QStringLiteral(CORVALE_DEMO_INSTALLER_PUBLIC_KEY));
    client->installAppUpdate();
    // On success the client quits the application, so the test has to run the event loop itself.
    // If no quit comes, the guard ends the loop after ten seconds with code 1 and the comparison
    // fails instead of hanging.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0); // the client quit the application
    QCOMPARE(started.count(), 1);
    // Still the one failure from the refused attempt; the second attempt added none.
    QCOMPARE(failed.count(), 1);
    QVERIFY(client->updateError().isEmpty());
    // The installer runs on its own and may write the marker a little after the client has quit,
    // hence the polling.
    QTRY_VERIFY(QFileInfo::exists(marker));
    QFile ran(marker);
    QVERIFY(ran.open(QIODevice::ReadOnly));
    // The text carries 9.9.10, the version offered last.
    QCOMPARE(ran.readAll(), QByteArray("Corvale Pro 9.9.10 demo installer ran\n"));
    qunsetenv("CORVALE_DEMO_INSTALLER_MARKER");
}

QTEST_GUILESS_MAIN(DevServerContractTest)
#include "devserver_contract_test.moc"
