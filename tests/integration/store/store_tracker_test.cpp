// The tracker between a VOD controller and the personal store, against the fake libVLC and the
// stub backend: when positions are saved, what an ended title leaves, and the remembered
// languages applied to the next title.

#include "store/PersonalStore.h"
#include "store/ResumeTracker.h"
#include "tests/support/playback_fixture.h"

#include <QTemporaryDir>

using namespace playbacktest;
using corvale::store::PersonalStore;
using corvale::store::ResumeTracker;

namespace {

// Each test wires a stub backend, a fake player, a store in a temporary folder and a real
// controller together, then drives playback through fake events and reads the outcome back from
// the store or the controller. The tracker exists before playback starts, so it is there for each
// state change under test. It holds pointers to the controller and the store, so it is declared
// after both and destroyed first.
const QString kMovie = QStringLiteral("movie");

// A store on its own folder with one account open.
struct Store
{
    // Declared before the store, so it is destroyed after it: the folder still exists while the
    // store shuts down.
    QTemporaryDir dir;
    PersonalStore store;
    Store()
    {
        store.setDataFolder(dir.path());
        store.setAccountId(QStringLiteral("acc"));
        store.waitForIdle();
    }
};

// Time and length as libVLC reports them; the controller reads them on its next poll.
void playAt(Env &env, VodPlaybackController &c, double seconds)
{
    // The fake takes milliseconds, so 75 seconds goes in as 75000. A failed check here only leaves
    // this helper; the calling test runs on, already marked as failed.
    QVERIFY(env.fake.setTime(0, qint64(seconds * 1000)));
    QTRY_COMPARE_WITH_TIMEOUT(c.positionSeconds(), seconds, 3000);
}

// Time and length are set before the playing event because the result is checked straight after
// it, with no wait for a later poll. False means the title did not open, is not playing, or is not
// yet at `seconds`.
bool startPlaying(Env &env, VodPlaybackController &c, const QString &id, double seconds, double length = 7200)
{
    if (!startVod(env, c, kMovie, id))
        return false;
    env.fake.setTime(0, qint64(seconds * 1000));
    env.fake.setLength(0, qint64(length * 1000));
    env.fake.setPlaying(0, true);
    env.raise(0, kPlaying);
    return c.state() == QLatin1String("playing") && c.positionSeconds() == seconds;
}

// Default and selected both name the Turkish track, so of the two languages offered only "eng"
// gives a reason to ask for another track.
QJsonObject withAudio(const QString &url)
{
    return vodSource(url, QJsonObject{
        {"audioTracks", QJsonArray{QJsonObject{{"id", "a-tr"}, {"language", "tur"}, {"title", "Türkçe"}},
                                   QJsonObject{{"id", "a-en"}, {"language", "eng"}, {"title", "English"}}}},
        {"defaultAudioTrackId", "a-tr"},
        {"selectedAudioTrackId", "a-tr"}});
}

} // namespace

class StoreTrackerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initIdentity(); }

    void savesWhilePlayingOnPauseAndOnStop();
    void positionIsAlwaysTheTitlesOwn();
    void endedTitleIsWatched();
    void closingSavesTheTitleStillPlaying();
    // Qt Test pairs the two slots by the _data suffix: this one fills the table and the other runs
    // once per row, so they must be renamed together.
    void rememberedAudioAsksOnlyWhenTheDefaultDiffers_data();
    void rememberedAudioAsksOnlyWhenTheDefaultDiffers();
    void rememberedSubtitleIsSelected();
};

void StoreTrackerTest::savesWhilePlayingOnPauseAndOnStop()
{
    Env env;
    QVERIFY(env.start());
    env.onVod(kMovie, "m1", vodSource("http://media.invalid/m1.mp4"));
    // The title, poster and group on the saved card checked at the end come from this catalogue
    // entry; the player's source carries none of them here.
    env.stub.on("GET", "/me/catalog/movies",
                StubBackend::json(QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "m1"}, {"title", "Film"},
                                                                               {"groupTitle", "Adults +18"},
                                                                               {"posterUrl", "http://p/m1.jpg"}}}},
                                              {"total", 1}}));
    // The spy must exist before the fetch, or a quick answer could be missed and the wait would
    // time out.
    QSignalSpy movies(env.api.get(), &ApiClient::moviesChanged);
    env.api->fetchMovieCatalog();
    QVERIFY(movies.wait(5000));
    Store s;
    VodPlaybackController c(env.api.get());
    ResumeTracker tracker(&c, &s.store, env.api.get());
    // Short enough for several interval saves to fall within each 3-second wait below.
    tracker.setSaveInterval(200);

    QVERIFY(startPlaying(env, c, "m1", 40));
    // While it plays the interval saves; nothing else happens to prompt it.
    QTRY_COMPARE_WITH_TIMEOUT(s.store.resumePositionFor(kMovie, "m1"), 40.0, 3000);
    playAt(env, c, 75);
    QTRY_COMPARE_WITH_TIMEOUT(s.store.resumePositionFor(kMovie, "m1"), 75.0, 3000);

    tracker.setSaveInterval(3'600'000); // from here only pause and stop may save
    playAt(env, c, 90);
    c.pause();
    // Compared without waiting: the position must be readable as soon as pause() returns.
    QCOMPARE(s.store.resumePositionFor(kMovie, "m1"), 90.0);
    c.resume();
    playAt(env, c, 4204);
    c.stop(); // idle, and the timeline back at 0
    QCOMPARE(c.positionSeconds(), 0.0);
    // The controller already reads 0 here, so the save has to use the position from before the
    // stop, 4204, and not the one left after it.
    QCOMPARE(s.store.resumePositionFor(kMovie, "m1"), 4204.0);

    s.store.waitForIdle();
    QCOMPARE(s.store.continueWatching().size(), 1);
    const QVariantMap card = s.store.continueWatching().first().toMap();
    QCOMPARE(card.value("id").toString(), QStringLiteral("m1"));
    QCOMPARE(card.value("kind").toString(), kMovie);
    QCOMPARE(card.value("title").toString(), QStringLiteral("Film"));
    QCOMPARE(card.value("artwork").toString(), QStringLiteral("http://p/m1.jpg"));
    // The group goes with it, for the parental lock to read.
    QCOMPARE(card.value("groupTitle").toString(), QStringLiteral("Adults +18"));
    QVERIFY(card.value("groupKnown").toBool());
    QCOMPARE(card.value("positionSeconds").toDouble(), 4204.0);
    QCOMPARE(card.value("durationSeconds").toDouble(), 7200.0);
    QVERIFY(env.fake.errors().isEmpty());
}

void StoreTrackerTest::positionIsAlwaysTheTitlesOwn()
{
    Env env;
    QVERIFY(env.start());
    env.onVod(kMovie, "m1", vodSource("http://media.invalid/m1.mp4"));
    env.onVod(kMovie, "m2", vodSource("http://media.invalid/m2.mp4"));
    Store s;
    VodPlaybackController c(env.api.get());
    ResumeTracker tracker(&c, &s.store, env.api.get());

    QVERIFY(startPlaying(env, c, "m1", 300));
    // Another title replaces it: the first keeps its own position, not the new title's zero.
    c.playVod(kMovie, "m2", "İkinci");
    // Read before m2 has opened, so 300 must be in the store by the time playVod returns.
    QCOMPARE(s.store.resumePositionFor(kMovie, "m1"), 300.0);
    QTRY_COMPARE_WITH_TIMEOUT(c.state(), QStringLiteral("opening"), 5000);
    c.stop(); // before any picture: nothing is known about m2
    QCOMPARE(s.store.resumePositionFor(kMovie, "m2"), 0.0);

    // m1 opened again and closed before its picture: its saved place survives.
    QVERIFY(startVod(env, c, kMovie, "m1"));
    // No playing event or time was reported for this opening, so a save here would replace 300
    // with a position that was never played.
    c.stop();
    QCOMPARE(s.store.resumePositionFor(kMovie, "m1"), 300.0);
    s.store.waitForIdle();
    // A single entry also shows that the stopped m2 left no card behind.
    QCOMPARE(s.store.continueWatching().size(), 1);
    QCOMPARE(s.store.continueWatching().first().toMap().value("id").toString(), QStringLiteral("m1"));
}

void StoreTrackerTest::endedTitleIsWatched()
{
    Env env;
    QVERIFY(env.start());
    env.onVod(kMovie, "m1", vodSource("http://media.invalid/m1.mp4"));
    Store s;
    // A place is saved first, so the 0 read at the end shows that it was cleared, not that nothing
    // was ever stored.
    s.store.savePosition(kMovie, "m1", 3000, 7200);
    VodPlaybackController c(env.api.get());
    ResumeTracker tracker(&c, &s.store, env.api.get());

    QVERIFY(startPlaying(env, c, "m1", 7000));
    env.raise(0, kEndReached);
    env.raise(0, kStopped);
    QCOMPARE(c.state(), QStringLiteral("ended"));
    // Stopping after the end must not save 7000 again and bring the title back into the list.
    c.stop();
    QCOMPARE(s.store.resumePositionFor(kMovie, "m1"), 0.0);
    s.store.waitForIdle();
    QVERIFY(s.store.continueWatching().isEmpty());
}

void StoreTrackerTest::closingSavesTheTitleStillPlaying()
{
    Env env;
    QVERIFY(env.start());
    env.onVod(kMovie, "m1", vodSource("http://media.invalid/m1.mp4"));
    Store s;
    VodPlaybackController c(env.api.get());
    {
        // The inner scope destroys the tracker while the controller is still playing. Neither
        // pause nor stop is called, so 1800 has to be stored by the time the destructor finishes.
        ResumeTracker tracker(&c, &s.store, env.api.get());
        QVERIFY(startPlaying(env, c, "m1", 1800));
    }
    QCOMPARE(s.store.resumePositionFor(kMovie, "m1"), 1800.0);
}

void StoreTrackerTest::rememberedAudioAsksOnlyWhenTheDefaultDiffers_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("selected");
    // Counts the GETs for the playback path: one opens the title, and a second is sent only to
    // change the audio track.
    QTest::addColumn<int>("requests");
    QTest::newRow("nothing remembered") << "" << "a-tr" << 1;
    QTest::newRow("the default's language") << "tur" << "a-tr" << 1;
    // The first answer selects a-tr, which is not "eng", so a second request names a-en.
    QTest::newRow("another language") << "eng" << "a-en" << 2;
    QTest::newRow("a language the title lacks") << "fra" << "a-tr" << 1;
}

void StoreTrackerTest::rememberedAudioAsksOnlyWhenTheDefaultDiffers()
{
    QFETCH(QString, remembered);
    QFETCH(QString, selected);
    QFETCH(int, requests);
    Env env;
    QVERIFY(env.start());
    env.onVod(kMovie, "m1", withAudio("http://media.invalid/m1.mp4"));
    Store s;
    // The id "x" matches no track of the title, so only the language can lead to a choice. The
    // empty row stores nothing at all.
    if (!remembered.isEmpty())
        s.store.rememberAudioChoice(QVariantMap{{"id", "x"}, {"language", remembered}});
    VodPlaybackController c(env.api.get());
    ResumeTracker tracker(&c, &s.store, env.api.get());

    QVERIFY(startVod(env, c, kMovie, "m1"));
    QTRY_COMPARE_WITH_TIMEOUT(c.selectedAudioTrackId(), selected, 5000);
    QTest::qWait(200); // a further request would have been sent by now
    const QString path = QStringLiteral("/me/native/vod/movie/m1/playback");
    const QStringList asked = queries(env.stub, "GET", path);
    QCOMPARE(asked.size(), requests);
    if (requests > 1)
        QVERIFY(asked.last().contains("audioTrackId=a-en"));
}

void StoreTrackerTest::rememberedSubtitleIsSelected()
{
    Env env;
    QVERIFY(env.start());
    env.onVod(kMovie, "m1", vodSource("http://media.invalid/m1.mp4"));
    Store s;
    // The id "9" belongs to neither track added below, so the match must come from the title:
    // "Türkçe" is found in "Track 2 - [Türkçe]", which has id 4.
    s.store.rememberSubtitleChoice(QVariantMap{{"id", "9"}, {"title", "Türkçe"}});
    VodPlaybackController c(env.api.get());
    ResumeTracker tracker(&c, &s.store, env.api.get());

    QVERIFY(startVod(env, c, kMovie, "m1"));
    QVERIFY(env.fake.addSpuTrack(0, 3, "Track 1 - [English]"));
    QVERIFY(env.fake.addSpuTrack(0, 4, "Track 2 - [Türkçe]"));
    env.fake.setLength(0, 7'200'000);
    env.raise(0, kPlaying);
    QTRY_COMPARE_WITH_TIMEOUT(c.selectedSubtitleTrackId(), QStringLiteral("4"), 3000);
    // The controller's own id is the text "4"; this checks that the player was really told to
    // switch, with the number 4 in its last subtitle call.
    QCOMPARE(env.fake.calls("libvlc_video_set_spu").last().toObject().value("value").toInt(), 4);
}

// Runs on a QCoreApplication, which gives the waits and signals their event loop without needing a
// display.
QTEST_GUILESS_MAIN(StoreTrackerTest)
#include "store_tracker_test.moc"
