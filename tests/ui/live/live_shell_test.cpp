// The live player shell in a real window on the X display: the native surface
// handed to the controller, the overlay window that follows the video area and
// hides with the window's activation, the 3-second auto-hide of the controls,
// the audio menu, the state pill and the empty and locked states.
//
// The controller is a recording double with the live controller's QML
// interface; the surface, the windows and the timers are the real ones.

#include "media/NativeVideoSurface.h"
#include "tests/support/QuickDriver.h"
#include "tests/support/ShellHarness.h"
#include "tests/support/WindowTimings.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QProcess>
#include <QRegion>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVariantList>

class RecordingLiveController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString state MEMBER m_state NOTIFY stateChanged)
    Q_PROPERTY(QString lastError MEMBER m_lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(double volume MEMBER m_volume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted MEMBER m_muted NOTIFY mutedChanged)
    Q_PROPERTY(QVariantList audioTracks MEMBER m_audioTracks NOTIFY audioTracksChanged)
    Q_PROPERTY(QString selectedAudioTrackId MEMBER m_selectedAudioTrackId NOTIFY selectedAudioTrackIdChanged)
    Q_PROPERTY(int activeVideoSlot MEMBER m_activeVideoSlot NOTIFY activeVideoSlotChanged)

public:
    QString m_state = QStringLiteral("idle");
    QString m_lastError;
    double m_volume = 1.0;
    bool m_muted = false;
    QVariantList m_audioTracks;
    QString m_selectedAudioTrackId;
    int m_activeVideoSlot = 0;

    QList<qulonglong> handles;
    QList<QSize> sizes;
    QStringList calls;

    Q_INVOKABLE void setVideoSurfaceHandle(int slot, qulonglong handle)
    {
        QCOMPARE_GE(slot, 0);
        handles << handle;
    }
    Q_INVOKABLE void setVideoSurfaceGeometry(int slot, int width, int height)
    {
        Q_UNUSED(slot);
        sizes << QSize(width, height);
    }
    Q_INVOKABLE void refreshVideoLayout() { calls << QStringLiteral("refreshVideoLayout"); }
    Q_INVOKABLE void toggleMuted()
    {
        calls << QStringLiteral("toggleMuted");
        m_muted = !m_muted;
        emit mutedChanged();
    }
    Q_INVOKABLE void setVolume(double value)
    {
        calls << QStringLiteral("setVolume");
        m_volume = value;
        emit volumeChanged();
    }
    Q_INVOKABLE void selectAudioTrack(const QString &id)
    {
        calls << QStringLiteral("selectAudioTrack:") + id;
        m_selectedAudioTrackId = id;
        emit selectedAudioTrackIdChanged();
    }
    Q_INVOKABLE void retryCurrent() { calls << QStringLiteral("retryCurrent"); }

    void set(const char *name, const QVariant &value) { QVERIFY(setProperty(name, value)); }

signals:
    void stateChanged();
    void lastErrorChanged();
    void volumeChanged();
    void mutedChanged();
    void audioTracksChanged();
    void selectedAudioTrackIdChanged();
    void activeVideoSlotChanged();
};

class LiveShellTest : public corvale::test::ShellHarness
{
    Q_OBJECT

private:
    std::unique_ptr<RecordingLiveController> controller;

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(window, Qt::Key(k), modifiers); }
    // The control that has the keyboard's place in the overlay (none: empty).
    QString keyPlace() const
    {
        QQuickItem *root = chrome("liveOverlayChrome");
        QObject *cursor = root ? qvariant_cast<QObject *>(root->property("keyCursor")) : nullptr;
        QQuickItem *current = cursor ? qvariant_cast<QQuickItem *>(cursor->property("current")) : nullptr;
        return current ? current->objectName() : QString();
    }
    bool ringOn(QQuickItem *control) const
    {
        const auto children = control ? control->childItems() : QList<QQuickItem *>();
        for (QQuickItem *child : children) {
            if (child->objectName() == QLatin1String("focusRing") && child->isVisible())
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        registerNativeVideoSurface();
    }

    void init()
    {
        controller = std::make_unique<RecordingLiveController>();
        loadShell(LIVE_SHELL_HARNESS, controller.get());
    }

    void cleanup()
    {
        unloadShell();
        controller.reset();
    }

    void surfaceHandleAndSizeReachTheController()
    {
        QTRY_VERIFY(host());
        QTRY_VERIFY(!controller->handles.isEmpty() && controller->handles.last() != 0);
        QQuickItem *area = videoArea();
        QTRY_COMPARE(controller->sizes.last(), QSize(qRound(area->width()), qRound(area->height())));

        // The surface follows the video area's size and reports it again.
        window->setWidth(1000);
        QTRY_COMPARE(controller->sizes.last().width(), 1000 - 80);
        QCOMPARE(controller->sizes.last(), QSize(qRound(area->width()), qRound(area->height())));

        // A locked channel: no surface, the locked state, and the controller
        // no longer holds the destroyed window.
        window->setProperty("channel", QVariantMap{{"id", "ch2"}, {"title", "Kilitli"}, {"playbackAllowed", false}});
        QTRY_VERIFY(!host());
        QCOMPARE(controller->handles.last(), qulonglong(0));
        QVERIFY(shell->findChild<QQuickItem *>(QStringLiteral("lockedState"))->isVisible());
        QVERIFY(!shell->findChild<QQuickItem *>(QStringLiteral("emptyState"))->isVisible());

        // Allowed again: a fresh surface with a fresh handle.
        const int before = int(controller->handles.size());
        window->setProperty("channel", QVariantMap{{"id", "ch3"}, {"title", "Kanal 3"}, {"playbackAllowed", true}});
        QTRY_VERIFY(host());
        QTRY_VERIFY(controller->handles.size() > before && controller->handles.last() != 0);

        // An empty list shows the empty state; an inactive player has no surface.
        window->setProperty("count", 0);
        QVERIFY(shell->findChild<QQuickItem *>(QStringLiteral("emptyState"))->isVisible());
        window->setProperty("active", false);
        QTRY_VERIFY(!host());
    }

    void overlayFollowsTheVideoAreaAndTheActivation()
    {
        QTRY_VERIFY(overlay());
        QTRY_VERIFY_WITH_TIMEOUT(overlay()->isVisible(), 3000);
        QTRY_COMPARE(overlay()->geometry(), videoAreaOnScreen());
        QVERIFY(overlay()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(overlay()->flags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(overlay()->transientParent(), window);

        // Resizing and moving the window re-places the overlay.
        window->resize(1100, 640);
        QTRY_COMPARE_WITH_TIMEOUT(overlay()->geometry(), videoAreaOnScreen(), 1000);
        window->setPosition(window->x() + 37, window->y() + 21);
        QTRY_COMPARE_WITH_TIMEOUT(overlay()->geometry(), videoAreaOnScreen(), 2000);

        // Full screen moves the video area.
        window->showFullScreen();
        QTRY_COMPARE_WITH_TIMEOUT(overlay()->geometry(), videoAreaOnScreen(), 3000);
        window->showNormal();
        activate(window);
        QTRY_COMPARE_WITH_TIMEOUT(overlay()->geometry(), videoAreaOnScreen(), 3000);

        // Another window takes the activation: the overlay hides; back again: it shows.
        QWindow other;
        other.setGeometry(0, 0, 200, 200);
        other.show();
        activate(&other);
        QTRY_VERIFY(!overlay()->isVisible());
        activate(window);
        QTRY_VERIFY(overlay()->isVisible());
        QTRY_COMPARE(overlay()->geometry(), videoAreaOnScreen());

        // The overlay is shaped to the drawn controls: the centre of the video stays uncovered.
        QQuickItem *bar = chrome("controlBar");
        QVERIFY(bar);
        const QRegion mask = overlay()->mask();
        const QPointF barCentre = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2));
        QTRY_VERIFY(overlay()->mask().contains(barCentre.toPoint()));
        QVERIFY(!mask.contains(QPoint(overlay()->width() / 2, overlay()->height() / 3)));

        // No video shown: the overlay goes.
        window->setProperty("active", false);
        QTRY_VERIFY(!overlay()->isVisible());
    }

    // The product's 3 seconds shortened to 600 ms; every wait below keeps its proportion to them.
    void controlsHideAfterTheirDelayUnlessPinned()
    {
        QVERIFY(corvale::test::setTiming(window, "controlsHide", 600));
        controller->set("state", "playing");
        QTRY_VERIFY(overlay() && overlay()->isVisible());
        QMetaObject::invokeMethod(shell, "showControls");
        QVERIFY(shell->property("controlsVisible").toBool());
        QTest::qWait(400);
        QVERIFY(shell->property("controlsVisible").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!shell->property("controlsVisible").toBool(), 1500);
        // Once faded out, no part of the overlay is left to cover the video.
        QTRY_VERIFY(!overlay()->mask().intersects(QRect(QPoint(0, 0), overlay()->size())));

        // Pointer movement over the video brings them back.
        const QRect area = videoAreaOnScreen();
        QTest::mouseMove(window, window->mapFromGlobal(area.center()));
        QTRY_VERIFY(shell->property("controlsVisible").toBool());

        // Holding the volume slider keeps them; letting go restarts the delay.
        shell->setProperty("volumeSliderHeld", true);
        QTest::qWait(700);
        QVERIFY(shell->property("controlsVisible").toBool());
        shell->setProperty("volumeSliderHeld", false);
        QTest::qWait(400);
        QVERIFY(shell->property("controlsVisible").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!shell->property("controlsVisible").toBool(), 1500);

        // While no video is shown the controls stay.
        window->setProperty("active", false);
        QTRY_VERIFY(shell->property("controlsVisible").toBool());
        QTest::qWait(660);
        QVERIFY(shell->property("controlsVisible").toBool());
    }

    // Keys alone, through the window: Tab reaches the shell and moves the keyboard's place through
    // the overlay's controls (round, when the player is all the window has), with the ring; Enter
    // and Space press; the audio menu takes Up, Down, Enter and Escape and gives the place back to
    // its button; the picture list closes on Escape; the controls stay up meanwhile.
    void controlsByKeysAlone()
    {
        QTRY_VERIFY(overlay() && overlay()->isVisible());
        controller->set("audioTracks", QVariantList{QVariantMap{{"id", "1"}, {"title", "Türkçe"}},
                                                    QVariantMap{{"id", "2"}, {"title", "English"}}});
        controller->set("selectedAudioTrackId", "1");
        QTRY_VERIFY(chrome("audioButton")->isVisible());
        QVERIFY(!shell->hasActiveFocus());

        key(Qt::Key_Tab);
        QTRY_VERIFY(shell->hasActiveFocus());
        QCOMPARE(keyPlace(), QStringLiteral("audioButton"));
        QTRY_VERIFY(ringOn(chrome("audioButton")));
        QVERIFY(corvale::test::setTiming(window, "controlsHide", 150));

        // The audio menu opens on the chosen track; Down and Enter choose the other.
        key(Qt::Key_Return);
        QVERIFY(shell->property("audioMenuOpen").toBool());
        QQuickItem *menu = chrome("audioMenu");
        QTRY_VERIFY(menu->isVisible());
        QTRY_VERIFY(ringOn(corvale::test::findItem(menu, QStringLiteral("audioTrack_1"))));
        key(Qt::Key_Down);
        QTRY_VERIFY(ringOn(corvale::test::findItem(menu, QStringLiteral("audioTrack_2"))));
        QVERIFY(!ringOn(corvale::test::findItem(menu, QStringLiteral("audioTrack_1"))));
        key(Qt::Key_Return);
        QCOMPARE(controller->calls.last(), QStringLiteral("selectAudioTrack:2"));
        QVERIFY(!shell->property("audioMenuOpen").toBool());
        QCOMPARE(keyPlace(), QStringLiteral("audioButton"));

        key(Qt::Key_Tab);
        QCOMPARE(keyPlace(), QStringLiteral("muteButton"));
        key(Qt::Key_Space);
        QCOMPARE(controller->calls.last(), QStringLiteral("toggleMuted"));
        key(Qt::Key_Tab);
        QCOMPARE(keyPlace(), QStringLiteral("volumeSlider"));
        controller->calls.clear();
        key(Qt::Key_Right);
        QCOMPARE(controller->calls, QStringList{QStringLiteral("setVolume")});
        key(Qt::Key_Tab);
        QCOMPARE(keyPlace(), QStringLiteral("pictureButton"));
        key(Qt::Key_Return);
        QVERIFY(shell->property("pictureListOpen").toBool());
        key(Qt::Key_Escape);
        QVERIFY(!shell->property("pictureListOpen").toBool());
        QCOMPARE(keyPlace(), QStringLiteral("pictureButton"));
        // Past the controls' delay they are still up.
        QTest::qWait(300);
        QVERIFY(shell->property("controlsVisible").toBool());

        for (const char *next : {"favouriteButton", "retryButton"}) {
            key(Qt::Key_Tab);
            QCOMPARE(keyPlace(), QString::fromLatin1(next));
        }
        key(Qt::Key_Return);
        QCOMPARE(controller->calls.last(), QStringLiteral("retryCurrent"));
        key(Qt::Key_Tab);
        QCOMPARE(keyPlace(), QStringLiteral("fullscreenButton"));
        key(Qt::Key_Space);
        QCOMPARE(window->property("fullscreenRequests").toInt(), 1);
        // Nothing else in this window takes the keys: round to the first again, and back.
        key(Qt::Key_Tab);
        QCOMPARE(keyPlace(), QStringLiteral("audioButton"));
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(keyPlace(), QStringLiteral("fullscreenButton"));
        // Escape leaves the controls; they may hide again.
        key(Qt::Key_Escape);
        QCOMPARE(keyPlace(), QString());
        QTRY_VERIFY(!shell->property("controlsVisible").toBool());
    }

    void audioMenuAndControls()
    {
        QTRY_VERIFY(overlay() && overlay()->isVisible());
        QQuickItem *audioButton = chrome("audioButton");
        QVERIFY(audioButton);
        QVERIFY(!audioButton->isVisible());
        // Without tracks the menu never opens.
        shell->setProperty("audioMenuOpen", true);
        QCOMPARE(shell->property("audioMenuOpen").toBool(), false);

        controller->set("audioTracks", QVariantList{QVariantMap{{"id", "1"}, {"title", "Türkçe"}},
                                                    QVariantMap{{"id", "2"}, {"title", ""}}});
        controller->set("selectedAudioTrackId", "1");
        QTRY_VERIFY(audioButton->isVisible());
        QMetaObject::invokeMethod(audioButton, "clicked");
        QVERIFY(shell->property("audioMenuOpen").toBool());
        QQuickItem *menu = chrome("audioMenu");
        QTRY_VERIFY(menu->isVisible());
        QTRY_VERIFY(overlay()->mask().contains(menu->mapToScene(QPointF(menu->width() / 2, menu->height() / 2)).toPoint()));
        // The open menu pins the controls (past their delay, shortened from 3 s).
        QVERIFY(corvale::test::setTiming(window, "controlsHide", 600));
        QTest::qWait(660);
        QVERIFY(shell->property("controlsVisible").toBool());

        // Items made by a Repeater have no QObject parent to be found by; walk the item tree.
        QQuickItem *second = corvale::test::findItem(menu, QStringLiteral("audioTrack_2"));
        QVERIFY(second);
        QQuickWindow *overlayWindow = qobject_cast<QQuickWindow *>(overlay());
        QTest::mouseClick(overlayWindow, Qt::LeftButton, {},
                          second->mapToScene(QPointF(second->width() / 2, second->height() / 2)).toPoint());
        QTRY_COMPARE(controller->calls.last(), QStringLiteral("selectAudioTrack:2"));
        QVERIFY(!shell->property("audioMenuOpen").toBool());

        // Mute, retry, full screen.
        QMetaObject::invokeMethod(chrome("muteButton"), "clicked");
        QVERIFY(controller->calls.contains(QStringLiteral("toggleMuted")));
        QCOMPARE(shell->property("volumePercent").toInt(), 0);
        QMetaObject::invokeMethod(chrome("retryButton"), "clicked");
        QCOMPARE(controller->calls.last(), QStringLiteral("retryCurrent"));
        QMetaObject::invokeMethod(chrome("fullscreenButton"), "clicked");
        QCOMPARE(window->property("fullscreenRequests").toInt(), 1);

        // A locked channel disables them.
        window->setProperty("channel", QVariantMap{{"id", "ch2"}, {"playbackAllowed", false}});
        QVERIFY(!chrome("retryButton")->isEnabled());
        QVERIFY(!chrome("muteButton")->isEnabled());
    }

    // A real pointer (the X server's, through xdotool) on the volume slider in the overlay
    // window: the very first click sets the volume where it lands.
    void firstClickOnTheVolumeSliderSetsTheVolume()
    {
        controller->set("state", "playing");
        QTRY_VERIFY(overlay() && overlay()->isVisible());
        QQuickItem *slider = chrome("volumeSlider");
        QVERIFY(slider);
        QTRY_VERIFY(slider->isVisible() && slider->opacity() > 0);
        QQuickWindow *overlayWindow = qobject_cast<QQuickWindow *>(overlay());
        const QPointF local = slider->mapToScene(QPointF(slider->width() * 0.25, slider->height() / 2));
        const QPoint global = overlayWindow->mapToGlobal(local.toPoint());
        // The controls gone by themselves first; the pointer comes back to where the slider shows
        // and clicks there once the bar is back, as a user does.
        const auto xdotool = [](const QStringList &args) { return QProcess::execute("xdotool", args) == 0; };
        QVERIFY(xdotool({"mousemove", QString::number(global.x() + 300), QString::number(global.y() - 200)}));
        QVERIFY(corvale::test::setTiming(window, "controlsHide", 600));
        QMetaObject::invokeMethod(shell, "showControls");
        QTRY_VERIFY_WITH_TIMEOUT(!shell->property("controlsVisible").toBool(), 3000);
        QTest::qWait(300);
        controller->calls.clear();
        QVERIFY(xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())}));
        QTRY_VERIFY(shell->property("controlsVisible").toBool());
        QTest::qWait(250); // the bar faded in
        QVERIFY(xdotool({"click", "1"}));
        QTRY_VERIFY2(controller->calls.filter(QStringLiteral("setVolume")).size() == 1, qPrintable(controller->calls.join(',')));
        QVERIFY2(std::abs(controller->m_volume - 0.25) < 0.08, qPrintable(QString::number(controller->m_volume)));
    }

    void statePillAndMessage_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pill");
        QTest::addColumn<bool>("strip");
        QTest::newRow("idle") << "idle" << "" << "HAZIR" << true << false;
        QTest::newRow("opening") << "opening" << "" << "BAGLANIYOR" << true << false;
        QTest::newRow("resolving") << "resolving" << "" << "BAGLANIYOR" << true << false;
        QTest::newRow("buffering") << "buffering" << "" << "BUFFER" << true << false;
        QTest::newRow("playing") << "playing" << "" << "YAYINDA" << false << false;
        QTest::newRow("error") << "error" << "Yayin acilamadi." << "HATA" << false << true;
        QTest::newRow("recovery notice") << "playing" << "Yazilim kod cozucuye geciliyor" << "YAYINDA" << false << true;
    }
    void statePillAndMessage()
    {
        QFETCH(QString, state);
        QFETCH(QString, error);
        QFETCH(QString, text);
        QFETCH(bool, pill);
        QFETCH(bool, strip);
        controller->set("state", state);
        controller->set("lastError", error);
        QCOMPARE(shell->property("stateText").toString(), text);
        // Over the video they are drawn in the overlay window.
        QTRY_VERIFY(overlay() && overlay()->isVisible());
        QTRY_COMPARE(chrome("statePill")->isVisible(), pill);
        QCOMPARE(chrome("messageStrip")->isVisible(), strip);
        // Without video the scene draws the message itself.
        window->setProperty("active", false);
        QTRY_VERIFY(!overlay()->isVisible());
        auto *sceneStatus = shell->findChild<QQuickItem *>(QStringLiteral("sceneStatus"));
        QVERIFY(sceneStatus->isVisible());
        QCOMPARE(sceneStatus->findChild<QQuickItem *>(QStringLiteral("messageStrip"))->isVisible(), strip);
        QVERIFY(!sceneStatus->findChild<QQuickItem *>(QStringLiteral("statePill"))->isVisible());
    }
};

QTEST_MAIN(LiveShellTest)

#include "live_shell_test.moc"
