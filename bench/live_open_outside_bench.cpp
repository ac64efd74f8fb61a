// Opening the live page, seen from outside the client: the shipped client (bin/corvale) on the
// demo backend, signed in through the X server like a user (a typed code), then a click on
// "Canlı TV", two seconds, a click on the logo (home), two seconds, a few rounds. Meanwhile a
// thread of ours pings the client's window every 2 ms with the window manager's ping
// (_NET_WM_PING), which the client answers from its GUI thread as it answers keys and clicks:
// the longest ping's round trip is the longest the window could not have reacted to the user.
// Each round also checks from the screen that the video area shows something new (the channel's
// picture) two seconds after the click.
//
//   xvfb-run -a -s "-screen 0 2600x1000x24" build/bin/live_open_outside_bench [rounds] [--against <corvale>]
//
// --against runs another client build too (an earlier one, say), in sessions alternating with
// this build's, so that a change is measured side by side with what it changes.

#include "bench/BenchSupport.h"
#include "bench/ScreenHistogram.h"
#include "tests/support/ScreenGrab.h"
#include "tests/support/devserver_fixture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

// After Qt's headers: X11's macros would break them.
#include "bench/XInput.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unordered_map>
#include <vector>

using corvale::bench::calibrate;
using corvale::bench::distance;
using corvale::bench::Histogram;
using corvale::bench::histogramOf;
using corvale::bench::XInput;
using corvale::test::grabScreen;

namespace {

// The client's window is 1600 x 900 at the screen's top left; these are its places.
const QPoint kCodeField(760, 462);
const QPoint kLiveNav(547, 50);
const QPoint kHomeLogo(100, 52);
const QRect kVideoProbe(620, 460, 280, 230);

qint64 nowNs()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}


// The viewable top-level window of process `pid` at least `minWidth` wide (the main window, not
// its overlay windows); 0 when there is none yet.
Window mainWindowOf(Display *display, qint64 pid, int minWidth)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data)
                == Success
            && data && items == 1 && qint64(*reinterpret_cast<unsigned long *>(data)) == pid) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
                && attributes.width >= minWidth)
                found = children[i];
        }
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    return found;
}

// Pings a window every 2 ms from a thread and a display connection of its own; the longest round
// trip between start() and stop().
class Pinger
{
public:
    bool open(qint64 pid)
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return false;
        m_target = mainWindowOf(m_display, pid, 1000);
        m_protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
        m_ping = XInternAtom(m_display, "_NET_WM_PING", False);
        // The answer goes to the root window, to whoever listens for its structure's changes.
        XSelectInput(m_display, DefaultRootWindow(m_display), StructureNotifyMask);
        m_thread = std::thread([this] { loop(); });
        return m_target != 0;
    }
    ~Pinger()
    {
        m_quit = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
            XCloseDisplay(m_display);
    }
    void start()
    {
        QMutexLocker hold(&m_lock);
        m_worstNs = 0;
        m_answered = 0;
        m_sent.clear();
        m_recording = true;
    }
    // The longest round trip in ms, and how many pings were answered.
    std::pair<double, int> stop()
    {
        QMutexLocker hold(&m_lock);
        m_recording = false;
        // A ping still unanswered counts for as long as it has waited.
        const qint64 now = nowNs();
        for (const auto &[serial, sent] : m_sent)
            m_worstNs = std::max(m_worstNs, now - sent);
        return {double(m_worstNs) / 1e6, m_answered};
    }

private:
    void loop()
    {
        long serial = 0;
        qint64 nextNs = nowNs();
        while (!m_quit) {
            if (nowNs() >= nextNs) {
                XEvent event{};
                event.xclient.type = ClientMessage;
                event.xclient.window = m_target;
                event.xclient.message_type = m_protocols;
                event.xclient.format = 32;
                event.xclient.data.l[0] = long(m_ping);
                event.xclient.data.l[1] = CurrentTime;
                event.xclient.data.l[2] = long(m_target);
                event.xclient.data.l[3] = ++serial; // the answer is the same message, so it carries it back
                {
                    QMutexLocker hold(&m_lock);
                    if (m_recording)
                        m_sent[serial] = nowNs();
                }
                XSendEvent(m_display, m_target, False, NoEventMask, &event);
                XFlush(m_display);
                nextNs += 2'000'000;
            }
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type != ClientMessage || event.xclient.message_type != m_protocols
                    || Atom(event.xclient.data.l[0]) != m_ping)
                    continue;
                QMutexLocker hold(&m_lock);
                const auto it = m_sent.find(event.xclient.data.l[3]);
                if (it == m_sent.end())
                    continue;
                m_worstNs = std::max(m_worstNs, nowNs() - it->second);
                ++m_answered;
                m_sent.erase(it);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    Display *m_display = nullptr;
    Window m_target = 0;
    Atom m_protocols = None, m_ping = None;
    std::thread m_thread;
    std::atomic<bool> m_quit{false};
    QMutex m_lock;
    bool m_recording = false;
    std::unordered_map<long, qint64> m_sent;
    qint64 m_worstNs = 0;
    int m_answered = 0;
};

} // namespace

namespace {

struct Session
{
    double first = -1;
    std::vector<double> later;
    int shown = 0, rounds = 0;
    QString error;
};

// One client process from start to end: signed in with `code` (a fresh settings file each time,
// so every session opens the live page for the first time), then the rounds.
Session runSession(const QString &program, const QString &baseUrl, const QString &code, int rounds, XInput &input)
{
    Session session;
    QTemporaryDir home;
    {
        QSettings settings;
        settings.clear();
        settings.setValue(QStringLiteral("startup/initialRegisterShown"), true);
        settings.sync();
    }
    // The shipped client, as a user starts it (its own render loop, its own libVLC).
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("CORVALE_API_BASE_URL"), baseUrl);
    env.remove(QStringLiteral("QSG_RENDER_LOOP"));
    env.remove(QStringLiteral("LIBVLC_ROOT"));
    // Caches of its own (a first start's), and a runtime folder of its own: a client of another
    // session on this display would otherwise be asked to come forward instead, and this one
    // would end at once.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    const QString runtime = home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.setStandardOutputFile(QProcess::nullDevice());
    client.start(program, {});
    if (!client.waitForStarted(10000)) {
        session.error = QStringLiteral("the client did not start");
        return session;
    }
    QTest::qWait(4000);
    input.click(kCodeField);
    QTest::qWait(200);
    input.type(code);
    input.tap(XK_Return);
    // Home settles (catalogues, images, the sign-in's toast) and the client readies what it does
    // while idle.
    QTest::qWait(6000);
    {
        Pinger pinger;
        if (!pinger.open(client.processId())) {
            session.error = QStringLiteral("the client's window was not found");
        } else {
            for (int i = 0; i < rounds; ++i) {
                const Histogram homeLook = calibrate(kVideoProbe);
                pinger.start();
                input.click(kLiveNav);
                QTest::qWait(2000);
                const auto [worst, answered] = pinger.stop();
                const bool picture = distance(histogramOf(grabScreen(kVideoProbe)), homeLook) > 0.8;
                session.shown += picture ? 1 : 0;
                ++session.rounds;
                std::printf("  round %d: longest ping %6.1f ms (%d answered), the video area changed: %s\n", i + 1,
                            worst, answered, picture ? "yes" : "NO");
                std::fflush(stdout);
                if (i == 0)
                    session.first = worst;
                else
                    session.later.push_back(worst);
                input.click(kHomeLogo);
                QTest::qWait(2500);
            }
        }
    }
    client.terminate();
    if (!client.waitForFinished(10000))
        client.kill();
    return session;
}

} // namespace

int main(int argc, char **argv)
{
    XInitThreads();
    QTemporaryDir home;
    corvale::bench::prepareWindowBench(home, CORVALE_DEVSERVER_PATH);
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro"));
    int rounds = 4;
    QString against;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--against") && i + 1 < args.size())
            against = args[++i];
        else if (args[i].toInt() > 0)
            rounds = args[i].toInt();
    }

    DevServer server;
    QTemporaryDir state;
    if (!server.start(state.path(), {QStringLiteral("--channels"), QStringLiteral("300"), QStringLiteral("--quiet")})) {
        std::fprintf(stderr, "the demo backend did not start:\n%s\n", server.output().constData());
        return 1;
    }
    const QString code = server.signUp().value(QStringLiteral("code")).toString();
    XInput input;
    if (!input.open()) {
        std::fprintf(stderr, "no X display or no XTest\n");
        return 1;
    }

    std::printf("\nOpening the live page from outside: the shipped client, a click on \"Canl\xc4\xb1 TV\", the longest "
                "round trip of a\nwindow-manager ping sent every 2 ms over the next 2 s (goal <= 50 ms); home and "
                "back between rounds%s\n",
                against.isEmpty() ? "" : "; two sessions of each client, alternating");
    const QString ours = QCoreApplication::applicationDirPath() + QStringLiteral("/corvale");
    QStringList programs{ours};
    if (!against.isEmpty())
        programs = {ours, against, against, ours};
    std::vector<Session> sessions;
    for (const QString &program : programs) {
        std::printf("%s:\n", qPrintable(program));
        sessions.push_back(runSession(program, server.base, code, rounds, input));
        if (!sessions.back().error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(sessions.back().error));
            return 1;
        }
    }
    QStringList names{ours};
    if (!against.isEmpty())
        names << against;
    for (const QString &name : names) {
        std::vector<double> firsts, later;
        int shown = 0, total = 0;
        for (int i = 0; i < programs.size(); ++i) {
            if (programs[i] != name)
                continue;
            firsts.push_back(sessions[i].first);
            later.insert(later.end(), sessions[i].later.begin(), sessions[i].later.end());
            shown += sessions[i].shown;
            total += sessions[i].rounds;
        }
        const double worstFirst = *std::max_element(firsts.begin(), firsts.end());
        const double worstLater = later.empty() ? 0 : *std::max_element(later.begin(), later.end());
        std::printf("%s: first opening (worst of %zu) %.1f ms; coming back: median %.1f ms, worst %.1f ms; "
                    "goal <= 50 ms: %s (%d of %d rounds showed the picture)\n",
                    qPrintable(name), firsts.size(), worstFirst, corvale::bench::median(later), worstLater,
                    worstFirst <= 50 && worstLater <= 50 ? "met" : "NOT MET", shown, total);
    }
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0)
        std::printf("load average %.1f %.1f %.1f\n", load[0], load[1], load[2]);
    return 0;
}
