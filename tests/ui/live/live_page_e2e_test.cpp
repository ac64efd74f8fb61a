// The live page end to end: the real window (qrc:/qml/Main.qml) with the real
// ApiClient and playback controllers, real libVLC rendering into the native
// surface on the X display, and the demo backend (corvale-devserver) serving
// the catalogue, the streams and the health log.
//
// Signs in with a code, opens "Canlı TV", and checks that the first playable
// channel starts by itself, that a click switches channels, that the overlay
// controls appear on pointer movement and hide 3 s later, that a locked
// channel shows its state without a surface, that a search narrows the list
// after 240 ms, and that Up/Down zap. With LIVE_SCREENSHOT_DIR set it writes
// the README pictures of the page (the X screen, video and overlay included).

#include "api/ApiClient.h"
#include "app/UiObjects.h"
#include "media/NativeVideoSurface.h"
#include "playback/LivePlaybackController.h"
#include "tests/support/devserver_fixture.h"
#include "tests/support/AppWindow.h"
#include "tests/support/DemoAppFixture.h"
#include "tests/support/QuickDriver.h"
#include "tests/support/ScreenGrab.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using corvale::test::QuickDriver;
using corvale::test::colourVariety;
using corvale::test::findItem;
using corvale::test::grabScreen;

class LivePageE2ETest : public corvale::test::DemoAppFixture
{
    Q_OBJECT

    QQuickItem *shell() const { return item(QStringLiteral("livePlayerShell")); }
    QWindow *overlay() const { return qvariant_cast<QWindow *>(shell()->property("overlayWindow")); }
    LivePlaybackController *livePlayback() const { return m_ui->livePlayback(); }
    QString liveState() const { return livePlayback()->state(); }

    void click(QQuickItem *target)
    {
        QVERIFY(target);
        m_driver.clickCentre(target);
    }
    void type(const QString &text) { m_driver.typeText(text); }
    QStringList healthEvents(const QString &channelId) const
    {
        QFile file(m_stateDir.filePath(QStringLiteral("health.jsonl")));
        QStringList events;
        if (!file.open(QIODevice::ReadOnly))
            return events;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.value(QStringLiteral("contentId")).toString() == channelId)
                events << o.value(QStringLiteral("report")).toObject().value(QStringLiteral("event")).toString();
        }
        return events;
    }
    // Mean of red, green and blue over the rectangle, 0..255.
    static double meanLight(const QImage &image, const QRect &rect)
    {
        double sum = 0;
        int n = 0;
        for (int y = rect.top(); y < rect.bottom(); y += 5) {
            for (int x = rect.left(); x < rect.right(); x += 5) {
                const QRgb p = image.pixel(x, y);
                sum += (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
                ++n;
            }
        }
        return n ? sum / n : 0.0;
    }
private slots:
    void initTestCase()
    {
        m_screenshotVariable = "LIVE_SCREENSHOT_DIR";
        startDemo({QStringLiteral("--channels"), QStringLiteral("2000")});
    }

    void cleanupTestCase() { stopDemo(); }

    void signInAndOpenLive()
    {
        signInNewAccount();
        if (QTest::currentTestFailed())
            return;

        click(item(QStringLiteral("navLive")));
        QCOMPARE(m_window->property("currentScreen").toString(), QStringLiteral("live"));
        QTRY_VERIFY_WITH_TIMEOUT(liveChannelCount() > 0, 10000);
        QCOMPARE(m_window->property("selectedLiveGroup").toString(), QStringLiteral("country:TR"));
    }

    void firstPlayableChannelStartsByItself()
    {
        // The first playable channel of the list is chosen and started.
        QString expected;
        for (int row = 0; row < liveChannelCount() && expected.isEmpty(); ++row) {
            const QVariantMap c = liveChannelAt(row);
            if (c.value("playbackAllowed").toBool())
                expected = c.value("id").toString();
        }
        QVERIFY(!expected.isEmpty());
        QTRY_COMPARE(m_window->property("selectedLiveId").toString(), expected);
        QTRY_COMPARE_WITH_TIMEOUT(livePlayback()->activeChannelId(), expected, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(liveState(), QStringLiteral("playing"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(healthEvents(expected).contains(QStringLiteral("playing")), 10000);

        // The picture is on the screen, in the video area.
        QQuickItem *area = findItem(shell(), QStringLiteral("videoArea"));
        const QPointF origin = area->mapToGlobal(QPointF(0, 0));
        const QRect onScreen(origin.toPoint(), area->size().toSize());
        QTRY_VERIFY_WITH_TIMEOUT(colourVariety(grabScreen(), onScreen.adjusted(40, 40, -40, -140)) > 8, 10000);
    }

    void overlayControlsShowOnPointerMovementAndHide()
    {
        // The product's 3 s shortened (not for the pictures), back to them afterwards.
        const QVariant productDelay = timing("controlsHide");
        shortenTiming("controlsHide", 800);
        const auto restore = qScopeGuard([&] { corvale::test::setTiming(m_window, "controlsHide", productDelay); });
        const int delay = timing("controlsHide").toInt();
        QTRY_VERIFY_WITH_TIMEOUT(overlay() && overlay()->isVisible(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!shell()->property("controlsVisible").toBool(), 6000);

        QQuickItem *area = findItem(shell(), QStringLiteral("videoArea"));
        const QPoint centre = area->mapToScene(QPointF(area->width() / 2, area->height() / 3)).toPoint();
        QTest::mouseMove(m_window, centre);
        QTest::mouseMove(m_window, centre + QPoint(12, 7));
        QTRY_VERIFY(shell()->property("controlsVisible").toBool());
        const QPointF areaOrigin = area->mapToGlobal(QPointF(0, 0));
        QTRY_COMPARE(overlay()->geometry(), QRect(areaOrigin.toPoint(), area->size().toSize()));
        QElapsedTimer shown;
        shown.start();
        saveScreenshot(QStringLiteral("live-controls-1600x900.png"));
        QTRY_VERIFY_WITH_TIMEOUT(!shell()->property("controlsVisible").toBool(), delay + 1500);
        QVERIFY2(shown.elapsed() >= delay * 5 / 6, qPrintable(QString::number(shown.elapsed())));
        saveScreenshot(QStringLiteral("live-playing-1600x900.png"));
    }

    // The windowed live player, its controls gone by themselves: the pointer comes back to the
    // volume slider and the X server's first click there sets the volume.
    void firstClickOnTheVolumeSliderSetsTheVolume()
    {
        const QVariant productDelay = timing("controlsHide");
        corvale::test::setTiming(m_window, "controlsHide", 800);
        const auto restore = qScopeGuard([&] { corvale::test::setTiming(m_window, "controlsHide", productDelay); });
        QTRY_VERIFY_WITH_TIMEOUT(overlay() && overlay()->isVisible(), 5000);
        QQuickItem *slider = nullptr;
        QQuickWindow *overlayWindow = qobject_cast<QQuickWindow *>(overlay());
        QTRY_VERIFY((slider = findItem(overlayWindow->contentItem(), QStringLiteral("volumeSlider"))) != nullptr);
        const QPoint global = overlayWindow->mapToGlobal(
            slider->mapToScene(QPointF(slider->width() * 0.3, slider->height() / 2)).toPoint());
        const auto xdotool = [](const QStringList &args) { return QProcess::execute("xdotool", args) == 0; };
        QVERIFY(xdotool({"mousemove", QString::number(global.x() + 200), QString::number(global.y() - 300)}));
        QTRY_VERIFY_WITH_TIMEOUT(!shell()->property("controlsVisible").toBool(), 6000);
        QTest::qWait(300);
        const double before = livePlayback()->volume();
        QVERIFY(xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())}));
        QTRY_VERIFY(shell()->property("controlsVisible").toBool());
        QTest::qWait(250);
        QVERIFY(xdotool({"click", "1"}));
        QTRY_VERIFY2(std::abs(livePlayback()->volume() - 0.3) < 0.08,
                     qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(livePlayback()->volume())));
        livePlayback()->setVolume(before);
    }

    void clickingAnotherChannelSwitches()
    {
        int row = -1;
        for (int r = 1; r < liveChannelCount() && row < 0; ++r) {
            if (liveChannelAt(r).value("playbackAllowed").toBool()
                && liveChannelAt(r).value("id").toString() != livePlayback()->activeChannelId())
                row = r;
        }
        QVERIFY(row > 0);
        const QString id = liveChannelAt(row).value("id").toString();
        QQuickItem *target = nullptr;
        QTRY_VERIFY((target = liveRowItem(row)));
        click(target);
        QCOMPARE(m_window->property("selectedLiveId").toString(), id);
        QTRY_COMPARE(livePlayback()->activeChannelId(), id);
        QTRY_COMPARE_WITH_TIMEOUT(liveState(), QStringLiteral("playing"), 20000);
    }

    void keyboardZapsThroughTheList()
    {
        auto *list = item(QStringLiteral("liveChannelList"));
        QVERIFY(list->hasActiveFocus()); // the click above gave the list the focus
        const QString before = m_window->property("selectedLiveId").toString();
        int row = -1;
        QMetaObject::invokeMethod(liveModel(), "indexOfId", Q_RETURN_ARG(int, row), Q_ARG(QString, before));
        QVERIFY(row >= 0 && row + 1 < liveChannelCount());
        QTest::keyClick(m_window, Qt::Key_Down);
        const QString next = liveChannelAt(row + 1).value("id").toString();
        QCOMPARE(m_window->property("selectedLiveId").toString(), next);
        if (liveChannelAt(row + 1).value("playbackAllowed").toBool())
            QTRY_COMPARE(livePlayback()->activeChannelId(), next);
        QTest::keyClick(m_window, Qt::Key_PageUp);
        QCOMPARE(m_window->property("selectedLiveId").toString(), before);
        QTRY_COMPARE(livePlayback()->activeChannelId(), before);
        QTRY_COMPARE_WITH_TIMEOUT(liveState(), QStringLiteral("playing"), 20000);

        // Keys typed into the search field stay there.
        auto *field = item(QStringLiteral("liveSearchField"));
        click(field);
        QVERIFY(field->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Down);
        QCOMPARE(m_window->property("selectedLiveId").toString(), before);
        click(list); // back to the list, nothing typed
    }

    void fullScreenKeepsTheVideoAndOverlay()
    {
        QMetaObject::invokeMethod(m_window, "toggleVideoFullscreen");
        QTRY_VERIFY_WITH_TIMEOUT(m_window->visibility() == QWindow::FullScreen, 5000);
        // The automatic picture mode fills in full screen.
        QCOMPARE(livePlayback()->videoFillMode(), QStringLiteral("auto"));
        QVERIFY(livePlayback()->liveFullscreenActive());
        QQuickItem *area = findItem(shell(), QStringLiteral("videoArea"));
        QTRY_COMPARE_WITH_TIMEOUT(area->width(), qreal(m_window->width()), 3000);
        QTest::mouseMove(m_window, QPoint(m_window->width() / 2, m_window->height() / 3));
        QTRY_VERIFY(overlay()->isVisible());
        const QPointF origin = area->mapToGlobal(QPointF(0, 0));
        QTRY_COMPARE_WITH_TIMEOUT(overlay()->geometry(), QRect(origin.toPoint(), area->size().toSize()), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(liveState(), QStringLiteral("playing"), 10000);
        saveScreenshot(QStringLiteral("live-fullscreen-1600x900.png"));
        QMetaObject::invokeMethod(m_window, "exitVideoFullscreen");
        QTRY_VERIFY_WITH_TIMEOUT(m_window->visibility() != QWindow::FullScreen, 5000);
        QVERIFY(!livePlayback()->liveFullscreenActive());
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
    }

    void searchNarrowsTheListAfter240ms()
    {
        // A further page still on its way would change the list for reasons of its own.
        QTRY_VERIFY_WITH_TIMEOUT(!m_ui->client().property("liveLoadingMore").toBool(), 10000);
        const int before = liveChannelCount();
        auto *field = item(QStringLiteral("liveSearchField"));
        click(field);
        // Timed from the last edit the window saw (the one that restarts its wait), not from when
        // the typing call returns: on a loaded machine that can be a frame or more later.
        qint64 narrowedAfter = -1;
        const QMetaObject::Connection edits = connect(m_window, SIGNAL(liveSearchTextChanged()), this, SLOT(searchEdited()));
        const QMetaObject::Connection watch = connect(&m_ui->client(), &ApiClient::liveChannelsChanged, this, [&] {
            if (narrowedAfter < 0 && liveChannelCount() < before)
                narrowedAfter = m_lastSearchEdit.elapsed();
        });
        type(QStringLiteral("Spor"));
        disconnect(edits);
        QCOMPARE(m_window->property("liveSearchText").toString(), QStringLiteral("Spor"));
        QTRY_VERIFY_WITH_TIMEOUT(narrowedAfter >= 0, 5000);
        disconnect(watch);
        QVERIFY2(narrowedAfter >= 230, qPrintable(QString::number(narrowedAfter)));
        QTRY_VERIFY(liveChannelCount() > 0 && liveChannelCount() < before);
        for (int r = 0; r < std::min(liveChannelCount(), 40); ++r) {
            const QVariantMap c = liveChannelAt(r);
            const QString text = (c.value("title").toString() + QLatin1Char(' ') + c.value("groupTitle").toString()).toLower();
            QVERIFY2(text.contains(QLatin1String("spor")), qPrintable(text));
        }
        // "Temizle" brings the whole list back.
        click(item(QStringLiteral("liveClearButton")));
        QCOMPARE(m_window->property("liveSearchText").toString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(liveChannelCount(), before, 5000);
    }

    void lockedChannelShowsItsStateWithoutSurface()
    {
        // The adult family: every channel in it is locked.
        QQuickItem *chip = nullptr;
        QTRY_VERIFY((chip = item(QStringLiteral("liveCountryChip_ADULTS"))));
        QMetaObject::invokeMethod(chip, "clicked");
        QCOMPARE(m_window->property("selectedLiveGroup").toString(), QStringLiteral("family:ADULTS"));
        QTRY_VERIFY_WITH_TIMEOUT(liveChannelCount() > 0 && !liveChannelAt(0).value("playbackAllowed").toBool(), 10000);
        QTRY_COMPARE(m_window->property("selectedLiveId").toString(), liveChannelAt(0).value("id").toString());
        QTRY_VERIFY(findItem(shell(), QStringLiteral("lockedState"))->isVisible());
        QTRY_VERIFY(!shell()->property("surfaceHost").value<QObject *>());
        QTRY_COMPARE(liveState(), QStringLiteral("idle"));
        QCOMPARE(m_window->property("playerVisible").toBool(), false);
        QVERIFY(!overlay()->isVisible());

        // Back to Türkiye: playing again in a fresh surface.
        QMetaObject::invokeMethod(item(QStringLiteral("liveCountryChip_TR")), "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(shell()->property("surfaceHost").value<QObject *>(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(liveState(), QStringLiteral("playing"), 20000);
    }

    // The playing channel starred from its row: "Favoriler" lists it from every channel, playing on.
    void starredChannelIsListedUnderFavourites()
    {
        const QString id = livePlayback()->activeChannelId();
        QVERIFY(!id.isEmpty());
        int row = -1;
        for (int r = 0; r < liveChannelCount() && row < 0; ++r) {
            if (liveChannelAt(r).value("id").toString() == id)
                row = r;
        }
        QVERIFY(row >= 0);
        QQuickItem *target = nullptr;
        QTRY_VERIFY((target = liveRowItem(row)));
        click(findItem(target, QStringLiteral("channelStar")));
        QTRY_VERIFY(item(QStringLiteral("liveChip_favourites")) && item(QStringLiteral("liveChip_favourites"))->isVisible());
        click(item(QStringLiteral("liveChip_favourites")));
        QTRY_VERIFY(item(QStringLiteral("liveFavouriteList")) && item(QStringLiteral("liveFavouriteList"))->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("liveFavouriteList")) && item(QStringLiteral("liveFavouriteList"))->property("count").toInt() == 1, 10000);
        QQuickItem *favourite = nullptr;
        QMetaObject::invokeMethod(item(QStringLiteral("liveFavouriteList")), "itemAtIndex",
                                  Q_RETURN_ARG(QQuickItem *, favourite), Q_ARG(int, 0));
        QVERIFY(favourite);
        QTRY_VERIFY_WITH_TIMEOUT(!favourite->property("unavailable").toBool(), 20000);
        click(favourite);
        QTRY_COMPARE(livePlayback()->activeChannelId(), id);
        QTRY_COMPARE_WITH_TIMEOUT(liveState(), QStringLiteral("playing"), 20000);
        QQuickItem *area = findItem(shell(), QStringLiteral("videoArea"));
        const QRect onScreen(area->mapToGlobal(QPointF(0, 0)).toPoint(), area->size().toSize());
        QTRY_VERIFY_WITH_TIMEOUT(colourVariety(grabScreen(), onScreen.adjusted(40, 40, -40, -140)) > 8, 10000);
        saveScreenshot(QStringLiteral("live-favourites-1600x900.png"));
    }

    // A stream that drops keeps its last picture on screen, dimmed under the reconnect notice, and
    // the picture comes back at full light when the stream does.
    void droppedStreamHoldsItsLastPictureDimmed()
    {
        QTRY_COMPARE_WITH_TIMEOUT(liveState(), QStringLiteral("playing"), 20000);
        QQuickItem *area = findItem(shell(), QStringLiteral("videoArea"));
        const QRect onScreen(area->mapToGlobal(QPointF(0, 0)).toPoint(), area->size().toSize());
        // Clear of the banner (top left) and the notice (middle): the picture's right-hand side.
        const QRect probe(onScreen.x() + onScreen.width() * 70 / 100, onScreen.y() + onScreen.height() * 15 / 100,
                          onScreen.width() * 25 / 100, onScreen.height() * 30 / 100);
        QTRY_VERIFY_WITH_TIMEOUT(colourVariety(grabScreen(), probe) > 8, 10000);
        const double lit = meanLight(grabScreen(), probe);
        QVERIFY2(lit > 40, qPrintable(QString::number(lit)));

        livePlayback()->setReconnectDelaysMs({400, 800});
        const auto restore = qScopeGuard([&] {
            m_server.control(QJsonObject{{"clearFaults", true}});
            livePlayback()->setReconnectDelaysMs({});
        });
        QCOMPARE(m_server.control(QJsonObject{{"fault", "/media/live/*=503"}}).status, 200);
        QTRY_VERIFY_WITH_TIMEOUT(livePlayback()->reconnectAttempt() > 0, 30000);
        QVERIFY(livePlayback()->pictureLost());
        QQuickItem *surface = nullptr;
        for (QQuickItem *candidate : shell()->findChildren<QQuickItem *>(QStringLiteral("nativeVideoSurface")))
            surface = candidate->property("holdPicture").toBool() ? candidate : surface;
        QVERIFY2(surface, "no surface holds the picture");
        QVERIFY(surface->property("showsHeldPicture").toBool());
        // The same picture, not the surface's dark background, at well under its light.
        QTRY_VERIFY_WITH_TIMEOUT(colourVariety(grabScreen(), probe) > 8 && meanLight(grabScreen(), probe) < lit * 0.6,
                                 5000);
        const double held = meanLight(grabScreen(), probe);
        qInfo("picture light %.0f playing, %.0f held during the reconnect", lit, held);
        QVERIFY2(held > lit * 0.2, qPrintable(QString::number(held)));
        saveScreenshot(QStringLiteral("live-reconnecting-1600x900.png"));

        QCOMPARE(m_server.control(QJsonObject{{"clearFaults", true}}).status, 200);
        // A try begun during the outage may still fail first: libVLC is slow over a failing open on
        // a loaded machine.
        QTRY_VERIFY2_WITH_TIMEOUT(liveState() == QLatin1String("playing") && !livePlayback()->pictureLost(),
                                  qPrintable(QStringLiteral("%1, try %2").arg(liveState()).arg(livePlayback()->reconnectAttempt())),
                                  40000);
        QVERIFY(!surface->property("holdPicture").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(meanLight(grabScreen(), probe) > lit * 0.8, 10000);
    }

    void noEngineWarnings()
    {
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    }

public slots:
    void searchEdited() { m_lastSearchEdit.start(); }

private:
    QElapsedTimer m_lastSearchEdit;
};

QTEST_MAIN(LivePageE2ETest)

#include "live_page_e2e_test.moc"
