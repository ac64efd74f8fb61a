// The media controls as the real window answers them: MPRIS calls from the test's side of a
// private session bus pause the live controller and step through the channel list, the way
// the window's own keys do.

#include "app/DesktopIntegration.h"
#include "app/MediaSession.h"
#include "api/ApiClient.h"
#include "playback/LivePlaybackController.h"
#include "tests/desktop/BusCall.h"
#include "tests/desktop/PrivateBus.h"
#include "tests/support/WindowFixture.h"
#include "tests/support/fakevlc/FakeVlcControl.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

namespace {

const QString kMpris = QStringLiteral("org.mpris.MediaPlayer2.corvale");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

bool callPlayer(const QString &method)
{
    return corvale::test::busCall(kMpris, kPath, kPlayer, method).type() == QDBusMessage::ReplyMessage;
}

QByteArray channels()
{
    QJsonArray items;
    for (const char *id : {"c1", "c2", "c3"}) {
        // A channel record without "playbackAllowed" is locked: the backend marks what the
        // account may play.
        items.append(QJsonObject{{"id", id},
                                 {"title", QStringLiteral("Kanal %1").arg(id)},
                                 {"streamUrl", QStringLiteral("http://media.invalid/%1.ts").arg(id)},
                                 {"groupTitle", "Ulusal"},
                                 {"playbackAllowed", true}});
    }
    return QJsonDocument(QJsonObject{{"items", items}, {"groups", QJsonArray{}}, {"total", items.size()}}).toJson();
}

} // namespace

class DesktopWindowTest : public corvale::test::WindowFixture
{
    Q_OBJECT

private slots:
    void mediaControlsPauseAndStepThroughTheLiveList()
    {
        FakeVlcControl fake;
        QVERIFY2(fake.isValid(), qPrintable(fake.errorString()));
        fake.reset();
        fake.setAutoEvents(true); // Opening, Playing and the picture follow every play, as in libVLC
        m_stub->on("GET", "/me/catalog/live", corvale::test::StubBackend::json(channels()));
        markRegisterPromptUsed();
        signIn();
        auto *session = qobject_cast<corvale::MediaSession *>(
            qmlEngine(m_window)->rootContext()->contextProperty("mediaSession").value<QObject *>());
        QVERIFY(session);
        corvale::DesktopIntegration desktop(*session);
        desktop.attachWindow(m_window);
        QVERIFY(desktop.mediaControls());

        click("navLive");
        LivePlaybackController *live = livePlayback();
        QTRY_COMPARE(client()->liveChannels().size(), 3);
        QTRY_COMPARE(prop("selectedLiveId").toString(), QStringLiteral("c1"));
        QTRY_COMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("live"));
        QTRY_COMPARE(live->activeChannelId(), QStringLiteral("c1"));
        QTRY_COMPARE(live->state(), QStringLiteral("playing"));

        QVERIFY(callPlayer("PlayPause"));
        QTRY_VERIFY(live->paused());
        QVERIFY(callPlayer("PlayPause"));
        QTRY_VERIFY(!live->paused());

        // Next plays the following channel of the list and selects it; Previous goes back.
        QVERIFY(callPlayer("Next"));
        QTRY_COMPARE(live->activeChannelId(), QStringLiteral("c2"));
        QTRY_COMPARE(live->state(), QStringLiteral("playing"));
        QCOMPARE(prop("selectedLiveId").toString(), QStringLiteral("c2"));
        QVERIFY(callPlayer("Previous"));
        QTRY_COMPARE(live->activeChannelId(), QStringLiteral("c1"));
        QTRY_COMPARE(live->state(), QStringLiteral("playing"));
        QCOMPARE(prop("selectedLiveId").toString(), QStringLiteral("c1"));

        // With the live player closed, a stray Next changes nothing.
        invoke("closeLivePlayer");
        QVERIFY(callPlayer("Next"));
        QTest::qWait(100);
        QCOMPARE(live->activeChannelId(), QStringLiteral("c1"));
        QCOMPARE(prop("playerVisible").toBool(), false);
    }
};

int main(int argc, char **argv)
{
    corvale::test::runOnPrivateBus(argc, argv);
    QGuiApplication app(argc, argv);
    DesktopWindowTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_window_test.moc"
