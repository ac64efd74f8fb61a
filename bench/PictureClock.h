#pragma once

// What the switch benchmarks share: a bare libVLC player opening streams the way the controllers
// do (same instance arguments, same live media options, one player kept), and a clock that polls
// the X screen over an area from a thread of its own until a picture test holds.

#include "media/LibVlcRuntime.h"
#include "tests/support/ScreenGrab.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <iterator>
#include <thread>

namespace corvale::bench {

inline qint64 steadyNowNs()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

// Polls the screen over an area until `shows` holds for what it grabbed, and keeps the time of the
// grab that first did (an X connection per grab, so the GUI thread is never waited on).
class PicturePoller
{
public:
    using Test = std::function<bool(const QImage &)>;

    ~PicturePoller() { stop(); }

    void start(const QRect &area, Test shows)
    {
        stop();
        m_seenNs.store(0);
        m_running.store(true);
        m_thread = std::thread([this, area, shows = std::move(shows)] {
            while (m_running.load()) {
                const qint64 at = steadyNowNs();
                const QImage image = corvale::test::grabScreen(area);
                if (!image.isNull() && shows(image)) {
                    m_seenNs.store(at);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    void stop()
    {
        m_running.store(false);
        if (m_thread.joinable())
            m_thread.join();
    }
    qint64 seenNs() const { return m_seenNs.load(); }

private:
    std::atomic<bool> m_running{false};
    std::atomic<qint64> m_seenNs{0};
    std::thread m_thread;
};

// The controllers' instance arguments and their live "fast" media options.
inline const char *const kBareArguments[] = {"--quiet", "--no-video-title-show", "--http-reconnect",
                                             "--network-caching=400", "--file-caching=300"};
inline const char *const kBareLiveOptions[] = {":network-caching=400", ":file-caching=300", ":avcodec-hw=any"};

class BarePlayer
{
public:
    bool create(quint64 window)
    {
        LibVlcRuntime &vlc = LibVlcRuntime::instance();
        m_instance = vlc.newInstance(int(std::size(kBareArguments)), kBareArguments);
        if (!m_instance)
            return false;
        m_player = vlc.mediaPlayerNew(m_instance);
        if (!m_player)
            return false;
        vlc.eventAttach(vlc.mediaPlayerEventManager(m_player), LibVlcEvent::MediaPlayerPlaying, &onPlaying, this);
        vlc.eventAttach(vlc.mediaPlayerEventManager(m_player), LibVlcEvent::MediaPlayerVout, &onVout, this);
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

    // Stops and opens the url as the controllers do (the same player kept); the event times start afresh.
    bool open(const QByteArray &url) { return openWith(url, kBareLiveOptions, int(std::size(kBareLiveOptions))); }
    // The same with other media options (a film's, for instance).
    bool openWith(const QByteArray &url, const char *const *options, int count)
    {
        LibVlcRuntime &vlc = LibVlcRuntime::instance();
        vlc.mediaPlayerStop(m_player);
        m_playingNs.store(0);
        m_voutNs.store(0);
        libvlc_media_t *media = vlc.mediaNewLocation(m_instance, url.constData());
        for (int i = 0; i < count; ++i)
            vlc.mediaAddOption(media, options[i]);
        vlc.mediaPlayerSetMedia(m_player, media);
        vlc.mediaRelease(media);
        return vlc.mediaPlayerPlay(m_player) == 0;
    }
    void stop() { LibVlcRuntime::instance().mediaPlayerStop(m_player); }

    // Steady-clock times of the Playing and the first video-output event since the last open; 0 before.
    qint64 playingNs() const { return m_playingNs.load(); }
    qint64 voutNs() const { return m_voutNs.load(); }
    bool waitPlaying(int timeoutMs = 15000) const
    {
        return QTest::qWaitFor([this] { return m_playingNs.load() != 0; }, timeoutMs);
    }

private:
    static void onPlaying(const libvlc_event_t *, void *self)
    {
        static_cast<BarePlayer *>(self)->m_playingNs.store(steadyNowNs());
    }
    static void onVout(const libvlc_event_t *, void *self)
    {
        auto *player = static_cast<BarePlayer *>(self);
        qint64 none = 0;
        player->m_voutNs.compare_exchange_strong(none, steadyNowNs());
    }

    libvlc_instance_t *m_instance = nullptr;
    libvlc_media_player_t *m_player = nullptr;
    std::atomic<qint64> m_playingNs{0};
    std::atomic<qint64> m_voutNs{0};
};

} // namespace corvale::bench
