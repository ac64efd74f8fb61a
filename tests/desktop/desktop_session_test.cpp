// The screen-saver hold and the MPRIS2 service as the desktop sees them, on a private session
// bus with small fake desktop services, while controllers play against the fake libVLC.

#include "app/DesktopIntegration.h"
#include "app/MediaSession.h"
#include "platform/SleepInhibitor.h"
#include "tests/desktop/BusCall.h"
#include "tests/desktop/FakeDesktopServices.h"
#include "tests/desktop/PrivateBus.h"
#include "tests/support/playback_fixture.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <thread>

using namespace playbacktest;
using corvale::DesktopIntegration;
using corvale::MediaSession;
using corvale::test::busCall;

namespace {

// These strings address the MPRIS calls below. Methods such as Next go to the player interface,
// while reading, setting and announcing properties all go through the standard Properties
// interface on the same object path.
const QString kMpris = QStringLiteral("org.mpris.MediaPlayer2.corvale");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProps = QStringLiteral("org.freedesktop.DBus.Properties");

// Asks the service again on every call and keeps nothing, so a QTRY_COMPARE around it, or around
// the two helpers below, polls the live state. When the call fails the map holds only "error", and
// a lookup of a real property then gives an invalid QVariant.
QVariantMap playerProperties()
{
    const QDBusMessage reply = busCall(kMpris, kPath, kProps, QStringLiteral("GetAll"), {kPlayer});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {{QStringLiteral("error"), reply.errorMessage()}};
    // The a{sv} reply arrives as a QDBusArgument still to be unpacked; qdbus_cast does that, where
    // a plain toMap() would give an empty map.
    return qdbus_cast<QVariantMap>(reply.arguments().value(0));
}

QVariant playerProperty(const QString &name)
{
    return playerProperties().value(name);
}

// Metadata is a map inside the property map, and the outer cast leaves it packed, so it needs a
// qdbus_cast of its own.
QVariantMap metadata()
{
    return qdbus_cast<QVariantMap>(playerProperty(QStringLiteral("Metadata")));
}

// True says only that the service replied without an error, within busCall's five seconds. What
// the method did to the controller has to be checked separately, usually with a QTRY.
bool callPlayer(const QString &method)
{
    return busCall(kMpris, kPath, kPlayer, method).type() == QDBusMessage::ReplyMessage;
}

// Every PlaybackStatus the service announced, in order.
class Announcements : public QObject
{
    Q_OBJECT
public:
    QStringList statuses;
    QList<double> volumes;
    bool listen()
    {
        // The empty service name accepts the signal from any sender on this path. The connection
        // is made by signature text, so the SLOT must keep matching the slot below and the
        // signal's string, map and string-list arguments.
        return corvale::test::serviceConnection().connect(QString(), kPath, kProps, QStringLiteral("PropertiesChanged"), this,
                                                          SLOT(changed(QString, QVariantMap, QStringList)));
    }
public slots:
    void changed(const QString &interface, const QVariantMap &values, const QStringList &)
    {
        // PropertiesChanged is one signal for all interfaces of the object; its first argument
        // names the interface whose properties changed.
        if (interface != kPlayer)
            return;
        // An announcement carries just the properties that changed, so each is looked for before
        // it is read; otherwise a volume change would add an empty status to the list.
        if (values.contains(QStringLiteral("PlaybackStatus")))
            statuses << values.value(QStringLiteral("PlaybackStatus")).toString();
        if (values.contains(QStringLiteral("Volume")))
            volumes << values.value(QStringLiteral("Volume")).toDouble();
    }
};

// playerctl, Debian's MPRIS client, run against our service; the event loop keeps turning meanwhile
// (the service answering it lives in this process).
struct Playerctl
{
    // Stays -1 when playerctl could not be started, so a check for 0 fails then too.
    int exitCode = -1;
    QString out;
    QString err;
};

Playerctl playerctl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=corvale")} + arguments);
    Playerctl result;
    if (!process.waitForStarted(5000))
        return result;
    QElapsedTimer waited;
    waited.start();
    // One long waitForFinished would block this thread, which also has to answer playerctl's D-Bus
    // calls, and each side would wait for the other. So the loop alternates: pending events first,
    // then a wait of at most 5 ms for the process.
    while (process.state() != QProcess::NotRunning && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        process.waitForFinished(5);
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    result.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return result;
}

QJsonObject channelWithLogo(const QString &id, const QString &logo)
{
    QJsonObject c = channel(id, QStringLiteral("http://media.invalid/%1.ts").arg(id));
    c.insert(QStringLiteral("logoUrl"), logo);
    return c;
}

} // namespace

// Each test builds what it needs as locals, and their order matters: backend, controllers,
// MediaSession, then DesktopIntegration. They are destroyed in reverse, so the integration goes
// before the session it was given, and the session before its controllers.
class DesktopSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initIdentity(); }

    void screenSaverIsHeldOnlyWhileVideoMoves();
    void quittingWhileTheHoldIsAskedForReleasesIt();
    void portalHoldsWhereNoScreenSaverAnswers();
    void mprisShowsAndDrivesWhatPlays();
    void playerctlDrivesLiveAndEpisodes();
    void withoutABusNothingIsOfferedAndNothingComplains();
};

void DesktopSessionTest::screenSaverIsHeldOnlyWhileVideoMoves()
{
    corvale::test::FakeScreenSaver saver;
    QVERIFY(saver.publish());
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    LivePlaybackController live(env.api.get());
    MediaSession session(env.api.get(), {&live});
    // Held by pointer so that the end of the test can destroy it alone, while the session and the
    // playing controller live on.
    auto desktop = std::make_unique<DesktopIntegration>(session);

    live.setVideoSurfaceHandle(0, kHandle);
    live.playChannel(QStringLiteral("c1"));
    QCOMPARE(live.state(), QStringLiteral("opening"));
    // That nothing happens cannot be polled for; the wait gives a hold asked for too early the
    // time to reach the fake over the bus.
    QTest::qWait(150);
    QVERIFY2(saver.log.isEmpty(), qPrintable(saver.log.join('|'))); // nothing on screen yet

    env.raise(0, kPlaying);
    // The entry reads: action, cookie, application name, reason. The fake's cookies count up from
    // 42, one per hold, so each later release can be tied to the hold it ends.
    QTRY_COMPARE(saver.log, QStringList{"inhibit 42 Corvale Pro Video oynatılıyor"});

    // Pausing lets the screen saver back; resuming holds it again; buffering keeps the hold.
    live.pause();
    QTRY_COMPARE(saver.log.size(), 2);
    QCOMPARE(saver.log.last(), QStringLiteral("release 42"));
    live.resume();
    QTRY_COMPARE(saver.log.size(), 3);
    QCOMPARE(saver.log.last(), QStringLiteral("inhibit 43 Corvale Pro Video oynatılıyor"));
    env.raise(0, kBuffering, 40);
    QCOMPARE(live.state(), QStringLiteral("buffering"));
    QTest::qWait(100);
    // Still three entries: buffering neither released hold 43 nor asked for a second one.
    QCOMPARE(saver.log.size(), 3);

    // Stopped by us, then by libVLC on its own: each playing stretch is released once.
    live.stop();
    QTRY_COMPARE(saver.log.size(), 4);
    QCOMPARE(saver.log.last(), QStringLiteral("release 43"));
    live.playChannel(QStringLiteral("c1"));
    env.raise(0, kPlaying);
    // The fifth entry is the third hold, cookie 44, which the release below must name.
    QTRY_COMPARE(saver.log.size(), 5);
    env.raise(0, kStopped);
    QCOMPARE(live.state(), QStringLiteral("stopped"));
    QTRY_COMPARE(saver.log.size(), 6);
    QCOMPARE(saver.log.last(), QStringLiteral("release 44"));

    // Quitting while a channel plays releases it on the way out.
    live.retryCurrent();
    env.raise(0, kPlaying);
    QTRY_COMPARE(saver.held(), 1);
    // Nothing stops the channel first, so the release of the fourth hold, cookie 45, has to come
    // from the destruction itself.
    desktop.reset();
    QTRY_COMPARE(saver.held(), 0);
    QCOMPARE(saver.log.last(), QStringLiteral("release 45"));
}

void DesktopSessionTest::quittingWhileTheHoldIsAskedForReleasesIt()
{
    corvale::test::FakeScreenSaver saver;
    QVERIFY(saver.publish());
    // The inhibitor is driven directly, without a session or controller, because the test depends
    // on exactly when the event loop runs.
    auto inhibitor = corvale::platform::SleepInhibitor::create("Corvale Pro");
    inhibitor->setInhibited(true, "Video oynatılıyor");
    // Let the desktop grant the hold, and its answer reach us unseen by the event loop: the
    // way out then meets an answer whose handler has not run yet.
    QElapsedTimer waited;
    waited.start();
    // Turns the loop by hand and stops as soon as the request is logged. A QTRY macro would go on
    // handling events for the rest of its waiting step and could deliver the answer this test
    // wants left undelivered.
    while (saver.log.isEmpty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCOMPARE(saver.log, QStringList{"inhibit 42 Corvale Pro Video oynatılıyor"});
    // A real sleep, not QTest::qWait: the answer can arrive in the meantime, but no event of this
    // thread is handled.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The cookie is known only from that answer, so the expected "release 42" shows that
    // destruction still picks it up instead of leaving the hold behind.
    inhibitor.reset();
    QTRY_COMPARE(saver.log, (QStringList{"inhibit 42 Corvale Pro Video oynatılıyor", "release 42"}));
}

void DesktopSessionTest::portalHoldsWhereNoScreenSaverAnswers()
{
    // Only the portal is published here, so the hold has to go to it.
    corvale::test::FakePortal portal;
    QVERIFY(portal.publish());
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    VodPlaybackController movie(env.api.get());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    MediaSession session(env.api.get(), {&movie});
    DesktopIntegration desktop(session);

    QVERIFY(startVod(env, movie));
    env.raise(0, kPlaying);
    // Idle (8) and suspend (4): the screen stays on and the machine awake.
    QTRY_COMPARE(portal.log.size(), 1);
    const QString handle = QStringLiteral("/org/freedesktop/portal/desktop/request/fake/r1");
    // The flags are combined into one number, 8 + 4 = 12. The portal gives a request object
    // instead of a cookie, and closing that handle ends the hold.
    QCOMPARE(portal.log.first(), QStringLiteral("inhibit %1 12 Video oynatılıyor").arg(handle));
    env.raise(0, kEndReached);
    QCOMPARE(movie.state(), QStringLiteral("ended"));
    QTRY_COMPARE(portal.log, (QStringList{portal.log.first(), "close " + handle}));
}

void DesktopSessionTest::mprisShowsAndDrivesWhatPlays()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channelWithLogo("c1", "/art/logo/c1.png"), channelWithLogo("c2", "file:///etc/passwd")}));
    LivePlaybackController live(env.api.get());
    VodPlaybackController movie(env.api.get());
    env.onVod("movie", "m1", vodSource("http://media.invalid/m1.mp4"));
    MediaSession session(env.api.get(), {&live, &movie});
    DesktopIntegration desktop(session);
    QVERIFY(desktop.mediaControls());
    Announcements heard;
    // Listening starts before anything plays, so that the first "Playing" is part of the exact
    // list compared below.
    QVERIFY(heard.listen());

    const QVariantMap root = qdbus_cast<QVariantMap>(
        busCall(kMpris, kPath, kProps, QStringLiteral("GetAll"), {QStringLiteral("org.mpris.MediaPlayer2")}).arguments().value(0));
    QCOMPARE(root.value("Identity").toString(), QStringLiteral("Corvale Pro"));
    QCOMPARE(root.value("DesktopEntry").toString(), QStringLiteral("tv.corvale.CorvalePro"));
    QCOMPARE(root.value("CanRaise").toBool(), true);
    QCOMPARE(playerProperty("PlaybackStatus").toString(), QStringLiteral("Stopped"));
    QCOMPARE(playerProperty("CanGoNext").toBool(), false);

    // A live channel: its title and its logo (made absolute on the backend), no length, no seeking.
    live.setVideoSurfaceHandle(0, kHandle);
    live.playChannel(QStringLiteral("c1"));
    env.raise(0, kPlaying);
    QTRY_COMPARE(playerProperty("PlaybackStatus").toString(), QStringLiteral("Playing"));
    QVariantMap meta = metadata();
    QCOMPARE(meta.value("xesam:title").toString(), QStringLiteral("Kanal c1"));
    QCOMPARE(meta.value("mpris:artUrl").toString(), env.stub.baseUrl() + "/art/logo/c1.png");
    QVERIFY(!meta.contains("mpris:length"));
    // The track id must travel as a D-Bus object path; sent as a plain string it would convert to
    // an empty path here and fail.
    QVERIFY(meta.value("mpris:trackid").value<QDBusObjectPath>().path().startsWith("/tv/corvale/"));
    const QVariantMap props = playerProperties();
    QCOMPARE(props.value("CanGoNext").toBool(), true);
    QCOMPARE(props.value("CanGoPrevious").toBool(), true);
    QCOMPARE(props.value("CanSeek").toBool(), false);

    // PlayPause pauses the controller and plays again; the changes are announced.
    QVERIFY(callPlayer("PlayPause"));
    QTRY_VERIFY(live.paused());
    QCOMPARE(playerProperty("PlaybackStatus").toString(), QStringLiteral("Paused"));
    QVERIFY(callPlayer("PlayPause"));
    QTRY_VERIFY(!live.paused());
    // The whole list is compared, so a status announced twice, or an extra one while the channel
    // was opening, fails as well as a missing one.
    QTRY_COMPARE(heard.statuses, (QStringList{"Playing", "Paused", "Playing"}));

    // Volume set from outside reaches the controller and comes back announced.
    QDBusMessage set = busCall(kMpris, kPath, kProps, QStringLiteral("Set"),
                               {kPlayer, QStringLiteral("Volume"), QVariant::fromValue(QDBusVariant(0.4))});
    // Properties.Set takes its value as a variant, hence the QDBusVariant wrapping. The reply
    // confirms the call; the controller's volume and the announcement are checked after it.
    QCOMPARE(set.type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(live.volume(), 0.4);
    QTRY_VERIFY(!heard.volumes.isEmpty());
    QCOMPARE(heard.volumes.last(), 0.4);

    // Next and Previous on live TV ask the window for the neighbouring channel.
    QSignalSpy steps(&session, &MediaSession::channelStepRequested);
    QVERIFY(callPlayer("Next"));
    QVERIFY(callPlayer("Previous"));
    QTRY_COMPARE(steps.size(), 2);
    QCOMPARE(steps.at(0).at(0).toInt(), 1);
    QCOMPARE(steps.at(1).at(0).toInt(), -1);

    // Artwork that is not a web address never leaves the client.
    live.playChannel(QStringLiteral("c2"));
    env.raise(0, kPlaying);
    // Waits for c2's title first; otherwise the artwork check could read the metadata of c1, which
    // does have a logo.
    QTRY_COMPARE(metadata().value("xesam:title").toString(), QStringLiteral("Kanal c2"));
    QVERIFY(!metadata().contains("mpris:artUrl"));

    // A movie started in its own player takes the controls over: its length, seeking, no next.
    live.stop();
    QVERIFY(startVod(env, movie));
    // The movie's player is the newest one, so its index is playerCount() - 1. The length is in
    // milliseconds and MPRIS counts microseconds: 5,400,000 becomes 5,400,000,000, too large for
    // 32 bits, hence toLongLong below.
    QVERIFY(env.fake.setLength(env.fake.playerCount() - 1, 5400000));
    env.raise(env.fake.playerCount() - 1, kPlaying);
    QTRY_COMPARE(metadata().value("xesam:title").toString(), QStringLiteral("Film"));
    QTRY_COMPARE(metadata().value("mpris:length").toLongLong(), 5400000000LL);
    QCOMPARE(playerProperty("CanSeek").toBool(), true);
    QCOMPARE(playerProperty("CanGoNext").toBool(), false);
    // Drops the two steps recorded on live TV, so that any entry after the movie's Next is a new
    // one.
    steps.clear();
    QVERIFY(callPlayer("Next"));
    QTest::qWait(50);
    QCOMPARE(steps.size(), 0);

    QVERIFY(callPlayer("Stop"));
    QTRY_COMPARE(movie.state(), QStringLiteral("idle"));
    QTRY_COMPARE(playerProperty("PlaybackStatus").toString(), QStringLiteral("Stopped"));
    QCOMPARE(live.state(), QStringLiteral("idle"));
}

void DesktopSessionTest::playerctlDrivesLiveAndEpisodes()
{
    if (QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty())
        QSKIP("playerctl is not installed (scripts/install-deps.sh installs it)");
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts", "Haber Kanalı")}));
    QJsonArray episodes;
    for (int n = 1; n <= 3; ++n)
        episodes.append(QJsonObject{{"id", QStringLiteral("e%1").arg(n)},
                                    {"title", QStringList{"Bedel", "Sır", "Son"}.at(n - 1)},
                                    {"seasonNumber", 1},
                                    {"episodeNumber", n}});
    const QJsonObject series{{"id", "s1"}, {"title", "Uzak Şehir"},
                             {"seasons", QJsonArray{QJsonObject{{"seasonNumber", 1}, {"episodes", episodes}}}}};
    env.stub.on("GET", QStringLiteral("/me/catalog/series"), StubBackend::json(QJsonObject{{"items", QJsonArray{series}}}));
    // The spy and the stub's answer are both in place before the fetch, so the signal cannot be
    // missed.
    QSignalSpy loaded(env.api.get(), &ApiClient::seriesChanged);
    env.api->fetchSeriesCatalog();
    QVERIFY(loaded.wait());
    for (const char *id : {"e1", "e2", "e3"})
        env.onVod("episode", id, vodSource(QStringLiteral("http://media.invalid/%1.mp4").arg(id)));

    LivePlaybackController live(env.api.get());
    VodPlaybackController episodesPlayer(env.api.get());
    MediaSession session(env.api.get(), {&live, &episodesPlayer});
    DesktopIntegration desktop(session);
    QVERIFY(desktop.mediaControls());

    // A channel playing: play-pause both ways, whatever the moment (CanPlay and CanPause hold).
    live.setVideoSurfaceHandle(0, kHandle);
    live.playChannel(QStringLiteral("c1"));
    env.raise(0, kPlaying);
    QTRY_COMPARE(playerProperty("PlaybackStatus").toString(), QStringLiteral("Playing"));
    QCOMPARE(playerProperty("CanPlay").toBool(), true);
    QCOMPARE(playerProperty("CanPause").toBool(), true);
    Playerctl run = playerctl({"play-pause"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QTRY_VERIFY(live.paused());
    QTRY_COMPARE(playerProperty("PlaybackStatus").toString(), QStringLiteral("Paused"));
    QCOMPARE(playerProperty("CanPlay").toBool(), true);
    QCOMPARE(playerProperty("CanPause").toBool(), true);
    run = playerctl({"play-pause"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QTRY_VERIFY(!live.paused());
    run = playerctl({"metadata", "--format", "{{title}}|{{artist}}"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // A channel has no performer, and the service gives its name as the artist too.
    QCOMPARE(run.out, QStringLiteral("Haber Kanalı|Haber Kanalı"));
    QSignalSpy steps(&session, &MediaSession::channelStepRequested);
    QVERIFY(playerctl({"next"}).exitCode == 0);
    QTRY_COMPARE(steps.size(), 1);
    QCOMPARE(steps.at(0).at(0).toInt(), 1);

    // The second episode: the series and its number, and both neighbours.
    live.stop();
    QVERIFY(startVod(env, episodesPlayer, QStringLiteral("episode"), QStringLiteral("e2")));
    env.raise(env.fake.playerCount() - 1, kPlaying);
    QTRY_COMPARE(metadata().value("xesam:album").toString(), QStringLiteral("Uzak Şehir"));
    run = playerctl({"metadata", "--format", "{{title}}|{{album}}|{{xesam:trackNumber}}"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The album and track number match the series catalogue, but the title does not: e2 is "Sır"
    // there, while "Film" is also what the movie test sees from its vodSource.
    QCOMPARE(run.out, QStringLiteral("Film|Uzak Şehir|2"));
    QCOMPARE(playerProperty("CanGoPrevious").toBool(), true);
    QCOMPARE(playerProperty("CanGoNext").toBool(), true);
    QSignalSpy previous(&session, &MediaSession::previousEpisodeRequested);
    QSignalSpy next(&session, &MediaSession::nextEpisodeRequested);
    QVERIFY(playerctl({"previous"}).exitCode == 0);
    QTRY_COMPARE(previous.size(), 1);
    QCOMPARE(previous.at(0).at(0).toMap().value("id").toString(), QStringLiteral("e1"));
    QCOMPARE(previous.at(0).at(0).toMap().value("seriesId").toString(), QStringLiteral("s1"));
    QVERIFY(playerctl({"next"}).exitCode == 0);
    // The request for e1 was only signalled, and nothing here acts on it. Episode e2 is still the
    // current one, so its next is e3.
    QTRY_COMPARE(next.size(), 1);
    QCOMPARE(next.at(0).at(0).toMap().value("id").toString(), QStringLiteral("e3"));

    // The first episode has nothing before it.
    QVERIFY(startVod(env, episodesPlayer, QStringLiteral("episode"), QStringLiteral("e1")));
    env.raise(env.fake.playerCount() - 1, kPlaying);
    QTRY_COMPARE(metadata().value("xesam:trackNumber").toInt(), 1);
    QCOMPARE(playerProperty("CanGoPrevious").toBool(), false);
}

void DesktopSessionTest::withoutABusNothingIsOfferedAndNothingComplains()
{
    if (qgetenv("CORVALE_TEST_BUS") != "none")
        QSKIP("runs as its own test, without a session bus");
    if (QDBusConnection::sessionBus().isConnected())
        QSKIP("this system started a session bus on demand");
    // Set before the objects under test are built, so any warning from creating, using or
    // destroying them fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Env env;
    QVERIFY(env.start());
    QVERIFY(env.loadChannels({channel("c1", "http://media.invalid/c1.ts")}));
    LivePlaybackController live(env.api.get());
    MediaSession session(env.api.get(), {&live});
    {
        // The inner block destroys the integration while the session is still alive and the
        // warning check still applies. The session must report playback correctly even with no bus
        // to offer it on.
        DesktopIntegration desktop(session);
        QVERIFY(!desktop.mediaControls());
        live.setVideoSurfaceHandle(0, kHandle);
        live.playChannel(QStringLiteral("c1"));
        env.raise(0, kPlaying);
        QVERIFY(session.videoPlaying());
        live.stop();
        QVERIFY(!session.videoPlaying());
    }
}

int main(int argc, char **argv)
{
    // Must come before the application object: it replaces this process with a re-run under
    // dbus-run-session, and Qt has not yet removed its own options from argv. It returns only in
    // that re-run, or when the mode is "none".
    corvale::test::runOnPrivateBus(argc, argv);
    QGuiApplication app(argc, argv);
    DesktopSessionTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_session_test.moc"
