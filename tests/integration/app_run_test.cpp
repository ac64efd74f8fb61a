// Starts the real executable on the X display and reads its start-up trace.
#include "app/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QtTest>

// Runs the built executable as a child process and compares the trace file it leaves in the binary
// directory with an exact list of start-up steps. The trace is how the test follows the child:
// runUntilShown polls it until a finished post-show line comes last, then ends the process and
// hands the lines back. The test seeds the file with a stale line beforehand and reads the
// settings store once the child has gone.
class AppRunTest : public QObject
{
    Q_OBJECT

    QString binDir() const { return QStringLiteral(CORVALE_BIN_DIR); }
    QString tracePath() const { return QDir(binDir()).filePath("corvale-startup.log"); }

    // On a timeout the lines read last are returned as they are, so the caller's exact comparison
    // fails and shows how far the start got.
    QStringList runUntilShown(const QString &baseUrl)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORVALE_API_BASE_URL", baseUrl);
        env.insert("QT_QPA_PLATFORM", "xcb");
        process.setProcessEnvironment(env);
        process.setProgram(QDir(binDir()).filePath("corvale"));
        process.start();
        if (!process.waitForStarted(10000))
            return {"not started"};
        QStringList lines;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            QTest::qWait(100);
            QFile file(tracePath());
            if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                const QString text = QString::fromUtf8(file.readAll());
                lines = text.split('\n', Qt::SkipEmptyParts);
                // Only a finished line counts: the client may be writing it right now.
                if (text.endsWith('\n') && lines.last().startsWith("startup: post-show"))
                    break;
            }
        }
        process.terminate();
        // terminate only asks the child to quit, so one that still runs after 5 seconds is killed.
        if (!process.waitForFinished(5000))
            process.kill();
        return lines;
    }

private slots:
    void traceOfARun()
    {
        // A stale line from an earlier run must be gone.
        {
            // The inner scope closes the file, which flushes the stale line to disk before the
            // child starts.
            QFile stale(tracePath());
            QVERIFY(stale.open(QIODevice::WriteOnly | QIODevice::Text));
            stale.write("startup: stale-line\n");
        }
        const QString base = "http://127.0.0.1:9/api";
        const QStringList lines = runUntilShown(base);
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
        // Warnings are taken out first so that this comparison is about the steps alone; the check
        // after it then fails on a warning and prints the full trace.
        withoutWarnings.removeIf([](const QString &line) { return line.startsWith("qml-warning: "); });
        QCOMPARE(withoutWarnings, expected);
        QVERIFY2(!lines.join('\n').contains("qml-warning"), qPrintable(lines.join('\n')));

        // The resolved base URL is kept in the user settings store for the next run.
        QSettings store("Corvale", "Corvale Pro");
        QCOMPARE(store.value("api/baseUrl").toString(), base);
    }
};

// The GUI application this macro sets up is what gives the test a primary screen.
QTEST_MAIN(AppRunTest)
#include "app_run_test.moc"
