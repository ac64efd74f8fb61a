// A live channel always plays when the user asks for it: in the real window against the stub
// backend and the fake libVLC, a channel that failed plays again when the user comes back to Live
// TV and when they click its row, though it is still the selected one.

#include "playback/LivePlaybackController.h"
#include "tests/support/WindowFixture.h"
#include "tests/support/fakevlc/FakeVlcControl.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using corvale::test::StubBackend;

class LiveReplayWindowTest : public corvale::test::WindowFixture
{
    Q_OBJECT

    QJsonObject channel(const QString &id)
    {
        return QJsonObject{{"id", id}, {"title", "Kanal " + id}, {"groupTitle", "TR: Ulusal"},
                           {"streamUrl", "http://media.invalid/" + id + ".ts"}, {"transport", "hls"},
                           {"playbackAllowed", true}};
    }
    int plays(FakeVlcControl &fake) const { return int(fake.calls("libvlc_media_player_play").size()); }

private slots:
    void failedChannelPlaysAgainOnReturnAndOnRowClick()
    {
        FakeVlcControl fake;
        QVERIFY2(fake.isValid(), qPrintable(fake.errorString()));
        fake.reset();
        m_stub->on("GET", "/me/catalog/live",
                   StubBackend::json(QJsonObject{{"items", QJsonArray{channel("c1"), channel("c2"), channel("c3")}},
                                                 {"groups", QJsonArray()},
                                                 {"total", 3}}));
        markRegisterPromptUsed();
        signIn();
        // The reconnect waits long here: what plays the channel again is the user.
        livePlayback()->setReconnectDelaysMs({60000});

        fake.setPlayResult(-1);
        invoke("openScreen", QStringLiteral("live"));
        QTRY_COMPARE(livePlayback()->activeChannelId(), QStringLiteral("c1"));
        QTRY_COMPARE(livePlayback()->state(), QStringLiteral("error"));
        const int failedPlays = plays(fake);
        QVERIFY(failedPlays >= 2);

        // Away and back: the failed channel, still selected, plays again.
        invoke("openScreen", QStringLiteral("home"));
        QCOMPARE(livePlayback()->state(), QStringLiteral("idle"));
        fake.setPlayResult(0);
        invoke("openScreen", QStringLiteral("live"));
        QTRY_COMPARE(livePlayback()->state(), QStringLiteral("opening"));
        QCOMPARE(plays(fake), failedPlays + 1);
        QCOMPARE(fake.calls("libvlc_media_new_location").last().toObject().value("location").toString(),
                 QStringLiteral("http://media.invalid/c1.ts"));

        // It fails again; a click on its own row plays it.
        fake.setPlayResult(-1);
        QVERIFY(fake.raiseEvent(0, LibVlcEvent::MediaPlayerEncounteredError));
        QTRY_COMPARE(livePlayback()->state(), QStringLiteral("error"));
        QCOMPARE(m_window->property("selectedLiveId").toString(), QStringLiteral("c1"));
        const int before = plays(fake);
        fake.setPlayResult(0);
        QQuickItem *list = item(QStringLiteral("liveChannelList"));
        QVERIFY(list);
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
        QVERIFY(row);
        click(row);
        QTRY_COMPARE(livePlayback()->state(), QStringLiteral("opening"));
        QCOMPARE(plays(fake), before + 1);

        // A click on the row of a channel that plays leaves it alone.
        QVERIFY(fake.raiseEvent(0, LibVlcEvent::MediaPlayerPlaying));
        QTRY_COMPARE(livePlayback()->state(), QStringLiteral("playing"));
        click(row);
        QTest::qWait(200);
        QCOMPARE(plays(fake), before + 1);
        livePlayback()->stop();
    }
};

QTEST_MAIN(LiveReplayWindowTest)
#include "tst_window_live_replay.moc"
