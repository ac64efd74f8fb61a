// End to end on Debian's libVLC under Xvfb: a live channel from the catalogue plays moving video into a
// real NativeVideoSurface, and a movie resolved by the backend plays to its end.

#include "api/ApiClient.h"
#include "playback/LivePlaybackController.h"
#include "playback/VodPlaybackController.h"
#include "tests/support/playback_media.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>

using namespace playbackmedia;

namespace {

// Every value the state property takes, in order.
template <typename C>
QStringList *recordStates(C &controller)
{
    // The list lives on the heap because the lambdas outlast this call. It is deleted with the
    // controller, so callers may read it only while the controller exists.
    auto *states = new QStringList;
    // The state is read when the signal arrives, and whatever it was before this connection is not
    // recorded. The tests rely on that when they expect the first entry to be the first change
    // after play.
    QObject::connect(&controller, &C::stateChanged, &controller, [states, &controller] {
        states->append(controller.state());
    });
    QObject::connect(&controller, &QObject::destroyed, [states] { delete states; });
    return states;
}

} // namespace

class PlaybackE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void liveChannelPlaysMovingVideo();
    void movieResolvedByTheBackendPlaysToItsEnd();

private:
    void keepScreenshot(const QImage &image, const QString &name);

    QTemporaryDir m_dir;
    QByteArray m_liveTs;
    QByteArray m_movie;
    // Declared before m_api, so the client is destroyed first, while the server it talks to still
    // exists.
    StubBackend m_stub;
    std::unique_ptr<ApiClient> m_api;
};

void PlaybackE2eTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    QVERIFY(m_dir.isValid());
    m_liveTs = makeLiveTs(m_dir, 20);
    m_movie = makeMovie(m_dir, 2.0);
    // Stops here if the media could not be made, instead of letting the playback tests run into
    // their long timeouts.
    QVERIFY(!m_liveTs.isEmpty());
    QVERIFY(!m_movie.isEmpty());

    QVERIFY(m_stub.start());
    m_stub.setFallback(StubBackend::json(QByteArray("{}")));
    m_stub.on("GET", QStringLiteral("/media/live.ts"), liveReply(m_liveTs, 20));
    m_stub.on("GET", QStringLiteral("/media/movie.mp4"), fileReply(m_movie, "video/mp4"));
    // The id is what the live test passes to playChannel, and the title is what it expects back
    // from activeTitle. The stream address leads back to this same stub.
    const QJsonObject channel{{"id", "trt-1"},
                              {"title", "Deneme Kanalı"},
                              {"streamUrl", m_stub.baseUrl(QStringLiteral("/media/live.ts"))},
                              {"transport", "mpegts"}};
    m_stub.on("GET", QStringLiteral("/me/catalog/live"),
              StubBackend::json(QJsonObject{{"items", QJsonArray{channel}}, {"total", 1}}));
    // The path carries the kind and id that the movie test gives to playVod, and the session id is
    // compared there once the film has ended.
    m_stub.on("GET", QStringLiteral("/me/native/vod/movie/m-42/playback"),
              StubBackend::json(QJsonObject{{"url", m_stub.baseUrl(QStringLiteral("/media/movie.mp4"))},
                                            {"diagnosticsSessionId", "e2e-session"},
                                            {"deliveryMode", "direct"}}));

    m_api = std::make_unique<ApiClient>();
    m_api->setApiBaseUrl(m_stub.baseUrl());
    m_api->setAccessToken(QStringLiteral("tok"));
    // The spy has to exist before the fetch. Its wait counts only signals that arrive during the
    // wait, so this relies on the reply coming through the event loop.
    QSignalSpy loaded(m_api.get(), &ApiClient::liveChannelsChanged);
    m_api->fetchLiveCatalog(1, 300);
    QVERIFY(loaded.wait(5000));
    QCOMPARE(m_api->liveChannels().size(), 1);
}

// The result of the save is ignored, so a folder that cannot be written does not fail the test. A
// later run overwrites the same names, such as playback-e2e-live-a.png.
void PlaybackE2eTest::keepScreenshot(const QImage &image, const QString &name)
{
    // Left in the test's working folder, to look at when a picture check fails.
    image.save(QStringLiteral("playback-e2e-%1.png").arg(name));
}

void PlaybackE2eTest::liveChannelPlaysMovingVideo()
{
    // Declared before the controller, so the controller is destroyed while the window it is bound
    // to still stands.
    VideoWindow video;
    QVERIFY(video.create(QSize(640, 360)));
    LivePlaybackController controller(m_api.get());
    QStringList *states = recordStates(controller);
    video.bind(controller);

    controller.playChannel(QStringLiteral("trt-1"));
    // No event loop has run since the call, so playChannel itself must have set this state before
    // returning.
    QCOMPARE(controller.state(), QStringLiteral("opening"));
    QTRY_COMPARE_WITH_TIMEOUT(controller.state(), QStringLiteral("playing"), 20000);
    QCOMPARE(states->first(), QStringLiteral("opening"));
    // An error that playback recovered from would not show in the current state, only in the
    // recorded list.
    QVERIFY2(!states->contains(QStringLiteral("error")), qPrintable(states->join(',')));
    QVERIFY(controller.lastError().isEmpty());
    QCOMPARE(controller.activeTitle(), QStringLiteral("Deneme Kanalı"));

    // The position advances; a live stream has no duration.
    QTRY_VERIFY_WITH_TIMEOUT(controller.positionSeconds() > 0.3, 10000);
    // Measured from here, so a clock that stops after the first frames fails: from 0.35 s it must
    // pass 1.15 s.
    const double first = controller.positionSeconds();
    QTRY_VERIFY_WITH_TIMEOUT(controller.positionSeconds() > first + 0.8, 10000);
    QCOMPARE(controller.durationSeconds(), 0.0);
    QCOMPARE(controller.paused(), false);

    // The surface shows the moving picture: neither the placeholder nor the empty child window.
    const QImage a = video.grab();
    QTest::qWait(600);
    const QImage b = video.grab();
    keepScreenshot(a, QStringLiteral("live-a"));
    keepScreenshot(b, QStringLiteral("live-b"));
    QCOMPARE(a.size(), QSize(640, 360));
    // Two different backgrounds are ruled out, since a surface without video could show either
    // one.
    QVERIFY2(shareOf(a, QColor(0x12, 0x12, 0x12)) < 0.3, "the placeholder is showing");
    QVERIFY2(shareOf(a, QColor(8, 10, 16)) < 0.3, "the child window is empty");
    QVERIFY2(distinctColours(a) > 30, "no picture");
    QVERIFY2(changedShare(a, b) > 0.01, "the picture does not move");
    QVERIFY(controller.positionSeconds() > first);

    controller.stop();
    QCOMPARE(controller.state(), QStringLiteral("idle"));
    // Gives late player events time to arrive; none of them may move the state away from idle.
    QTest::qWait(200);
    QCOMPARE(controller.state(), QStringLiteral("idle"));
}

void PlaybackE2eTest::movieResolvedByTheBackendPlaysToItsEnd()
{
    VideoWindow video;
    QVERIFY(video.create(QSize(480, 270)));
    VodPlaybackController controller(m_api.get());
    QStringList *states = recordStates(controller);
    video.bind(controller);

    controller.playVod(QStringLiteral("movie"), QStringLiteral("m-42"), QString());
    // The stream address has to come from the backend first, so the state straight after the call
    // is not yet opening.
    QCOMPARE(controller.state(), QStringLiteral("resolving"));
    QTRY_COMPARE_WITH_TIMEOUT(controller.state(), QStringLiteral("ended"), 30000);
    // A two-second film can pass through playing between two polls, so this is checked in the
    // recorded list.
    QVERIFY2(states->contains(QStringLiteral("playing")), qPrintable(states->join(',')));
    QCOMPARE(controller.diagnosticsSessionId(), QStringLiteral("e2e-session"));
    // The film was made 2.0 seconds long; the range allows for the container reporting slightly
    // more or less.
    QVERIFY2(controller.durationSeconds() > 1.5 && controller.durationSeconds() < 2.5,
             qPrintable(QString::number(controller.durationSeconds())));
    QCOMPARE(controller.positionSeconds(), controller.durationSeconds());
    QCOMPARE(controller.paused(), true);
    // libVLC's Stopped follows the end within milliseconds; the end stays on screen.
    QTest::qWait(500);
    QCOMPARE(controller.state(), QStringLiteral("ended"));
    QCOMPARE(states->last(), QStringLiteral("ended"));
    // The backend heard of the session.
    QVERIFY(m_stub.waitForRequests("POST", QStringLiteral("/me/vod/movie/m-42/health"), 1));
    // Only the first report is read, so later events on the same path do not matter.
    QCOMPARE(m_stub.requests("POST", QStringLiteral("/me/vod/movie/m-42/health")).first().json().value("event").toString(),
             QStringLiteral("session-created"));
}

int main(int argc, char **argv)
{
    return runTest<PlaybackE2eTest>(argc, argv);
}

#include "playback_e2e_test.moc"
