// Application update over real sockets: the offer rules, dismissal, the
// installer download, its trust check, and the start of a verified installer
// (a real process that leaves a marker), also under the attacks of another
// local user on the folders and the file name.
#include "tests/support/api_fixture.h"
#include "tests/support/installer_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <thread>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace apitest;
using namespace installertest;

namespace {

// The tests compare this text whole, both in the requestFailed signal and in updateError(), so a
// changed wording in the client has to be changed here as well.
const QString kNotVerified = QStringLiteral("Güncellemenin imzası doğrulanamadı; dosya silindi, güncelleme başlatılmadı.");
const QString kUnsafeFolder = QStringLiteral("Güncelleme klasörü güvenli değil: yolunda bir bağlantı ya da başka bir "
                                             "kullanıcının yazabileceği bir klasör var. Güncelleme indirilmedi.");
// Also used as the group id. Giving a folder to this user needs root, so the rows that do it test
// geteuid() first.
constexpr uid_t kAnotherUser = 65534; // "nobody"

// Builds the body of the update check's answer. An empty link or signature leaves its key out
// altogether, so the client meets a missing field and not an empty one.
QByteArray offer(const QString &latest, bool available, const QString &downloadUrl = QString(),
                 const QByteArray &signature = QByteArray())
{
    QJsonObject object{{"latestVersion", latest}, {"updateAvailable", available}, {"notes", "Yenilikler"}};
    if (!downloadUrl.isEmpty())
        object.insert("downloadUrl", downloadUrl);
    if (!signature.isEmpty())
        object.insert("installerSignature", QString::fromLatin1(signature));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The generic cache location carries no application name, which is why updatesFolder() adds its
// own subfolders.
QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

QString updatesFolder()
{
    return cacheFolder() + QStringLiteral("/Corvale/updates");
}

// Uses lstat, so a link reports its own mode and not its target's. A missing path gives 0, which
// makes a comparison with 0700 fail instead of passing unnoticed.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// True for a dangling link too, because lstat doesn't need the target to exist. A missing path
// gives false.
bool isLink(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Removes a tree without ever following a link out of it.
void removeTree(const QString &path)
{
    // The link test has to come first: a QDir opened on a link lists the target's entries, and
    // removing recursively would then empty the folder behind it.
    if (isLink(path))
        ::unlink(QFile::encodeName(path).constData());
    else
        QDir(path).removeRecursively();
}

// Runs the event loop the way the application does; true when the code under
// test quit it (rather than the time running out).
bool runsUntilQuit(int timeoutMs = 10000)
{
    // Exit code 1 marks the timeout, while a plain quit() ends exec() with 0. The timer is local,
    // so it can't fire into the event loop of a later test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(timeoutMs);
    return QCoreApplication::exec() == 0;
}

// Keeps moving whatever holds the installer's name away and putting another
// program there, from the download until it is stopped.
class NameSwapper
{
public:
    NameSwapper(const QString &path, const QByteArray &program)
        : m_path(QFile::encodeName(path)), m_program(program)
    {
        // Started in the body, when all members are initialised, so run() can read the path, the
        // program and the stop flag at once.
        m_thread = std::thread([this] { run(); });
    }
    ~NameSwapper()
    {
        // The flag must be set before join(), or the loop would run on and join() wait forever.
        // Without the join, destroying a running std::thread would terminate the process.
        m_stop = true;
        m_thread.join();
    }
    // Counts only the rounds in which the foreign program really took the name, so a test can
    // prove that the race took place.
    int swaps() const { return m_swaps; }

private:
    void run()
    {
        // Both helper names lie beside the target, for example setup.run.moved, so each rename
        // stays within one file system and is atomic.
        const QByteArray moved = m_path + ".moved";
        const QByteArray staged = m_path + ".staged";
        // The first successful round moves the real download away, and later rounds move away the
        // program planted before. A failed first rename is ignored, since the name may be free at
        // that moment. Between the two renames the name doesn't exist at all, which is a state the
        // code under test must also survive.
        while (!m_stop) {
            ::rename(m_path.constData(), moved.constData());
            QFile file(QFile::decodeName(staged));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                file.write(m_program);
                // Closed before it takes the name, because Linux refuses to execute a file that is
                // still open for writing. With the mode set as well, the planted program is
                // complete and runnable from the instant it appears.
                file.close();
                ::chmod(staged.constData(), 0700);
                if (::rename(staged.constData(), m_path.constData()) == 0)
                    ++m_swaps;
            }
        }
    }
    QByteArray m_path;
    QByteArray m_program;
    // Atomic because the destructor sets it on the test's thread while run() reads it on its own.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_swaps{0};
    std::thread m_thread;
};

} // namespace

// The tests share one path: a stub backend gets its answers, offeredClient() brings a client to
// the state after the update check, and the test then installs or dismisses. Results are read from
// signal spies, the stub's request log, the file system and the marker file. init() clears
// settings and marker before each row, and cleanup() removes the folders and checks the victim
// folder after it.
class ApiUpdateTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Written by the test installers when they run. A missing file means nothing ran, and the
    // content tells which program did.
    QString m_marker;
    QString m_victim; // a folder only the user may write to: no download may land there
    // Its public half becomes the client's trusted key in the tests that expect a start, so a
    // signature made here is accepted only after setInstallerTrustedKeys().
    Signer m_signer;

    // A signed-in client whose update check is answered with the given offer.
    std::unique_ptr<ApiClient> offeredClient(StubBackend &stub, const QByteArray &reply)
    {
        stub.on("GET", QStringLiteral("/me/app-update/check"), StubBackend::json(reply));
        // Stored before the client is made, so that the check goes out with this access token;
        // offerRules() looks for "Bearer acc".
        storeTokens(QStringLiteral("acc"), QStringLiteral("ref"));
        auto client = makeClient(stub);
        client->checkAppUpdate();
        // Both conditions are needed: busy() alone could be false before the request has left, and
        // the request count alone is reached before the answer is handled. A timeout returns null,
        // so callers verify the pointer before using it.
        if (!QTest::qWaitFor([&] { return stub.requestCount() >= 1 && !client->busy(); }, 5000))
            return {};
        return client;
    }

private slots:
    void initTestCase()
    {
        initIdentity();
        QVERIFY(m_dir.isValid());
        m_marker = m_dir.filePath(QStringLiteral("marker"));
        m_victim = m_dir.filePath(QStringLiteral("victim-only"));
        QVERIFY(QDir().mkpath(m_victim));
        // The folder belongs to the user running the test, so a download that followed a planted
        // link would succeed in writing here. That is what gives the emptiness check in cleanup()
        // its meaning.
        QCOMPARE(::chmod(QFile::encodeName(m_victim).constData(), 0700), 0);
    }
    void init()
    {
        // A version dismissed in one row would otherwise hide the offer of the next.
        wipeSettings();
        QFile::remove(m_marker);
    }
    // Runs after failed rows too. The cache folder's mode is put back first because the
    // "openCache" row leaves it writable by everyone, which would make later rows refuse the
    // download.
    void cleanup()
    {
        ::chmod(QFile::encodeName(cacheFolder()).constData(), 0755);
        // Goes through removeTree() because one row puts a link to the victim folder exactly here.
        removeTree(cacheFolder() + QStringLiteral("/Corvale"));
        removeTree(QDir::tempPath() + QStringLiteral("/Corvale"));
        // The result is taken before the sweep and asserted after it, since a failing QVERIFY2
        // returns at once and would leave the leftovers to the next row.
        const bool untouched = QDir(m_victim).isEmpty();
        for (const QString &name : QDir(m_victim).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            removeTree(m_victim + QLatin1Char('/') + name); // the next row starts clean
        QVERIFY2(untouched, "something was written outside the private folder");
    }

    void offerRules_data()
    {
        QTest::addColumn<QString>("dismissed");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("offered");
        // An empty value means that the settings key must be absent afterwards, not merely empty.
        QTest::addColumn<QString>("dismissedAfter");
        // The build suffix doesn't count: 2.3.42+5 equals the running 2.3.42, so nothing is
        // offered although the server says so. The stored dismissal of 2.4 is dropped as well.
        QTest::newRow("same version with build") << "2.4" << "2.3.42+5" << true << false << "";
        // A missing part counts as zero, so 2.4 and 2.4.0 are the same version.
        QTest::newRow("dismissed 2.4 hides 2.4.0") << "2.4" << "2.4.0" << true << false << "2.4";
        // 2.4.1 lies above the dismissed 2.4 and is shown, while the old dismissal stays stored.
        QTest::newRow("dismissed 2.4 shows 2.4.1") << "2.4" << "2.4.1" << true << true << "2.4";
        // 2.4.0 is newer than 2.3.42, but the server's flag alone is enough to hold the offer
        // back.
        QTest::newRow("not available") << "" << "2.4.0" << false << false << "";
        QTest::newRow("unparseable counts as newer") << "" << "next" << true << true << "";
        // Parts compare as numbers: 9 is below 42, whereas a comparison as text would put 2.3.9
        // after 2.3.42 and offer a downgrade.
        QTest::newRow("older") << "" << "2.3.9" << true << false << "";
    }
    void offerRules()
    {
        QFETCH(QString, dismissed);
        QFETCH(QString, latest);
        QFETCH(bool, available);
        QFETCH(bool, offered);
        QFETCH(QString, dismissedAfter);
        // Written before the client exists, as a dismissal from an earlier run would be. With no
        // dismissal the key isn't touched, since its absence is checked below.
        if (!dismissed.isEmpty())
            QSettings().setValue("updates/suppressedVersion", dismissed);
        StubBackend stub;
        QVERIFY(stub.start());
        auto client = offeredClient(stub, offer(latest, available));
        QVERIFY(client);
        const auto request = stub.requests().at(0);
        QCOMPARE(request.header("authorization"), QByteArray("Bearer acc"));
        // The version sent here is the one the rows are measured against.
        QCOMPARE(request.query.toString(), QStringLiteral("platform=windows-native-qt&appVersion=2.3.42"));
        QCOMPARE(!client->appUpdate().isEmpty(), offered);
        if (offered)
            QCOMPARE(client->appUpdate().value("notes").toString(), QStringLiteral("Yenilikler"));
        QCOMPARE(QSettings().value("updates/suppressedVersion").toString(), dismissedAfter);
        // toString() gives the same empty text for a missing key and an empty value, so contains()
        // is needed to tell them apart.
        QCOMPARE(QSettings().contains("updates/suppressedVersion"), !dismissedAfter.isEmpty());
    }

    void failedCheckDropsTheOfferSilently()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        auto client = offeredClient(stub, offer("2.5.0", true));
        QVERIFY(client);
        QVERIFY(!client->appUpdate().isEmpty());
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        // Replaces the answer for the same path, so only the second check fails. The spy was made
        // after the first check and sees nothing of it.
        stub.on("GET", QStringLiteral("/me/app-update/check"), StubBackend::json(R"({"message":"down"})", 500));
        client->checkAppUpdate();
        // The vanished offer shows that the error reply has been handled; only then do the checks
        // for silence mean anything.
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

        // The pre-release suffix is dropped when the dismissal is stored, so 2.5.0-rc1 is
        // remembered as 2.5.0.
        auto client = offeredClient(stub, offer("2.5.0-rc1", true));
        QVERIFY(client);
        QSignalSpy offerChanged(client.get(), &ApiClient::appUpdateChanged);
        client->dismissAppUpdate();
        QVERIFY(client->appUpdate().isEmpty());
        QCOMPARE(offerChanged.count(), 1);
        QCOMPARE(client->suppressedVersion(), QStringLiteral("2.5.0"));
        QCOMPARE(QSettings().value("updates/suppressedVersion").toString(), QStringLiteral("2.5.0"));
        // A second client reads the version back from the settings, as the next start of the
        // application would.
        ApiClient nextRun;
        QCOMPARE(nextRun.suppressedVersion(), QStringLiteral("2.5.0"));

        client->checkAppUpdate(); // the same offer again: still hidden
        // Counts the check made by offeredClient() as the first request. The offer was already
        // empty before this call, so without the two waits the last line would pass before the
        // answer arrived.
        QTRY_COMPARE(stub.requestCount(), 2);
        QTRY_VERIFY(!client->busy());
        QVERIFY(client->appUpdate().isEmpty());
    }

    void installWithoutLinkFails()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        auto client = offeredClient(stub, offer("2.5.0", true));
        QVERIFY(client);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        client->installAppUpdate();
        // Compared without waiting: the failure is reported inside installAppUpdate() itself. The
        // helper joins operation and message with a bar.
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
        // A successful status with no bytes has its own message, unlike a transfer that broke off.
        QTest::newRow("empty file") << StubBackend::status(200) << QStringLiteral("Güncelleme dosyası eksik indirildi.");
        // No answer ever comes, so the shortened transfer timeout has to end this row.
        QTest::newRow("stalled") << StubBackend::silent() << QStringLiteral("Güncelleme indirilemedi.");
        // Bounded by the installer's size cap and deadline (shortened below).
        QTest::newRow("endless") << StubBackend::endlessBody("MZ-installer-") << QStringLiteral("Güncelleme indirilemedi.");
        // 3 << 20 is 3,145,728 bytes, above the cap of 2 << 20, which is 2,097,152.
        QTest::newRow("over the size cap") << StubBackend::text(QByteArray(3 << 20, 'Z'), 200, "application/octet-stream")
                                           << QStringLiteral("Güncelleme indirilemedi.");
        // The whole body is just 4096 bytes, far below the size cap, so only a time limit can end
        // this row.
        QTest::newRow("trickling") << StubBackend::drip(QByteArray(4096, 'Z'), 8, 20)
                                   << QStringLiteral("Güncelleme indirilemedi.");
    }
    void downloadFailures()
    {
        QFETCH(StubBackend::Reply, reply);
        QFETCH(QString, message);
        StubBackend stub;
        QVERIFY(stub.start());
        // The stub is registered with the decoded path while the offer carries %20. The file name
        // on disk is the decoded one too, as the downloadPath() check shows.
        stub.on("GET", QStringLiteral("/files/Corvale Setup.exe"), reply);
        auto client = offeredClient(stub, offer("2.5.0", true, stub.baseUrl("/files/Corvale%20Setup.exe")));
        QVERIFY(client);
        client->setTransferTimeout(300);
        // The cap is 2 MiB and the deadline 1500 ms for the whole transfer; the 4000 ms wait below
        // leaves room for both.
        client->setReplyLimits(ApiClient::ReplyKind::Installer, {2 << 20, 1500});
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        client->installAppUpdate();
        // True straight after the call, before the event loop has handled any reply.
        QVERIFY(client->updateInProgress());
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 4000);
        QCOMPARE(failures(failed), QStringList{QStringLiteral("app-update-install|") + message});
        QVERIFY(!client->updateInProgress());
        // The path is still reported after the failure, although the file itself is gone.
        QCOMPARE(client->downloadPath(), QDir(updatesFolder()).filePath("Corvale Setup.exe"));
        QVERIFY(!QFile::exists(client->downloadPath()));
        QVERIFY(!client->appUpdate().isEmpty()); // the offer stays
    }

    // A disk that fills up ends the download at once; the partial file goes.
    void fullDiskEndsTheDownload()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        // 512 KiB in pieces of 64 KiB: the first fits under the 100 KiB limit set below, and the
        // second, reaching 128 KiB, goes over it while most of the body is still to come.
        StubBackend::Reply installer = StubBackend::text(QByteArray(512 * 1024, 'Z'), 200, "application/octet-stream");
        installer.chunkSize = 64 * 1024;
        installer.chunkDelayMs = 20;
        stub.on("GET", QStringLiteral("/dl/setup.run"), installer);
        auto client = offeredClient(stub, offer("2.5.0", true, stub.baseUrl("/dl/setup.run")));
        QVERIFY(client);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        // Files of this process may not grow beyond 100 KiB while it runs.
        struct rlimit previous {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // Writing past the limit raises SIGXFSZ, which by default kills the process. Ignored, it
        // lets the write fail with an error instead, much as on a full disk. It must be in place
        // before the limit drops.
        const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = previous;
        // Only the soft limit is lowered; with the hard limit unchanged, the old value can be
        // restored without privileges.
        small.rlim_cur = 100 * 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        client->installAppUpdate();
        // Kept in a variable rather than asserted here, because a failing QVERIFY would return
        // before the limit and the signal handler are restored, and every later test would run
        // under them.
        const bool ended = QTest::qWaitFor([&] { return failed.count() == 1; }, 5000);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        ::signal(SIGXFSZ, previousHandler);
        QVERIFY(ended);
        QCOMPARE(failures(failed), QStringList{QStringLiteral("app-update-install|Güncelleme dosyası yazılamadı.")});
        QVERIFY(!client->updateInProgress());
        QVERIFY(QDir(updatesFolder()).isEmpty());
        QTRY_VERIFY(stub.requestCount("GET", "/dl/setup.run") == 1);
    }

    // The body arrives in pieces without a known size: progress stays at 0
    // until the end, and an installer without a signature is never started:
    // its file is gone and the error says why.
    void unsignedInstallerIsNotStarted()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        // The script would leave the marker if it ran. It exits before the padding, which stands
        // behind a comment sign and only makes the body large enough for several pieces.
        const QByteArray program = markerScript(m_marker, "unsigned") + "exit 0\n#" + QByteArray(256 * 1024, 'Z');
        StubBackend::Reply installer = StubBackend::text(program, 200, "application/octet-stream");
        // Without a length there is no total to divide by, so the only progress signal is the
        // final jump to 1.0.
        installer.omitContentLength = true;
        installer.chunkSize = 64 * 1024;
        installer.chunkDelayMs = 30;
        stub.on("GET", QStringLiteral("/dl/"), installer);
        // The link ends in a slash and gives no file name, so the name is formed from the version:
        // 2.5.0 becomes 2-5-0.
        auto client = offeredClient(stub, offer("2.5.0", true, stub.baseUrl("/dl/")));
        QVERIFY(client);
        QSignalSpy progress(client.get(), &ApiClient::updateProgressChanged);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        QSignalSpy busy(client.get(), &ApiClient::busyChanged);
        client->installAppUpdate();
        client->installAppUpdate(); // already running: ignored
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
        QCOMPARE(failures(failed), QStringList{QStringLiteral("app-update-install|") + kNotVerified});
        QCOMPARE(client->updateError(), kNotVerified);
        QCOMPARE(stub.requestCount("GET", "/dl/"), 1);
        QCOMPARE(busy.count(), 0); // the download is not counted
        const auto download = stub.requests("GET", "/dl/").at(0);
        // The session's token must not travel to the download address, which comes from the offer.
        QVERIFY(!download.hasHeader("authorization"));
        QCOMPARE(download.header("accept"), QByteArray("application/octet-stream"));
        QCOMPARE(progress.count(), 1);
        QCOMPARE(client->updateProgress(), 1.0);
        QCOMPARE(client->downloadPath(), QDir(updatesFolder()).filePath("Corvale-Pro-Setup-2-5-0.exe"));
        QVERIFY(QDir(updatesFolder()).isEmpty());
        QVERIFY(!client->appUpdate().isEmpty());
        QVERIFY(client->notice().isEmpty());
        // A process started by mistake needs a moment to write the marker; looking at once could
        // miss it.
        QTest::qWait(100);
        QVERIFY(!QFileInfo::exists(m_marker));
    }

    // The whole way: download with progress, verification, the installer
    // started as a process of its own, and the application quitting.
    void signedInstallerStartsAndTheAppQuits()
    {
        StubBackend stub;
        QVERIFY(stub.start());
        const QByteArray program = markerScript(m_marker, "verified") + "exit 0\n#" + QByteArray(64 * 1024, 'x');
        StubBackend::Reply installer = StubBackend::text(program, 200, "application/octet-stream");
        // The body is a little over 64 KiB, so it takes at least five pieces. At 150 ms apart each
        // falls outside the 100 ms throttle, which makes the three or more steps expected below
        // reliable.
        installer.chunkSize = 16 * 1024;
        installer.chunkDelayMs = 150; // the network layer reports progress at most every 100 ms
        stub.on("GET", QStringLiteral("/dl/setup.run"), installer);
        auto client = offeredClient(stub, offer("2.5.0", true, stub.baseUrl("/dl/setup.run"), m_signer.sign(program)));
        QVERIFY(client);
        client->setInstallerTrustedKeys(m_signer.publicHex());
        QSignalSpy progress(client.get(), &ApiClient::updateProgressChanged);
        QSignalSpy started(client.get(), &ApiClient::installerStarted);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        QList<double> steps;
        // The spy only counts the signals, as they carry no value to it here, so the progress is
        // read at each one.
        connect(client.get(), &ApiClient::updateProgressChanged, this, [&] { steps.append(client->updateProgress()); });

        client->installAppUpdate();
        QVERIFY(client->updateInProgress());
        // The transfer is handled only while this loop runs. It has to start before the download
        // can finish, since a quit() without a running loop would have no effect.
        QVERIFY(runsUntilQuit());
        QCOMPARE(failed.count(), 0);
        QCOMPARE(started.count(), 1);
        // The installer is a separate process and may write its marker after the application's
        // loop has ended, hence the polling.
        QTRY_COMPARE(readMarker(m_marker), QByteArray("verified"));
        QVERIFY(steps.size() >= 3);
        QVERIFY(std::is_sorted(steps.cbegin(), steps.cend()));
        QCOMPARE(steps.last(), 1.0);
        QVERIFY(!client->updateInProgress());
        QVERIFY(client->updateError().isEmpty());
        QVERIFY(client->appUpdate().isEmpty());
        // After a successful start the version is stored as if it had been dismissed, and the
        // offer is cleared.
        QCOMPARE(client->suppressedVersion(), QStringLiteral("2.5.0"));
        QCOMPARE(client->notice(), QStringLiteral("Güncelleme indirildi. Installer başlatılıyor."));
        QCOMPARE(client->downloadPath(), updatesFolder() + QStringLiteral("/setup.run"));
        QCOMPARE(modeOf(updatesFolder()), mode_t(0700));
        QCOMPARE(modeOf(client->downloadPath()), mode_t(0700));
    }

    void refusedInstallerIsDeletedAndReported_data()
    {
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<QByteArray>("signedBytes"); // empty: no signature with the offer
        QTest::addColumn<bool>("otherSigner");
        QTest::addColumn<QString>("message");
        // Can use the marker's path because initTestCase() has run before any data function.
        const QByteArray program = markerScript(m_marker, "verified");
        // The signature covers the original script while the stub serves another one.
        QTest::newRow("changed on the way") << markerScript(m_marker, "tampered") << program << false << kNotVerified;
        QTest::newRow("no signature") << program << QByteArray() << false << kNotVerified;
        QTest::newRow("signed by another key") << program << program << true << kNotVerified;
        // The signature is valid here, so the check passes and the failure comes from the start.
        // That is why the message differs from the other rows.
        QTest::newRow("signed, but no program") << QByteArray("plain text") << QByteArray("plain text") << false
                                                << QStringLiteral("Installer başlatılamadı.");
    }
    void refusedInstallerIsDeletedAndReported()
    {
        QFETCH(QByteArray, served);
        QFETCH(QByteArray, signedBytes);
        QFETCH(bool, otherSigner);
        QFETCH(QString, message);
        StubBackend stub;
        QVERIFY(stub.start());
        stub.on("GET", QStringLiteral("/dl/setup.run"), StubBackend::text(served, 200, "application/octet-stream"));
        // A fresh key pair whose public half is never handed to the client.
        const Signer other;
        const QByteArray signature = signedBytes.isEmpty() ? QByteArray()
                                     : otherSigner        ? other.sign(signedBytes)
                                                          : m_signer.sign(signedBytes);
        auto client = offeredClient(stub, offer("2.5.0", true, stub.baseUrl("/dl/setup.run"), signature));
        QVERIFY(client);
        client->setInstallerTrustedKeys(m_signer.publicHex());
        QSignalSpy started(client.get(), &ApiClient::installerStarted);
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        client->installAppUpdate();
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failures(failed), QStringList{QStringLiteral("app-update-install|") + message});
        QCOMPARE(client->updateError(), message);
        QVERIFY(!client->updateInProgress());
        QVERIFY(!QFileInfo::exists(client->downloadPath()));
        QVERIFY(QDir(updatesFolder()).isEmpty());
        QVERIFY(!client->appUpdate().isEmpty()); // the offer stays for another try
        QTest::qWait(100);
        QCOMPARE(started.count(), 0);
        QVERIFY(!QFileInfo::exists(m_marker));
    }

    // What another local user could prepare: nothing but the verified bytes
    // may run, and nothing may be written outside the private folder (the
    // victim-only folder stays empty, checked after every row).
    void attacks_data()
    {
        QTest::addColumn<QString>("attack");
        // True where the client can put things right or isn't affected and still installs; false
        // where it must refuse before any download.
        QTest::addColumn<bool>("starts");
        QTest::newRow("old shared folder prepared by another user") << "shared" << true;
        QTest::newRow("dangling link at the file name") << "dangling" << true;
        QTest::newRow("our folder left open to others") << "loose" << true;
        QTest::newRow("name swapped between check and start") << "swap" << true;
        QTest::newRow("link in place of our folder") << "folderLink" << false;
        QTest::newRow("link in place of the updates folder") << "updatesLink" << false;
        QTest::newRow("cache folder writable by everyone") << "openCache" << false;
        QTest::newRow("our folder made by another user, open to all") << "foreignFolder" << false;
    }
    void attacks()
    {
        QFETCH(QString, attack);
        QFETCH(bool, starts);
        const QString corvale = cacheFolder() + QStringLiteral("/Corvale");
        const auto link = [](const QString &target, const QString &at) {
            return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
        };
        const auto chmodTo = [](const QString &path, mode_t mode) {
            return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
        };
        // The links and modes below need the cache folder to exist already.
        QVERIFY(QDir().mkpath(cacheFolder()));
        if (attack == "shared") {
            const QString shared = QDir::tempPath() + QStringLiteral("/Corvale");
            QVERIFY(QDir().mkpath(shared));
            QVERIFY(chmodTo(shared, 0777));
            // Without root the row still runs, but the open folder then belongs to the current
            // user.
            if (::geteuid() == 0)
                QCOMPARE(::chown(QFile::encodeName(shared).constData(), kAnotherUser, kAnotherUser), 0);
            QVERIFY(link(m_victim, shared + QStringLiteral("/updates")));
        } else if (attack == "dangling") {
            QVERIFY(QDir().mkpath(updatesFolder()));
            // The target doesn't exist, so a plain create through this name would follow the link
            // and make planted.run in the victim folder.
            QVERIFY(link(m_victim + QStringLiteral("/planted.run"), updatesFolder() + QStringLiteral("/setup.run")));
        } else if (attack == "loose") {
            QVERIFY(QDir().mkpath(updatesFolder()));
            // Both folders belong to the user, so they may be tightened rather than refused; the
            // checks at the end expect 0700 on each.
            QVERIFY(chmodTo(corvale, 0777) && chmodTo(updatesFolder(), 0777));
        } else if (attack == "folderLink") {
            QVERIFY(link(m_victim, corvale));
        } else if (attack == "updatesLink") {
            QVERIFY(QDir().mkpath(corvale));
            QVERIFY(link(m_victim, updatesFolder()));
        } else if (attack == "openCache") {
            // With write access here, others could rename or replace the folders below it, however
            // strict their own modes are.
            QVERIFY(chmodTo(cacheFolder(), 0777));
        } else if (attack == "foreignFolder") {
            // As root, writing into the foreign folder would succeed, so the refusal has to come
            // from the client's own check and not from a denied access.
            if (::geteuid() != 0)
                QSKIP("making a folder of another user needs root");
            QVERIFY(QDir().mkpath(corvale));
            QVERIFY(chmodTo(corvale, 0777));
            QCOMPARE(::chown(QFile::encodeName(corvale).constData(), kAnotherUser, kAnotherUser), 0);
        }

        StubBackend stub;
        QVERIFY(stub.start());
        const QByteArray program = markerScript(m_marker, "verified") + "exit 0\n#" + QByteArray(64 * 1024, 'x');
        StubBackend::Reply installer = StubBackend::text(program, 200, "application/octet-stream");
        // The body needs at least nine pieces 10 ms apart, which gives the swapper many rounds
        // during the download.
        installer.chunkSize = 8 * 1024;
        installer.chunkDelayMs = 10;
        stub.on("GET", QStringLiteral("/dl/setup.run"), installer);
        auto client = offeredClient(stub, offer("2.5.0", true, stub.baseUrl("/dl/setup.run"), m_signer.sign(program)));
        QVERIFY(client);
        client->setInstallerTrustedKeys(m_signer.publicHex());
        QSignalSpy failed(client.get(), &ApiClient::requestFailed);
        client->installAppUpdate();

        if (!starts) {
            // No waiting here either: the folder is judged inside installAppUpdate(), before a
            // request is sent.
            QCOMPARE(failures(failed), QStringList{QStringLiteral("app-update-install|") + kUnsafeFolder});
            QCOMPARE(client->updateError(), kUnsafeFolder);
            QVERIFY(!client->updateInProgress());
            QTest::qWait(100);
            QCOMPARE(stub.requestCount("GET", "/dl/setup.run"), 0); // nothing downloaded at all
            return;
        }
        std::unique_ptr<NameSwapper> swapper;
        // Created after installAppUpdate(), when the path is known, and before the event loop
        // runs, so the swapping covers the transfer, the check and the start.
        if (attack == "swap")
            swapper = std::make_unique<NameSwapper>(client->downloadPath(), markerScript(m_marker, "swapped"));
        QVERIFY(runsUntilQuit());
        QCOMPARE(failed.count(), 0);
        // Waits for any marker, not for the right one, so that a wrong program's marker is caught
        // by the comparison at the end.
        QTRY_VERIFY(QFileInfo::exists(m_marker));
        if (swapper) {
            // Without a single completed swap the row would prove nothing.
            QVERIFY(swapper->swaps() > 0);
            swapper.reset();
        } else {
            // Left out for the swap row, where the name holds whatever the swapper put there last.
            QVERIFY(!isLink(client->downloadPath()));
            QCOMPARE(modeOf(client->downloadPath()), mode_t(0700));
        }
        QCOMPARE(client->downloadPath(), updatesFolder() + QStringLiteral("/setup.run"));
        QCOMPARE(modeOf(corvale), mode_t(0700));
        QCOMPARE(modeOf(updatesFolder()), mode_t(0700));
        // Leaves time for a second program to overwrite the marker before its content is compared.
        QTest::qWait(100);
        QCOMPARE(readMarker(m_marker), QByteArray("verified"));
    }
};

// The tests need the application object this macro creates, as runsUntilQuit() runs its loop. The
// include after it is required because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ApiUpdateTest)
#include "api_update_test.moc"
