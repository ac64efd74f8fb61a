// Debian's libVLC through the same loader: found in the system library folder, an instance created with
// the controllers' arguments, a player whose events reach our callback, everything released again.

#include "media/LibVlcRuntime.h"

#include <QAtomicInt>
#include <QMutex>
#include <QTest>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Debian's own declarations, kept apart from ours, to check that our ABI declarations match them.
namespace real {
#include <vlc/vlc.h>
}

// libVLC allocates the event and our callback reads it through our declaration, so a differing
// offset would read the wrong bytes without any error. These checks turn that into a failed build.
static_assert(offsetof(libvlc_event_t, type) == offsetof(real::libvlc_event_t, type));
static_assert(offsetof(libvlc_event_t, p_obj) == offsetof(real::libvlc_event_t, p_obj));
static_assert(offsetof(libvlc_event_t, u) == offsetof(real::libvlc_event_t, u));
static_assert(sizeof(libvlc_event_t) >= sizeof(real::libvlc_event_t));
// sizeof does not evaluate its operand, so the temporaries only name the member's type.
static_assert(sizeof(libvlc_event_t{}.u.media_player_buffering.new_cache)
              == sizeof(real::libvlc_event_t{}.u.media_player_buffering.new_cache));
// Track descriptions form a linked list made by libVLC and followed through p_next, so the offsets
// matter as well as the size.
static_assert(sizeof(libvlc_track_description_t) == sizeof(real::libvlc_track_description_t));
static_assert(offsetof(libvlc_track_description_t, psz_name) == offsetof(real::libvlc_track_description_t, psz_name));
static_assert(offsetof(libvlc_track_description_t, p_next) == offsetof(real::libvlc_track_description_t, p_next));
static_assert(sizeof(libvlc_time_t) == sizeof(real::libvlc_time_t));
// The numbers are passed to eventAttach() and compared with event->type as plain ints. A wrong one
// would still compile and would subscribe to some other event. The casts are needed because the
// two sides are different enum types.
static_assert(int(LibVlcEvent::MediaPlayerOpening) == int(real::libvlc_MediaPlayerOpening));
static_assert(int(LibVlcEvent::MediaPlayerBuffering) == int(real::libvlc_MediaPlayerBuffering));
static_assert(int(LibVlcEvent::MediaPlayerPlaying) == int(real::libvlc_MediaPlayerPlaying));
static_assert(int(LibVlcEvent::MediaPlayerPaused) == int(real::libvlc_MediaPlayerPaused));
static_assert(int(LibVlcEvent::MediaPlayerStopped) == int(real::libvlc_MediaPlayerStopped));
static_assert(int(LibVlcEvent::MediaPlayerEndReached) == int(real::libvlc_MediaPlayerEndReached));
static_assert(int(LibVlcEvent::MediaPlayerEncounteredError) == int(real::libvlc_MediaPlayerEncounteredError));
static_assert(int(LibVlcEvent::MediaPlayerTimeChanged) == int(real::libvlc_MediaPlayerTimeChanged));
static_assert(int(LibVlcEvent::MediaPlayerPositionChanged) == int(real::libvlc_MediaPlayerPositionChanged));
static_assert(int(LibVlcEvent::MediaPlayerLengthChanged) == int(real::libvlc_MediaPlayerLengthChanged));
static_assert(int(LibVlcEvent::MediaPlayerVout) == int(real::libvlc_MediaPlayerVout));

namespace {
// Guards g_events, which libVLC's threads append to while the test thread reads it.
QMutex g_mutex;
QList<int> g_events;

// userData is the QAtomicInt passed to eventAttach(), so that counter has to live for as long as
// the player can send events.
void onEvent(const libvlc_event_t *event, void *userData)
{
    QMutexLocker lock(&g_mutex);
    g_events << event->type;
    static_cast<QAtomicInt *>(userData)->fetchAndAddRelaxed(1);
}

QList<int> events()
{
    QMutexLocker lock(&g_mutex);
    // Returns a copy made under the lock; a caller can search it while further events are being
    // added.
    return g_events;
}
} // namespace

// Both tests share the one LibVlcRuntime. Qt Test runs them in the order declared, so the library
// is already loaded when instanceAndPlayerLifecycle() starts, which does not call ensureLoaded()
// itself.
class RealLibVlcTest : public QObject
{
    Q_OBJECT

private slots:
    void loadsFromTheSystemFolder()
    {
        LibVlcRuntime &rt = LibVlcRuntime::instance();
        QVERIFY2(rt.ensureLoaded(), qPrintable(rt.loadErrorText()));
        QCOMPARE(rt.loadErrorText(), QString());
        const QString path = rt.loadedLibraryPath();
        QVERIFY2(path.endsWith(QLatin1String("/libvlc.so.5")), qPrintable(path));
        // Drops the last path part: /usr/lib/libvlc.so.5 gives /usr/lib.
        const QString folder = path.section(QLatin1Char('/'), 0, -2);
        QVERIFY2(LibVlcRuntime::defaultFixedFolders().contains(folder), qPrintable(folder));
        // Loading has to leave the plugin path pointing beside the library that was found, so that
        // libVLC and its plugins come from the same folder.
        QCOMPARE(QString::fromUtf8(qgetenv("VLC_PLUGIN_PATH")), folder + QStringLiteral("/vlc/plugins"));
        QVERIFY(rt.isResolved(LibVlcRuntime::VideoGetAspectRatio));
        QVERIFY(rt.isResolved(LibVlcRuntime::Free));
    }

    void instanceAndPlayerLifecycle()
    {
        LibVlcRuntime &rt = LibVlcRuntime::instance();
        const char *const args[] = {"--quiet", "--no-video-title-show", "--http-reconnect", "--network-caching=400",
                                    "--file-caching=300"};
        // The first argument is the number of entries in args and has to change along with the
        // list.
        libvlc_instance_t *instance = rt.newInstance(5, args);
        QVERIFY(instance);

        libvlc_media_player_t *player = rt.mediaPlayerNew(instance);
        QVERIFY(player);
        QAtomicInt count;
        libvlc_event_manager_t *manager = rt.mediaPlayerEventManager(player);
        // Only these three types are attached, so g_events can hold nothing else, and first()
        // below compares Opening with just the other two.
        for (int type : {LibVlcEvent::MediaPlayerOpening, LibVlcEvent::MediaPlayerEncounteredError,
                         LibVlcEvent::MediaPlayerStopped})
            QCOMPARE(rt.eventAttach(manager, type, onEvent, &count), 0);

        QCOMPARE(rt.audioSetVolume(player, 50), 0);
        rt.mediaPlayerSetWindow(player, 0);
        unsigned w = 0, h = 0;
        QCOMPARE(rt.videoGetSize(player, 0, &w, &h), -1); // nothing is playing
        QCOMPARE(rt.videoGetSpuDescription(player), nullptr);

        libvlc_media_t *media = rt.mediaNewLocation(instance, "file:///nonexistent/corvale-missing.mp4");
        QVERIFY(media);
        // Options belong to the media and have to be added before playback starts.
        rt.mediaAddOption(media, ":avcodec-hw=none");
        rt.mediaPlayerSetMedia(player, media);
        // The player holds its own reference after mediaPlayerSetMedia(), so ours can be given up
        // before playing.
        rt.mediaRelease(media);
        // Succeeds although the file is missing: the open happens later on another thread, and its
        // failure arrives only as an event.
        QCOMPARE(rt.mediaPlayerPlay(player), 0);

        // A file that is not there: Opening, then EncounteredError, from libVLC's threads.
        QTRY_VERIFY_WITH_TIMEOUT(events().contains(LibVlcEvent::MediaPlayerEncounteredError), 10000);
        QCOMPARE(events().first(), int(LibVlcEvent::MediaPlayerOpening));
        QCOMPARE(rt.mediaPlayerIsPlaying(player), 0);

        // Stopped and released in the reverse order of creation, with the instance last. The
        // player is gone before count leaves scope, so no callback can touch a dead counter.
        rt.mediaPlayerStop(player);
        rt.mediaPlayerRelease(player);
        rt.release(instance);
    }
};

// Needs only a QCoreApplication, so this test runs without a display.
QTEST_GUILESS_MAIN(RealLibVlcTest)
#include "media_real_libvlc_test.moc"
