// Where sources come from: starting playbacks, the VOD and live resolution requests and replies
// (auth refresh, the automatic Turkish re-resolve), the neighbour prefetch cache, audio and subtitle
// tracks, and replies that answer a playback the user has already replaced.

#include "tests/support/playback_fixture.h"

using namespace playbacktest;
using corvale::playback::PlaybackCore;

namespace {

// The path carries no query. Requests that add `audioTrackId` match the same stub route and are
// counted together with the plain ones.
const QString kVodPath = QStringLiteral("/me/native/vod/movie/m1/playback");

// The fixed channel count of 2 is checked again in turkishTrackIsPreferred(). No default flag is
// set, so the controller lists these tracks with `isDefault` false.
QJsonObject track(const QString &id, const QString &language, const QString &title = QString())
{
    return QJsonObject{{"id", id}, {"language", language}, {"title", title}, {"channels", 2}};
}

// Gives an empty string when the request names no track, which is how the first resolution of a
// playback looks.
QString audioQuery(const StubBackend::Request &request)
{
    return request.queryValue(QStringLiteral("audioTrackId"));
}

} // namespace

// The stub backend decides what each resolution returns and records what was asked; the fake
// libVLC records what was then opened. Tests compare the two sides: the exact queries and request
// counts on one, the media locations and player calls on the other. To show that a request is not
// sent, they let the event loop settle for a while and only then count.
class PlaybackResolutionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initIdentity(); }
    void cleanup() { verifyLibVlcReleased(); }

    void startArgumentsAreNormalised();
    void catalogueFailures_data();
    void catalogueFailures();
    void vodRequestShape();
    void vodTitleFromTheCatalogue();
    void vodAuthRefreshRepeatsSameTrack();
    void vodAuthRefreshFailureEndsSession();
    void vodResolveErrors_data();
    void vodResolveErrors();
    void turkishTrackIsPreferred_data();
    void turkishTrackIsPreferred();
    void turkishTrackRecognition_data();
    void turkishTrackRecognition();
    void selectAudioTrackResolvesAtPosition();
    void subtitleListAndSelection();
    void requestedSubtitleSurvivesUntilPicture();
    void recommendedNextEpisode();
    void neighbourPrefetch();
    void prefetchOfMissingIdAsksNothing();
    void prefetchExpiryAndProfile();
    void liveCandidateResolution_data();
    void liveCandidateResolution();
    void liveCandidateAuthRefresh();
    void staleRepliesAreDropped_data();
    void staleRepliesAreDropped();
    void newerTrackRequestWins();
};

// Start arguments are trimmed and the kind is lower-cased. A blank id or an unsupported kind is
// dropped before the state changes or a request goes out.
void PlaybackResolutionTest::startArgumentsAreNormalised()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    QSignalSpy state(&c, &VodPlaybackController::stateChanged);
    c.playChannel(QStringLiteral("   "));
    // The id is valid here, so it is the kind "series" that gets the call rejected: a series as
    // such is not a playable item.
    c.playVod(QStringLiteral("series"), QStringLiteral("m1"));
    c.playVod(QStringLiteral("movie"), QStringLiteral("  "));
    // A count of 0 taken at once would prove little, as a request might still be on its way. The
    // pause gives it time to show up.
    StubBackend::settle(50);
    QCOMPARE(state.count(), 0);
    QCOMPARE(env.stub.requestCount(), 0);

    c.playVod(QStringLiteral(" Movie "), QStringLiteral(" m1 "));
    QCOMPARE(c.state(), QStringLiteral("resolving"));
    QCOMPARE(c.busy(), true);
    QCOMPARE(c.activeContentKind(), QStringLiteral("movie"));
    QCOMPARE(c.activeContentId(), QStringLiteral("m1"));
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    QCOMPARE(env.stub.requestCount("GET", kVodPath), 1);

    // Without an ApiClient a VOD start leaves the state as it is.
    VodPlaybackController alone(nullptr);
    // The id is taken over before the missing client stops the start, so `activeContentId` is set
    // while the state stays "idle".
    alone.playVod(QStringLiteral("movie"), QStringLiteral("m1"));
    QCOMPARE(alone.state(), QStringLiteral("idle"));
    QCOMPARE(alone.activeContentId(), QStringLiteral("m1"));
}

// Both failures are found in the loaded catalogue, before anything is opened, but each has its own
// code and message.
void PlaybackResolutionTest::catalogueFailures_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("not in catalogue") << "zz" << "channel-not-found" << "Secilen kanal native katalogda bulunamadi.";
    QTest::newRow("no stream url") << "c2" << "missing-stream-url" << "Canli yayin URL'i katalogda bulunamadi.";
}

void PlaybackResolutionTest::catalogueFailures()
{
    QFETCH(QString, id);
    QFETCH(QString, code);
    QFETCH(QString, message);
    Env env;
    QVERIFY(env.start());
    // The URL of c2 consists of blanks only. It counts as missing, so it must not be handed to
    // libVLC as a location.
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts"), channel("c2", "   ")}));
    LivePlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(id);
    QCOMPARE(c.state(), QStringLiteral("error"));
    QCOMPARE(c.lastError(), message);
    // The id is kept even if the catalogue does not know it, and the health report below is posted
    // under that id.
    QCOMPARE(c.activeChannelId(), id);
    QVERIFY(env.fake.calls("libvlc_media_new_location").isEmpty());
    const QString path = QStringLiteral("/me/live/%1/health").arg(id);
    QVERIFY(env.stub.waitForRequests("POST", path, 1));
    const QJsonObject report = env.stub.requests("POST", path).first().json();
    QCOMPARE(report.value("openErrorCode").toString(), code);
    QCOMPARE(report.value("errorMessage").toString(), message);
}

// Pins down the request as it goes over the wire: the escaped path, the platform query and the
// headers.
void PlaybackResolutionTest::vodRequestShape()
{
    Env env;
    QVERIFY(env.start());
    // The route is registered in decoded form, while `target` below holds the raw request line.
    // That is why the same id appears in two spellings.
    env.stub.on("GET", QStringLiteral("/me/native/vod/movie/a/b c~ş/playback"),
                StubBackend::json(vodSource("http://media.invalid/x.mp4")));
    VodPlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playVod(QStringLiteral("movie"), QStringLiteral("a/b c~ş"));
    QVERIFY(env.stub.waitForRequests(1));
    const StubBackend::Request request = env.stub.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    // Traced through the id "a/b c~ş": the slash becomes %2F, so it does not split the path; the
    // blank becomes %20; "~" stays as it is; "ş" becomes its two UTF-8 bytes, %C5%9F.
    QCOMPARE(request.target, QByteArray("/me/native/vod/movie/a%2Fb%20c~%C5%9F/playback?platform=windows-native-qt"));
    QCOMPARE(request.header("authorization"), QByteArray("Bearer tok"));
    QCOMPARE(request.header("accept"), QByteArray("application/json"));
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    QCOMPARE(request.header("x-corvale-client-runtime"), QByteArray("native"));
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    QCOMPARE(env.fake.player(0).value("location").toString(), QStringLiteral("http://media.invalid/x.mp4"));
}

void PlaybackResolutionTest::vodTitleFromTheCatalogue()
{
    Env env;
    QVERIFY(env.start());
    env.stub.on("GET", QStringLiteral("/me/catalog/movies"),
                StubBackend::json(QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "m1"}, {"title", " Kış Masalı "}}}},
                                              {"total", 1}}));
    // The spy has to exist before the fetch starts, or the signal it waits for could be missed.
    QSignalSpy movies(env.api.get(), &ApiClient::moviesChanged);
    env.api->fetchMovieCatalog();
    QVERIFY(movies.wait());
    VodPlaybackController c(env.api.get());
    // A blank title counts as none, so the catalogue entry supplies it, trimmed of its own blanks.
    // This happens within the call, which is why no VOD route is set up and no reply awaited.
    c.playVod(QStringLiteral("movie"), QStringLiteral("m1"), QStringLiteral("  "));
    QCOMPARE(c.activeTitle(), QStringLiteral("Kış Masalı"));
}

// A track change whose request is refused with 401 must be repeated with the new token and the
// same track. Falling back to the plain request would silently lose the user's choice.
void PlaybackResolutionTest::vodAuthRefreshRepeatsSameTrack()
{
    Env env;
    QVERIFY(env.start(QStringLiteral("refresh-1")));
    const QJsonObject reply = vodSource("http://media.invalid/m1.mp4",
                                        {{"audioTracks", QJsonArray{track("a1", "tr"), track("a2", "en")}},
                                         {"selectedAudioTrackId", "a1"}});
    // The replies are used up in order: the first opens the movie, the 401 meets the change to a2,
    // and the third answers the repeated request.
    env.stub.on("GET", kVodPath,
                QList<StubBackend::Reply>{StubBackend::json(reply), StubBackend::json(QByteArray("{}"), 401),
                                          StubBackend::json(reply)});
    env.stub.on("POST", QStringLiteral("/auth/refresh"),
                StubBackend::json(QJsonObject{{"accessToken", "tok2"}, {"refreshToken", "refresh-2"}}));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    c.selectAudioTrack(QStringLiteral("a2"));
    QTRY_COMPARE(env.stub.requestCount("GET", kVodPath), 3);
    QCOMPARE(env.stub.requestCount("POST", "/auth/refresh"), 1);
    const QList<StubBackend::Request> requests = env.stub.requests("GET", kVodPath);
    QCOMPARE(audioQuery(requests.at(0)), QString());
    QCOMPARE(audioQuery(requests.at(1)), QStringLiteral("a2"));
    QCOMPARE(audioQuery(requests.at(2)), QStringLiteral("a2"));
    QCOMPARE(requests.at(2).header("authorization"), QByteArray("Bearer tok2"));
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    // The reply still names a1 as selected, and a1 is also the Turkish track. The explicit request
    // for a2 outranks both.
    QCOMPARE(c.selectedAudioTrackId(), QStringLiteral("a2"));
}

void PlaybackResolutionTest::vodAuthRefreshFailureEndsSession()
{
    Env env;
    QVERIFY(env.start()); // no refresh token: the session cannot be renewed
    // A 403 is treated as an expired session just like a 401. Without a refresh token there is
    // nothing to repeat, so the playback ends with the login message and the code "auth-expired".
    env.stub.on("GET", kVodPath, StubBackend::json(QByteArray("{}"), 403));
    VodPlaybackController c(env.api.get());
    c.playVod(QStringLiteral("movie"), QStringLiteral("m1"));
    QTRY_COMPARE(c.state(), QStringLiteral("error"));
    QCOMPARE(c.lastError(), QStringLiteral("Oturum suresi doldu. Lutfen tekrar giris yapin."));
    QCOMPARE(c.busy(), false);
    QTRY_COMPARE(env.stub.requestCount("POST", "/me/vod/movie/m1/health"), 1);
    QCOMPARE(env.stub.requests("POST", "/me/vod/movie/m1/health").first().json().value("openErrorCode").toString(),
             QStringLiteral("auth-expired"));
}

// The backend's own message is shown when there is one, trimmed; otherwise a fixed text stands in.
// The status code does not change the outcome in these rows: all end as "resolve-error".
void PlaybackResolutionTest::vodResolveErrors_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("backend message") << 500 << QByteArray(R"({"message":"  Kaynak bulunamadı "})")
                                     << "Kaynak bulunamadı";
    // Only a JSON "message" is shown, never a bare body.
    QTest::newRow("plain text") << 502 << QByteArray("Bad gateway\n") << "Native VOD playback source resolve failed.";
    QTest::newRow("empty") << 404 << QByteArray() << "Native VOD playback source resolve failed.";
}

void PlaybackResolutionTest::vodResolveErrors()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    Env env;
    QVERIFY(env.start());
    // Sent as raw text, so that the malformed and empty bodies reach the parser unchanged.
    env.stub.on("GET", kVodPath, StubBackend::text(body, status));
    VodPlaybackController c(env.api.get());
    c.playVod(QStringLiteral("movie"), QStringLiteral("m1"));
    QTRY_COMPARE(c.state(), QStringLiteral("error"));
    QCOMPARE(c.lastError(), message);
    QTRY_COMPARE(env.stub.requestCount("POST", "/me/vod/movie/m1/health"), 1);
    QCOMPARE(env.stub.requests("POST", "/me/vod/movie/m1/health").first().json().value("openErrorCode").toString(),
             QStringLiteral("resolve-error"));
}

// The wanted track is found in this order: a Turkish one, the default if it is in the list, the
// selected one if it is in the list, then the first. A second request goes out only if the wanted
// track differs from the one the backend selected.
void PlaybackResolutionTest::turkishTrackIsPreferred_data()
{
    QTest::addColumn<QJsonArray>("tracks");
    QTest::addColumn<QString>("defaultId");
    QTest::addColumn<QString>("selectedId");
    QTest::addColumn<QString>("secondRequestFor"); // empty: only one request
    QTest::addColumn<QString>("shown");
    QTest::newRow("TUR after eng") << QJsonArray{track("a1", "eng"), track("a2", "TUR")} << "a1" << "a1" << "a2"
                                   << "a2";
    // The wanted track a2 is already the selected one, so the reply is opened directly, although
    // the default is a1.
    QTest::newRow("already selected") << QJsonArray{track("a1", "eng"), track("a2", "tr")} << "a1" << "a2" << ""
                                      << "a2";
    QTest::newRow("Türkçe title is not recognised")
        << QJsonArray{track("a1", "", "Türkçe Dublaj"), track("a2", "en")} << "a2" << "a2" << "" << "a2";
    QTest::newRow("Turkish title") << QJsonArray{track("a1", "en"), track("a2", " ", "Turkish")} << "a1" << "a1"
                                   << "a2" << "a2";
    QTest::newRow("no Turkish: default") << QJsonArray{track("a1", "en"), track("a2", "de")} << "a2" << "a1" << "a2"
                                         << "a2";
    QTest::newRow("default absent: selected") << QJsonArray{track("a1", "en"), track("a2", "de")} << "x" << "a2"
                                              << "" << "a2";
    // Neither "x" nor "y" is in the list, so a1 is wanted as the first entry. As it is not the "y"
    // the backend selected, it has to be asked for.
    QTest::newRow("neither: first") << QJsonArray{track("a1", "en"), track("a2", "de")} << "x" << "y" << "a1"
                                    << "a1";
    // With no list to check ids against, the selected id is shown as it is, or the default if the
    // selected one is empty. No second request follows.
    QTest::newRow("no tracks: selected") << QJsonArray{} << "d" << "s" << "" << "s";
    QTest::newRow("no tracks: default") << QJsonArray{} << "d" << "" << "" << "d";
}

void PlaybackResolutionTest::turkishTrackIsPreferred()
{
    QFETCH(QJsonArray, tracks);
    QFETCH(QString, defaultId);
    QFETCH(QString, selectedId);
    QFETCH(QString, secondRequestFor);
    QFETCH(QString, shown);
    Env env;
    QVERIFY(env.start());
    // The backend keeps answering with the same selection; the second reply is opened anyway.
    env.onVod("movie", "m1",
              vodSource("http://media.invalid/m1.mp4", {{"audioTracks", tracks},
                                                        {"defaultAudioTrackId", defaultId},
                                                        {"selectedAudioTrackId", selectedId}}));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    // Gives a further request time to appear. As the backend repeats its old selection each time,
    // comparing the second reply again would lead to an endless series of requests.
    StubBackend::settle(50);
    const QList<StubBackend::Request> requests = env.stub.requests("GET", kVodPath);
    QCOMPARE(requests.size(), secondRequestFor.isEmpty() ? 1 : 2);
    if (!secondRequestFor.isEmpty())
        QCOMPARE(audioQuery(requests.at(1)), secondRequestFor);
    QCOMPARE(c.selectedAudioTrackId(), shown);
    QCOMPARE(c.audioTracks().size(), tracks.size());
    // One media even in rows with two requests: the first reply is dropped before opening, so the
    // wrong language is not heard for a moment.
    QCOMPARE(env.fake.calls("libvlc_media_new_location").size(), 1);
    if (!tracks.isEmpty()) {
        const QVariantMap first = c.audioTracks().first().toMap();
        QCOMPARE(first.value("id").toString(), QStringLiteral("a1"));
        QCOMPARE(first.value("channels").toInt(), 2);
        // False also in the row where a1 is the `defaultAudioTrackId`: the flag is not derived
        // from that field.
        QCOMPARE(first.value("isDefault").toBool(), false);
    }
    // The track asked for is reported before the session.
    QVERIFY(env.stub.waitForRequests("POST", "/me/vod/movie/m1/health", secondRequestFor.isEmpty() ? 1 : 2));
    QStringList events;
    for (const StubBackend::Request &r : env.stub.requests("POST", "/me/vod/movie/m1/health"))
        events << r.json().value("event").toString();
    // Sorted so that the comparison depends on which reports came, not on the order in which they
    // reached the stub.
    events.sort();
    const QStringList expectedEvents = secondRequestFor.isEmpty()
                                           ? QStringList{"session-created"}
                                           : QStringList{"audio-track-selected", "session-created"};
    QCOMPARE(events, expectedEvents);
}

// The language is compared after trimming and without regard to case, while a title only needs to
// contain "turk" somewhere. "Türkçe" has "ü" in that place and therefore does not match.
void PlaybackResolutionTest::turkishTrackRecognition_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("turkish");
    QTest::newRow("tr") << " TR " << "" << true;
    QTest::newRow("Turkce") << "Turkce" << "" << true;
    QTest::newRow("tur") << "tur" << "x" << true;
    QTest::newRow("title Turkish") << "" << "Original Turkish" << true;
    QTest::newRow("title turk") << "" << "TURK dublaj" << true;
    QTest::newRow("Türkçe") << "" << "Türkçe Dublaj" << false;
    QTest::newRow("trk") << "trk" << "" << false;
    QTest::newRow("english") << "en" << "English" << false;
}

void PlaybackResolutionTest::turkishTrackRecognition()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(bool, turkish);
    // The check is a static function, so these rows need neither a backend nor a player.
    QCOMPARE(PlaybackCore::isTurkishTrack(language, title), turkish);
}

// Changing the audio track of a VOD means a new resolution and a new media, so the position has to
// be carried across.
void PlaybackResolutionTest::selectAudioTrackResolvesAtPosition()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1",
              vodSource("http://media.invalid/m1.mp4", {{"audioTracks", QJsonArray{track("a1", "tr"), track("a2", "en")}},
                                                        {"selectedAudioTrackId", "a1"}}));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    env.fake.setTime(0, 61500);
    // The Playing event makes the controller read the position, 61.5 s. This is the value the
    // track change has to preserve.
    env.raise(0, kPlaying);
    QCOMPARE(c.selectedAudioTrackId(), QStringLiteral("a1"));

    // Trimmed, this is the track already playing, and the next call is blank. Neither is worth a
    // new resolution, so the count stays at 1.
    c.selectAudioTrack(QStringLiteral(" a1 "));
    c.selectAudioTrack(QStringLiteral("   "));
    StubBackend::settle(50);
    QCOMPARE(env.stub.requestCount("GET", kVodPath), 1);

    c.selectAudioTrack(QStringLiteral(" a2 "));
    QCOMPARE(c.state(), QStringLiteral("resolving"));
    QCOMPARE(c.selectedAudioTrackId(), QStringLiteral("a1")); // changes with the reply
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    QCOMPARE(audioQuery(env.stub.requests("GET", kVodPath).last()), QStringLiteral("a2"));
    QCOMPARE(c.selectedAudioTrackId(), QStringLiteral("a2"));
    // Drops the calls of the first playback, so that first() below is the seek made by the
    // reopened media.
    env.fake.clearCalls();
    env.raise(0, kPlaying);
    QCOMPARE(env.fake.calls("libvlc_media_player_set_time").first().toObject().value("value").toInt(), 61500);

    // Every later resolution of this playback asks for the chosen track.
    env.raise(0, kError);
    // The first error only reopens the same source in software. It takes this second one to reach
    // the re-resolve, the third GET of the test.
    env.raise(0, kError);
    QTRY_COMPARE(env.stub.requestCount("GET", kVodPath), 3);
    QCOMPARE(audioQuery(env.stub.requests("GET", kVodPath).last()), QStringLiteral("a2"));
}

// Subtitles are switched in the running player, without a new resolution. What the controller
// shows is read back from libVLC and not assumed from the request.
void PlaybackResolutionTest::subtitleListAndSelection()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    // The tracks are added before the Playing event, because the list is read when the picture
    // starts. The entry with id -1 is libVLC's way of switching subtitles off; it is left out, so
    // 3 tracks give a list of 2.
    env.fake.addSpuTrack(0, -1, "Disable");
    env.fake.addSpuTrack(0, 2, "English");
    env.fake.addSpuTrack(0, 3, nullptr);
    env.raise(0, kPlaying);
    // The picture starts with the requested subtitle, "off" until one is chosen.
    QCOMPARE(env.fake.player(0).value("spu").toInt(), -1);
    QCOMPARE(c.subtitleTracks().size(), 2);
    QCOMPARE(c.selectedSubtitleTrackId(), QStringLiteral("off"));

    c.selectSubtitleTrack(QStringLiteral(" 3 "));
    // A track without a name gets a title made from its id, here "Altyazı 3". Ids are strings on
    // this side, although libVLC uses integers.
    const QVariantList expected{
        QVariantMap{{"id", "2"}, {"title", "English"}, {"isSelected", false}},
        QVariantMap{{"id", "3"}, {"title", QStringLiteral("Altyazı 3")}, {"isSelected", true}},
    };
    QCOMPARE(c.subtitleTracks(), expected);
    QCOMPARE(c.selectedSubtitleTrackId(), QStringLiteral("3"));
    // libVLC hands out its track list as an allocation that the caller must release. A count of 0
    // shows that each list fetched so far has been given back.
    QCOMPARE(env.fake.state().value("outstanding").toObject().value("spuLists").toInt(), 0);

    c.selectSubtitleTrack(QStringLiteral("2"));
    QCOMPARE(env.fake.player(0).value("spu").toInt(), 2);
    QCOMPARE(c.selectedSubtitleTrackId(), QStringLiteral("2"));
    QCOMPARE(c.subtitleTracks().first().toMap().value("isSelected").toBool(), true);

    // An id libVLC refuses leaves its choice in place, and that is what is shown.
    c.selectSubtitleTrack(QStringLiteral("9"));
    QCOMPARE(c.selectedSubtitleTrackId(), QStringLiteral("2"));

    env.fake.clearCalls();
    // A blank id means "off" and reaches libVLC as -1.
    c.selectSubtitleTrack(QStringLiteral("  "));
    QCOMPARE(env.fake.calls("libvlc_video_set_spu").first().toObject().value("value").toInt(), -1);
    QCOMPARE(c.selectedSubtitleTrackId(), QStringLiteral("off"));

    // Selecting what is already selected does nothing.
    env.fake.clearCalls();
    c.selectSubtitleTrack(QStringLiteral("off"));
    QVERIFY(env.fake.calls().isEmpty());
}

// A subtitle chosen while the source is still being resolved has to outlive both the opening and a
// reopen, and it is applied only once there is a picture.
void PlaybackResolutionTest::requestedSubtitleSurvivesUntilPicture()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playVod(QStringLiteral("movie"), QStringLiteral("m1"));
    // No player yet: the choice is only remembered.
    c.selectSubtitleTrack(QStringLiteral("3"));
    QCOMPARE(c.selectedSubtitleTrackId(), QStringLiteral("3"));
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    // Possible only now: the player that carries the tracks exists once the source is open.
    env.fake.addSpuTrack(0, 3, "Türkçe");
    env.raise(0, kError); // a software reopen keeps the request
    env.raise(0, kPlaying);
    QCOMPARE(env.fake.player(0).value("spu").toInt(), 3);
    QCOMPARE(c.selectedSubtitleTrackId(), QStringLiteral("3"));
    QCOMPARE(c.subtitleTracks().size(), 1);

    // A new playback starts without subtitles.
    c.playVod(QStringLiteral("movie"), QStringLiteral("m1"));
    QCOMPARE(c.selectedSubtitleTrackId(), QStringLiteral("off"));
    QVERIFY(c.subtitleTracks().isEmpty());
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    env.raise(0, kPlaying);
    QCOMPARE(env.fake.player(0).value("spu").toInt(), -1);
}

// The next episode comes from the series catalogue, which must be loaded before the episode
// starts. It is the one that follows the active id in the season, and it is empty for the last.
void PlaybackResolutionTest::recommendedNextEpisode()
{
    Env env;
    QVERIFY(env.start());
    const QJsonObject series{
        {"id", "s1"},
        {"title", "Dizi"},
        {"seasons", QJsonArray{QJsonObject{{"title", "Sezon 1"},
                                           {"episodes", QJsonArray{QJsonObject{{"id", "e1"}, {"title", "Bir"}},
                                                                   QJsonObject{{"id", "e2"}, {"title", "İki"}}}}}}}};
    env.stub.on("GET", QStringLiteral("/me/catalog/series"),
                StubBackend::json(QJsonObject{{"items", QJsonArray{series}}}));
    QSignalSpy loaded(env.api.get(), &ApiClient::seriesChanged);
    env.api->fetchSeriesCatalog();
    QVERIFY(loaded.wait());
    env.onVod("episode", "e1", vodSource("http://media.invalid/e1.mp4"));
    env.onVod("episode", "e2", vodSource("http://media.invalid/e2.mp4"));

    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c, QStringLiteral("episode"), QStringLiteral("e1")));
    QCOMPARE(c.recommendedNextEpisode().value("id").toString(), QStringLiteral("e2"));
    QCOMPARE(c.recommendedNextEpisode().value("seriesId").toString(), QStringLiteral("s1"));

    c.playRecommendedNextEpisode();
    // Id, title and recommendation change within the call, before the resolution of e2 has been
    // answered.
    QCOMPARE(c.activeContentId(), QStringLiteral("e2"));
    QCOMPARE(c.activeTitle(), QStringLiteral("İki"));
    QVERIFY(c.recommendedNextEpisode().isEmpty());
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    QVERIFY(c.recommendedNextEpisode().isEmpty()); // the last episode has no next
    // For VOD the end of the stream is the normal finish, "ended", whereas a live channel reports
    // it as an error.
    env.raise(0, kEndReached);
    QCOMPARE(c.state(), QStringLiteral("ended"));
    QVERIFY(c.recommendedNextEpisode().isEmpty());
}

// When a channel shows its picture, its neighbours in the list are resolved ahead. Both ends of
// the list have only one neighbour, and the playing channel itself is left out.
void PlaybackResolutionTest::neighbourPrefetch()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts"), channel("c2", "http://media.invalid/c2.ts"),
                              channel("c3", "http://media.invalid/c3.ts")}));
    LivePlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);

    // The first channel of the list: only the second is fetched ahead.
    c.playChannel(QStringLiteral("c1"));
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests("GET", "/me/native/live/c2/playback", 1));
    // The pause makes the two zero counts meaningful, as a wrong request for c1 or c3 would have
    // arrived by then.
    StubBackend::settle(100);
    QCOMPARE(env.stub.requestCount("GET", "/me/native/live/c1/playback"), 0);
    QCOMPARE(env.stub.requestCount("GET", "/me/native/live/c3/playback"), 0);
    QCOMPARE(queries(env.stub, "GET", "/me/native/live/c2/playback"),
             QStringList{"platform=windows-native-qt&clientRuntime=native&preferRelay=1&cacheProfile=fast"});
    QCOMPARE(env.stub.requests("GET", "/me/native/live/c2/playback").first().header("authorization"),
             QByteArray("Bearer tok"));

    // The last one asks for the one before it; once that is cached it is not asked again.
    env.stub.on("GET", QStringLiteral("/me/native/live/c2/playback"),
                StubBackend::json(QJsonObject{{"url", "http://relay.invalid/c2"}}));
    // The first request for c2 met no usable reply and so left nothing in the cache. That is why
    // starting c3 asks for it a second time, now with a relay URL to store.
    c.playChannel(QStringLiteral("c3"));
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests("GET", "/me/native/live/c2/playback", 2));
    // The arrival of the request does not yet mean that its reply has been stored. Starting c1
    // before that would ask for c2 once more.
    QTRY_VERIFY(c.core().hasPrefetched(QStringLiteral("c2")));
    c.playChannel(QStringLiteral("c1"));
    env.raise(0, kPlaying);
    StubBackend::settle(100);
    // Still 2: c2 is the neighbour of c1, but the stored entry is used instead of a new request.
    QCOMPARE(env.stub.requestCount("GET", "/me/native/live/c2/playback"), 2);

    // The middle one: both neighbours, never itself.
    c.playChannel(QStringLiteral("c2"));
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests("GET", "/me/native/live/c1/playback", 1));
    QVERIFY(env.stub.waitForRequests("GET", "/me/native/live/c3/playback", 1));
    StubBackend::settle(100);
    QCOMPARE(env.stub.requestCount("GET", "/me/native/live/c2/playback"), 2);
}

// Neighbours are looked up by the active id in the current list. If the list was replaced in the
// meantime, there is no position to start from, and guessing one would fetch unrelated channels.
void PlaybackResolutionTest::prefetchOfMissingIdAsksNothing()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts"), channel("c2", "http://media.invalid/c2.ts")}));
    LivePlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));
    // The list changes under the playing channel (another search, say).
    QVERIFY(env.loadChannels({channel("c7", "http://media.invalid/c7.ts"), channel("c8", "http://media.invalid/c8.ts")}));
    // Removes the catalogue requests, so that the complete list of request lines below can be
    // compared with the one expected report.
    env.stub.clearRequests();
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests("POST", "/me/live/c1/health", 1));
    StubBackend::settle(100);
    QCOMPARE(env.stub.requestLines(), QStringList{"POST /me/live/c1/health"});
}

// Follows the cache entry of c2 along the fake clock: stored at 0 s, still used at 29 s, expired
// at 31 s, then useless because of a profile change, and finally removed.
void PlaybackResolutionTest::prefetchExpiryAndProfile()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts"), channel("c2", "http://media.invalid/c2.ts")}));
    env.stub.on("GET", QStringLiteral("/me/native/live/c2/playback"),
                StubBackend::json(QJsonObject{{"url", "http://relay.invalid/c2"}}));
    FakeClock clock;
    LivePlaybackController c(env.api.get());
    clock.attach(c);
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));
    env.raise(0, kPlaying);
    QTRY_VERIFY(c.core().hasPrefetched(QStringLiteral("c2")));

    // Usable for 30 s: not asked again.
    clock.ms += 29000;
    // A further Playing event on the same channel triggers the prefetch again, which makes it a
    // simple way to ask whether the entry is still accepted.
    env.raise(0, kPlaying);
    StubBackend::settle(100);
    QCOMPARE(env.stub.requestCount("GET", "/me/native/live/c2/playback"), 1);
    // Expired: asked again, and expired entries go at the next channel start.
    clock.ms += 2000;
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests("GET", "/me/native/live/c2/playback", 2));

    // After the switch to the safe profile the "fast" entry is of no use.
    env.raise(0, kBuffering, 100);
    // Two stalls 2 s apart move the channel to "safe". The c2 entry is only about 4 s old by then,
    // so the third request is due to its profile and not to its age.
    for (int i = 0; i < 2; ++i) {
        clock.ms += 2000;
        env.raise(0, kBuffering, 1);
    }
    QCOMPARE(c.core().cacheProfile(), QStringLiteral("safe"));
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests("GET", "/me/native/live/c2/playback", 3));
    QCOMPARE(queries(env.stub, "GET", "/me/native/live/c2/playback").last(),
             QStringLiteral("platform=windows-native-qt&clientRuntime=native&preferRelay=1&cacheProfile=safe"));
    clock.ms += 31000;
    // Only the start of the channel is needed: expired entries are removed there. No Playing event
    // follows, so no new prefetch can fill the cache before the check.
    c.playChannel(QStringLiteral("c1"));
    QVERIFY(!c.core().hasPrefetched(QStringLiteral("c2")));
}

// A live candidate resolved through the backend: the catalogue entry had no stream and a late
// end-of-stream event of the replaced player moves the channel on to candidate 0.
void PlaybackResolutionTest::liveCandidateResolution_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("lastError");
    // The message about the ended stream is still there in "opening"; it belongs to the step that
    // led here, and no picture has replaced it yet.
    QTest::newRow("resolved") << 200
                              << QJsonObject{{"url", "http://relay.invalid/cx.m3u8"},
                                             {"userAgent", "RelayAgent"},
                                             {"headers", QJsonObject{{"Referer", "https://relay.invalid/"}}},
                                             {"diagnosticsSessionId", "live-d1"}}
                              << "opening" << "Canli yayin sona erdi.";
    QTest::newRow("backend error") << 503 << QJsonObject{{"message", "Relay kapali"}} << "error" << "Relay kapali";
}

void PlaybackResolutionTest::liveCandidateResolution()
{
    QFETCH(int, status);
    QFETCH(QJsonObject, reply);
    QFETCH(QString, state);
    QFETCH(QString, lastError);
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("cx", "")}));
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    // The delay keeps the reply away long enough for the "resolving" state to be checked before
    // the outcome arrives.
    env.stub.on("GET", QStringLiteral("/me/native/live/cx/playback"), StubBackend::json(reply, status).after(100));
    LivePlaybackController c(env.api.get());
    // A VOD has to be playing first, so that there is a player whose late event can be raised. The
    // channel alone fails in the catalogue and opens none.
    QVERIFY(startVod(env, c));
    c.playChannel(QStringLiteral("cx"));
    QCOMPARE(c.state(), QStringLiteral("error"));
    // The index -1 means that no candidate has been tried. The next step therefore leads to
    // candidate 0.
    QCOMPARE(c.core().activeCandidateIndex(), -1);

    env.raise(0, kEndReached);
    QCOMPARE(c.state(), QStringLiteral("resolving"));
    QCOMPARE(c.busy(), true);
    QCOMPARE(c.core().activeCandidateIndex(), 0);
    QTRY_COMPARE(c.state(), state);
    QCOMPARE(c.lastError(), lastError);
    QCOMPARE(queries(env.stub, "GET", "/me/native/live/cx/playback"),
             QStringList{"platform=windows-native-qt&clientRuntime=native&preferRelay=1&cacheProfile=fast"});
    if (status == 200) {
        QCOMPARE(env.fake.player(0).value("location").toString(), QStringLiteral("http://relay.invalid/cx.m3u8"));
        // Index 1, since the VOD was media 0. The user agent and the Referer header of the reply
        // become libVLC options and follow the three usual ones.
        QCOMPARE(env.fake.mediaOptions(1), (QStringList{":network-caching=400", ":file-caching=300",
                                                        ":avcodec-hw=any", ":http-user-agent=RelayAgent",
                                                        ":http-referrer=https://relay.invalid/"}));
        QCOMPARE(c.diagnosticsSessionId(), QStringLiteral("live-d1"));
        // A source resolved for playing is also put into the prefetch cache, under the channel's
        // own id.
        QVERIFY(c.core().hasPrefetched(QStringLiteral("cx")));
    } else {
        // Three reports: the missing URL from the catalogue, the failed resolution, and the
        // exhausted ladder after it. They are sorted below, so their order of arrival does not
        // matter.
        QTRY_COMPARE(env.stub.requestCount("POST", "/me/live/cx/health"), 3);
        QStringList seen;
        for (const StubBackend::Request &r : env.stub.requests("POST", "/me/live/cx/health")) {
            const QJsonObject e = r.json();
            seen << e.value("nativeState").toString() + '/' + e.value("openErrorCode").toString() + '/'
                        + e.value("errorMessage").toString();
        }
        seen.sort();
        QCOMPARE(seen, (QStringList{"resolve-failed/resolve-error/Relay kapali",
                                    "terminal-failure/fallback-exhausted/Relay kapali",
                                    "terminal-failure/missing-stream-url/Canli yayin URL'i katalogda bulunamadi."}));
        QVERIFY(!c.core().hasPrefetched(QStringLiteral("cx")));
    }
}

// Follows the wish for a relay restart through a refused request. It is set by the retry, sent
// with the first request, repeated after the token refresh, and cleared once it has been served.
void PlaybackResolutionTest::liveCandidateAuthRefresh()
{
    Env env;
    QVERIFY(env.start(QStringLiteral("refresh-1")));
    QVERIFY(env.loadChannels({channel("cx", "")}));
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    env.stub.on("GET", QStringLiteral("/me/native/live/cx/playback"),
                QList<StubBackend::Reply>{StubBackend::json(QByteArray("{}"), 401),
                                          StubBackend::json(QJsonObject{{"url", "http://relay.invalid/cx"}})});
    env.stub.on("POST", QStringLiteral("/auth/refresh"),
                StubBackend::json(QJsonObject{{"accessToken", "tok2"}, {"refreshToken", "refresh-2"}}));
    LivePlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    c.playChannel(QStringLiteral("cx"));
    c.retryCurrent(); // a retry asks the backend for a relay restart
    // The retry fails in the catalogue again, so nothing has been sent yet and the restart wish
    // stays pending. The late event then moves the channel to the candidate that carries it.
    QCOMPARE(c.state(), QStringLiteral("error"));
    env.raise(0, kEndReached);
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    const QStringList asked = queries(env.stub, "GET", "/me/native/live/cx/playback");
    QCOMPARE(asked.size(), 2);
    // The restart wish survives the refresh; it is consumed by the request that carries it.
    QVERIFY2(asked.at(0).endsWith(QLatin1String("&forceRelayRestart=1")), qPrintable(asked.at(0)));
    QVERIFY2(asked.at(1).endsWith(QLatin1String("&forceRelayRestart=1")), qPrintable(asked.at(1)));
    QCOMPARE(env.stub.requests("GET", "/me/native/live/cx/playback").at(1).header("authorization"),
             QByteArray("Bearer tok2"));
    QVERIFY(!c.core().restartPending());
}

// A resolution reply that answers a playback the user has replaced (or stopped) must not open.
void PlaybackResolutionTest::staleRepliesAreDropped_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("another movie") << "vod";
    QTest::newRow("a channel") << "live";
    QTest::newRow("stop") << "stop";
}

void PlaybackResolutionTest::staleRepliesAreDropped()
{
    QFETCH(QString, then);
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    // The old reply is held back for 300 ms, so that it arrives after the user's next action.
    env.stub.on("GET", kVodPath, StubBackend::json(vodSource("http://media.invalid/old.mp4")).after(300));
    env.onVod("movie", "m2", vodSource("http://media.invalid/new.mp4"));
    VodPlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playVod(QStringLiteral("movie"), QStringLiteral("m1"));
    // The request must have reached the stub before the user moves on. Otherwise the row would
    // test a request that was not sent, not a reply that comes too late.
    QVERIFY(env.stub.waitForRequests("GET", kVodPath, 1));
    if (then == QLatin1String("vod"))
        c.playVod(QStringLiteral("movie"), QStringLiteral("m2"));
    else if (then == QLatin1String("live"))
        c.playChannel(QStringLiteral("c1"));
    else
        c.stop();
    // The pause of 600 ms is twice the delay, so the old reply has had its chance to open
    // something by the time the calls are examined.
    StubBackend::settle(600);
    // Collects each location opened and not just the last one: an old source that was opened
    // briefly and then replaced would also show up.
    QStringList opened;
    for (const QJsonValue &call : env.fake.calls("libvlc_media_new_location"))
        opened << call.toObject().value("location").toString();
    const QString expected = then == QLatin1String("vod")    ? QStringLiteral("http://media.invalid/new.mp4")
                             : then == QLatin1String("live") ? QStringLiteral("http://media.invalid/c1.ts")
                                                             : QString();
    QCOMPARE(opened, expected.isEmpty() ? QStringList() : QStringList{expected});
    QCOMPARE(c.state(), then == QLatin1String("stop") ? QStringLiteral("idle") : QStringLiteral("opening"));
    // Nothing of the old title's session reaches the backend.
    QCOMPARE(env.stub.requestCount("POST", "/me/vod/movie/m1/health"), 0);
}

// The order of the requests decides, not the order of the replies. Both replies belong to the same
// movie, so comparing the content id alone would not tell them apart.
void PlaybackResolutionTest::newerTrackRequestWins()
{
    Env env;
    QVERIFY(env.start());
    const QJsonArray tracks{track("a1", "tr"), track("a2", "en"), track("a3", "de")};
    // The reply is built from the requested track, for example m1-a3.mp4 for a3 and m1-a1.mp4 when
    // none is named. The location opened at the end thus shows which reply was used.
    env.stub.on("GET", kVodPath, [&](const StubBackend::Request &request) {
        const QString asked = request.queryValue(QStringLiteral("audioTrackId"));
        StubBackend::Reply reply = StubBackend::json(vodSource(
            QStringLiteral("http://media.invalid/m1-%1.mp4").arg(asked.isEmpty() ? QStringLiteral("a1") : asked),
            {{"audioTracks", tracks}, {"selectedAudioTrackId", asked.isEmpty() ? QStringLiteral("a1") : asked}}));
        // The first track change is answered late, after the second.
        return asked == QLatin1String("a2") ? reply.after(300) : reply;
    });
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    c.selectAudioTrack(QStringLiteral("a2"));
    c.selectAudioTrack(QStringLiteral("a3"));
    // The start, a2 and a3 make three requests. The second change is sent although the first is
    // still unanswered.
    QTRY_COMPARE(env.stub.requestCount("GET", kVodPath), 3);
    // Long enough for the reply to a2, delayed by 300 ms, to arrive after that for a3. If it were
    // accepted, both checks below would show a2.
    StubBackend::settle(600);
    QCOMPARE(c.selectedAudioTrackId(), QStringLiteral("a3"));
    QCOMPARE(env.fake.player(0).value("location").toString(), QStringLiteral("http://media.invalid/m1-a3.mp4"));
}

QTEST_GUILESS_MAIN(PlaybackResolutionTest)
#include "playback_resolution_test.moc"
