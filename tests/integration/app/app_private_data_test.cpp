// The real executable in a home folder of its own against the demo backend: what it leaves on disk
// is the user's alone (a fresh start, and a start over the readable files of an older client), and
// a home whose disk is full (a small tmpfs, as root in a mount namespace of its own) is a message,
// not a crash, also while a film plays.

#include "store/PersonalStore.h"
#include "store/StoreDatabase.h"
#include "tests/support/devserver_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>



namespace {

int modeOf(const QString &path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

void writeFile(const QString &path, const QByteArray &bytes, int mode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
    f.close();
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
}

} // namespace

class AppPrivateDataTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_state;
    DevServer m_server;
    QString binDir() const { return QStringLiteral(CORVALE_BIN_DIR); }
    QString tracePath() const { return QDir(QFileInfo(client()).absolutePath()).filePath("corvale-startup.log"); }
    // Another build's client can be measured the same way (to see a fault of an older build).
    QString client() const
    {
        const QString other = qEnvironmentVariable("CORVALE_TEST_CLIENT");
        return other.isEmpty() ? QDir(binDir()).filePath("corvale") : other;
    }

    QStringList traceLines() const
    {
        QFile file(tracePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    bool traceHas(const QString &prefix) const
    {
        const QStringList lines = traceLines();
        return std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(prefix); });
    }

    // A signed-in session, as an older client kept it (plain tokens restore too), and the user id.
    QString seedSettings(const QString &home, int mode)
    {
        const QJsonObject session = m_server.signUp();
        const QString token = session.value("accessToken").toString();
        const QString id = m_server.get("/me", token).json().value("user").toObject().value("id").toString();
        writeFile(home + "/.config/Corvale/Corvale Pro.conf",
                  QStringLiteral("[session]\naccessToken=%1\nrefreshToken=%2\n\n[startup]\ninitialRegisterShown=true\n")
                      .arg(token, session.value("refreshToken").toString())
                      .toUtf8(),
                  mode);
        writeFile(home + "/.asoundrc", "pcm.!default { type null }\nctl.!default { type hw card 0 }\n", 0644);
        return id;
    }

    QProcessEnvironment environment(const QString &home) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
            env.remove(name);
        env.insert("XDG_RUNTIME_DIR", m_state.path() + "/run");
        env.insert("CORVALE_API_BASE_URL", m_server.base);
        env.insert("QT_QPA_PLATFORM", "xcb");
        return env;
    }
    bool waitForFirstFrame(QProcess &process)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000 && process.state() == QProcess::Running) {
            QTest::qWait(100);
            if (traceHas("startup: first-frame") && traceHas("startup: post-show"))
                return true;
        }
        return false;
    }
    void stop(QProcess &process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(15000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // The health reports the demo backend logged since `from` (a size of the log).
    qint64 healthLogSize() const { return QFileInfo(m_state.path() + "/health.jsonl").size(); }
    QString playingEvents(qint64 from = 0) const
    {
        QFile log(m_state.path() + "/health.jsonl");
        if (!log.open(QIODevice::ReadOnly) || !log.seek(from))
            return {};
        return QString::fromUtf8(log.readAll());
    }
    // Enter on home's first card (a film) through the X server, as a user presses it.
    bool pressEnterIn(qint64 pid)
    {
        QProcess search;
        search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
        if (!search.waitForFinished(5000))
            return false;
        const QStringList ids = QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        for (const QString &id : ids) {
            QProcess::execute("xdotool", {"windowfocus", "--sync", id});
            QProcess::execute("xdotool", {"key", "--clearmodifiers", "Return"});
        }
        return !ids.isEmpty();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_state.isValid());
        QDir().mkpath(m_state.path() + "/run");
        ::chmod(QFile::encodeName(m_state.path() + "/run").constData(), 0700);
        DEVSERVER_START(m_server, m_state.path());
    }
    void cleanupTestCase() { m_server.stop(); }

    void filesAreTheUsersAlone_data()
    {
        QTest::addColumn<bool>("olderInstall");
        QTest::newRow("fresh start") << false;
        QTest::newRow("over an older client's readable files") << true;
    }
    void filesAreTheUsersAlone()
    {
        QFETCH(bool, olderInstall);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString id = seedSettings(home.path(), olderInstall ? 0644 : 0600);
        const QString data = home.path() + "/.local/share/Corvale/Corvale Pro";
        const QString store = data + "/personal/" + corvale::store::PersonalStore::fileNameFor(id);
        const QString savedCode = home.path() + "/Documents/corvale-kod-20260101-101010.txt";
        if (olderInstall) {
            // What a client before this one left: every folder 0755, every file 0644.
            {
                corvale::store::StoreDatabase db("older");
                QCOMPARE(db.open(store), corvale::store::StoreDatabase::OpenResult::Opened);
                QVERIFY(db.setPreference("audioLanguage", "tr"));
            }
            writeFile(data + "/corvale-startup.log", "startup: enter-main\n", 0644);
            writeFile(home.path() + "/.cache/Corvale/Corvale Pro/qmlcache/x.qmlc", "x", 0644);
            writeFile(savedCode, "Kod: ABCD\n", 0644);
            QDirIterator it(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644);
            }
            QCOMPARE(modeOf(store), 0644);
        }

        QFile::remove(tracePath());
        QProcess process;
        process.setProcessEnvironment(environment(home.path()));
        process.setProgram(client());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        QVERIFY(process.waitForStarted(10000));
        QVERIFY2(waitForFirstFrame(process), qPrintable(traceLines().join('\n')));
        // Signed in from the stored session: the account's store opens, the token is sealed anew.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(store) && QFileInfo::exists(data + "/session.key"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(store + "-wal"), 10000);
        stop(process);

        QStringList readable;
        for (const QString &top : {home.path() + "/.config/Corvale", home.path() + "/.local/share/Corvale",
                                   home.path() + "/.cache/Corvale"}) {
            if (!QFileInfo::exists(top))
                continue;
            if (modeOf(top) & 077)
                readable << QStringLiteral("%1 %2").arg(top).arg(modeOf(top), 0, 8);
            QDirIterator it(top, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (modeOf(path) & 077)
                    readable << QStringLiteral("%1 %2").arg(path).arg(modeOf(path), 0, 8);
            }
        }
        QVERIFY2(readable.isEmpty(), qPrintable(readable.join('\n')));
        QCOMPARE(modeOf(home.path() + "/.config/Corvale/Corvale Pro.conf"), 0600);
        QCOMPARE(modeOf(data + "/personal"), 0700);
        QCOMPARE(modeOf(store), 0600);
        if (olderInstall) {
            QCOMPARE(modeOf(savedCode), 0600);
            // Nothing of the older client's data is lost on the way.
            corvale::store::StoreDatabase db("after");
            QCOMPARE(db.open(store), corvale::store::StoreDatabase::OpenResult::Opened);
            QCOMPARE(db.preference("audioLanguage"), std::optional<QString>(QStringLiteral("tr")));
        }
    }

    // A home that fills up is not a crash: the graphics driver's cache index (which an earlier run
    // left sparse, as Mesa makes it) cannot fault, the store says it cannot save, the film plays on.
    void fullDiskKeepsTheClientAlive()
    {
        if (::geteuid() != 0 || QStandardPaths::findExecutable("unshare").isEmpty())
            QSKIP("needs root and unshare(1) to mount a small home");
        QTemporaryDir stage;
        QTemporaryDir mountPoint;
        QVERIFY(stage.isValid() && mountPoint.isValid());
        seedSettings(stage.path(), 0600);
        const QString script = QStringLiteral(
            "set -e; mount -t tmpfs -o size=8m,mode=0700 tmpfs \"$1\"; cp -a \"$2\"/. \"$1\"/; "
            "mkdir -p \"$1/.cache/mesa_shader_cache\"; truncate -s 1310728 \"$1/.cache/mesa_shader_cache/index\"; "
            "dd if=/dev/zero of=\"$1/fill\" bs=64k 2>/dev/null || true; exec \"$3\"");
        // Home focuses the first row that arrives; Enter must find the films' row, not a channel's.
        for (const char *rows : {"/me/catalog/live=delay:8000", "/me/catalog/series=delay:8000"})
            QVERIFY(m_server.control(QJsonObject{{"fault", rows}}).status < 300);
        QFile::remove(tracePath());
        const qint64 healthFrom = healthLogSize();
        QProcess process;
        process.setProcessEnvironment(environment(mountPoint.path()));
        process.setProgram("unshare");
        process.setArguments({"-m", "--propagation", "private", "sh", "-c", script, "sh", mountPoint.path(),
                              stage.path(), client()});
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        QVERIFY(process.waitForStarted(10000));
        QVERIFY2(waitForFirstFrame(process), qPrintable(traceLines().join('\n')));
        const qint64 pid = process.processId();
        // Home's cards arrive a moment after the first frame: Enter until a film plays.
        QElapsedTimer clock;
        clock.start();
        while (!playingEvents(healthFrom).contains("\"session-created\"") && process.state() == QProcess::Running
               && clock.elapsed() < 30000) {
            pressEnterIn(pid);
            QTest::qWaitFor([&] { return playingEvents(healthFrom).contains("\"session-created\""); }, 2500);
        }
        QVERIFY2(playingEvents(healthFrom).contains("\"session-created\"") || process.state() != QProcess::Running,
                 "no film was started");
        QVERIFY(m_server.control(QJsonObject{{"clearFaults", true}}).status < 300);
        // The picture comes up (the driver compiles its shaders) and the film plays on a full disk
        // for a while: positions are saved (and refused) every few seconds.
        QTest::qWait(9000);
        QVERIFY2(process.state() == QProcess::Running,
                 qPrintable(QStringLiteral("the client ended: exit %1 (%2)\n%3")
                                .arg(process.exitCode())
                                .arg(process.exitStatus() == QProcess::CrashExit ? "crash" : "normal")
                                .arg(traceLines().join('\n'))));
        process.terminate();
        QVERIFY(process.waitForFinished(15000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(traceHas("shutdown: players stopped"));
        // The index left with holes could not get its space on the full disk: the cache was off.
        if (qEnvironmentVariableIsEmpty("CORVALE_TEST_CLIENT"))
            QVERIFY(traceHas("startup: shader-cache disabled"));
    }
};

QTEST_GUILESS_MAIN(AppPrivateDataTest)
#include "app_private_data_test.moc"
