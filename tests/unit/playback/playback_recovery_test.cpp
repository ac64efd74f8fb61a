// The fallback ladders: refused play, no media object, error events, low-buffer stalls and end of
// stream, each walked to its final code and message; and retryCurrent.

#include "tests/support/playback_fixture.h"

using namespace playbacktest;

namespace {

const QString kC1Url = QStringLiteral("http://media.invalid/c1.ts");
// Tests compare these lists as a whole, so number and order of the options matter. The decoder
// option sits at index 2, and tests that care only about hardware or software read
// `mediaOptions(i).value(2)`.
const QStringList kFastLive{":network-caching=400", ":file-caching=300", ":avcodec-hw=any"};
const QStringList kSafeLive{":network-caching=1000", ":file-caching=800", ":avcodec-hw=any"};

// The last terminal-failure report the stub received on a path.
QJsonObject lastReport(const StubBackend &stub, const QString &path)
{
    // Reports are posted over HTTP and may not have arrived yet. An empty object then yields an
    // empty string for each field, so callers can poll this inside QTRY_COMPARE until the expected
    // value appears.
    const QList<StubBackend::Request> requests = stub.requests("POST", path);
    return requests.isEmpty() ? QJsonObject() : requests.last().json();
}

QStringList lastOptions(Env &env)
{
    // The fake keeps media in order of creation, so the newest one is at count - 1. At least one
    // media must have been opened: with none, the index passed on would be -1.
    const int count = env.fake.state().value("media").toArray().size();
    return env.fake.mediaOptions(count - 1);
}

} // namespace

// Each test builds its own Env (stub backend, fake libVLC, ApiClient) and then a controller on top
// of it. That order matters: the controller holds a raw pointer to `env.api` and must be destroyed
// first. Tests drive the controller by raising player events and check state, error text and media
// options directly, but wait for anything that travels over HTTP, such as resolutions and health
// reports.
class PlaybackRecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initIdentity(); }
    // Qt Test runs this after each test function and each data row, when the locals of the test
    // are already gone. A libVLC object left behind is therefore reported against the test that
    // leaked it.
    void cleanup() { verifyLibVlcReleased(); }

    void liveRefusedPlayEndsFallbackExhausted();
    void vodRefusedPlayReResolvesOnceThenExhausts();
    void missingMediaObject_data();
    void missingMediaObject();
    void fourVodErrorEventsInARow();
    void vodReResolveResumesAtSavedPosition();
    void liveErrorInSoftwareWithoutStallsExhausts();
    void liveSecondErrorRestartsWithSafeProfile();
    void lowBufferStalls_data();
    void lowBufferStalls();
    void safeProfileStallsOnlyNotify();
    void firstFillIsNoStall();
    void liveEndOfStreamReportsFailure();
    void retryCurrentKeepsLiveProfile();
    void retryCurrentReplaysVod();
};

// No event is raised here: the refusal comes back from the play call itself, so both attempts and
// the final error happen inside playChannel() and can be checked without waiting.
void PlaybackRecoveryTest::liveRefusedPlayEndsFallbackExhausted()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", kC1Url)}));
    env.fake.setPlayResult(-1);
    LivePlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));

    // Hardware, then software on the same source, then no further candidate.
    QCOMPARE(env.fake.calls("libvlc_media_player_play").size(), 2);
    QCOMPARE(env.fake.mediaOptions(0), kFastLive);
    // Only the decoder option differs from the first attempt. The software step keeps the "fast"
    // cache values, because a refused play says nothing about buffering.
    QCOMPARE(env.fake.mediaOptions(1), (QStringList{":network-caching=400", ":file-caching=300", ":avcodec-hw=none"}));
    QCOMPARE(c.state(), QStringLiteral("error"));
    QCOMPARE(c.lastError(), QStringLiteral("libVLC medya oynatici acilamadi."));
    QCOMPARE(c.decoderMode(), QStringLiteral("software"));
    QCOMPARE(c.busy(), false);
    QCOMPARE(c.paused(), true);
    // The state is already final at this point, but the report still has to reach the stub, so the
    // test waits before reading it.
    QVERIFY(env.stub.waitForRequests("POST", "/me/live/c1/health", 1));
    const QJsonObject report = lastReport(env.stub, "/me/live/c1/health");
    QCOMPARE(report.value("event").toString(), QStringLiteral("failed"));
    QCOMPARE(report.value("openErrorCode").toString(), QStringLiteral("fallback-exhausted"));
    QCOMPARE(report.value("errorMessage").toString(), QStringLiteral("libVLC medya oynatici acilamadi."));
}

// The VOD ladder has one rung more than the live one: when hardware and software both fail, the
// backend is asked once for a fresh source and both decoders are tried again. That gives 2
// resolutions and 4 media, at indices 0 to 3.
void PlaybackRecoveryTest::vodRefusedPlayReResolvesOnceThenExhausts()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    env.fake.setPlayResult(-1);
    VodPlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playVod(QStringLiteral("movie"), QStringLiteral("m1"), QStringLiteral("Film"));
    QTRY_COMPARE(c.state(), QStringLiteral("error"));

    // Each resolved source: hardware, then software; one re-resolve between them.
    QCOMPARE(env.stub.requestCount("GET", "/me/native/vod/movie/m1/playback"), 2);
    QStringList decoders;
    for (int i = 0; i < 4; ++i)
        decoders << env.fake.mediaOptions(i).value(2);
    QCOMPARE(decoders, (QStringList{":avcodec-hw=any", ":avcodec-hw=none", ":avcodec-hw=any", ":avcodec-hw=none"}));
    // VOD opens with larger caches than either live profile, 1200 and 1000 against 400 and 300 for
    // "fast" live.
    QCOMPARE(env.fake.mediaOptions(0).mid(0, 2), (QStringList{":network-caching=1200", ":file-caching=1000"}));
    QCOMPARE(c.lastError(), QStringLiteral("libVLC medya oynatici VOD akisini acamadi."));
    // Earlier reports of the same playback use this path too. Waiting for the third makes the last
    // one received the final failure and not one of its predecessors.
    QVERIFY(env.stub.waitForRequests("POST", "/me/vod/movie/m1/health", 3));
    const QJsonObject report = lastReport(env.stub, "/me/vod/movie/m1/health");
    QCOMPARE(report.value("event").toString(), QStringLiteral("playback-failed"));
    QCOMPARE(report.value("openErrorCode").toString(), QStringLiteral("vod-reresolve-exhausted"));
}

void PlaybackRecoveryTest::missingMediaObject_data()
{
    QTest::addColumn<bool>("vod");
    // Number of VOD playback GETs the row expects. The live row takes its URL from the loaded
    // catalogue, hence 0; the VOD row makes the first resolution plus the single re-resolve, hence
    // 2.
    QTest::addColumn<int>("resolutions");
    QTest::addColumn<QString>("code");
    QTest::newRow("live") << false << 0 << "fallback-exhausted";
    QTest::newRow("vod") << true << 2 << "vod-reresolve-exhausted";
}

void PlaybackRecoveryTest::missingMediaObject()
{
    QFETCH(bool, vod);
    QFETCH(int, resolutions);
    QFETCH(QString, code);
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", kC1Url)}));
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    // The failure has to outlast the first attempt: the "vod" row resolves twice and must still
    // end without a single play call.
    env.fake.failMediaNew(-1);
    // This controller type accepts both playVod() and playChannel(), so one object serves both
    // rows.
    VodPlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    if (vod)
        c.playVod(QStringLiteral("movie"), QStringLiteral("m1"));
    else
        c.playChannel(QStringLiteral("c1"));
    QTRY_COMPARE(c.state(), QStringLiteral("error"));
    QCOMPARE(c.lastError(), QStringLiteral("libVLC medya nesnesi olusturulamadi."));
    QCOMPARE(env.stub.requestCount("GET", "/me/native/vod/movie/m1/playback"), resolutions);
    const QString path = vod ? QStringLiteral("/me/vod/movie/m1/health") : QStringLiteral("/me/live/c1/health");
    // Polls for the code and not for a number of requests, since other reports can arrive on the
    // same path before the terminal one.
    QTRY_COMPARE(lastReport(env.stub, path).value("openErrorCode").toString(), code);
    QVERIFY(env.fake.calls("libvlc_media_player_play").isEmpty());
}

void PlaybackRecoveryTest::fourVodErrorEventsInARow()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    // The fake takes milliseconds and the controller reports seconds, so 42000 becomes 42.0. The
    // position must be read before the first error, because the later re-resolve resumes from this
    // saved value.
    env.fake.setTime(0, 42000);
    env.raise(0, kBuffering, 50); // polls: position 42 s
    QCOMPARE(c.positionSeconds(), 42.0);

    // 1: the same source again, in software.
    env.raise(0, kError);
    QCOMPARE(c.lastError(), QStringLiteral("Hardware decode fallback tetiklendi."));
    QCOMPARE(c.decoderMode(), QStringLiteral("software"));
    QCOMPARE(env.fake.mediaOptions(1).value(2), QStringLiteral(":avcodec-hw=none"));
    // The count is still 1: the software step reuses the URL already resolved and does not go back
    // to the backend.
    QCOMPARE(env.stub.requestCount("GET", "/me/native/vod/movie/m1/playback"), 1);

    // 2: one re-resolve, back on hardware, to resume where the picture was.
    env.raise(0, kError);
    QCOMPARE(c.state(), QStringLiteral("resolving"));
    QCOMPARE(c.lastError(), QStringLiteral("libVLC VOD akisini acamadi."));
    QCOMPARE(c.decoderMode(), QStringLiteral("hardware"));
    QCOMPARE(c.core().pendingSeekSeconds(), 42.0);
    // The second resolution is an HTTP round trip, so "opening" has to be awaited. The next error
    // must hit the new media, otherwise it would not test the third rung.
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    QCOMPARE(env.stub.requestCount("GET", "/me/native/vod/movie/m1/playback"), 2);
    QCOMPARE(env.fake.mediaOptions(2).value(2), QStringLiteral(":avcodec-hw=any"));

    // 3: the new source in software.
    env.raise(0, kError);
    QCOMPARE(env.fake.mediaOptions(3).value(2), QStringLiteral(":avcodec-hw=none"));
    QCOMPARE(c.state(), QStringLiteral("opening"));

    // 4: nothing left.
    env.raise(0, kError);
    QCOMPARE(c.state(), QStringLiteral("error"));
    QCOMPARE(c.lastError(), QStringLiteral("libVLC VOD akisini acamadi."));
    QTRY_COMPARE(lastReport(env.stub, "/me/vod/movie/m1/health").value("openErrorCode").toString(),
                 QStringLiteral("vod-reresolve-exhausted"));
    // Still 2 after the fourth error: the one re-resolve was spent on the second error and is not
    // granted again for the new source.
    QCOMPARE(env.stub.requestCount("GET", "/me/native/vod/movie/m1/playback"), 2);
}

// Climbs the first two rungs of the VOD ladder, software and then re-resolve, and lets the third
// media play in order to see the saved position used.
void PlaybackRecoveryTest::vodReResolveResumesAtSavedPosition()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    VodPlaybackController c(env.api.get());
    QVERIFY(startVod(env, c));
    env.fake.setTime(0, 42000);
    env.raise(0, kBuffering, 50);
    env.raise(0, kError);
    env.raise(0, kError);
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    // Cleared only after the new source is open, so that the seek counted below can come from the
    // Playing event alone.
    env.fake.clearCalls();
    env.stub.clearRequests();
    env.raise(0, kPlaying);
    QCOMPARE(c.state(), QStringLiteral("playing"));
    QVERIFY(c.lastError().isEmpty());
    const QJsonArray seeks = env.fake.calls("libvlc_media_player_set_time");
    // Exactly one seek is expected: the saved 42.0 s is sent as 42000 ms, and the pending target
    // then falls back to 0.
    QCOMPARE(seeks.size(), 1);
    QCOMPARE(seeks.at(0).toObject().value("value").toInt(), 42000);
    QCOMPARE(c.core().pendingSeekSeconds(), 0.0);
    // The picture after a recovery step is reported as "recovered" (a report of the
    // re-resolve itself may still have been on its way when the requests were cleared).
    QTRY_COMPARE(lastReport(env.stub, "/me/vod/movie/m1/health").value("event").toString(), QStringLiteral("recovered"));
}

// Two errors with a Playing event between them. The first counts one stall, the picture resets the
// count to 0, and so the second error finds no earlier stall to pair with. The safe-profile
// restart is skipped and the ladder moves to the next candidate, which this channel does not have.
void PlaybackRecoveryTest::liveErrorInSoftwareWithoutStallsExhausts()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", kC1Url)}));
    LivePlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));
    env.raise(0, kError); // hardware -> software
    QCOMPARE(c.decoderMode(), QStringLiteral("software"));
    env.raise(0, kPlaying); // the software picture starts: stalls forgotten
    QCOMPARE(c.core().stallCount(), 0);
    env.raise(0, kError);
    QCOMPARE(c.state(), QStringLiteral("error"));
    // The text announces the step to a sibling variant. With no sibling to open, it stays as the
    // message of the final error.
    QCOMPARE(c.lastError(), QStringLiteral("Kanal sonraki sibling varyanta dusuruldu."));
    QTRY_COMPARE(lastReport(env.stub, "/me/live/c1/health").value("openErrorCode").toString(),
                 QStringLiteral("fallback-exhausted"));
}

// The same two errors as in the test above, but without a picture between them. The stall counted
// by the first is still there, so the second makes two and restarts the channel with the larger
// caches instead of giving up.
void PlaybackRecoveryTest::liveSecondErrorRestartsWithSafeProfile()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", kC1Url)}));
    LivePlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));
    env.raise(0, kError); // hardware -> software counts one stall
    QCOMPARE(c.core().stallCount(), 1);
    env.raise(0, kError); // a second, forced stall within 30 s on "fast"
    QCOMPARE(c.state(), QStringLiteral("opening"));
    QCOMPARE(c.core().cacheProfile(), QStringLiteral("safe"));
    QVERIFY(c.core().restartPending());
    // The restart begins the decoder ladder afresh, although the error struck while decoding in
    // software.
    QCOMPARE(c.decoderMode(), QStringLiteral("hardware"));
    QVERIFY(c.lastError().isEmpty()); // the restart is a new playback
    QCOMPARE(lastOptions(env), kSafeLive);
    // Its picture is reported under the safe profile.
    env.stub.clearRequests();
    env.raise(0, kPlaying);
    QVERIFY(env.stub.waitForRequests("POST", "/me/live/c1/health", 1));
    const QJsonObject detail = lastReport(env.stub, "/me/live/c1/health").value("detail").toObject();
    QCOMPARE(detail.value("cacheProfile").toString(), QStringLiteral("safe"));
}

void PlaybackRecoveryTest::lowBufferStalls_data()
{
    QTest::addColumn<QList<qint64>>("stallTimes"); // ms after the Playing event
    QTest::addColumn<QList<double>>("percentages");
    QTest::addColumn<int>("stallCount");
    QTest::addColumn<bool>("restarted");
    // The gap of 1000 ms is still within the debounce, so the second low buffer is not counted.
    QTest::newRow("1 s apart count once") << QList<qint64>{1000, 2000} << QList<double>{3, 2} << 1 << false;
    // Two counted stalls within 30 s trigger the restart, which sets the count back to 0. The
    // value 4.9 lies just below the 5 % limit.
    QTest::newRow("2 s apart restart") << QList<qint64>{1000, 3000} << QList<double>{3, 4.9} << 0 << true;
    // The gap is 32100 - 1000 = 31100 ms, beyond the 30 s window. The older stall has lapsed and
    // the count is 1, not 2.
    QTest::newRow("31 s apart never two") << QList<qint64>{1000, 32100} << QList<double>{1, 1} << 1 << false;
    QTest::newRow("5 % is no stall") << QList<qint64>{1000, 3000} << QList<double>{5, 5} << 0 << false;
    // The event at 2000 is ignored, and the one at 2600 counts because it comes 1600 ms after the
    // stall at 1000. The debounce thus runs from the last counted stall: measured from the ignored
    // event, the gap would be only 600 ms.
    QTest::newRow("debounce, then two") << QList<qint64>{1000, 2000, 2600} << QList<double>{1, 1, 1} << 0 << true;
}

void PlaybackRecoveryTest::lowBufferStalls()
{
    QFETCH(QList<qint64>, stallTimes);
    QFETCH(QList<double>, percentages);
    QFETCH(int, stallCount);
    QFETCH(bool, restarted);
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", kC1Url)}));
    FakeClock clock;
    LivePlaybackController c(env.api.get());
    // Attached before the channel starts, so that the times of this playback come from the fake
    // clock and the gaps between stalls are exact.
    clock.attach(c);
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));
    const qint64 start = clock.ms;
    env.raise(0, kPlaying);
    // Without this complete fill the low percentages below would still belong to the initial
    // buffering and would not be counted.
    env.raise(0, kBuffering, 100); // the first fill
    for (int i = 0; i < stallTimes.size(); ++i) {
        // The times are offsets from the start and not from the previous event, so the clock is
        // set and not advanced.
        clock.ms = start + stallTimes[i];
        env.raise(0, kBuffering, percentages[i]);
    }
    QCOMPARE(c.core().cacheProfile(), restarted ? QStringLiteral("safe") : QStringLiteral("fast"));
    QCOMPARE(lastOptions(env), restarted ? kSafeLive : kFastLive);
    QCOMPARE(c.state(), restarted ? QStringLiteral("opening") : QStringLiteral("buffering"));
    QCOMPARE(c.core().stallCount(), stallCount);
    // The row at 5 % counts no stall and so has no message to check, and a restarted row is
    // already a new playback.
    if (!restarted && stallCount > 0)
        QCOMPARE(c.lastError(), QStringLiteral("Canli yayin tekrar buffer dolduruyor."));
}

void PlaybackRecoveryTest::safeProfileStallsOnlyNotify()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", kC1Url)}));
    FakeClock clock;
    LivePlaybackController c(env.api.get());
    clock.attach(c);
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));
    env.raise(0, kPlaying);
    env.raise(0, kBuffering, 100);
    // Here the steps add up: stalls at 1000 and 3000 ms, 2 s apart, which is what moves the
    // channel from "fast" to "safe".
    for (const int step : {1000, 2000}) {
        clock.ms += step;
        env.raise(0, kBuffering, 1);
    }
    QCOMPARE(c.core().cacheProfile(), QStringLiteral("safe"));
    // The restarted media has to show a picture and fill completely once more before its low
    // buffers count as stalls.
    env.raise(0, kPlaying);
    env.raise(0, kBuffering, 100);
    const int media = env.fake.state().value("media").toArray().size();
    // Four stalls 2 s apart all fall within one 30 s window, twice as many as restarted the "fast"
    // profile. On "safe" they only raise the count and set the message.
    for (int i = 0; i < 4; ++i) {
        clock.ms += 2000;
        env.raise(0, kBuffering, 1);
    }
    QCOMPARE(c.core().stallCount(), 4);
    QCOMPARE(c.lastError(), QStringLiteral("Canli yayin tekrar buffer dolduruyor."));
    QCOMPARE(env.fake.state().value("media").toArray().size(), media); // nothing reopened
    QCOMPARE(c.state(), QStringLiteral("buffering"));
}

// libVLC often reports Playing before its first buffering: that buffering is no stall, and the
// refill after a real stall returns to "playing" as no further Playing event comes.
void PlaybackRecoveryTest::firstFillIsNoStall()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", kC1Url)}));
    FakeClock clock;
    LivePlaybackController c(env.api.get());
    clock.attach(c);
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));
    env.raise(0, kPlaying);
    // The values 0 and 2 are below the 5 % limit and 2 s apart. Counted as stalls they would
    // already restart the channel, so this sequence fails visibly if the first fill is not exempt.
    for (const double percent : {0.0, 2.0, 60.0}) {
        clock.ms += 2000;
        env.raise(0, kBuffering, percent);
    }
    QCOMPARE(c.state(), QStringLiteral("buffering"));
    QCOMPARE(c.core().stallCount(), 0);
    QVERIFY(c.lastError().isEmpty());
    env.raise(0, kBuffering, 100);
    QCOMPARE(c.state(), QStringLiteral("playing"));

    clock.ms += 5000;
    env.raise(0, kBuffering, 1);
    QCOMPARE(c.state(), QStringLiteral("buffering"));
    QCOMPARE(c.core().stallCount(), 1);
    QCOMPARE(c.lastError(), QStringLiteral("Canli yayin tekrar buffer dolduruyor."));
    env.raise(0, kBuffering, 100);
    QCOMPARE(c.state(), QStringLiteral("playing"));
    QVERIFY(c.lastError().isEmpty());
    QCOMPARE(c.core().cacheProfile(), QStringLiteral("fast"));
}

void PlaybackRecoveryTest::liveEndOfStreamReportsFailure()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", kC1Url)}));
    LivePlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playChannel(QStringLiteral("c1"));
    env.raise(0, kPlaying);
    // Both events are raised before the queue is pumped, so Stopped comes right behind the end of
    // the stream. It must not replace the error state or its message.
    QVERIFY(env.fake.raiseEvent(0, kEndReached));
    QVERIFY(env.fake.raiseEvent(0, kStopped, 0, 3));
    env.pump();
    QCOMPARE(c.state(), QStringLiteral("error"));
    QCOMPARE(c.lastError(), QStringLiteral("Canli yayin sona erdi."));
    // Polling the player has to end with the playback, as no further position is of interest after
    // a terminal failure.
    QVERIFY(!c.core().pollTimerActive());
    QTRY_COMPARE(lastReport(env.stub, "/me/live/c1/health").value("openErrorCode").toString(),
                 QStringLiteral("fallback-exhausted"));
    const QJsonObject report = lastReport(env.stub, "/me/live/c1/health");
    QCOMPARE(report.value("event").toString(), QStringLiteral("failed"));
    QCOMPARE(report.value("nativeState").toString(), QStringLiteral("terminal-failure"));
    QCOMPARE(report.value("errorMessage").toString(), QStringLiteral("Canli yayin sona erdi."));
}

void PlaybackRecoveryTest::retryCurrentKeepsLiveProfile()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", kC1Url)}));
    FakeClock clock;
    LivePlaybackController c(env.api.get());
    clock.attach(c);
    c.setVideoSurfaceHandle(0, kHandle);

    // On "fast", a retry after a failure stays on "fast".
    c.playChannel(QStringLiteral("c1"));
    // For a live channel the end of the stream is a failure and leads to "error" in one step,
    // without going through the decoder ladder.
    env.raise(0, kEndReached);
    QCOMPARE(c.state(), QStringLiteral("error"));
    c.retryCurrent();
    QCOMPARE(c.state(), QStringLiteral("opening"));
    QCOMPARE(lastOptions(env), kFastLive);

    // After the safe-profile restart, a retry after a failure keeps "safe".
    env.raise(0, kPlaying);
    env.raise(0, kBuffering, 100);
    // Twice 2 s puts two counted stalls into the 30 s window, which switches the channel to
    // "safe".
    clock.ms += 2000;
    env.raise(0, kBuffering, 1);
    clock.ms += 2000;
    env.raise(0, kBuffering, 1);
    QCOMPARE(lastOptions(env), kSafeLive);
    env.raise(0, kEndReached);
    QCOMPARE(c.state(), QStringLiteral("error"));
    c.retryCurrent();
    QCOMPARE(c.state(), QStringLiteral("opening"));
    QCOMPARE(c.activeChannelId(), QStringLiteral("c1"));
    QCOMPARE(lastOptions(env), kSafeLive);
    QVERIFY(c.lastError().isEmpty());
}

// Uses up the whole VOD ladder and then checks that a retry starts a fresh one for the same kind,
// id and title.
void PlaybackRecoveryTest::retryCurrentReplaysVod()
{
    Env env;
    QVERIFY(env.start());
    env.onVod("episode", "e7", vodSource("http://media.invalid/e7.mp4"));
    VodPlaybackController c(env.api.get());
    c.setVideoSurfaceHandle(0, kHandle);
    c.playVod(QStringLiteral("episode"), QStringLiteral("e7"), QStringLiteral("Bölüm 7"));
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    env.raise(0, kError);
    env.raise(0, kError);
    // The second error started a re-resolve. The next two errors are meant for the new source, so
    // it has to be open first.
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    env.raise(0, kError);
    env.raise(0, kError);
    QCOMPARE(c.state(), QStringLiteral("error"));
    QCOMPARE(env.stub.requestCount("GET", "/me/native/vod/episode/e7/playback"), 2);

    c.retryCurrent();
    QCOMPARE(c.state(), QStringLiteral("resolving"));
    QVERIFY(c.lastError().isEmpty());
    QCOMPARE(c.activeContentKind(), QStringLiteral("episode"));
    QCOMPARE(c.activeContentId(), QStringLiteral("e7"));
    QCOMPARE(c.activeTitle(), QStringLiteral("Bölüm 7"));
    QTRY_COMPARE(c.state(), QStringLiteral("opening"));
    QCOMPARE(env.stub.requestCount("GET", "/me/native/vod/episode/e7/playback"), 3);
    // The failed ladder used media 0 to 3. Index 4 is the first one of the retry, and it is back
    // on hardware.
    QCOMPARE(env.fake.mediaOptions(4).value(2), QStringLiteral(":avcodec-hw=any"));
}

// The tests need an event loop for network replies and timers but no window, so the guiless main
// is enough. The class has Q_OBJECT in a .cpp file, which is why the generated .moc must be
// included at the end.
QTEST_GUILESS_MAIN(PlaybackRecoveryTest)
#include "playback_recovery_test.moc"
