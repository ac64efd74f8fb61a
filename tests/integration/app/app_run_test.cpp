// Starts the real executable on the X display and reads its start-up trace.
#include "app/FirstFrame.h"
#include "app/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QtTest>

#include <csignal>

class AppRunTest : public QObject
{
    Q_OBJECT

    QString binDir() const { return QStringLiteral(CORVALE_BIN_DIR); }
    QString tracePath() const { return QDir(binDir()).filePath("corvale-startup.log"); }

    static bool hasLine(const QStringList &lines, const QString &prefix)
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(prefix); });
    }

    // Starts the client; true once its trace shows the window up and drawn.
    bool startUntilShown(QProcess &process, const QString &baseUrl, QStringList *lines)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORVALE_API_BASE_URL", baseUrl);
        env.insert("QT_QPA_PLATFORM", "xcb");
        process.setProcessEnvironment(env);
        process.setProgram(QDir(binDir()).filePath("corvale"));
        process.start();
        if (!process.waitForStarted(10000)) {
            *lines = QStringList{"not started"};
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            QTest::qWait(100);
            *lines = traceLines();
            if (hasLine(*lines, "startup: post-show") && hasLine(*lines, "startup: first-frame"))
                return true;
        }
        return false;
    }

    // The trace's finished lines (the client may be writing one right now).
    QStringList traceLines() const
    {
        QFile file(tracePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        text.truncate(text.lastIndexOf('\n') + 1);
        return text.split('\n', Qt::SkipEmptyParts);
    }

    // What xprop says of the icon of the process's visible window ("" while it has none).
    static QString windowIcon(const QString &pid)
    {
        QProcess search;
        search.start("xdotool", {"search", "--onlyvisible", "--pid", pid});
        if (!search.waitForFinished(5000))
            return {};
        const QStringList ids = QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        for (const QString &id : ids) {
            QProcess prop;
            prop.start("xprop", {"-id", id, "_NET_WM_ICON"});
            if (!prop.waitForFinished(5000))
                continue;
            const QString text = QString::fromLatin1(prop.readAllStandardOutput());
            if (text.contains("_NET_WM_ICON(CARDINAL) ="))
                return text.left(200);
        }
        return {};
    }

    QStringList runUntilShown(const QString &baseUrl, bool *stillRunning)
    {
        QProcess process;
        QStringList lines;
        startUntilShown(process, baseUrl, &lines);
        *stillRunning = process.state() == QProcess::Running;
        process.kill();
        process.waitForFinished(5000);
        return lines;
    }

private slots:
    void traceOfARun()
    {
        // A stale line from an earlier run must be gone.
        {
            QFile stale(tracePath());
            QVERIFY(stale.open(QIODevice::WriteOnly | QIODevice::Text));
            stale.write("startup: stale-line\n");
        }
        const QString base = "http://127.0.0.1:9/api";
        bool stillRunning = false;
        const QStringList lines = runUntilShown(base, &stillRunning);
        const QSize size = corvale::startup::initialWindowSize(QGuiApplication::primaryScreen());
        const QStringList expected{
            "startup: enter-main",
            "startup: app-created",
            "startup: engine-created",
            "startup: loading-main-qml",
            "startup: root-count=1",
            "startup: root-window-ready visible=1",
            QString("startup: post-show visible=1 exposed=1 width=%1 height=%2").arg(size.width()).arg(size.height()),
        };
        QStringList withoutWarnings = lines;
        withoutWarnings.removeIf([](const QString &line) { return line.startsWith("qml-warning: "); });
        // The first frame may come before or after the post-show check; without a launcher's stamp it is
        // timed from main and the client keeps running.
        const QStringList firstFrame = withoutWarnings.filter(QRegularExpression("^startup: first-frame "));
        QCOMPARE(firstFrame.size(), 1);
        QVERIFY2(QRegularExpression("^startup: first-frame ms=\\d+\\.\\d since=main size=\\d+x\\d+$").match(firstFrame[0]).hasMatch(),
                 qPrintable(firstFrame[0]));
        QVERIFY(stillRunning);
        withoutWarnings.removeAll(firstFrame[0]);
        QCOMPARE(withoutWarnings, expected);
        QVERIFY2(!lines.join('\n').contains("qml-warning"), qPrintable(lines.join('\n')));

        // The resolved base URL is kept in the user settings store for the next run.
        QSettings store("Corvale", "Corvale Pro");
        QCOMPARE(store.value("api/baseUrl").toString(), base);
    }

    // A signed-out start builds its first screen and nothing of the signed-in pages: no controls or
    // layouts module is loaded for them (a page type named from the window, or a control of Qt Quick
    // Controls on the first screen, would bring them in). The window icon, read after the first
    // frame, still reaches the window.
    void aSignedOutStartLoadsOnlyWhatItsFirstScreenNeeds()
    {
        QProcess process;
        QStringList lines;
        QVERIFY2(startUntilShown(process, "http://127.0.0.1:9/api", &lines), qPrintable(lines.join('\n')));
        const QString pid = QString::number(process.processId());
        QFile maps("/proc/" + pid + "/maps");
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QString mapped = QString::fromLatin1(maps.readAll());
        for (const char *library : {"libQt6QuickControls2", "libQt6QuickTemplates2", "libQt6QuickLayouts"})
            QVERIFY2(!mapped.contains(QLatin1String(library)), library);

        QTRY_VERIFY_WITH_TIMEOUT(!windowIcon(pid).isEmpty(), 10000);
        process.kill();
        process.waitForFinished(5000);
    }

    // The start-up benchmark's contract: with a launcher's stamp the time runs from it and is printed,
    // and the probe ends the run right after the first frame.
    void probeRunReportsFromTheLaunchStampAndQuits()
    {
        QFile::remove(tracePath());
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORVALE_API_BASE_URL", "http://127.0.0.1:9/api");
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert(corvale::startup::kProbeVariable, "1");
        const qint64 launchNs = corvale::startup::steadyClockNs();
        env.insert(corvale::startup::kLaunchStampVariable, QString::number(launchNs));
        process.setProcessEnvironment(env);
        process.setProgram(QDir(binDir()).filePath("corvale"));
        process.start();
        QVERIFY(process.waitForFinished(30000));
        const double wallMs = double(corvale::startup::steadyClockNs() - launchNs) / 1e6;
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);

        const QStringList printed = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(printed.size(), 1);
        const QRegularExpressionMatch m =
            QRegularExpression("^startup: first-frame ms=(\\d+\\.\\d) since=launch size=(\\d+)x(\\d+)$").match(printed[0]);
        QVERIFY2(m.hasMatch(), qPrintable(printed[0]));
        QVERIFY(m.captured(1).toDouble() > 0);
        QVERIFY(m.captured(1).toDouble() <= wallMs);
        QVERIFY(m.captured(2).toInt() > 0 && m.captured(3).toInt() > 0);

        QFile trace(tracePath());
        QVERIFY(trace.open(QIODevice::ReadOnly | QIODevice::Text));
        QVERIFY(QString::fromUtf8(trace.readAll()).split('\n').contains(printed[0]));
    }

    // `kill`, Ctrl+C or the terminal going away: the client leaves through its normal exit path
    // (players stopped, the event loop ended) and exits with 0.
    void terminationSignalsLeaveThroughTheNormalExit_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void terminationSignalsLeaveThroughTheNormalExit()
    {
        QFETCH(int, signal);
        QFile::remove(tracePath());
        QProcess process;
        QStringList lines;
        QVERIFY2(startUntilShown(process, "http://127.0.0.1:9/api", &lines), qPrintable(lines.join('\n')));
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(15000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        lines = traceLines();
        const QStringList shutdown = lines.filter(QRegularExpression("^shutdown: "));
        QCOMPARE(shutdown, (QStringList{QString("shutdown: requested by signal %1").arg(signal),
                                        "shutdown: players stopped", "shutdown: event loop ended code=0"}));
    }
};

QTEST_MAIN(AppRunTest)
#include "app_run_test.moc"
