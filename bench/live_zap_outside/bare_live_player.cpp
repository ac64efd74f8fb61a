// The bare libVLC side of live_zap_outside_bench, in a process of its own as the client is: a
// frameless window of the given geometry with one native video surface, and a libVLC player with
// the controllers' instance arguments and live media options. Each line on standard input is a
// stream address to open (the player kept, as the controllers keep theirs); "quit" ends it.
//
//   bare_live_player X Y WIDTH HEIGHT

#include "bench/PictureClock.h"
#include "media/LibVlcRuntime.h"
#include "media/NativeVideoSurface.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTest>

#include <X11/Xlib.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    XInitThreads();
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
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
    std::printf("ready\n");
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
    });
    const int code = app.exec();
    bare.stop();
    return code;
}
