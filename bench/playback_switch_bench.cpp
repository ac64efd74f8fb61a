// Time from playChannel to the Playing event, beside a bare libVLC player doing the same: same instance
// arguments, same media options, same loopback stream, same video window, runs alternating.
//
// Run under X (for example `xvfb-run -a build/bin/playback_switch_bench [runs]`). The program gives
// itself a throw-away HOME whose ALSA default is a null device, so libVLC's audio stays quiet.

#include "api/ApiClient.h"
#include "bench/BenchSupport.h"
#include "media/LibVlcRuntime.h"
#include "playback/LivePlaybackController.h"
#include "tests/integration/playback_media.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

using corvale::bench::median;
using namespace playbackmedia;

namespace {

using SteadyClock = std::chrono::steady_clock;

// The controllers' instance arguments and the live "fast" media options, for the bare player.
const char *const kArguments[] = {"--quiet", "--no-video-title-show", "--http-reconnect", "--network-caching=400",
                                  "--file-caching=300"};
const char *const kOptions[] = {":network-caching=400", ":file-caching=300", ":avcodec-hw=any"};

std::atomic<qint64> g_barePlayingNs{0};

void onBarePlaying(const libvlc_event_t *, void *)
{
    g_barePlayingNs.store(SteadyClock::now().time_since_epoch().count());
}

qint64 nowNs()
{
    return SteadyClock::now().time_since_epoch().count();
}

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / double(values.size());
}

class BarePlayer
{
public:
    bool create(quint64 window)
    {
        LibVlcRuntime &vlc = LibVlcRuntime::instance();
        m_instance = vlc.newInstance(int(std::size(kArguments)), kArguments);
        if (!m_instance)
            return false;
        m_player = vlc.mediaPlayerNew(m_instance);
        if (!m_player)
            return false;
        vlc.eventAttach(vlc.mediaPlayerEventManager(m_player), LibVlcEvent::MediaPlayerPlaying, &onBarePlaying,
                        nullptr);
        vlc.mediaPlayerSetWindow(m_player, window);
        return true;
    }

    ~BarePlayer()
    {
        LibVlcRuntime &vlc = LibVlcRuntime::instance();
        if (m_player) {
            vlc.mediaPlayerStop(m_player);
            vlc.mediaPlayerRelease(m_player);
        }
        if (m_instance)
            vlc.release(m_instance);
    }

    // Milliseconds from the start of the open to libVLC's Playing callback; negative on a time-out.
    double run(const QByteArray &url)
    {
        LibVlcRuntime &vlc = LibVlcRuntime::instance();
        g_barePlayingNs.store(0);
        const qint64 start = nowNs();
        vlc.mediaPlayerStop(m_player);
        libvlc_media_t *media = vlc.mediaNewLocation(m_instance, url.constData());
        for (const char *option : kOptions)
            vlc.mediaAddOption(media, option);
        vlc.mediaPlayerSetMedia(m_player, media);
        vlc.mediaRelease(media);
        if (vlc.mediaPlayerPlay(m_player) != 0)
            return -1;
        // The stream is served from this thread's event loop.
        if (!QTest::qWaitFor([] { return g_barePlayingNs.load() != 0; }, 15000))
            return -1;
        const double ms = double(g_barePlayingNs.load() - start) / 1e6;
        vlc.mediaPlayerStop(m_player);
        return ms;
    }

private:
    libvlc_instance_t *m_instance = nullptr;
    libvlc_media_player_t *m_player = nullptr;
};

// Milliseconds from playChannel to the controller's handling of the Playing event; negative on a time-out.
double controllerRun(LivePlaybackController &controller, const QString &channelId)
{
    controller.stop();
    QCoreApplication::processEvents();
    qint64 playingAt = 0;
    const QMetaObject::Connection connection =
        QObject::connect(&controller, &LivePlaybackController::stateChanged, &controller, [&] {
            if (!playingAt && controller.state() == QLatin1String("playing"))
                playingAt = nowNs();
        });
    const qint64 start = nowNs();
    controller.playChannel(channelId);
    const bool ok = QTest::qWaitFor([&] { return playingAt != 0; }, 15000);
    QObject::disconnect(connection);
    controller.stop();
    return ok ? double(playingAt - start) / 1e6 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    XInitThreads();
    QTemporaryDir home;
    if (home.isValid()) {
        QFile asound(home.filePath(QStringLiteral(".asoundrc")));
        if (asound.open(QIODevice::WriteOnly))
            asound.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
        qputenv("PULSE_SERVER", "none");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro Bench"));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 8;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QByteArray ts = makeLiveTs(dir, 30);
    if (ts.isEmpty()) {
        out << "ffmpeg could not make the test stream\n";
        return 1;
    }
    StubBackend stub;
    if (!stub.start())
        return 1;
    stub.setFallback(StubBackend::json(QByteArray("{}")));
    stub.on("GET", QStringLiteral("/media/live.ts"), liveReply(ts, 30));
    const QString streamUrl = stub.baseUrl(QStringLiteral("/media/live.ts"));
    stub.on("GET", QStringLiteral("/me/catalog/live"),
            StubBackend::json(QJsonObject{
                {"items", QJsonArray{QJsonObject{{"id", "bench-1"}, {"title", "Bench"}, {"streamUrl", streamUrl}}}},
                {"total", 1}}));

    ApiClient api;
    api.setApiBaseUrl(stub.baseUrl());
    api.setAccessToken(QStringLiteral("tok"));
    QSignalSpy loaded(&api, &ApiClient::liveChannelsChanged);
    api.fetchLiveCatalog(1, 300);
    if (!loaded.wait(5000)) {
        out << "the catalogue did not load\n";
        return 1;
    }

    VideoWindow video;
    if (!video.create(QSize(640, 360))) {
        out << "no video window (is an X display there?)\n";
        return 1;
    }
    LivePlaybackController controller(&api);
    video.bind(controller);
    BarePlayer bare;
    if (!bare.create(video.surface->surfaceHandle())) {
        out << "libVLC did not start: " << LibVlcRuntime::instance().loadErrorText() << '\n';
        return 1;
    }

    // One warm-up of each: plugin caches, decoder and video output set up once.
    controllerRun(controller, QStringLiteral("bench-1"));
    bare.run(streamUrl.toUtf8());

    std::vector<double> controllerMs;
    std::vector<double> bareMs;
    out << "playChannel -> Playing, " << runs << " alternating runs each, loopback MPEG-TS, 640x360 window\n";
    out << "run   controller ms   bare libVLC ms\n";
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so neither always meets a warmer machine.
        double c = 0;
        double b = 0;
        if (i % 2 == 0) {
            c = controllerRun(controller, QStringLiteral("bench-1"));
            b = bare.run(streamUrl.toUtf8());
        } else {
            b = bare.run(streamUrl.toUtf8());
            c = controllerRun(controller, QStringLiteral("bench-1"));
        }
        out << QString::asprintf("%3d   %13.1f   %14.1f\n", i + 1, c, b);
        out.flush();
        if (c < 0 || b < 0) {
            out << "a run timed out\n";
            return 1;
        }
        controllerMs.push_back(c);
        bareMs.push_back(b);
    }
    const double mc = median(controllerMs);
    const double mb = median(bareMs);
    out << QString::asprintf("median  %11.1f   %14.1f\n", mc, mb);
    out << QString::asprintf("mean    %11.1f   %14.1f\n", mean(controllerMs), mean(bareMs));
    out << QString::asprintf("ratio controller / bare (medians): %.2f\n", mb > 0 ? mc / mb : 0.0);
    return 0;
}
