// What a viewer sets once and finds everywhere (picture mode, volume and mute, shared by every
// controller and kept across runs), and the end of a film as a state of its own: playing it
// again, seeking from the end, switching the audio track at and near the end.

#include "tests/support/playback_fixture.h"

#include <QUrlQuery>

using namespace playbacktest;

namespace {

const QString kVodPath = QStringLiteral("/me/native/vod/movie/m1/playback");

QJsonObject track(const QString &id, const QString &language)
{
    return QJsonObject{{"id", id}, {"language", language}, {"title", language.toUpper()}};
}

// The film's resolution: the source of the track asked for (a1 without a choice).
StubBackend::Reply filmSource(const StubBackend::Request &request)
{
    QString asked = QUrlQuery(request.query).queryItemValue(QStringLiteral("audioTrackId"));
    if (asked.isEmpty())
        asked = QStringLiteral("a1");
    return StubBackend::json(vodSource(QStringLiteral("http://media.invalid/m1-%1.mp4").arg(asked),
                                       {{"audioTracks", QJsonArray{track("a1", "tr"), track("a2", "en")}},
                                        {"selectedAudioTrackId", asked}}));
}

QString cropOf(const FakeVlcControl &fake, int player)
{
    const QJsonValue crop = fake.player(player).value("crop");
    return crop.isNull() ? QStringLiteral("null") : crop.toString();
}

QString aspectOf(const FakeVlcControl &fake, int player)
{
    const QJsonValue aspect = fake.player(player).value("aspect");
    return aspect.isNull() ? QStringLiteral("null") : aspect.toString();
}

} // namespace

class PlaybackPlayerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initIdentity(); }
    void cleanup() { verifyLibVlcReleased(); }

    void pictureModesGiveTheirLayout_data();
    void pictureModesGiveTheirLayout();
    void pictureModeIsSharedAndKept();
    void volumeIsSharedAndKept_data();
    void volumeIsSharedAndKept();
    void playAtTheEndStartsAgain();
    void seekFromTheEndOpensAtTheTarget();
    void trackSwitchAtTheEndKeepsItEnded();
    void trackSwitchJustBeforeTheEndKeepsThePosition();

private:
    // A film playing at `atMs` of `lengthMs` with its picture in a surface of 1920 x 1080.
    static bool playFilm(Env &env, VodPlaybackController &c, qint64 atMs, qint64 lengthMs)
    {
        env.stub.on("GET", kVodPath, StubBackend::Handler(filmSource));
        c.setVideoSurfaceGeometry(0, 1920, 1080);
        if (!startVod(env, c))
            return false;
        env.fake.setLength(0, lengthMs);
        env.fake.setTime(0, atMs);
        env.raise(0, kPlaying);
        return c.state() == QLatin1String("playing") && qFuzzyCompare(c.durationSeconds(), lengthMs / 1000.0);
    }
    // libVLC's order at the end of a title: EndReached, then Stopped.
    static void reachEnd(Env &env)
    {
        env.raise(0, kEndReached);
        env.raise(0, kStopped);
    }
};

// ---- picture modes ------------------------------------------------------------------------

void PlaybackPlayerTest::pictureModesGiveTheirLayout_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("fullscreen");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("surface");
    QTest::addColumn<QString>("crop");
    QTest::addColumn<QString>("aspect");
    const QSize hd(1920, 1080);
    const QSize square(1000, 1000);
    QTest::newRow("auto in a window fits") << "auto" << false << hd << square << "null" << "null";
    QTest::newRow("auto in full screen fills") << "auto" << true << hd << square << "1080x1080+420+0" << "null";
    QTest::newRow("fit") << "fit" << true << hd << square << "null" << "null";
    QTest::newRow("fill") << "fill" << false << hd << square << "1080x1080+420+0" << "null";
    QTest::newRow("16:9 forces the aspect") << "16:9" << false << QSize(720, 576) << hd << "null" << "16:9";
    QTest::newRow("4:3 forces the aspect") << "4:3" << true << hd << hd << "null" << "4:3";
    QTest::newRow("zoom 125 %, same shape") << "zoom-125" << false << hd << hd << "1536x864+192+108" << "null";
    QTest::newRow("zoom 150 %, 4:3 in 16:9") << "zoom-150" << false << QSize(640, 480) << hd << "569x320+35+80"
                                            << "null";
    QTest::newRow("zoom 200 %, wide in square") << "zoom-200" << false << hd << square << "960x960+480+60"
                                               << "null";
}

// Each mode as libVLC is told it, on the Playing event and when the mode changes afterwards.
void PlaybackPlayerTest::pictureModesGiveTheirLayout()
{
    QFETCH(QString, mode);
    QFETCH(bool, fullscreen);
    QFETCH(QSize, picture);
    QFETCH(QSize, surface);
    QFETCH(QString, crop);
    QFETCH(QString, aspect);
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController c(env.api.get());
    c.setVideoFillMode(mode);
    QCOMPARE(c.videoFillMode(), mode);
    c.setLiveFullscreenActive(fullscreen);
    c.setVideoSurfaceGeometry(0, surface.width(), surface.height());
    QVERIFY(startVod(env, c));
    env.fake.setVideoSize(0, picture.width(), picture.height());
    env.raise(0, kPlaying);
    QCOMPARE(cropOf(env.fake, 0), crop);
    QCOMPARE(aspectOf(env.fake, 0), aspect);

    // From fill to the mode while playing, and back to fit: nothing of it stays behind.
    c.setVideoFillMode(QStringLiteral("fill"));
    c.setVideoFillMode(mode);
    QCOMPARE(cropOf(env.fake, 0), crop);
    QCOMPARE(aspectOf(env.fake, 0), aspect);
    c.setVideoFillMode(QStringLiteral("fit"));
    QCOMPARE(cropOf(env.fake, 0), QStringLiteral("null"));
    QCOMPARE(aspectOf(env.fake, 0), QStringLiteral("null"));
    // The aspect is not set again while it does not change (libVLC rebuilds its picture for it).
    env.fake.clearCalls();
    c.refreshVideoLayout();
    QVERIFY(env.fake.calls("libvlc_video_set_aspect_ratio").isEmpty());
    QVERIFY(env.fake.errors().isEmpty());
}

void PlaybackPlayerTest::pictureModeIsSharedAndKept()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    LivePlaybackController live(env.api.get());
    VodPlaybackController movie(env.api.get());
    live.setVideoSurfaceHandle(0, kHandle);
    live.setVideoSurfaceGeometry(0, 1000, 1000);
    live.playChannel(QStringLiteral("c1"));
    env.fake.setVideoSize(0, 1920, 1080);
    env.raise(0, kPlaying);
    QCOMPARE(cropOf(env.fake, 0), QStringLiteral("null"));

    // Chosen in the movie player: the live picture follows at once, and the choice is kept.
    QSignalSpy liveSpy(&live, &LivePlaybackController::videoFillModeChanged);
    movie.setVideoFillMode(QStringLiteral("Fill"));
    QCOMPARE(live.videoFillMode(), QStringLiteral("fill"));
    QCOMPARE(liveSpy.count(), 1);
    QCOMPARE(cropOf(env.fake, 0), QStringLiteral("1080x1080+420+0"));
    QCOMPARE(QSettings().value(QStringLiteral("player/videoFillMode")).toString(), QStringLiteral("fill"));
    movie.setVideoFillMode(QStringLiteral("zoom-150"));
    QCOMPARE(live.videoFillMode(), QStringLiteral("zoom-150"));
    QCOMPARE(liveSpy.count(), 2);

    // A later run starts in it.
    VodPlaybackController next(nullptr);
    QCOMPARE(next.videoFillMode(), QStringLiteral("zoom-150"));
}

// ---- volume -------------------------------------------------------------------------------

void PlaybackPlayerTest::volumeIsSharedAndKept_data()
{
    // What is stored, and the volume and mute a new controller starts with.
    QTest::addColumn<QVariant>("volume");
    QTest::addColumn<QVariant>("muted");
    QTest::addColumn<double>("startVolume");
    QTest::addColumn<bool>("startMuted");
    QTest::newRow("nothing stored") << QVariant() << QVariant() << 1.0 << false;
    QTest::newRow("a level") << QVariant(0.42) << QVariant(false) << 0.42 << false;
    QTest::newRow("muted") << QVariant(0.42) << QVariant(true) << 0.0 << true;
    QTest::newRow("zero is muted") << QVariant(0.0) << QVariant(false) << 0.0 << true;
    QTest::newRow("too loud") << QVariant(7) << QVariant() << 1.0 << false;
    QTest::newRow("no number") << QVariant(QStringLiteral("loud")) << QVariant(QStringLiteral("x")) << 1.0 << false;
}

void PlaybackPlayerTest::volumeIsSharedAndKept()
{
    QFETCH(QVariant, volume);
    QFETCH(QVariant, muted);
    QFETCH(double, startVolume);
    QFETCH(bool, startMuted);
    Env env;
    QVERIFY(env.start());
    if (volume.isValid())
        QSettings().setValue(QStringLiteral("player/volume"), volume);
    if (muted.isValid())
        QSettings().setValue(QStringLiteral("player/muted"), muted);
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController movie(env.api.get());
    LivePlaybackController live(env.api.get());
    QCOMPARE(movie.volume(), startVolume);
    QCOMPARE(movie.muted(), startMuted);
    QCOMPARE(live.volume(), startVolume);
    QVERIFY(startVod(env, movie));
    env.raise(0, kPlaying);
    QCOMPARE(env.fake.player(0).value("mute").toInt(), startMuted ? 1 : 0);

    // Turned down in the live player: the playing film follows, and so does a later run.
    QSignalSpy movieSpy(&movie, &VodPlaybackController::volumeChanged);
    live.setVolume(0.3);
    QCOMPARE(movie.volume(), 0.3);
    QCOMPARE(movie.muted(), false);
    QVERIFY(movieSpy.count() >= 1);
    QCOMPARE(env.fake.player(0).value("volume").toInt(), 30);
    QCOMPARE(env.fake.player(0).value("mute").toInt(), 0);
    movie.toggleMuted();
    QCOMPARE(live.muted(), true);
    QCOMPARE(env.fake.player(0).value("mute").toInt(), 1);
    {
        LivePlaybackController later(nullptr);
        QCOMPARE(later.muted(), true);
        QCOMPARE(later.volume(), 0.0);
        later.toggleMuted(); // unmutes every player at the level it had
    }
    QCOMPARE(movie.volume(), 0.3);
    QCOMPARE(movie.muted(), false);
    QCOMPARE(env.fake.player(0).value("mute").toInt(), 0);
    QVERIFY(env.fake.errors().isEmpty());
}

// ---- the end of a film --------------------------------------------------------------------

void PlaybackPlayerTest::playAtTheEndStartsAgain()
{
    Env env;
    QVERIFY(env.start());
    VodPlaybackController c(env.api.get());
    QVERIFY(playFilm(env, c, 47'500, 48'000));
    reachEnd(env);
    QCOMPARE(c.state(), QStringLiteral("ended"));
    QCOMPARE(c.positionSeconds(), 48.0);
    StubBackend::settle(50); // the reports of the start have arrived
    const int resolutions = env.stub.requestCount("GET", kVodPath);
    const int reports = env.stub.requests().size();

    // Space (togglePause) at the end: the same source again in the same player, from the start.
    env.fake.clearCalls();
    c.togglePause();
    QCOMPARE(c.state(), QStringLiteral("opening"));
    QCOMPARE(env.fake.calls("libvlc_media_new_location").size(), 1);
    QCOMPARE(env.fake.calls("libvlc_media_new_location").first().toObject().value("location").toString(),
             QStringLiteral("http://media.invalid/m1-a1.mp4"));
    QCOMPARE(env.fake.calls("libvlc_media_player_play").size(), 1);
    env.fake.setTime(0, 0);
    env.raise(0, kPlaying);
    QCOMPARE(c.state(), QStringLiteral("playing"));
    QVERIFY(env.fake.calls("libvlc_media_player_set_time").isEmpty());
    QCOMPARE(c.positionSeconds(), 0.0);
    // No new resolution and no report: the backend sees nothing of it.
    StubBackend::settle(50);
    QCOMPARE(env.stub.requestCount("GET", kVodPath), resolutions);
    QCOMPARE(env.stub.requests().size(), reports);

    // The same through resume() (the play button), at the next end.
    reachEnd(env);
    c.resume();
    QCOMPARE(c.state(), QStringLiteral("opening"));
    QVERIFY(env.fake.errors().isEmpty());
}

void PlaybackPlayerTest::seekFromTheEndOpensAtTheTarget()
{
    Env env;
    QVERIFY(env.start());
    VodPlaybackController c(env.api.get());
    QVERIFY(playFilm(env, c, 47'500, 48'000));
    reachEnd(env);

    // The slider held at the very end replays nothing.
    env.fake.clearCalls();
    c.seekTo(47.5);
    QCOMPARE(c.state(), QStringLiteral("ended"));
    QVERIFY(env.fake.calls("libvlc_media_new_location").isEmpty());

    c.seekTo(12);
    QCOMPARE(c.state(), QStringLiteral("opening"));
    env.raise(0, kPlaying);
    QCOMPARE(env.fake.calls("libvlc_media_player_set_time").size(), 1);
    QCOMPARE(env.fake.calls("libvlc_media_player_set_time").first().toObject().value("value").toInt(), 12000);
}

void PlaybackPlayerTest::trackSwitchAtTheEndKeepsItEnded()
{
    Env env;
    QVERIFY(env.start());
    VodPlaybackController c(env.api.get());
    QVERIFY(playFilm(env, c, 47'500, 48'000));
    QCOMPARE(c.selectedAudioTrackId(), QStringLiteral("a1"));
    reachEnd(env);
    QCOMPARE(c.state(), QStringLiteral("ended"));

    env.fake.clearCalls();
    c.selectAudioTrack(QStringLiteral("a2"));
    QTRY_COMPARE(c.selectedAudioTrackId(), QStringLiteral("a2"));
    // The resolution is asked as ever; the title stays at its end, nothing opens.
    QCOMPARE(QUrlQuery(env.stub.requests("GET", kVodPath).last().query).queryItemValue("audioTrackId"),
             QStringLiteral("a2"));
    QCOMPARE(c.state(), QStringLiteral("ended"));
    QCOMPARE(c.positionSeconds(), 48.0);
    QCOMPARE(c.busy(), false);
    QVERIFY(env.fake.calls("libvlc_media_new_location").isEmpty());

    // Played again, it is the new track's source.
    c.togglePause();
    QCOMPARE(env.fake.calls("libvlc_media_new_location").first().toObject().value("location").toString(),
             QStringLiteral("http://media.invalid/m1-a2.mp4"));
}

void PlaybackPlayerTest::trackSwitchJustBeforeTheEndKeepsThePosition()
{
    Env env;
    QVERIFY(env.start());
    VodPlaybackController c(env.api.get());
    QVERIFY(playFilm(env, c, 47'200, 48'000));
    env.stub.on("GET", kVodPath,
                StubBackend::Handler([](const StubBackend::Request &r) {
                    StubBackend::Reply reply = filmSource(r);
                    reply.delayMs = 150;
                    return reply;
                }));
    c.selectAudioTrack(QStringLiteral("a2"));
    QCOMPARE(c.state(), QStringLiteral("resolving"));
    // The old player runs out while the new source is on its way: that is no end of the film.
    reachEnd(env);
    QCOMPARE(c.state(), QStringLiteral("resolving"));
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    env.fake.clearCalls();
    env.raise(0, kPlaying);
    // Its last seconds again in the new language, not 00:00 and not past the end.
    QCOMPARE(env.fake.calls("libvlc_media_player_set_time").size(), 1);
    QCOMPARE(env.fake.calls("libvlc_media_player_set_time").first().toObject().value("value").toInt(), 46000);
    QCOMPARE(c.selectedAudioTrackId(), QStringLiteral("a2"));
}

QTEST_GUILESS_MAIN(PlaybackPlayerTest)
#include "playback_player_test.moc"
