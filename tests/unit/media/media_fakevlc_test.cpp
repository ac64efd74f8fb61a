// The fake libVLC itself, driven through LibVlcRuntime as the controllers drive it: the behaviour the
// controller tests rely on (event thread and order, scripted results, bookkeeping of objects).

#include "media/LibVlcRuntime.h"
#include "tests/support/fakevlc/FakeVlcControl.h"

#include <QMutex>
#include <QTest>
#include <QThread>

namespace {

// One delivered event, copied out during the callback so that a test can look at it afterwards.
struct Seen {
    int type;
    // Taken from the event's union whatever the type is, so it has a meaning for buffering events
    // only.
    float cache;
    // Kept to compare with the test's own thread; it is not dereferenced.
    QThread *thread;
    void *player;
};

// Guards g_seen, which the callback fills on the fake's thread while the test thread reads and
// clears it.
QMutex g_mutex;
QList<Seen> g_seen;

// The callback attached for all event types. It copies the fields it needs, since the event
// belongs to the caller and should not be kept by pointer.
void record(const libvlc_event_t *event, void *)
{
    QMutexLocker lock(&g_mutex);
    g_seen.append({event->type, event->u.media_player_buffering.new_cache, QThread::currentThread(), event->p_obj});
}

// Returns a copy, so callers can loop over it without the lock. Call waitIdle() first, or events
// still queued will be missing.
QList<Seen> seen()
{
    QMutexLocker lock(&g_mutex);
    return g_seen;
}

} // namespace

// Each test gets a fresh fake and a new instance from init(); cleanup() releases the instance and
// insists that no misuse was reported. The library is loaded once for all tests.
class FakeVlcTest : public QObject
{
    Q_OBJECT

    LibVlcRuntime &rt = LibVlcRuntime::instance();
    FakeVlcControl fake;
    // Owned by the fixture between init() and cleanup(). A test that releases it has to put a new
    // one in its place.
    libvlc_instance_t *instance = nullptr;

    // Makes a player with the recorder attached to seven event types. The caller releases it.
    // scriptedResults() expects exactly seven listeners, so a type added here has to be counted
    // there as well.
    libvlc_media_player_t *newPlayer()
    {
        libvlc_media_player_t *player = rt.mediaPlayerNew(instance);
        libvlc_event_manager_t *events = rt.mediaPlayerEventManager(player);
        for (int type : {LibVlcEvent::MediaPlayerOpening, LibVlcEvent::MediaPlayerPlaying,
                         LibVlcEvent::MediaPlayerBuffering, LibVlcEvent::MediaPlayerStopped,
                         LibVlcEvent::MediaPlayerEndReached, LibVlcEvent::MediaPlayerEncounteredError,
                         LibVlcEvent::MediaPlayerVout})
            rt.eventAttach(events, type, record, nullptr);
        return player;
    }

    // Gives the player a media with one option, set before the media is handed over.
    void openMedia(libvlc_media_player_t *player, const char *url)
    {
        libvlc_media_t *media = rt.mediaNewLocation(instance, url);
        rt.mediaAddOption(media, ":network-caching=400");
        rt.mediaPlayerSetMedia(player, media);
        // Drops only the reference made here. The player has taken its own, so the media lives on
        // until the player lets go of it.
        rt.mediaRelease(media);
    }

private slots:
    // Runs once before the tests; if it fails, Qt Test runs none of them.
    void initTestCase()
    {
        QVERIFY2(fake.isValid(), qPrintable(fake.errorString()));
        QVERIFY2(rt.ensureLoaded(), qPrintable(rt.loadErrorText()));
        // Makes sure that the fake was loaded and not a libVLC installed on the machine, against
        // which the scripted calls would have no effect.
        QCOMPARE(rt.loadedLibraryPath(), FakeVlcControl::defaultLibraryPath());
    }

    // Players are addressed by index, counted from the reset, so the first one a test creates is
    // player 0.
    void init()
    {
        fake.reset();
        {
            QMutexLocker lock(&g_mutex);
            g_seen.clear();
        }
        // scriptedResults() checks that two arguments arrive, so the number of entries here
        // matters.
        const char *const args[] = {"--quiet", "--no-video-title-show"};
        instance = rt.newInstance(2, args);
        QVERIFY(instance);
    }

    // Release first and read the errors afterwards, so that a misuse caused by the release itself
    // is reported too.
    void cleanup()
    {
        rt.release(instance);
        QCOMPARE(fake.errors(), QStringList());
    }

    // The last argument of raiseEvent() delays delivery. Events come in order of due time, and
    // those due at the same time keep the order in which they were raised.
    void eventsArriveOnTheFakesThreadInOrder()
    {
        libvlc_media_player_t *p0 = newPlayer();
        libvlc_media_player_t *p1 = newPlayer();
        QCOMPARE(fake.playerCount(), 2);
        QVERIFY(fake.raiseEvent(1, LibVlcEvent::MediaPlayerBuffering, 42.5, 20));
        QVERIFY(fake.raiseEvent(0, LibVlcEvent::MediaPlayerPlaying));
        QVERIFY(fake.raiseEvent(1, LibVlcEvent::MediaPlayerEncounteredError, 0, 20));
        QVERIFY(fake.raiseEvent(1, LibVlcEvent::MediaPlayerStopped, 0, 21));
        // There is no player 7, so the call is refused and adds nothing to the four events counted
        // below.
        QVERIFY(!fake.raiseEvent(7, LibVlcEvent::MediaPlayerPlaying));
        QVERIFY(fake.waitIdle());

        const QList<Seen> events = seen();
        QCOMPARE(events.size(), 4);
        // Raised second but without a delay, so it overtakes the buffering event raised before it
        // with a delay of 20.
        QCOMPARE(events[0].type, int(LibVlcEvent::MediaPlayerPlaying));
        QCOMPARE(events[0].player, static_cast<void *>(p0));
        QCOMPARE(events[1].type, int(LibVlcEvent::MediaPlayerBuffering));
        QCOMPARE(events[1].cache, 42.5f);
        QCOMPARE(events[1].player, static_cast<void *>(p1));
        QCOMPARE(events[2].type, int(LibVlcEvent::MediaPlayerEncounteredError));
        QCOMPARE(events[3].type, int(LibVlcEvent::MediaPlayerStopped));
        for (const Seen &e : events)
            QVERIFY(e.thread != QThread::currentThread());
        // A raised event also changes the state the player reports: p0 counts as playing after its
        // Playing event, while p1 had an error and a stop.
        QCOMPARE(rt.mediaPlayerIsPlaying(p0), 1);
        QCOMPARE(rt.mediaPlayerIsPlaying(p1), 0);
        rt.mediaPlayerRelease(p0);
        rt.mediaPlayerRelease(p1);
    }

    // With automatic events on, play and stop raise the usual sequence by themselves.
    void autoEventsFollowPlayAndStop()
    {
        fake.setAutoEvents(true);
        libvlc_media_player_t *player = newPlayer();
        QCOMPARE(rt.mediaPlayerPlay(player), -1); // no media yet
        openMedia(player, "http://127.0.0.1:1/live.ts");
        QCOMPARE(rt.mediaPlayerPlay(player), 0);
        // Let the start sequence finish before stopping, so the order checked below does not
        // depend on timing.
        QVERIFY(fake.waitIdle());
        rt.mediaPlayerStop(player);
        QVERIFY(fake.waitIdle());
        QList<int> types;
        for (const Seen &e : seen())
            types << e.type;
        // Four events in all: the refused play before any media was set must not have raised one.
        QCOMPARE(types, (QList<int>{LibVlcEvent::MediaPlayerOpening, LibVlcEvent::MediaPlayerPlaying,
                                     LibVlcEvent::MediaPlayerVout, LibVlcEvent::MediaPlayerStopped}));
        rt.mediaPlayerRelease(player);
    }

    // Goes through the results a test can prescribe and reads back the state the client's calls
    // leave behind.
    void scriptedResults()
    {
        libvlc_media_player_t *player = newPlayer();
        openMedia(player, "http://127.0.0.1:1/a.ts");
        fake.setPlayResult(-1);
        // A queued result is used up before the standing one, so the three calls give 0, -1, -1.
        fake.queuePlayResult(0);
        QCOMPARE(rt.mediaPlayerPlay(player), 0);
        QCOMPARE(rt.mediaPlayerPlay(player), -1);
        QCOMPARE(rt.mediaPlayerPlay(player), -1);

        // Fails just the next creation; the one after it succeeds again.
        fake.failMediaNew(1);
        QCOMPARE(rt.mediaNewLocation(instance, "http://x/"), nullptr);
        libvlc_media_t *media = rt.mediaNewLocation(instance, "http://x/");
        QVERIFY(media);
        rt.mediaRelease(media);

        // Only listed outputs are accepted, which lets a test play a machine that lacks one.
        fake.setAudioOutputs({"directsound"});
        QCOMPARE(rt.audioOutputSet(player, "mmdevice"), -1);
        QCOMPARE(rt.audioOutputSet(player, "directsound"), 0);

        QVERIFY(fake.setVideoSize(0, 1920, 1080));
        unsigned w = 0, h = 0;
        QCOMPARE(rt.videoGetSize(player, 0, &w, &h), 0);
        QCOMPARE(w, 1920u);
        QCOMPARE(h, 1080u);
        QVERIFY(fake.setAspectRatio(0, "16:9"));
        char *aspect = rt.videoGetAspectRatio(player);
        QCOMPARE(QByteArray(aspect), QByteArray("16:9"));
        // The returned string belongs to the caller and stays counted until vlcFree().
        QCOMPARE(fake.outstanding("strings"), 1);
        rt.vlcFree(aspect);

        QVERIFY(fake.addSpuTrack(0, -1, "Disable"));
        QVERIFY(fake.addSpuTrack(0, 2, "English"));
        // A track without a name has to come back as a null pointer, not as an empty string.
        QVERIFY(fake.addSpuTrack(0, 3, nullptr));
        QCOMPARE(rt.videoSetSpu(player, 9), -1);
        QCOMPARE(rt.videoSetSpu(player, 3), 0);
        QCOMPARE(rt.videoGetSpu(player), 3);
        libvlc_track_description_t *list = rt.videoGetSpuDescription(player);
        // Exactly three entries: the chain must end after the third.
        QVERIFY(list && list->p_next && list->p_next->p_next && !list->p_next->p_next->p_next);
        QCOMPARE(list->i_id, -1);
        QCOMPARE(QByteArray(list->p_next->psz_name), QByteArray("English"));
        QCOMPARE(list->p_next->p_next->psz_name, nullptr);
        QCOMPARE(fake.outstanding("spuLists"), 1);
        rt.trackDescriptionListRelease(list);

        // The ignored call still reports success with 0, but the volume stays at 100. The same
        // call made again takes effect.
        fake.ignoreAudioSets(1);
        QCOMPARE(rt.audioSetVolume(player, 40), 0);
        QCOMPARE(rt.audioGetVolume(player), 100);
        QCOMPARE(rt.audioSetVolume(player, 40), 0);
        rt.audioSetMute(player, 1);
        rt.videoSetCropGeometry(player, "1080x1080+420+0");
        rt.mediaPlayerSetWindow(player, 0x400005);

        // The fake's own view of the player, which also shows values set through calls that return
        // nothing, such as the crop and the window.
        const QJsonObject state = fake.player(0);
        QCOMPARE(state["location"].toString(), QStringLiteral("http://127.0.0.1:1/a.ts"));
        QCOMPARE(state["options"].toArray().first().toString(), QStringLiteral(":network-caching=400"));
        QCOMPARE(state["volume"].toInt(), 40);
        QCOMPARE(state["mute"].toInt(), 1);
        QCOMPARE(state["output"].toString(), QStringLiteral("directsound"));
        QCOMPARE(state["crop"].toString(), QStringLiteral("1080x1080+420+0"));
        QCOMPARE(state["xwindow"].toInteger(), 0x400005);
        QCOMPARE(state["listeners"].toArray().size(), 7);
        QCOMPARE(fake.state()["instances"].toArray().at(0)["args"].toArray().size(), 2);
        QCOMPARE(fake.outstanding("strings"), 0);
        QCOMPARE(fake.outstanding("spuLists"), 0);

        rt.mediaPlayerRelease(player);
        // The player held the last reference to its media, so both go together.
        QCOMPARE(fake.outstanding("media"), 0);
    }

    // Objects live as long as libVLC's would, so a test can insist that the client released them all.
    void handlesAreFreedWithTheirLastReference()
    {
        // This is the instance made by init(), so the counts below start from 1.
        QCOMPARE(fake.live("instances"), 1L);
        libvlc_media_player_t *player = newPlayer();
        openMedia(player, "http://127.0.0.1:1/a.ts");
        QCOMPARE(fake.live("media"), 1L); // the player's reference
        QCOMPARE(fake.live("players"), 1L);

        // A released instance lives on while a player of it does.
        libvlc_instance_t *second = rt.newInstance(0, nullptr);
        libvlc_media_player_t *orphan = rt.mediaPlayerNew(second);
        rt.release(second);
        QCOMPARE(fake.live("instances"), 2L);

        // Nothing queued for a released player is delivered.
        QVERIFY(fake.raiseEvent(0, LibVlcEvent::MediaPlayerPlaying, 0, 50));
        // The event is not due until 50 later, so it is still queued when its player goes away.
        rt.mediaPlayerRelease(player);
        rt.mediaPlayerRelease(orphan);
        // Without this wait the empty list would prove nothing, as the event might simply not have
        // come due yet.
        QVERIFY(fake.waitIdle());
        QVERIFY(seen().isEmpty());
        QCOMPARE(fake.live("players"), 0L);
        QCOMPARE(fake.live("media"), 0L);
        // The second instance went with its last player; the one from init() remains.
        QCOMPARE(fake.live("instances"), 1L);
        // What tests read of a freed object stays readable.
        QCOMPARE(fake.mediaOptions(0), QStringList{":network-caching=400"});
        QCOMPARE(fake.player(0)["released"].toBool(), true);
    }

    // The misuse the fake reports, so that controller tests can insist on none.
    void misuseIsReported()
    {
        libvlc_media_player_t *player = newPlayer();
        libvlc_media_t *media = rt.mediaNewLocation(instance, "http://x/");
        // No player took this media, so this drops its last reference.
        rt.mediaRelease(media);
        rt.mediaAddOption(media, ":late"); // after release
        rt.mediaPlayerRelease(player);
        rt.mediaPlayerPlay(player); // after release
        rt.mediaPlayerRelease(player);
        const QStringList errors = fake.errors();
        // One report per misuse, in the order of the calls, which is why they can be checked by
        // position.
        QCOMPARE(errors.size(), 3);
        QVERIFY(errors[0].contains("media used after release"));
        QVERIFY(errors[1].contains("player used after release"));
        QVERIFY(errors[2].contains("player released twice"));
        rt.release(instance);
        fake.reset(); // keeps cleanup() from failing on the misuse above
        // cleanup() releases the instance again, so it needs a valid one here.
        instance = rt.newInstance(0, nullptr);
    }
};

// As the test class is defined in this source file, the moc include below is needed to link it.
QTEST_GUILESS_MAIN(FakeVlcTest)
#include "media_fakevlc_test.moc"
