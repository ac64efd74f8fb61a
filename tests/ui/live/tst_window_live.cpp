// The window's full-screen and screen changes as the live playback controller sees them, in the
// real window against the stub backend.

#include "playback/LivePlaybackController.h"
#include "tests/support/WindowFixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using corvale::test::shown;

class LiveWindowTest : public corvale::test::WindowFixture
{
    Q_OBJECT

private slots:
    void liveFullScreenReachesTheLiveController()
    {
        markRegisterPromptUsed();
        signIn();
        QVERIFY(!livePlayback()->liveFullscreenActive());
        const QString fillBefore = livePlayback()->videoFillMode();

        // The flag follows full screen; the picture mode is the user's and stays (the automatic one
        // fills in full screen by itself).
        invoke("toggleVideoFullscreen");
        QVERIFY(livePlayback()->liveFullscreenActive());
        QCOMPARE(livePlayback()->videoFillMode(), fillBefore);
        invoke("exitVideoFullscreen");
        QVERIFY(!livePlayback()->liveFullscreenActive());

        // A mode the user chose is kept through full screen and back.
        m_window->setProperty("inlinePlaybackMode", "live");
        livePlayback()->setVideoFillMode(QStringLiteral("16:9"));
        invoke("toggleVideoFullscreen");
        QVERIFY(livePlayback()->liveFullscreenActive());
        QCOMPARE(livePlayback()->videoFillMode(), QStringLiteral("16:9"));
        invoke("toggleVideoFullscreen");
        QCOMPARE(livePlayback()->videoFillMode(), QStringLiteral("16:9"));
        livePlayback()->setVideoFillMode(QStringLiteral("auto"));
        QTRY_VERIFY(!prop("windowIsFullscreen").toBool());

        // Opening another screen leaves the live full-screen mode and closes the live player.
        m_window->setProperty("playerVisible", true);
        invoke("toggleVideoFullscreen");
        QVERIFY(prop("videoFullscreen").toBool());
        invoke("openScreen", QStringLiteral("movies"));
        QVERIFY(!prop("videoFullscreen").toBool());
        QVERIFY(!prop("playerVisible").toBool());
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("none"));
        QVERIFY(!livePlayback()->liveFullscreenActive());
    }

    // Screens are built when first shown and kept: nothing of the live page exists at
    // start-up, and coming back finds the same page (its list, search and scroll intact).
    void livePageIsBuiltOnFirstVisitAndKept()
    {
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        QTRY_COMPARE(screen(), QStringLiteral("login"));
        QVERIFY(!item("signedInShell"));
        focusCodeField();
        typeText("K7Q2M9XA4TPR8VNC");
        click("loginButton");
        QTRY_VERIFY(shown(item("signedInShell")));
        QVERIFY(!item("livePage"));

        click("navLive");
        QQuickItem *page = item("livePage");
        QVERIFY(shown(page));
        QCOMPARE(prop("livePage").value<QObject *>(), page);
        invoke("openScreen", QStringLiteral("home"));
        QVERIFY(!page->isVisible());
        invoke("openScreen", QStringLiteral("live"));
        QCOMPARE(item("livePage"), page);
        QVERIFY(shown(page));
    }
};

QTEST_MAIN(LiveWindowTest)
#include "tst_window_live.moc"
