// The movie player shell in a real window on the X display: the native surface
// handed to the controller only while it plays the shell's kind, the overlay
// window laid over the video area with the chrome drawn in it and hidden with
// the window's activation, the subtitle list working inside that shaped
// window, and the poster fetched over HTTP until playback starts.
//
// The controller is a recording double with the VOD controller's QML
// interface; the surface, the windows, the timers and the image loading are
// the real ones.

#include "media/NativeVideoSurface.h"
#include "tests/support/QuickDriver.h"
#include "tests/support/ShellHarness.h"
#include "tests/support/StubBackend.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>
#include <QStandardPaths>
#include <QTest>
#include <QVariantList>

using corvale::test::StubBackend;

class RecordingVodController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString state MEMBER m_state NOTIFY stateChanged)
    Q_PROPERTY(QString lastError MEMBER m_lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool paused MEMBER m_paused NOTIFY pausedChanged)
    Q_PROPERTY(double volume MEMBER m_volume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted MEMBER m_muted NOTIFY mutedChanged)
    Q_PROPERTY(double positionSeconds MEMBER m_positionSeconds NOTIFY positionSecondsChanged)
    Q_PROPERTY(double durationSeconds MEMBER m_durationSeconds NOTIFY durationSecondsChanged)
    Q_PROPERTY(QVariantList audioTracks MEMBER m_audioTracks NOTIFY audioTracksChanged)
    Q_PROPERTY(QString selectedAudioTrackId MEMBER m_selectedAudioTrackId NOTIFY selectedAudioTrackIdChanged)
    Q_PROPERTY(QVariantList subtitleTracks MEMBER m_subtitleTracks NOTIFY subtitleTracksChanged)
    Q_PROPERTY(QString selectedSubtitleTrackId MEMBER m_selectedSubtitleTrackId NOTIFY selectedSubtitleTrackIdChanged)
    Q_PROPERTY(QString activeContentKind MEMBER m_activeContentKind NOTIFY activeContentKindChanged)
    Q_PROPERTY(int activeVideoSlot MEMBER m_activeVideoSlot NOTIFY activeVideoSlotChanged)

public:
    QString m_state = QStringLiteral("idle");
    QString m_lastError;
    bool m_paused = false;
    double m_volume = 1.0;
    bool m_muted = false;
    double m_positionSeconds = 0;
    double m_durationSeconds = 0;
    QVariantList m_audioTracks;
    QString m_selectedAudioTrackId;
    QVariantList m_subtitleTracks;
    QString m_selectedSubtitleTrackId = QStringLiteral("off");
    QString m_activeContentKind;
    int m_activeVideoSlot = 0;

    QList<qulonglong> handles;
    QList<QSize> sizes;
    QStringList calls;

    Q_INVOKABLE void setVideoSurfaceHandle(int slot, qulonglong handle)
    {
        QCOMPARE(slot, 0);
        handles << handle;
    }
    Q_INVOKABLE void setVideoSurfaceGeometry(int slot, int width, int height)
    {
        QCOMPARE(slot, 0);
        sizes << QSize(width, height);
    }
    Q_INVOKABLE void refreshVideoLayout() { calls << QStringLiteral("refreshVideoLayout"); }
    Q_INVOKABLE void pause() { calls << QStringLiteral("pause"); }
    Q_INVOKABLE void resume() { calls << QStringLiteral("resume"); }
    Q_INVOKABLE void togglePause() { calls << QStringLiteral("togglePause"); }
    Q_INVOKABLE void seekBy(double seconds) { calls << QStringLiteral("seekBy:%1").arg(seconds); }
    Q_INVOKABLE void seekTo(double seconds) { calls << QStringLiteral("seekTo:%1").arg(seconds); }
    Q_INVOKABLE void setVolume(double value) { calls << QStringLiteral("setVolume:%1").arg(value); }
    Q_INVOKABLE void toggleMuted() { calls << QStringLiteral("toggleMuted"); }
    Q_INVOKABLE void selectAudioTrack(const QString &id) { calls << QStringLiteral("selectAudioTrack:") + id; }
    Q_INVOKABLE void selectSubtitleTrack(const QString &id)
    {
        calls << QStringLiteral("selectSubtitleTrack:") + id;
        m_selectedSubtitleTrackId = id;
        emit selectedSubtitleTrackIdChanged();
    }
    Q_INVOKABLE void stop() { calls << QStringLiteral("stop"); }

    void set(const char *name, const QVariant &value) { QVERIFY(setProperty(name, value)); }

signals:
    void stateChanged();
    void lastErrorChanged();
    void pausedChanged();
    void volumeChanged();
    void mutedChanged();
    void positionSecondsChanged();
    void durationSecondsChanged();
    void audioTracksChanged();
    void selectedAudioTrackIdChanged();
    void subtitleTracksChanged();
    void selectedSubtitleTrackIdChanged();
    void activeContentKindChanged();
    void activeVideoSlotChanged();
};

class MovieShellTest : public corvale::test::ShellHarness
{
    Q_OBJECT

private:
    std::unique_ptr<RecordingVodController> controller;

    static QPoint centreIn(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void overlayPlaced()
    {
        QTRY_VERIFY(overlay());
        QTRY_VERIFY_WITH_TIMEOUT(overlay()->isVisible(), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(overlay()->geometry(), videoAreaOnScreen(), 3000);
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(window, Qt::Key(k), modifiers); }
    // The control that has the keyboard's place in the overlay (none: empty).
    QString keyPlace() const
    {
        QQuickItem *root = chrome("movieOverlayChrome");
        QObject *cursor = root ? qvariant_cast<QObject *>(root->property("keyCursor")) : nullptr;
        QQuickItem *current = cursor ? qvariant_cast<QQuickItem *>(cursor->property("current")) : nullptr;
        return current ? current->objectName() : QString();
    }
    // Whether a focus ring shows on the named item of the overlay.
    bool ringOn(const char *name) const
    {
        QQuickItem *control = chrome(name);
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
        controller = std::make_unique<RecordingVodController>();
        loadShell(MOVIE_SHELL_HARNESS, controller.get());
    }

    void cleanup()
    {
        unloadShell();
        controller.reset();
        // Binding loops, type errors and undefined reads show up here.
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    void surfaceExistsWhileTheControllerPlaysThisKind()
    {
        // Nothing of this kind plays: no surface, nothing handed over.
        QTest::qWait(200);
        QVERIFY(!host());
        QVERIFY(controller->handles.isEmpty());

        controller->set("activeContentKind", "movie");
        QTRY_VERIFY(host());
        QTRY_VERIFY(!controller->handles.isEmpty() && controller->handles.last() != 0);
        const qulonglong first = controller->handles.last();
        QQuickItem *area = videoArea();
        QTRY_COMPARE(controller->sizes.last(), QSize(qRound(area->width()), qRound(area->height())));

        // The surface follows the video area and reports its size again.
        window->setWidth(1100);
        QTRY_COMPARE(controller->sizes.last().width(), 1100 - 2 * 26);

        // The controller turns to another kind: the surface goes and the
        // controller no longer holds its window.
        controller->set("activeContentKind", "episode");
        QTRY_VERIFY(!host());
        QCOMPARE(controller->handles.last(), qulonglong(0));

        // Back to this kind: a fresh surface with a handle of its own.
        const int before = int(controller->handles.size());
        controller->set("activeContentKind", "movie");
        QTRY_VERIFY(host());
        QTRY_VERIFY(controller->handles.size() > before && controller->handles.last() != 0);
        QVERIFY(controller->handles.last() != first);
    }

    void overlayCoversTheVideoAreaAndFollowsTheActivation()
    {
        controller->set("activeContentKind", "movie");
        overlayPlaced();
        QVERIFY(overlay()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(overlay()->flags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(overlay()->transientParent(), window);

        // The chrome is drawn in the overlay, not in the window's own scene.
        QQuickItem *bar = chrome("controlBar");
        QQuickItem *close = chrome("closeFrame");
        QVERIFY(bar && close);
        QCOMPARE(bar->window(), overlay());
        QVERIFY(!corvale::test::findItem(window->contentItem(), QStringLiteral("controlBar")));
        // Shaped to the drawn parts: the middle of the video stays uncovered.
        QTRY_VERIFY(overlay()->mask().contains(centreIn(bar)));
        QVERIFY(overlay()->mask().contains(centreIn(close)));
        QVERIFY(!overlay()->mask().contains(QPoint(overlay()->width() / 2, overlay()->height() / 3)));

        // The close button works through the overlay window.
        QTest::mouseClick(overlay(), Qt::LeftButton, {}, centreIn(chrome("closeButton")));
        QTRY_COMPARE(window->property("closeRequests").toInt(), 1);

        // Full screen drops the inset: the overlay follows and the picture is laid out again.
        window->setProperty("fullscreen", true);
        QTRY_COMPARE_WITH_TIMEOUT(overlay()->geometry(), videoAreaOnScreen(), 2000);
        QCOMPARE(videoArea()->width(), shell->width());
        QVERIFY(controller->calls.contains(QStringLiteral("refreshVideoLayout")));

        // Another window takes the activation: the overlay hides; back again: it shows.
        QWindow other;
        other.setGeometry(0, 0, 200, 200);
        other.show();
        activate(&other);
        QTRY_VERIFY(!overlay()->isVisible());
        activate(window);
        QTRY_VERIFY(overlay()->isVisible());
        QTRY_COMPARE(overlay()->geometry(), videoAreaOnScreen());

        // The page is left: the overlay goes and the controller stops playing this kind.
        controller->set("state", "playing");
        window->setProperty("shellShown", false);
        QTRY_VERIFY(!overlay()->isVisible());
        QCOMPARE(controller->calls.count(QStringLiteral("stop")), 1);
    }

    void subtitleListWorksInTheShapedOverlay()
    {
        controller->set("activeContentKind", "movie");
        controller->set("state", "playing");
        controller->set("durationSeconds", 5400.0);
        controller->set("subtitleTracks", QVariantList{QVariantMap{{"id", "s1"}, {"title", "Türkçe"}},
                                                       QVariantMap{{"id", "s2"}, {"title", "English"}}});
        overlayPlaced();
        QQuickItem *button = chrome("subtitleButton");
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible());
        QTRY_VERIFY(overlay()->mask().contains(centreIn(button)));
        QTest::mouseClick(overlay(), Qt::LeftButton, {}, centreIn(button));
        QTRY_VERIFY(shell->property("subtitleListOpen").toBool());

        // The open list is part of the overlay's shape, above the bar.
        QQuickItem *entry = nullptr;
        QTRY_VERIFY((entry = chrome("subtitleEntry_s2")) && entry->isVisible());
        QTRY_VERIFY(overlay()->mask().contains(centreIn(entry)));
        QVERIFY(centreIn(entry).y() < chrome("controlBar")->mapToScene(QPointF(0, 0)).y());

        QTest::mouseClick(overlay(), Qt::LeftButton, {}, centreIn(entry));
        QTRY_COMPARE(controller->calls.last(), QStringLiteral("selectSubtitleTrack:s2"));
        QTRY_VERIFY(!shell->property("subtitleListOpen").toBool());
        // Closed: its place is uncovered again.
        QTRY_VERIFY(!overlay()->mask().contains(centreIn(entry)));
    }

    // Keys alone, through the window (the overlay never takes the focus): Tab and Shift+Tab move
    // the keyboard's place through the controls in reading order and round, with the ring on it
    // and the controls kept up; Enter and Space press it. A list opened by Enter takes Up, Down,
    // Enter and Escape (and holds the keys a page would take) and gives the place back to its
    // button; a press beside an open list only closes it; the pointer hides the ring.
    void controlsAndListsByKeysAlone()
    {
        controller->set("activeContentKind", "movie");
        controller->set("state", "playing");
        controller->set("positionSeconds", 30.0);
        controller->set("durationSeconds", 5400.0);
        controller->set("subtitleTracks", QVariantList{QVariantMap{{"id", "s1"}, {"title", "Türkçe"}},
                                                       QVariantMap{{"id", "s2"}, {"title", "English"}}});
        overlayPlaced();
        QTRY_VERIFY(shell->hasActiveFocus());
        QCOMPARE(keyPlace(), QString());

        key(Qt::Key_Tab);
        QCOMPARE(keyPlace(), QStringLiteral("closeButton"));
        QTRY_VERIFY(ringOn("closeButton"));
        for (const char *next : {"timeline", "playPauseButton", "muteButton", "volumeSlider", "subtitleButton",
                                 "pictureButton", "fullscreenButton", "closeButton"}) {
            key(Qt::Key_Tab);
            QCOMPARE(keyPlace(), QString::fromLatin1(next));
        }
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(keyPlace(), QStringLiteral("fullscreenButton"));
        QTRY_VERIFY(ringOn("fullscreenButton"));
        QVERIFY(!ringOn("closeButton"));
        key(Qt::Key_Return);
        QCOMPARE(window->property("fullscreenRequests").toInt(), 1);

        // Past their delay the controls stay while one has the keyboard's place.
        shell->setProperty("hideDelay", 150);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        QCOMPARE(keyPlace(), QStringLiteral("playPauseButton"));
        controller->calls.clear();
        key(Qt::Key_Space);
        QCOMPARE(controller->calls, QStringList{QStringLiteral("pause")});
        QTest::qWait(400);
        QVERIFY(shell->property("controlsVisible").toBool());
        // Left and Right on the volume slider move the volume, not the film.
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        QCOMPARE(keyPlace(), QStringLiteral("volumeSlider"));
        controller->calls.clear();
        key(Qt::Key_Left);
        QCOMPARE(controller->calls, QStringList{QStringLiteral("setVolume:0.95")});

        // The subtitle list by keys: opens on the chosen entry ("Altyazı Kapalı"), Down twice, Enter.
        key(Qt::Key_Tab);
        QCOMPARE(keyPlace(), QStringLiteral("subtitleButton"));
        key(Qt::Key_Return);
        QVERIFY(shell->property("subtitleListOpen").toBool());
        QQuickItem *list = chrome("subtitleList");
        QTRY_VERIFY(chrome("subtitleEntry_s2") && chrome("subtitleEntry_s2")->isVisible());
        QTRY_VERIFY(ringOn("subtitleEntry_off"));
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        QTRY_VERIFY(ringOn("subtitleEntry_s2"));
        QVERIFY(!ringOn("subtitleEntry_off"));
        controller->calls.clear();
        key(Qt::Key_Return);
        QCOMPARE(controller->calls, QStringList{QStringLiteral("selectSubtitleTrack:s2")});
        QVERIFY(!shell->property("subtitleListOpen").toBool());
        QCOMPARE(keyPlace(), QStringLiteral("subtitleButton"));
        Q_UNUSED(list);

        // Open again: the player keys wait (F, Space, arrows move nothing else), Escape closes it and
        // the place is back on its button; a second Escape leaves the controls.
        key(Qt::Key_Space);
        QVERIFY(shell->property("subtitleListOpen").toBool());
        controller->calls.clear();
        key(Qt::Key_F);
        key(Qt::Key_Right);
        key(Qt::Key_M);
        QCOMPARE(window->property("fullscreenRequests").toInt(), 1);
        QCOMPARE(controller->calls, QStringList());
        QVERIFY(shell->property("subtitleListOpen").toBool());
        key(Qt::Key_Escape);
        QVERIFY(!shell->property("subtitleListOpen").toBool());
        QCOMPARE(keyPlace(), QStringLiteral("subtitleButton"));
        key(Qt::Key_Escape);
        QCOMPARE(keyPlace(), QString());
        // The player keys again.
        key(Qt::Key_Space);
        QCOMPARE(controller->calls, QStringList{QStringLiteral("togglePause")});

        // A press beside an open list closes it and reaches nothing: here the full-screen button.
        key(Qt::Key_Tab);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(keyPlace(), QStringLiteral("fullscreenButton"));
        QVERIFY(ringOn("fullscreenButton"));
        shell->setProperty("subtitleListOpen", true);
        QTRY_VERIFY(chrome("subtitleEntry_s1") && chrome("subtitleEntry_s1")->isVisible());
        QTRY_VERIFY(overlay()->mask().contains(centreIn(chrome("fullscreenButton"))));
        QTest::mouseClick(overlay(), Qt::LeftButton, {}, centreIn(chrome("fullscreenButton")));
        QTRY_VERIFY(!shell->property("subtitleListOpen").toBool());
        QCOMPARE(window->property("fullscreenRequests").toInt(), 1);
        // The pointer was used: no ring, no keyboard place.
        QCOMPARE(keyPlace(), QString());
        QVERIFY(!ringOn("fullscreenButton"));
        // The next click is an ordinary one.
        QTest::mouseClick(overlay(), Qt::LeftButton, {}, centreIn(chrome("fullscreenButton")));
        QTRY_COMPARE(window->property("fullscreenRequests").toInt(), 2);
    }

    void posterShowsUntilPlaybackStarts()
    {
        QImage art(60, 90, QImage::Format_RGB32);
        art.fill(QColor(200, 40, 40));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(art.save(&buffer, "PNG"));
        StubBackend stub;
        QVERIFY(stub.start());
        stub.on("GET", QStringLiteral("/art/poster.png"), StubBackend::text(png, 200, "image/png"));

        // A relative artwork path hangs off the base address.
        window->setProperty("artworkBase", stub.baseUrl());
        window->setProperty("artwork", QStringLiteral("art/poster.png"));
        controller->set("activeContentKind", "movie");
        controller->set("state", "opening");
        QVERIFY(stub.waitForRequests("GET", QStringLiteral("/art/poster.png"), 1));
        QQuickItem *poster = shell->findChild<QQuickItem *>(QStringLiteral("poster"));
        QVERIFY(poster);
        QTRY_VERIFY(poster->isVisible());
        QVERIFY(shell->property("posterShown").toBool());
        // Opening: the status card is up in the overlay over the poster.
        overlayPlaced();
        QTRY_VERIFY(chrome("statusCard")->isVisible());

        // A duration is known: playback has started, the poster and the card go.
        controller->set("durationSeconds", 5400.0);
        QTRY_VERIFY(!poster->isVisible());
        QTRY_VERIFY(!chrome("statusCard")->isVisible());

        // Back to nothing known, then playing: still no poster once "playing".
        controller->set("durationSeconds", 0.0);
        QTRY_VERIFY(poster->isVisible());
        controller->set("state", "playing");
        QTRY_VERIFY(!poster->isVisible());
    }
};

QTEST_MAIN(MovieShellTest)

#include "movie_shell_test.moc"
