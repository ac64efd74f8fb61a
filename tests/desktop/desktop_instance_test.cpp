// One client per user, with the real executable on the X display: a second start hands over to
// the running client (whose window comes to the front and takes the keyboard) and exits with 0;
// a client killed with SIGKILL leaves nothing that blocks the next start.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <X11/Xlib.h>
#include <signal.h>

namespace {

QString binDir()
{
    return QStringLiteral(CORVALE_BIN_DIR);
}

QString tracePath()
{
    return QDir(binDir()).filePath("corvale-startup.log");
}

QString traceText()
{
    QFile file(tracePath());
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

// The X11 window that has the keyboard.
Window focusedWindow()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    XCloseDisplay(display);
    return focus;
}

// The shown top-level windows of a process, by the _NET_WM_PID Qt puts on them.
QList<Window> windowsOf(qint64 pid)
{
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
    search.waitForFinished(5000);
    QList<Window> out;
    for (const QByteArray &line : search.readAllStandardOutput().split('\n')) {
        bool ok = false;
        const Window id = line.trimmed().toULong(&ok);
        if (ok)
            out << id;
    }
    return out;
}

} // namespace

class DesktopInstanceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;

    void prepare(QProcess &process)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORVALE_API_BASE_URL", "http://127.0.0.1:9/api");
        env.insert("QT_QPA_PLATFORM", "xcb");
        // A runtime folder of this test's own: the channel is the user's, and the developer's
        // own client must not answer.
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        process.setProcessEnvironment(env);
        process.setProgram(QDir(binDir()).filePath("corvale"));
    }

    // Started and showing its window, with the first frame drawn.
    bool startFirst(QProcess &process)
    {
        QFile::remove(tracePath());
        prepare(process);
        process.start();
        if (!process.waitForStarted(10000))
            return false;
        return QTest::qWaitFor([&] {
            const QString text = traceText();
            return text.contains("startup: post-show") && text.contains("startup: first-frame") &&
                   !windowsOf(process.processId()).isEmpty();
        }, 30000);
    }

    static void end(QProcess &process)
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(2000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void secondStartBringsTheFirstForwardAndExits()
    {
        QProcess first;
        QVERIFY(startFirst(first));
        const QString traceBefore = traceText();

        // Something else takes the keyboard first.
        QWindow other;
        other.resize(200, 200);
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        const QList<Window> firstWindows = windowsOf(first.processId());
        QVERIFY(!firstWindows.contains(focusedWindow()));

        QProcess second;
        prepare(second);
        second.start();
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QTRY_VERIFY2(firstWindows.contains(focusedWindow()), "the running client's window did not take the keyboard");
        QVERIFY(first.state() == QProcess::Running);
        // The second start wrote nothing into the running client's trace.
        QTRY_VERIFY(traceText().contains("instance: activated"));
        QVERIFY(traceText().startsWith(traceBefore));
        end(first);
    }

    void aKilledClientDoesNotBlockTheNextStart()
    {
        QProcess first;
        QVERIFY(startFirst(first));
        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(5000));
        // The killed client's socket is still there.
        QVERIFY(QFile::exists(m_runtime.filePath("corvale-pro.instance")));

        QProcess next;
        QVERIFY(startFirst(next));
        QTest::qWait(300);
        QCOMPARE(next.state(), QProcess::Running);

        // And it is the running client now: a further start hands over to it.
        QProcess third;
        prepare(third);
        third.start();
        QVERIFY(third.waitForFinished(15000));
        QCOMPARE(third.exitCode(), 0);
        QTRY_VERIFY(traceText().contains("instance: activated"));
        end(next);
    }
};

QTEST_MAIN(DesktopInstanceTest)
#include "desktop_instance_test.moc"
