// What a hostile or broken backend hands the controllers cannot steer them: a session that keeps
// rejecting fresh tokens ends the playback instead of looping, only network addresses reach libVLC,
// and an id never moves a request to another path.

#include "tests/support/playback_fixture.h"

using namespace playbacktest;

namespace {

const QString kExpired = QStringLiteral("Oturum suresi doldu. Lutfen tekrar giris yapin.");
const QString kNoUrl = QStringLiteral("Native playback source URL bos geldi.");
const QString kVodPath = QStringLiteral("/me/native/vod/movie/m1/playback");
const QString kLivePath = QStringLiteral("/me/native/live/cx/playback");

QJsonObject channelWith(const QString &id, const QString &streamUrl, const QString &transport)
{
    QJsonObject c = channel(id, streamUrl);
    c.insert(QStringLiteral("transport"), transport);
    return c;
}

QStringList openedLocations(const FakeVlcControl &fake)
{
    QStringList out;
    for (const QJsonValue &call : fake.calls("libvlc_media_new_location"))
        out << call.toObject().value("location").toString();
    return out;
}

QStringList targets(const StubBackend &stub)
{
    QStringList out;
    for (const StubBackend::Request &r : stub.requests())
        out << QString::fromLatin1(r.method + ' ' + r.target);
    return out;
}

// Starts a playback whose source the backend resolves: movie "m1", or channel "cx", which has no
// catalogue address and is resolved once the running movie ends (the only way to a
// backend-resolved candidate). The live path's own answer is the test's to set up.
bool resolveThroughBackend(Env &env, LivePlaybackController &c, bool live)
{
    if (!live) {
        c.playVod(QStringLiteral("movie"), QStringLiteral("m1"));
        return true;
    }
    if (!env.loadChannels({channel("cx", "")}))
        return false;
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    if (!startVod(env, c))
        return false;
    c.playChannel(QStringLiteral("cx"));
    env.raise(0, kEndReached);
    return !QTest::currentTestFailed();
}

void answerRefresh(StubBackend &stub)
{
    stub.on("POST", QStringLiteral("/auth/refresh"),
            StubBackend::json(QJsonObject{{"accessToken", "tok2"}, {"refreshToken", "refresh-2"}}));
}

} // namespace

class PlaybackHostileSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initIdentity(); }
    void cleanup() { verifyLibVlcReleased(); }

    void rejectionAfterRefreshEndsPlayback_data();
    void rejectionAfterRefreshEndsPlayback();
    void rejectionAfterGoodReplyRefreshesAgain();
    void onlyNetworkAddressesReachLibVlc_data();
    void onlyNetworkAddressesReachLibVlc();
    void idsNeverChangeRequestPaths_data();
    void idsNeverChangeRequestPaths();
    void sourceRepliesAreBounded_data();
    void sourceRepliesAreBounded();
};

// The backend accepts every refresh and rejects every resolution: one refresh, one repeat, then the end.
void PlaybackHostileSourceTest::rejectionAfterRefreshEndsPlayback_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<int>("status");
    QTest::newRow("movie 401") << false << 401;
    QTest::newRow("movie 403") << false << 403;
    QTest::newRow("live candidate 401") << true << 401;
    QTest::newRow("live candidate 403") << true << 403;
}

void PlaybackHostileSourceTest::rejectionAfterRefreshEndsPlayback()
{
    QFETCH(bool, live);
    QFETCH(int, status);
    Env env;
    QVERIFY(env.start(QStringLiteral("refresh-1")));
    answerRefresh(env.stub);
    const QString path = live ? kLivePath : kVodPath;
    env.stub.on("GET", path, StubBackend::json(QByteArray("{}"), status));
    LivePlaybackController c(env.api.get());
    QVERIFY(resolveThroughBackend(env, c, live));
    QTRY_COMPARE(c.state(), QStringLiteral("error"));
    QCOMPARE(c.lastError(), kExpired);
    QCOMPARE(c.busy(), false);
    StubBackend::settle(300);
    QCOMPARE(env.stub.requestCount("GET", path), 2);
    QCOMPARE(env.stub.requestCount("POST", "/auth/refresh"), 1);
    QCOMPARE(env.stub.requests("GET", path).at(1).header("authorization"), QByteArray("Bearer tok2"));
    const QString healthPath = live ? QStringLiteral("/me/live/cx/health") : QStringLiteral("/me/vod/movie/m1/health");
    QStringList codes;
    for (const StubBackend::Request &r : env.stub.requests("POST", healthPath))
        codes << r.json().value("openErrorCode").toString();
    QVERIFY2(codes.contains(QStringLiteral("auth-expired")), qPrintable(codes.join(',')));
}

// The one refresh is per rejection streak: a source that resolved in between (a long movie whose
// token expired before a track change) is refreshed for again.
void PlaybackHostileSourceTest::rejectionAfterGoodReplyRefreshesAgain()
{
    Env env;
    QVERIFY(env.start(QStringLiteral("refresh-1")));
    answerRefresh(env.stub);
    const QJsonObject good = vodSource("http://media.invalid/m1.mp4");
    const StubBackend::Reply rejected = StubBackend::json(QByteArray("{}"), 401);
    env.stub.on("GET", kVodPath, QList<StubBackend::Reply>{rejected, StubBackend::json(good), rejected,
                                                           StubBackend::json(good)});
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    QCOMPARE(env.stub.requestCount("POST", "/auth/refresh"), 1);
    c.selectAudioTrack(QStringLiteral("a2"));
    QTRY_COMPARE(env.stub.requestCount("GET", kVodPath), 4);
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    QCOMPARE(env.stub.requestCount("POST", "/auth/refresh"), 2);
    QCOMPARE(c.lastError(), QString());
}

// Each address goes through the catalogue (live) and through a backend resolution (movie).
void PlaybackHostileSourceTest::onlyNetworkAddressesReachLibVlc_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("transport");
    QTest::addColumn<bool>("playable");
    QTest::newRow("http") << "http://media.invalid/a.m3u8" << "hls" << true;
    QTest::newRow("https, capitals") << "HTTPS://media.invalid/a.m3u8" << "" << true;
    QTest::newRow("http, padded") << "  http://media.invalid/a.ts " << "hls" << true;
    QTest::newRow("rtsp named") << "rtsp://cam.invalid/live" << "rtsp" << true;
    QTest::newRow("rtsp named in capitals") << "rtsp://cam.invalid/live" << " RTSP " << true;
    QTest::newRow("rtmp named") << "rtmp://cdn.invalid/app/key" << "rtmp" << true;
    QTest::newRow("udp multicast named") << "udp://@239.0.0.1:1234" << "udp" << true;
    QTest::newRow("rtp port only named") << "rtp://@:5004" << "rtp" << true;
    QTest::newRow("rtsp under hls") << "rtsp://cam.invalid/live" << "hls" << false;
    QTest::newRow("rtmp without transport") << "rtmp://cdn.invalid/app/key" << "" << false;
    QTest::newRow("udp under rtp") << "udp://@239.0.0.1:1234" << "rtp" << false;
    QTest::newRow("udp without address") << "udp://" << "udp" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << "hls" << false;
    QTest::newRow("local file named") << "file:///etc/passwd" << "file" << false;
    QTest::newRow("camera") << "v4l2:///dev/video0" << "v4l2" << false;
    QTest::newRow("screen") << "screen://" << "" << false;
    QTest::newRow("windows camera") << "dshow://" << "hls" << false;
    QTest::newRow("vlc control") << "vlc://quit" << "" << false;
    QTest::newRow("share") << "smb://host.invalid/share/a.mkv" << "smb" << false;
    QTest::newRow("ftp") << "ftp://host.invalid/a.ts" << "ftp" << false;
    QTest::newRow("plain path") << "/etc/passwd" << "" << false;
    QTest::newRow("drive path") << "C:\\Users\\a.mp4" << "" << false;
    QTest::newRow("http without host") << "http:/etc/passwd" << "hls" << false;
    QTest::newRow("line break smuggles a file") << "http://media.invalid/a\nfile:///etc/passwd" << "hls" << false;
}

void PlaybackHostileSourceTest::onlyNetworkAddressesReachLibVlc()
{
    QFETCH(QString, url);
    QFETCH(QString, transport);
    QFETCH(bool, playable);
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channelWith("c1", url, transport)}));
    env.onVod("movie", "m1", vodSource(url, {{"transport", transport}}));
    for (const bool live : {true, false}) {
        env.fake.reset();
        env.stub.clearRequests();
        LivePlaybackController c(env.api.get());
        c.setVideoSurfaceHandle(0, kHandle);
        if (live)
            c.playChannel(QStringLiteral("c1"));
        else
            c.playVod(QStringLiteral("movie"), QStringLiteral("m1"));
        const QString expected = playable ? QStringLiteral("opening") : QStringLiteral("error");
        QTRY_COMPARE(c.state(), expected);
        if (playable) {
            QCOMPARE(openedLocations(env.fake), QStringList{url.trimmed()});
            continue;
        }
        QVERIFY(openedLocations(env.fake).isEmpty());
        // Nothing of libVLC is started for an address it will not get: its first instance costs
        // the window most of a second.
        QVERIFY(env.fake.calls("libvlc_new").isEmpty());
        QCOMPARE(c.lastError(), kNoUrl);
        const QString health = live ? QStringLiteral("/me/live/c1/health") : QStringLiteral("/me/vod/movie/m1/health");
        // A resolved movie reports its session first; the failure comes last.
        QVERIFY(env.stub.waitForRequests("POST", health, live ? 1 : 2));
        QStringList codes;
        for (const StubBackend::Request &r : env.stub.requests("POST", health))
            codes << r.json().value("openErrorCode").toString();
        QVERIFY2(codes.contains(QStringLiteral("missing-url")), qPrintable(codes.join(',')));
    }
}

// An id in a path is one encoded segment; "." and ".." cannot be one and are refused before any
// request: playing, resolving, prefetching as a neighbour and reporting health.
void PlaybackHostileSourceTest::idsNeverChangeRequestPaths_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("segment"); // empty: refused
    QTest::newRow("dot") << "." << "";
    QTest::newRow("dot dot") << ".." << "";
    QTest::newRow("padded dot dot") << " .. " << "";
    QTest::newRow("padded dot") << "\t.\n" << "";
    QTest::newRow("three dots") << "..." << "...";
    QTest::newRow("leading dot") << ".hidden" << ".hidden";
    QTest::newRow("slash") << "a/b" << "a%2Fb";
    QTest::newRow("encoded dots") << "%2e%2e" << "%252e%252e";
    QTest::newRow("query and fragment") << "a?b#c" << "a%3Fb%23c";
    QTest::newRow("backslash dots") << "..\\.." << "..%5C..";
    QTest::newRow("padded number") << " 7 " << "7";
}

void PlaybackHostileSourceTest::idsNeverChangeRequestPaths()
{
    QFETCH(QString, id);
    QFETCH(QString, segment);
    const bool refused = segment.isEmpty();
    Env env;
    QVERIFY(env.start());
    const QString stored = id.trimmed();
    QVERIFY(env.loadChannels({channel("c0", "http://media.invalid/c0.ts"), channel(stored, "http://media.invalid/x.ts")}));
    env.stub.setFallback(StubBackend::json(QJsonObject{{"url", "http://media.invalid/any.mp4"}}));
    env.stub.clearRequests();

    LivePlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(id);
    if (refused) {
        QCOMPARE(c.state(), QStringLiteral("error"));
        QCOMPARE(c.lastError(), QStringLiteral("Secilen kanal native katalogda bulunamadi."));
        QVERIFY(openedLocations(env.fake).isEmpty());
    } else {
        QCOMPARE(c.state(), QStringLiteral("opening"));
        env.raise(0, kPlaying); // its report, and a prefetch of c0 before it
        QVERIFY(env.stub.waitForRequests(2));
    }
    // Then the other channel plays: the first one, its neighbour, is prefetched only when usable.
    c.playChannel(QStringLiteral("c0"));
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests(refused ? 1 : 4));
    StubBackend::settle(150);
    const QString query = QStringLiteral("/playback?platform=windows-native-qt&clientRuntime=native&preferRelay=1"
                                         "&cacheProfile=fast");
    QStringList expected{QStringLiteral("POST /me/live/c0/health")};
    if (!refused)
        expected << "POST /me/live/" + segment + "/health" << "GET /me/native/live/c0" + query
                 << "GET /me/native/live/" + segment + query;
    QStringList seen = targets(env.stub);
    // Reports and prefetches travel on parallel connections: compare without order.
    seen.sort();
    expected.sort();
    QCOMPARE(seen, expected);

    env.stub.clearRequests();
    VodPlaybackController v(env.api.get());
    v.setVideoSurfaceHandle(0, kHandle);
    v.playVod(QStringLiteral("movie"), id);
    if (refused) {
        QCOMPARE(v.state(), QStringLiteral("error"));
        QCOMPARE(v.lastError(), QStringLiteral("Secilen icerik native katalogda bulunamadi."));
        StubBackend::settle(150);
        QCOMPARE(targets(env.stub), QStringList());
    } else {
        QVERIFY(env.stub.waitForRequests(1));
        QCOMPARE(targets(env.stub).first(),
                 "GET /me/native/vod/movie/" + segment + "/playback?platform=windows-native-qt");
    }
}

QTEST_MAIN(PlaybackHostileSourceTest)
#include "playback_hostile_source_test.moc"

// A resolution that grows without end or trickles forever ends the playback the ordinary way, at the
// size limit or the deadline of a small reply, instead of holding it in "resolving" while the body
// piles up in memory.
void PlaybackHostileSourceTest::sourceRepliesAreBounded_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<StubBackend::Reply>("reply");
    const QByteArray pattern("{\"streamUrl\":\"http://media.invalid/x.ts\",");
    QTest::newRow("movie, endless body") << false << StubBackend::endlessBody(pattern);
    // Under the size limit, but at this pace it would take minutes.
    const QByteArray slow = pattern.repeated(1000);
    QTest::newRow("movie, slow drip") << false << StubBackend::drip(slow, 4, 50);
    QTest::newRow("live candidate, endless body") << true << StubBackend::endlessBody(pattern);
    QTest::newRow("live candidate, slow drip") << true << StubBackend::drip(slow, 4, 50);
}

void PlaybackHostileSourceTest::sourceRepliesAreBounded()
{
    QFETCH(bool, live);
    QFETCH(StubBackend::Reply, reply);
    Env env;
    QVERIFY(env.start());
    env.api->setReplyLimits(ApiClient::ReplyKind::Small, {64 * 1024, 1500});
    const QString path = live ? kLivePath : kVodPath;
    env.stub.on("GET", path, reply);
    LivePlaybackController c(env.api.get());
    QVERIFY(resolveThroughBackend(env, c, live));
    QTRY_COMPARE_WITH_TIMEOUT(c.state(), QStringLiteral("error"), 10000);
    QCOMPARE(c.busy(), false);
    QVERIFY(!openedLocations(env.fake).contains(QStringLiteral("http://media.invalid/x.ts")));
    StubBackend::settle(300);
    QVERIFY(env.stub.requestCount("GET", path) <= 3);
}
