// The demo backend's media in Debian's real libVLC (no window, no sound card): a live
// channel keeps playing across the loop's joins with a clock that never jumps back, and
// the movie shows two audio tracks and one subtitle.

#include "tests/support/devserver_fixture.h"

#include <QLibrary>
#include <QTemporaryDir>

#include <vlc/vlc.h>

namespace {

// The libVLC functions the tests need, looked up at run time instead of linked. The header
// supplies the types alone. Nothing may be called through the pointers until load() has returned
// true.
struct Vlc
{
    // The 5 is the library's major version, which on Linux selects libvlc.so.5.
    QLibrary lib{QStringLiteral("vlc"), 5};
// Declares a pointer member with the same name and type as the library function. The leading :: is
// needed because inside the struct the plain name means the member itself.
#define VLC_FN(name) decltype(&::name) name = nullptr
    VLC_FN(libvlc_new);
    VLC_FN(libvlc_release);
    VLC_FN(libvlc_media_new_location);
    VLC_FN(libvlc_media_release);
    VLC_FN(libvlc_media_player_new_from_media);
    VLC_FN(libvlc_media_player_release);
    VLC_FN(libvlc_media_player_play);
    VLC_FN(libvlc_media_player_stop);
    VLC_FN(libvlc_media_player_get_state);
    VLC_FN(libvlc_media_player_get_time);
    VLC_FN(libvlc_audio_get_track_count);
    VLC_FN(libvlc_video_get_spu_count);
#undef VLC_FN

    // Stops at the first function the library lacks. A new function has to go into both lists, or
    // its pointer stays null.
    bool load()
    {
        if (!lib.load())
            return false;
#define VLC_RESOLVE(name) name = reinterpret_cast<decltype(name)>(lib.resolve(#name)); if (!name) return false
        VLC_RESOLVE(libvlc_new);
        VLC_RESOLVE(libvlc_release);
        VLC_RESOLVE(libvlc_media_new_location);
        VLC_RESOLVE(libvlc_media_release);
        VLC_RESOLVE(libvlc_media_player_new_from_media);
        VLC_RESOLVE(libvlc_media_player_release);
        VLC_RESOLVE(libvlc_media_player_play);
        VLC_RESOLVE(libvlc_media_player_stop);
        VLC_RESOLVE(libvlc_media_player_get_state);
        VLC_RESOLVE(libvlc_media_player_get_time);
        VLC_RESOLVE(libvlc_audio_get_track_count);
        VLC_RESOLVE(libvlc_video_get_spu_count);
#undef VLC_RESOLVE
        return true;
    }
};

// One headless player for a URL, released with the object.
class Player
{
public:
    // If no instance can be created both pointers stay null and ok() reports it. The Vlc object is
    // held by reference and must outlive the player.
    Player(Vlc &vlc, const QString &url) : m_vlc(vlc)
    {
        const char *args[] = {"--quiet", "--no-video-title-show", "--http-reconnect", "--vout=dummy", "--aout=dummy"};
        m_instance = vlc.libvlc_new(int(std::size(args)), args);
        if (!m_instance)
            return;
        libvlc_media_t *media = vlc.libvlc_media_new_location(m_instance, url.toUtf8().constData());
        m_player = vlc.libvlc_media_player_new_from_media(media);
        // The player keeps its own reference to the media, so this one can be given up at once.
        vlc.libvlc_media_release(media);
        vlc.libvlc_media_player_play(m_player);
    }
    // Playback is stopped first, then the player is released, and the instance it was built on
    // goes last. The null checks cover a constructor that gave up early.
    ~Player()
    {
        if (m_player) {
            m_vlc.libvlc_media_player_stop(m_player);
            m_vlc.libvlc_media_player_release(m_player);
        }
        if (m_instance)
            m_vlc.libvlc_release(m_instance);
    }
    // Check this first: state() and timeMs() pass the pointer on unchecked.
    bool ok() const { return m_player; }
    libvlc_state_t state() const { return m_vlc.libvlc_media_player_get_state(m_player); }
    qint64 timeMs() const { return m_vlc.libvlc_media_player_get_time(m_player); }
    // For library calls without a wrapper here; the Player keeps ownership.
    libvlc_media_player_t *get() const { return m_player; }

private:
    Vlc &m_vlc;
    libvlc_instance_t *m_instance = nullptr;
    libvlc_media_player_t *m_player = nullptr;
};

} // namespace

// Both tests share one loaded library and one server, and each opens its own Player, which is
// stopped when the test function returns.
class DevServerLibVlcTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void liveChannelPlaysAcrossLoopJoins();
    void movieTracks();

private:
    QTemporaryDir m_dir;
    DevServer m_server;
    Vlc m_vlc;
};

void DevServerLibVlcTest::initTestCase()
{
    QVERIFY2(m_vlc.load(), qPrintable(m_vlc.lib.errorString()));
    QVERIFY(m_dir.isValid());
    DEVSERVER_START(m_server, m_dir.path(), QStringList{QStringLiteral("--channels"), QStringLiteral("20")});
}

void DevServerLibVlcTest::liveChannelPlaysAcrossLoopJoins()
{
    Player player(m_vlc, m_server.base + QStringLiteral("/media/live/lc-000004/index.m3u8"));
    QVERIFY(player.ok());
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), libvlc_Playing, 20000);
    // The loop is eight seconds long: ten seconds of playing cross at least one join. A
    // join the player had to resynchronise on would show as the clock falling back.
    QElapsedTimer clock;
    clock.start();
    qint64 first = -1, last = -1;
    while (clock.elapsed() < 10500) {
        QTest::qWait(250);
        const libvlc_state_t state = player.state();
        // Buffering is a normal pause while data arrives. A state such as ended or error fails at
        // once.
        QVERIFY2(state == libvlc_Playing || state == libvlc_Buffering, qPrintable(QString::number(int(state))));
        const qint64 now = player.timeMs();
        // Zero or a negative time means there is no clock yet, so start-up isn't counted as
        // playing time.
        if (now <= 0)
            continue;
        if (first < 0)
            first = now;
        // Small corrections of up to 300 ms are accepted: after 5000 a reading of 4700 passes and
        // 4699 fails.
        QVERIFY2(now >= last - 300, qPrintable(QStringLiteral("time went back from %1 to %2").arg(last).arg(now)));
        // Keeping the maximum stops a row of small steps back from adding up unnoticed.
        last = qMax(last, now);
    }
    // A player that stalls without an error fails here: of the 10.5 seconds watched, at least
    // eight must have been played.
    QVERIFY2(last - first >= 8000, qPrintable(QStringLiteral("played %1 ms").arg(last - first)));
}

void DevServerLibVlcTest::movieTracks()
{
    Player player(m_vlc, m_server.base + QStringLiteral("/media/vod/movie/mv-00001.mkv?audio=tur"));
    QVERIFY(player.ok());
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), libvlc_Playing, 20000);
    // libVLC counts a "disable" entry in each list.
    QTRY_COMPARE_WITH_TIMEOUT(m_vlc.libvlc_audio_get_track_count(player.get()), 3, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_vlc.libvlc_video_get_spu_count(player.get()), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(player.timeMs() > 1000, 10000);
}

QTEST_GUILESS_MAIN(DevServerLibVlcTest)
#include "devserver_libvlc_test.moc"
