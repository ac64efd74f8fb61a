// Health reports: the event objects as the backend receives them, one of each kind, their paths, and
// the channel-switch time.

#include "tests/support/playback_fixture.h"

#include <QJsonDocument>

using namespace playbacktest;
using corvale::playback::PlaybackCore;

namespace {

// Starts from the details of a live report on its first candidate and lays the given values over
// them: insert replaces a key that is already there and adds a new one. detail({{"cacheProfile",
// "vod"}}) still has five keys, detail({{"ttffMs", 250}}) has six. ttffMs and switchMs have no
// default, so a test that leaves them out demands a report without them.
QJsonObject detail(std::initializer_list<QPair<QString, QJsonValue>> values)
{
    QJsonObject d{{"fallbackCount", 0},
                  {"prefetched", false},
                  {"rendererBackend", "opengl"},
                  {"cacheProfile", "fast"},
                  {"activeCandidateIndex", 0}};
    for (const auto &v : values) {
        // Undefined is not JSON null: it takes the default key out, so the comparison then
        // requires the report to lack it.
        if (v.second.isUndefined())
            d.remove(v.first);
        else
            d.insert(v.first, v.second);
    }
    return d;
}

// The defaults fit a live report with hardware decoding and no failure. Extra values replace or
// add top-level keys only; anything inside "detail" has to be set through detail() beforehand.
// errorMessage, deliveryMode, audioTrackId and currentTime are absent unless a test adds them, and
// the exact comparison then fails if a report carries one.
QJsonObject healthEvent(const QString &name, const QString &nativeState, const QJsonObject &detailObject,
                  std::initializer_list<QPair<QString, QJsonValue>> values = {})
{
    QJsonObject e{{"event", name},
                  {"clientRuntime", "native"},
                  {"playerEngine", "libvlc"},
                  {"decoderMode", "hardware"},
                  {"diagnosticsSessionId", ""},
                  {"sourceTransport", "hls"},
                  {"openErrorCode", ""},
                  {"nativeState", nativeState},
                  {"detail", detailObject}};
    for (const auto &v : values)
        e.insert(v.first, v.second);
    return e;
}

// Takes a snapshot of what has arrived so far and waits for nothing. Call waitForRequests with the
// expected count first, or a report still on its way is missing from the list.
QList<QJsonObject> reports(const StubBackend &stub, const QString &path)
{
    QList<QJsonObject> out;
    for (const StubBackend::Request &r : stub.requests("POST", path))
        out << r.json();
    return out;
}

// Reports may reach the stub in another order than they were sent (parallel connections): pick by name.
QJsonObject reportOf(const StubBackend &stub, const QString &path, const QString &name, int nth = 0)
{
    for (const QJsonObject &r : reports(stub, path)) {
        // The && order matters: nth counts down only on reports with the right name. With nth = 1
        // the first match compares 1 and leaves 0, and the second match compares 0 and is
        // returned.
        if (r.value("event").toString() == name && nth-- == 0)
            return r;
    }
    // No match gives an empty object, which COMPARE_JSON then shows as a mismatch against the
    // expected event.
    return {};
}

// For tests where the native state identifies the report better than the event name. The first
// match wins, so the state should occur once among the awaited reports.
QJsonObject reportWithState(const StubBackend &stub, const QString &path, const QString &nativeState)
{
    for (const QJsonObject &r : reports(stub, path)) {
        if (r.value("nativeState").toString() == nativeState)
            return r;
    }
    return {};
}

// A macro rather than a function, because a failing QCOMPARE returns from the function it stands
// in: here that ends the test itself and names its line. QJsonObject keeps its keys sorted, so
// insertion order has no effect on the text, while an extra or missing key makes the comparison
// fail.
#define COMPARE_JSON(actual, expected)                                                                               \
    QCOMPARE(QString::fromUtf8(QJsonDocument(actual).toJson(QJsonDocument::Indented)),                               \
             QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Indented)))

} // namespace

class PlaybackHealthTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each test and each data row, which undoes what rendererBackendName does to this
    // variable. The "opengl" here is the rendererBackend that detail() expects.
    void init() { qputenv("CORVALE_GRAPHICS_BACKEND_EFFECTIVE", "opengl"); }
    // Runs after the test function has returned, when its Env and controllers are already
    // destroyed, so a libVLC object still held at this point was left behind.
    void cleanup() { verifyLibVlcReleased(); }

    void livePlayingRecoveredAndFailed();
    void liveResolveFailed();
    void vodSessionTrackAndFailure();
    void vodRecovered();
    void liveChannelIdIsPercentEncoded();
    void switchTimeOfAChannelChange();
    void eventDetails();
    void rendererBackendName_data();
    void rendererBackendName();
};

void PlaybackHealthTest::initTestCase()
{
    initIdentity();
}

void PlaybackHealthTest::livePlayingRecoveredAndFailed()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    FakeClock clock;
    LivePlaybackController c(env.api.get());
    // Attached before playChannel so that the start of the open and the later picture are read
    // from the same hand-moved clock; ttffMs is then exact.
    clock.attach(c);
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));
    clock.ms += 250;
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests("POST", "/me/live/c1/health", 1));
    const StubBackend::Request request = env.stub.requests("POST", "/me/live/c1/health").first();
    QCOMPARE(request.header("authorization"), QByteArray("Bearer tok"));
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    // None of the values in this report contains a space, so one found in the body could only come
    // from JSON formatting.
    QVERIFY(!request.body.contains(' ')); // compact
    COMPARE_JSON(request.json(), healthEvent("playing", "playing", detail({{"ttffMs", 250}})));

    // Software decoding after an error: the next picture is a recovery.
    env.raise(0, kError);
    clock.ms += 100;
    env.raise(0, kPlaying);
    clock.ms += 50;
    env.raise(0, kEndReached);
    QVERIFY(env.stub.waitForRequests("POST", "/me/live/c1/health", 3));
    // 250 + 100 = 350: the time still counts from playChannel, as the change to software decoding
    // does not start it again. The failure below adds another 50 and gets 400.
    COMPARE_JSON(reportOf(env.stub, "/me/live/c1/health", "recovered"), healthEvent("recovered", "playing", detail({{"ttffMs", 350}}), {{"decoderMode", "software"}}));
    COMPARE_JSON(reportOf(env.stub, "/me/live/c1/health", "failed"), healthEvent("failed", "terminal-failure", detail({{"ttffMs", 400}}),
                                  {{"decoderMode", "software"},
                                   {"openErrorCode", "fallback-exhausted"},
                                   {"errorMessage", "Canli yayin sona erdi."}}));
}

void PlaybackHealthTest::liveResolveFailed()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("cx", "")}));
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    // The blank body offers no error text, so the report falls back to the general resolve
    // message. The delay leaves room to move the clock by 40 before the failure is handled, which
    // is where ttffMs 40 comes from.
    env.stub.on("GET", QStringLiteral("/me/native/live/cx/playback"),
                StubBackend::json(QByteArray("   "), 502).after(100));
    FakeClock clock;
    LivePlaybackController c(env.api.get());
    clock.attach(c);
    QVERIFY(startVod(env, c));
    c.playChannel(QStringLiteral("cx")); // no stream in the catalogue
    env.raise(0, kEndReached);           // the old player's late end moves on to the backend
    clock.ms += 40;
    QTRY_COMPARE(c.state(), QStringLiteral("error"));
    QVERIFY(env.stub.waitForRequests("POST", "/me/live/cx/health", 3));
    const QJsonObject failed = reportWithState(env.stub, "/me/live/cx/health", "resolve-failed");
    // The transport is empty because no source was ever resolved for this channel.
    COMPARE_JSON(failed, healthEvent("failed", "resolve-failed", detail({{"ttffMs", 40}}),
                               {{"sourceTransport", ""},
                                {"openErrorCode", "resolve-error"},
                                {"errorMessage", "Native playback source resolve failed."}}));
}

void PlaybackHealthTest::vodSessionTrackAndFailure()
{
    Env env;
    QVERIFY(env.start());
    // The backend marks a1 as selected, yet the reports below must carry a2, the track whose
    // language is "tr". The space in the id is there for the path check.
    env.onVod("movie", "m 1",
              vodSource("http://media.invalid/m1.mp4",
                        {{"transport", "https"},
                         {"deliveryMode", "relay"},
                         {"diagnosticsSessionId", "vd-1"},
                         {"audioTracks", QJsonArray{QJsonObject{{"id", "a1"}, {"language", "en"}},
                                                    QJsonObject{{"id", "a2"}, {"language", "tr"}}}},
                         {"selectedAudioTrackId", "a1"}}));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c, QStringLiteral("movie"), QStringLiteral("m 1")));
    const QString path = QStringLiteral("/me/vod/movie/m 1/health");
    QVERIFY(env.stub.waitForRequests("POST", path, 2));
    // The stub is asked with the decoded path, while target holds the path as sent, so only target
    // can show the %20.
    QCOMPARE(env.stub.requests("POST", path).first().target, QByteArray("/me/vod/movie/m%201/health"));
    // VOD reports use their own cache profile and -1 as candidate index. ttffMs is left out on
    // purpose: none of the three reports compared here may contain it.
    const QJsonObject vodDetail = detail({{"cacheProfile", "vod"}, {"activeCandidateIndex", -1}});
    const QList<QPair<QString, QJsonValue>> vodKeys{
        {"sourceTransport", "https"}, {"deliveryMode", "relay"}, {"audioTrackId", "a2"}, {"currentTime", 0}};
    // Both early reports are expected with the empty diagnosticsSessionId of the defaults,
    // although the source supplies vd-1; the id is expected only in the failure report below.
    QJsonObject trackSelected = healthEvent("audio-track-selected", "resolved", vodDetail);
    QJsonObject created = healthEvent("session-created", "resolved", vodDetail);
    for (const auto &kv : vodKeys) {
        trackSelected.insert(kv.first, kv.second);
        created.insert(kv.first, kv.second);
    }
    COMPARE_JSON(reportOf(env.stub, path, "audio-track-selected"), trackSelected);
    COMPARE_JSON(reportOf(env.stub, path, "session-created"), created);

    // Four errors without a picture end the playback.
    for (int i = 0; i < 4; ++i) {
        env.raise(0, kError);
        // An error may send the controller back to the backend for a new source. Waiting until it
        // leaves "resolving" makes the next error hit the newly opened media and not fall into the
        // middle of a resolution.
        QTRY_VERIFY(c.state() != QLatin1String("resolving"));
    }
    QCOMPARE(c.state(), QStringLiteral("error"));
    // The count includes the two reports awaited above.
    QVERIFY(env.stub.waitForRequests("POST", path, 5));
    QJsonObject failed = healthEvent("playback-failed", "terminal-failure", vodDetail,
                               {{"decoderMode", "software"},
                                {"diagnosticsSessionId", "vd-1"},
                                {"openErrorCode", "vod-reresolve-exhausted"},
                                {"errorMessage", "libVLC VOD akisini acamadi."}});
    for (const auto &kv : vodKeys)
        failed.insert(kv.first, kv.second);
    COMPARE_JSON(reportOf(env.stub, path, "playback-failed"), failed);
}

void PlaybackHealthTest::vodRecovered()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("episode", "e1", vodSource("http://media.invalid/e1.mp4", {{"diagnosticsSessionId", "vd-2"}}));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c, QStringLiteral("episode"), QStringLiteral("e1")));
    // The player's time is in milliseconds and the report's currentTime in seconds: 12500 becomes
    // 12.5. It is set before the error so that the position is there when the recovery is
    // reported.
    env.fake.setTime(0, 12500);
    env.raise(0, kError);
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests("POST", "/me/vod/episode/e1/health", 2));
    COMPARE_JSON(reportOf(env.stub, "/me/vod/episode/e1/health", "recovered"),
                 healthEvent("recovered", "playing", detail({{"cacheProfile", "vod"}, {"activeCandidateIndex", -1}}),
                       {{"decoderMode", "software"},
                        {"diagnosticsSessionId", "vd-2"},
                        {"sourceTransport", ""},
                        {"deliveryMode", ""},
                        {"audioTrackId", ""},
                        {"currentTime", 12.5}}));
    // A plain picture of VOD content is not reported.
    env.raise(0, kPlaying);
    // A report that must not come cannot be waited for by count, so the test gives it time to
    // arrive and then checks that the total is still 2.
    StubBackend::settle(100);
    QCOMPARE(env.stub.requestCount("POST", "/me/vod/episode/e1/health"), 2);
}

void PlaybackHealthTest::liveChannelIdIsPercentEncoded()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("a/b c", "http://media.invalid/x.ts")}));
    LivePlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("a/b c"));
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests("POST", "/me/live/a/b c/health", 1));
    // An unencoded slash would split the id into two path segments; as %2F it stays within one.
    QCOMPARE(env.stub.requests("POST", "/me/live/a/b c/health").first().target,
             QByteArray("/me/live/a%2Fb%20c/health"));
    // The id passed in is used instead of the playing channel; it is trimmed, and "~" needs no
    // encoding. A blank id, as in the next line, falls back to the playing channel.
    QCOMPARE(c.core().healthPath(QStringLiteral(" z~1 ")), QStringLiteral("/me/live/z~1/health"));
    QCOMPARE(c.core().healthPath(QStringLiteral("  ")), QStringLiteral("/me/live/a%2Fb%20c/health"));
}

void PlaybackHealthTest::switchTimeOfAChannelChange()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts"), channel("c2", "http://media.invalid/c2.ts")}));
    FakeClock clock;
    LivePlaybackController c(env.api.get());
    clock.attach(c);
    c.setVideoSurfaceHandle(0, kHandle);

    // The first channel is no switch.
    c.playChannel(QStringLiteral("c1"));
    clock.ms += 100;
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests("POST", "/me/live/c1/health", 1));
    QVERIFY(!reports(env.stub, "/me/live/c1/health").first().value("detail").toObject().contains("switchMs"));

    // Zapping to another channel is timed until its first picture report.
    c.playChannel(QStringLiteral("c2"));
    clock.ms += 700;
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests("POST", "/me/live/c2/health", 1));
    const QJsonObject switched = reportOf(env.stub, "/me/live/c2/health", "playing").value("detail").toObject();
    // Both times start at the same playChannel call, hence the same 700.
    QCOMPARE(switched.value("switchMs").toInt(), 700);
    QCOMPARE(switched.value("ttffMs").toInt(), 700);

    // Only once; a restart of the same channel is no switch either.
    env.raise(0, kPlaying);
    c.retryCurrent();
    clock.ms += 300;
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests("POST", "/me/live/c2/health", 3));
    // Counts over all reports of c2, so it does not depend on which one arrived first. The timed
    // one is the first picture's, checked above.
    int timed = 0;
    for (const QJsonObject &r : reports(env.stub, "/me/live/c2/health"))
        timed += r.value("detail").toObject().contains("switchMs") ? 1 : 0;
    QCOMPARE(timed, 1);
    // Zero means no switch is being timed; the mark has to be cleared once reported, or later
    // pictures would carry switchMs as well.
    QCOMPARE(c.core().switchStartMs(), 0);
}

void PlaybackHealthTest::eventDetails()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    FakeClock clock;
    LivePlaybackController c(env.api.get());
    clock.attach(c);
    // Nothing to report on before any content.
    QCOMPARE(c.core().healthPath(QStringLiteral("c1")), QString());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));
    PlaybackCore &core = c.core();
    // A message of nothing but blanks is dropped, but one with text keeps its outer blanks, as the
    // next check shows.
    QVERIFY(!core.buildHealthEvent("failed", "x", "", "   ", 0).contains("errorMessage"));
    QCOMPARE(core.buildHealthEvent("failed", "x", "", "  kept  ", 0).value("errorMessage").toString(),
             QStringLiteral("  kept  "));
    // An open that "started" in the future gives 0, never a negative time.
    clock.ms -= 5000;
    QCOMPARE(core.buildHealthEvent("playing", "playing", "", "", -1).value("detail").toObject().value("ttffMs").toInt(), 0);
    // A slot without an open has no time to first frame.
    QVERIFY(!core.buildHealthEvent("playing", "playing", "", "", 1).value("detail").toObject().contains("ttffMs"));

    // Trimming and lower case come before the match, and the match is on the whole word: "safer"
    // is not "safe" and gets the default "fast", as does an empty name.
    QCOMPARE(PlaybackCore::normalizeCacheProfile(QStringLiteral(" SAFE ")), QStringLiteral("safe"));
    QCOMPARE(PlaybackCore::normalizeCacheProfile(QStringLiteral("")), QStringLiteral("fast"));
    QCOMPARE(PlaybackCore::normalizeCacheProfile(QStringLiteral("safer")), QStringLiteral("fast"));

    // Without a client nothing is built into a request.
    LivePlaybackController alone(nullptr);
    alone.playChannel(QStringLiteral("c1"));
    QCOMPARE(alone.state(), QStringLiteral("error"));
    StubBackend::settle(50);
    // The first controller never got a picture in this test, so zero holds for both controllers.
    QCOMPARE(env.stub.requestCount("POST", "/me/live/c1/health"), 0);
}

void PlaybackHealthTest::rendererBackendName_data()
{
    QTest::addColumn<QByteArray>("effective");
    QTest::addColumn<QByteArray>("rhi");
    QTest::addColumn<QString>("name");
    // Both variables are set here and the first one wins, trimmed and in lower case. In the other
    // rows a null QByteArray() stands for a variable that is not set at all.
    QTest::newRow("effective") << QByteArray(" D3D11 ") << QByteArray("opengl") << "d3d11";
    QTest::newRow("rhi when effective unset") << QByteArray() << QByteArray("  OpenGL ") << "opengl";
    QTest::newRow("neither") << QByteArray() << QByteArray() << "unknown";
}

void PlaybackHealthTest::rendererBackendName()
{
    QFETCH(QByteArray, effective);
    QFETCH(QByteArray, rhi);
    QFETCH(QString, name);
    const auto set = [](const char *key, const QByteArray &value) {
        // Null and empty differ here: null removes the variable, while an empty value would set it
        // to an empty string.
        if (value.isNull())
            qunsetenv(key);
        else
            qputenv(key, value);
    };
    set("CORVALE_GRAPHICS_BACKEND_EFFECTIVE", effective);
    set("QSG_RHI_BACKEND", rhi);
    QCOMPARE(PlaybackCore::graphicsBackendName(), name);
    // init() restores only the other variable, so this one is removed here to keep it from
    // reaching later tests.
    qunsetenv("QSG_RHI_BACKEND");
}

// Creates a QCoreApplication without a GUI, enough for the event loop that requests and the QTRY
// macros need. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(PlaybackHealthTest)
#include "playback_health_test.moc"
