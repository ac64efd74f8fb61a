// One client per user, with the real executable on the X display: a second start hands over to
// the running client (whose window comes to the front) and exits with 0; a client killed with
// SIGKILL leaves nothing that blocks the next start.
//
// The keyboard focus itself is not compared: the test display runs no window manager, and X
// ignores a focus request stamped earlier than the last focus change, which the running client
// (that saw no input since) cannot avoid. The raise is the part X carries out for it.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <X11/Xlib.h>
#include <signal.h>

#include <memory>
#include <vector>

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

// The root's children from bottom to top: the stacking order of the top-level windows.
QList<Window> stackingOrder()
{
    QList<Window> out;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return out;
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            out << children[i];
        XFree(children);
    }
    XCloseDisplay(display);
    return out;
}

// The place of the highest of `windows` in the stacking order, -1 when none is a top-level.
qsizetype topmostOf(const QList<Window> &windows)
{
    const QList<Window> stack = stackingOrder();
    for (qsizetype i = stack.size() - 1; i >= 0; --i) {
        if (windows.contains(stack.at(i)))
            return i;
    }
    return -1;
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
    // Every client a test function started; cleanup ends those still running, whatever failed.
    std::vector<std::unique_ptr<QProcess>> m_clients;

    QProcess &newClient()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORVALE_API_BASE_URL", "http://127.0.0.1:9/api");
        env.insert("QT_QPA_PLATFORM", "xcb");
        // A runtime folder of this test's own: the channel is the user's, and the developer's
        // own client must not answer.
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        process->setProcessEnvironment(env);
        process->setProgram(QDir(binDir()).filePath("corvale"));
        m_clients.push_back(std::move(process));
        return *m_clients.back();
    }

    // Started and showing its window, with the first frame drawn.
    bool startFirst(QProcess &process)
    {
        QFile::remove(tracePath());
        process.start();
        if (!process.waitForStarted(10000))
            return false;
        return QTest::qWaitFor([&] {
            const QString text = traceText();
            return text.contains("startup: post-show") && text.contains("startup: first-frame") &&
                   !windowsOf(process.processId()).isEmpty();
        }, 30000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void cleanup()
    {
        for (const auto &process : m_clients) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(2000);
            }
        }
        m_clients.clear();
    }

    void secondStartBringsTheFirstForwardAndExits()
    {
        QProcess &first = newClient();
        QVERIFY(startFirst(first));
        const QString traceBefore = traceText();
        const QList<Window> firstWindows = windowsOf(first.processId());

        // Another window is shown over the client and takes the keyboard.
        QWindow other;
        other.resize(200, 200);
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        const QList<Window> otherWindow{Window(other.winId())};
        QTRY_VERIFY(topmostOf(otherWindow) > topmostOf(firstWindows));

        QProcess &second = newClient();
        second.start();
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        // The running client was asked, raised its window above the other one, and still shows it.
        QTRY_VERIFY(traceText().contains("instance: activated"));
        QTRY_VERIFY2(topmostOf(firstWindows) > topmostOf(otherWindow), "the running client's window was not raised");
        const QList<Window> shownNow = windowsOf(first.processId());
        for (Window window : firstWindows)
            QVERIFY(shownNow.contains(window));
        QCOMPARE(first.state(), QProcess::Running);
        // The second start wrote nothing into the running client's trace.
        QVERIFY(traceText().startsWith(traceBefore));
        QCOMPARE(traceText().count("instance: activated"), qsizetype(1));
    }

    void aKilledClientDoesNotBlockTheNextStart()
    {
        QProcess &first = newClient();
        QVERIFY(startFirst(first));
        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(5000));
        // The killed client's socket is still there.
        QVERIFY(QFile::exists(m_runtime.filePath("corvale-pro.instance")));

        QProcess &next = newClient();
        QVERIFY(startFirst(next));
        QTest::qWait(300);
        QCOMPARE(next.state(), QProcess::Running);

        // And it is the running client now: a further start hands over to it.
        QProcess &third = newClient();
        third.start();
        QVERIFY(third.waitForFinished(15000));
        QCOMPARE(third.exitCode(), 0);
        QTRY_VERIFY(traceText().contains("instance: activated"));
    }
};

QTEST_MAIN(DesktopInstanceTest)
#include "desktop_instance_test.moc"
