// End to end with the demo backend and Debian's libVLC under Xvfb: a movie resolved through the
// backend plays with the Turkish audio track chosen and lists its subtitle; a live channel whose
// stream ends walks the fallback ladder to "error", and the backend logs the failure report; a
// live channel whose server answers 503 for a while comes back by itself once it answers again.

#include "api/ApiClient.h"
#include "playback/LivePlaybackController.h"
#include "playback/VodPlaybackController.h"
#include "tests/support/devserver_fixture.h"
#include "tests/support/playback_media.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QSettings>

using namespace playbackmedia;

class PlaybackDevserverTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_server.stop(); }
    void movieWithTurkishAudioAndSubtitle();
    void endingLiveStreamWalksTheLadder();
    void outageEndsInPlayingAgain_data();
    void outageEndsInPlayingAgain();
    void theEndOfAFilm();

private:
    QVariantMap firstPlayable(const QVariantList &items, int skip = 0) const;
    QList<QJsonObject> healthLog() const;

    QTemporaryDir m_dir;
    DevServer m_server;
    std::unique_ptr<ApiClient> m_api;
};

void PlaybackDevserverTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    QVERIFY(m_dir.isValid());
    QVERIFY2(!DevServer::binary().isEmpty(), "CORVALE_DEVSERVER is not set");
    const QStringList options{"--channels", "40", "--movies", "40", "--series", "4", "--quiet"};
    QVERIFY2(m_server.start(m_dir.path(), options), m_server.output().constData());
    const QJsonObject session = m_server.signUp();
    QVERIFY2(!session.value("accessToken").toString().isEmpty(), "no session from the demo backend");

    m_api = std::make_unique<ApiClient>();
    m_api->setApiBaseUrl(m_server.base);
    m_api->setAccessToken(session.value("accessToken").toString());
    QSignalSpy live(m_api.get(), &ApiClient::liveChannelsChanged);
    QSignalSpy movies(m_api.get(), &ApiClient::moviesChanged);
    m_api->fetchLiveCatalog(1, 300);
    m_api->fetchMovieCatalog(1, 18);
    QVERIFY(live.count() || live.wait(10000));
    QVERIFY(movies.count() || movies.wait(10000));
}

// Real libVLC at the end of the demo film: Space plays it again from the start, and a track
// switched in its last second, or after it ended, does not start it from 00:00.
void PlaybackDevserverTest::theEndOfAFilm()
{
    const QVariantMap movie = firstPlayable(m_api->movies());
    QVERIFY(!movie.isEmpty());
    VideoWindow video;
    QVERIFY(video.create(QSize(480, 270)));
    VodPlaybackController controller(m_api.get());
    video.bind(controller);
    QStringList states;
    double lowestAfterSwitch = 1e9;
    bool switched = false;
    connect(&controller, &VodPlaybackController::stateChanged, this, [&] { states << controller.state(); });
    connect(&controller, &VodPlaybackController::positionSecondsChanged, this, [&] {
        if (switched && controller.positionSeconds() > 0)
            lowestAfterSwitch = std::min(lowestAfterSwitch, controller.positionSeconds());
    });
    controller.playVod(QStringLiteral("movie"), movie.value("id").toString());
    QTRY_VERIFY_WITH_TIMEOUT(controller.state() == QLatin1String("playing") && controller.durationSeconds() > 10,
                             30000);
    const double duration = controller.durationSeconds();

    controller.seekTo(duration - 3);
    QTRY_VERIFY2_WITH_TIMEOUT(controller.state() == QLatin1String("ended"), qPrintable(states.join(',')), 15000);
    QCOMPARE(controller.positionSeconds(), duration);
    controller.togglePause();
    QTRY_VERIFY2_WITH_TIMEOUT(controller.state() == QLatin1String("playing"), qPrintable(states.join(',')), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(controller.positionSeconds() > 0.2, 10000);
    QVERIFY2(controller.positionSeconds() < 5, qPrintable(QString::number(controller.positionSeconds())));

    // The other track in the last second.
    controller.seekTo(duration - 2.5);
    QTRY_VERIFY_WITH_TIMEOUT(controller.positionSeconds() >= duration - 1.2, 10000);
    const QString other = controller.selectedAudioTrackId() == QLatin1String("tur") ? QStringLiteral("eng")
                                                                                     : QStringLiteral("tur");
    switched = true;
    states.clear();
    controller.selectAudioTrack(other);
    QTRY_VERIFY2_WITH_TIMEOUT(controller.state() == QLatin1String("ended"), qPrintable(states.join(',')), 15000);
    QCOMPARE(controller.selectedAudioTrackId(), other);
    QVERIFY2(lowestAfterSwitch >= duration - 5, qPrintable(QString::number(lowestAfterSwitch)));

    // And once it has ended: it stays at its end with the new track.
    states.clear();
    controller.selectAudioTrack(other == QLatin1String("tur") ? QStringLiteral("eng") : QStringLiteral("tur"));
    QTRY_VERIFY_WITH_TIMEOUT(controller.selectedAudioTrackId() != other, 10000);
    QTest::qWait(500);
    QCOMPARE(controller.state(), QStringLiteral("ended"));
    QVERIFY2(lowestAfterSwitch >= duration - 5, qPrintable(QString::number(lowestAfterSwitch)));
    controller.stop();
}

QVariantMap PlaybackDevserverTest::firstPlayable(const QVariantList &items, int skip) const
{
    for (const QVariant &item : items) {
        const QVariantMap record = item.toMap();
        if (record.value("playbackAllowed").toBool() && !record.value("streamUrl").toString().isEmpty()
            && skip-- <= 0)
            return record;
    }
    return {};
}

QList<QJsonObject> PlaybackDevserverTest::healthLog() const
{
    QList<QJsonObject> lines;
    QFile file(m_dir.filePath(QStringLiteral("health.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    }
    return lines;
}

void PlaybackDevserverTest::movieWithTurkishAudioAndSubtitle()
{
    const QVariantMap movie = firstPlayable(m_api->movies());
    QVERIFY(!movie.isEmpty());
    const QString id = movie.value("id").toString();

    VideoWindow video;
    QVERIFY(video.create(QSize(480, 270)));
    QStringList states; // outlives the controller, whose destruction still reports "idle"
    VodPlaybackController controller(m_api.get());
    connect(&controller, &VodPlaybackController::stateChanged, this, [&] { states << controller.state(); });
    video.bind(controller);
    controller.playVod(QStringLiteral("movie"), id);
    QCOMPARE(controller.activeTitle(), movie.value("title").toString().trimmed());
    QTRY_VERIFY2_WITH_TIMEOUT(controller.state() == QLatin1String("playing"), qPrintable(states.join(',')), 30000);

    // The backend selects English; the client asked again for the Turkish track and plays that.
    QCOMPARE(controller.selectedAudioTrackId(), QStringLiteral("tur"));
    QCOMPARE(controller.audioTracks().size(), 2);
    QVERIFY2(controller.core().resolvedSource().value("url").toString().endsWith(QLatin1String("audio=tur")),
             qPrintable(controller.core().resolvedSource().value("url").toString()));
    QVERIFY(!controller.diagnosticsSessionId().isEmpty());

    // libVLC lists the movie's subtitle; choosing it shows it selected.
    QTRY_VERIFY_WITH_TIMEOUT(!controller.subtitleTracks().isEmpty(), 10000);
    const QVariantMap subtitle = controller.subtitleTracks().first().toMap();
    QVERIFY(!subtitle.value("title").toString().isEmpty());
    controller.selectSubtitleTrack(subtitle.value("id").toString());
    QCOMPARE(controller.selectedSubtitleTrackId(), subtitle.value("id").toString());
    QTRY_VERIFY_WITH_TIMEOUT(controller.positionSeconds() > 0.5, 10000);

    // The backend heard which track was chosen for this session.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QStringList events;
            for (const QJsonObject &line : healthLog()) {
                if (line.value("contentId").toString() == id)
                    events << line.value("report").toObject().value("event").toString();
            }
            return events.contains("audio-track-selected") && events.contains("session-created");
        }(),
        5000);
    controller.stop();
}

void PlaybackDevserverTest::endingLiveStreamWalksTheLadder()
{
    const QVariantMap channel = firstPlayable(m_api->liveChannels());
    QVERIFY(!channel.isEmpty());
    const QString id = channel.value("id").toString();
    const DevReply control = m_server.control(QJsonObject{{"liveEndsChannels", QJsonArray{id}}});
    QVERIFY2(control.status == 200, control.body.constData());

    VideoWindow video;
    QVERIFY(video.create(QSize(480, 270)));
    QStringList states;
    LivePlaybackController controller(m_api.get());
    connect(&controller, &LivePlaybackController::stateChanged, this,
            [&] { states << controller.state(); });
    video.bind(controller);
    controller.playChannel(id);
    QTRY_COMPARE_WITH_TIMEOUT(controller.state(), QStringLiteral("error"), 90000);
    QVERIFY2(states.contains(QStringLiteral("playing")), qPrintable(states.join(',')));
    QCOMPARE(controller.lastError(), QStringLiteral("Canli yayin sona erdi."));
    // libVLC's Stopped after the end does not hide the failure.
    QTest::qWait(500);
    QCOMPARE(controller.state(), QStringLiteral("error"));

    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QJsonObject &line : healthLog()) {
                const QJsonObject report = line.value("report").toObject();
                if (line.value("contentId").toString() == id && report.value("event") == QLatin1String("failed")
                    && report.value("openErrorCode") == QLatin1String("fallback-exhausted")
                    && report.value("errorMessage") == QLatin1String("Canli yayin sona erdi."))
                    return true;
            }
            return false;
        }(),
        5000);
    // Its "playing" report came first, with the time to the first picture.
    bool playingReported = false;
    for (const QJsonObject &line : healthLog()) {
        const QJsonObject report = line.value("report").toObject();
        if (line.value("contentId").toString() == id && report.value("event") == QLatin1String("playing"))
            playingReported = report.value("detail").toObject().value("ttffMs").toInt() > 0;
    }
    QVERIFY(playingReported);
}

void PlaybackDevserverTest::outageEndsInPlayingAgain_data()
{
    // The pauses a tenth of the product's (1, 2, 4, 8, 15, 30 s): a 60 s outage here is one of 6 s,
    // long enough to reach the last pause, which then repeats.
    QTest::addColumn<int>("outageMs");
    QTest::addColumn<int>("backWithinMs"); // from the stream answering again to its picture
    QTest::addColumn<int>("channel");
    QTest::newRow("5 s") << 5000 << 5000 << 1;
    QTest::newRow("60 s, pauses shortened") << 6000 << 3000 + 4000 << 2;
}

void PlaybackDevserverTest::outageEndsInPlayingAgain()
{
    QFETCH(int, outageMs);
    QFETCH(int, backWithinMs);
    QFETCH(int, channel);
    const QVariantMap record = firstPlayable(m_api->liveChannels(), channel);
    QVERIFY(!record.isEmpty());
    const QString id = record.value("id").toString();

    VideoWindow video;
    QVERIFY(video.create(QSize(480, 270)));
    QStringList states;
    int longestCountdown = 0;
    int lastAttempt = 0;
    LivePlaybackController controller(m_api.get());
    controller.setReconnectDelaysMs({100, 200, 400, 800, 1500, 3000});
    connect(&controller, &LivePlaybackController::stateChanged, this, [&] { states << controller.state(); });
    connect(&controller, &LivePlaybackController::reconnectSecondsLeftChanged, this,
            [&] { longestCountdown = std::max(longestCountdown, controller.reconnectSecondsLeft()); });
    connect(&controller, &LivePlaybackController::reconnectAttemptChanged, this,
            [&] { lastAttempt = std::max(lastAttempt, controller.reconnectAttempt()); });
    video.bind(controller);
    controller.playChannel(id);
    QTRY_VERIFY_WITH_TIMEOUT(controller.state() == QLatin1String("playing") && shareOf(video.grab(), QColor(40, 40, 40)) < 0.5,
                             30000);

    // The server answers 503 for everything of the live streams.
    DevReply control = m_server.control(QJsonObject{{"fault", "/media/live/*=503"}});
    QVERIFY2(control.status == 200, control.body.constData());
    QElapsedTimer outage;
    outage.start();
    // The ladder ends and the reconnect begins, with its notice, not the ladder's last word.
    QTRY_VERIFY_WITH_TIMEOUT(controller.reconnectAttempt() > 0, 30000);
    const qint64 ladderMs = outage.elapsed();
    QCOMPARE(controller.state(), QStringLiteral("error"));
    QTest::qWait(std::max<qint64>(0, outageMs - outage.elapsed()));
    control = m_server.control(QJsonObject{{"clearFaults", true}});
    QVERIFY2(control.status == 200, control.body.constData());
    QElapsedTimer back;
    back.start();

    QTRY_VERIFY2_WITH_TIMEOUT(controller.state() == QLatin1String("playing") && controller.reconnectAttempt() == 0,
                              qPrintable(states.join(',')), backWithinMs);
    const qint64 backMs = back.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(shareOf(video.grab(), QColor(40, 40, 40)) < 0.5, 5000);
    qInfo("outage %d ms: the ladder ended after %lld ms, %d tries, playing %lld ms after the stream came back",
          outageMs, ladderMs, lastAttempt, backMs);
    QVERIFY(longestCountdown >= 1); // the countdown showed
    // libVLC takes a while over each failing open, so the tries are fewer than the pauses allow.
    if (outageMs > 5000)
        QVERIFY2(lastAttempt >= 3, "the long outage went on to the backend's source");

    // The backend heard it in order: playing, one failure per failed try, then recovered.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QStringList events;
            for (const QJsonObject &line : healthLog()) {
                if (line.value("contentId").toString() == id)
                    events << line.value("report").toObject().value("event").toString();
            }
            return !events.isEmpty() && events.last() == QLatin1String("recovered");
        }(),
        5000);
    QStringList events;
    for (const QJsonObject &line : healthLog()) {
        const QJsonObject report = line.value("report").toObject();
        if (line.value("contentId").toString() != id)
            continue;
        events << report.value("event").toString();
        if (report.value("event") == QLatin1String("failed"))
            QVERIFY2(report.value("nativeState") == QLatin1String("terminal-failure")
                         || report.value("nativeState") == QLatin1String("resolve-failed"),
                     qPrintable(report.value("nativeState").toString()));
    }
    QCOMPARE(events.first(), QStringLiteral("playing"));
    QCOMPARE(events.count(QStringLiteral("playing")), 1);
    QCOMPARE(events.count(QStringLiteral("recovered")), 1);
    QVERIFY2(events.count(QStringLiteral("failed")) >= 1, qPrintable(events.join(',')));
    controller.stop();
}

int main(int argc, char **argv)
{
    return runTest<PlaybackDevserverTest>(argc, argv);
}

#include "playback_devserver_test.moc"
