#pragma once

// Real media and a real video window for the end-to-end playback tests and the benchmark: clips made
// with ffmpeg, served over loopback by the stub backend (a "live" stream is a close-delimited body
// paced at its own bitrate, so libVLC sees no length), and a QQuickWindow with a NativeVideoSurface
// whose handle and size go to a controller.

#include "media/NativeVideoSurface.h"
#include "tests/support/StubBackend.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>

// Xlib must be told about libVLC's drawing threads before any display opens (declared here so that
// the X11 headers stay in the platform layer).
extern "C" int XInitThreads(void);

namespace playbackmedia {

using corvale::test::StubBackend;

// Runs ffmpeg; the file is empty when that failed.
inline QByteArray makeClip(const QString &path, const QStringList &arguments)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments
                                               + QStringList{path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        qWarning("ffmpeg failed: %s", ffmpeg.readAll().constData());
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A moving test picture with a tone, MPEG-TS (H.264 + AAC), the given length in seconds.
inline QByteArray makeLiveTs(const QTemporaryDir &dir, int seconds)
{
    return makeClip(dir.filePath(QStringLiteral("live.ts")),
                    {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-f", "lavfi", "-i",
                     "sine=frequency=440:sample_rate=48000", "-t", QString::number(seconds), "-c:v", "libx264",
                     "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p", "-c:a", "aac", "-f", "mpegts"});
}

// A short movie, MP4 with its index first.
inline QByteArray makeMovie(const QTemporaryDir &dir, double seconds)
{
    return makeClip(dir.filePath(QStringLiteral("movie.mp4")),
                    {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-f", "lavfi", "-i",
                     "sine=frequency=330:sample_rate=48000", "-t", QString::number(seconds), "-c:v", "libx264",
                     "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-movflags", "+faststart"});
}

// A live stream: the clip in pieces, a tenth of its length every 100 ms, with no length announced.
inline StubBackend::Reply liveReply(const QByteArray &ts, int seconds)
{
    StubBackend::Reply reply = StubBackend::text(ts, 200, "video/mp2t");
    reply.omitContentLength = true;
    reply.chunkSize = std::max<int>(1, int(ts.size() / (seconds * 10)));
    reply.chunkDelayMs = 100;
    return reply;
}

inline StubBackend::Reply fileReply(const QByteArray &bytes, const QByteArray &type)
{
    return StubBackend::text(bytes, 200, type);
}

// A visible window with one NativeVideoSurface filling it.
struct VideoWindow
{
    std::unique_ptr<QQuickWindow> window;
    NativeVideoSurface *surface = nullptr;

    bool create(const QSize &size)
    {
        window = std::make_unique<QQuickWindow>();
        window->setColor(QColor(40, 40, 40));
        window->resize(size);
        window->setPosition(0, 0);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        // Made once the window is visible, as the player shells do.
        surface = new NativeVideoSurface(window->contentItem());
        surface->setSize(QSizeF(size));
        return QTest::qWaitFor([this] { return surface->surfaceHandle() != 0; }, 5000);
    }

    // Hands handle and size to slot 0 of a controller, now and whenever they change.
    template <typename C>
    void bind(C &controller)
    {
        QObject::connect(surface, &NativeVideoSurface::surfaceHandleChanged, &controller,
                         [this, &controller] { controller.setVideoSurfaceHandle(0, surface->surfaceHandle()); });
        controller.setVideoSurfaceGeometry(0, int(surface->width()), int(surface->height()));
        controller.setVideoSurfaceHandle(0, surface->surfaceHandle());
    }

    // What the X server shows over the surface (native child windows included).
    QImage grab() const
    {
        const QPoint topLeft = window->mapToGlobal(surface->mapToScene(QPointF(0, 0)).toPoint());
        return window->screen()
            ->grabWindow(0, topLeft.x(), topLeft.y(), int(surface->width()), int(surface->height()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
};

// Share of pixels that are (almost) the given colour.
inline double shareOf(const QImage &image, const QColor &colour)
{
    if (image.isNull())
        return 1.0;
    qint64 hits = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (std::abs(qRed(p) - colour.red()) < 6 && std::abs(qGreen(p) - colour.green()) < 6
                && std::abs(qBlue(p) - colour.blue()) < 6)
                ++hits;
        }
    }
    return double(hits) / double(qint64(image.width()) * image.height());
}

// Share of pixels that differ clearly between two pictures of the same size.
inline double changedShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 0.0;
    qint64 changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(qRed(la[x]) - qRed(lb[x])) + std::abs(qGreen(la[x]) - qGreen(lb[x]))
                    + std::abs(qBlue(la[x]) - qBlue(lb[x]))
                > 40)
                ++changed;
        }
    }
    return double(changed) / double(qint64(a.width()) * a.height());
}

inline int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(line[x] & 0xf0f0f0);
    }
    return int(colours.size());
}

// main() of a playback test: Xlib told first, the application's names, and the software scene graph
// (the picture is libVLC's own child window).
template <typename Test>
int runTest(int argc, char **argv)
{
    XInitThreads();
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro"));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace playbackmedia
