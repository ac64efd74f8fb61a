// The bare libVLC side of live_zap_outside_bench, in a process of its own set up as the client's
// is: the heap's arenas capped before any thread starts and freed memory handed back a while after
// each switch (both as the client does), the scene graph on the graphics API the client picks from
// the same environment (on OpenGL Mesa stays loaded in the process, which libVLC's "gl" output then
// finds ready), a frameless window of the given geometry with one native video surface, and a
// libVLC player with the controllers' instance arguments and live media options. Each line on
// standard input is a stream address to open (the player kept, as the controllers keep theirs);
// "quit" ends it.
//
//   bare_live_player X Y WIDTH HEIGHT [software] [plain-heap]
//
// "software" draws the window with Qt's software renderer whatever the environment says, and
// "plain-heap" leaves the heap as glibc sets it up: the set-ups the benchmark compares the
// client-like one with (--setup-check).

#include "app/GraphicsBackend.h"
#include "bench/PictureClock.h"
#include "media/LibVlcRuntime.h"
#include "media/NativeVideoSurface.h"
#include "platform/HeapTrim.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <X11/Xlib.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    bool software = false, plainHeap = false;
    for (int i = 5; i < argc; ++i) {
        software = software || std::string(argv[i]) == "software";
        plainHeap = plainHeap || std::string(argv[i]) == "plain-heap";
    }
    if (!plainHeap)
        corvale::platform::limitArenas();
    XInitThreads();
    const QString backend =
        software ? QStringLiteral("software") : corvale::startup::applyGraphicsBackendEnvironment();
    QGuiApplication app(argc, argv);
    corvale::startup::selectSceneGraphApi(backend);
    if (argc < 5)
        return 2;
    const QRect geometry(atoi(argv[1]), atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
    QQuickWindow window;
    window.setColor(Qt::black);
    window.setFlag(Qt::FramelessWindowHint);
    window.setGeometry(geometry);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    auto *surface = new NativeVideoSurface(window.contentItem());
    surface->setSize(QSizeF(geometry.size()));
    corvale::bench::BarePlayer bare;
    if (!QTest::qWaitFor([&] { return surface->surfaceHandle() != 0; }, 5000) || !bare.create(surface->surfaceHandle()))
        return 1;
    // The client's heap trim: on a worker, 1.5 s after the last switch.
    QTimer trim;
    trim.setSingleShot(true);
    trim.setInterval(1500);
    QObject::connect(&trim, &QTimer::timeout,
                     [] { QThreadPool::globalInstance()->start([] { corvale::platform::releaseFreedMemory(); }); });
    std::printf("ready: scene graph %s, heap %s\n", qPrintable(backend),
                plainHeap ? "as glibc sets it up" : "arenas capped, trimmed after a switch");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line) || line == "quit") {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        bare.open(QByteArray::fromStdString(line));
        if (!plainHeap)
            trim.start();
    });
    const int code = app.exec();
    bare.stop();
    return code;
}
