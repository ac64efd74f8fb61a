// Movies and series end to end: the real window (qrc:/qml/Main.qml) with the real
// ApiClient and VOD controllers, real libVLC rendering into the native surface on
// the X display, the player's controls in their overlay window, and the demo
// backend (corvale-devserver) serving the catalogues, the artwork and the movie
// with two audio tracks and a Turkish subtitle.
//
// The cases run in order as one user's session: sign in, home's carousels (a live
// card tunes its channel, a movie card plays), open "Film", start a
// movie (poster first, then moving video), switch its audio and subtitles
// through the overlay, seek with the keys, close it; then open "Dizi", a
// series, play an episode and leave the series. With VOD_SCREENSHOT_DIR set it
// writes pictures of the playing movie and of its subtitle list.

#include "api/ApiClient.h"
#include "app/UiObjects.h"
#include "media/NativeVideoSurface.h"
#include "playback/LivePlaybackController.h"
#include "playback/VodPlaybackController.h"
#include "tests/support/devserver_fixture.h"
#include "tests/support/AppWindow.h"
#include "tests/support/DemoAppFixture.h"
#include "tests/support/PlayerChrome.h"
#include "tests/support/QuickDriver.h"
#include "tests/support/ScreenGrab.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using corvale::test::QuickDriver;
using corvale::test::centreIn;
using corvale::test::chrome;
using corvale::test::onScreen;
using corvale::test::overlayOf;
using corvale::test::colourVariety;
using corvale::test::findItem;
using corvale::test::grabScreen;

namespace {

// QQuickImageBase::Ready
constexpr int kImageReady = 1;

// Sample points (every 6th pixel) whose colour differs between two pictures of the same rectangle.
int changedSamples(const QImage &a, const QImage &b, const QRect &rect)
{
    int changed = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 6)
        for (int x = rect.left(); x <= rect.right(); x += 6)
            if ((a.pixel(x, y) & 0xf0f0f0) != (b.pixel(x, y) & 0xf0f0f0))
                ++changed;
    return changed;
}

// Whether any card image under `root` has loaded.
// Walked afresh on every try: a grid recycles its delegates as pages come in.
bool anyImageReady(QQuickItem *root, const QString &imageName)
{
    if (root->objectName() == imageName && root->property("status").toInt() == kImageReady && root->isVisible())
        return true;
    const QList<QQuickItem *> children = root->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [&imageName](QQuickItem *child) { return anyImageReady(child, imageName); });
}

} // namespace

class VodE2ETest : public corvale::test::DemoAppFixture
{
    Q_OBJECT

    QString m_movieId;
    QPoint m_pointer;

    VodPlaybackController *movies() const { return m_ui->moviePlayback(); }
    VodPlaybackController *series() const { return m_ui->seriesPlayback(); }

    // The player shell open over `page`, or null.
    QQuickItem *shellIn(const QString &page) const
    {
        QQuickItem *p = item(page);
        return p ? findItem(p, QStringLiteral("moviePlayerShell")) : nullptr;
    }
    QQuickItem *movieShell() const { return shellIn(QStringLiteral("moviesPage")); }
    static QQuickItem *videoArea(QQuickItem *shell) { return findItem(shell, QStringLiteral("videoArea")); }
    void wakeControls(QQuickItem *shell) { corvale::test::wakeControls(m_window, m_pointer, shell); }
    void clickChrome(QQuickItem *shell, const QString &name) { corvale::test::clickChrome(m_window, m_pointer, shell, name); }
    // The screen with another window active: the player's overlay hides with the activation.
    void grabWithOverlayAway(QQuickItem *shell, QImage *out)
    {
        QWindow other;
        other.setFlags(Qt::FramelessWindowHint);
        other.setGeometry(1700, 960, 120, 80); // beside the player's window
        other.show();
        other.requestActivate();
        QTRY_VERIFY(other.isActive());
        QTRY_VERIFY(!overlayOf(shell)->isVisible());
        QTest::qWait(300); // the video window redrawn where the overlay was
        *out = grabScreen();
    }
    // A click on a series card, then on its first episode pill a user may press, until the
    // episode plays; `detail` is the detail page.
    void openSeriesAndPlayEpisode(QQuickItem *card, QQuickItem **detail)
    {
        m_driver.clickCentre(card);
        QCOMPARE(screen(), QStringLiteral("series-detail"));
        QTRY_VERIFY((*detail = item(QStringLiteral("seriesDetailPage"))) && (*detail)->isVisible());
        QQuickItem *flow = findItem(*detail, QStringLiteral("episodeFlow"));
        QVERIFY(flow);
        QQuickItem *pill = nullptr;
        for (QQuickItem *child : flow->childItems()) {
            if (child->objectName() == QLatin1String("episodePill") && child->isEnabled()) {
                pill = child;
                break;
            }
        }
        QVERIFY(pill);
        const QString episodeId = pill->property("modelData").toMap().value(QStringLiteral("id")).toString();
        QVERIFY(!episodeId.isEmpty());
        m_driver.scrollIntoView(pill, 200);
        m_driver.clickCentre(pill);
        QTRY_COMPARE_WITH_TIMEOUT(series()->state(), QStringLiteral("playing"), 20000);
        QCOMPARE(series()->activeContentKind(), QStringLiteral("episode"));
        QCOMPARE(series()->activeContentId(), episodeId);
        QTRY_VERIFY(shellIn(QStringLiteral("seriesDetailPage")));
    }
    QByteArray serverLogSince(qsizetype mark) { return m_server.output().mid(mark); }

private slots:
    void initTestCase()
    {
        m_screenshotVariable = "VOD_SCREENSHOT_DIR";
        // --verbose: the media requests (the stream and its audio choice) are logged too.
        startDemo({QStringLiteral("--channels"), QStringLiteral("400"), QStringLiteral("--movies"),
                          QStringLiteral("120"), QStringLiteral("--series"), QStringLiteral("24"),
                          QStringLiteral("--verbose")});
    }

    void cleanupTestCase() { stopDemo(); }

    void signInAndOpenMoviesShowsPosters()
    {
        signInNewAccount();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(screen(), QStringLiteral("home"));
    }

    void homeShowsItsCarouselsAndTheirCardsPlay()
    {
        QQuickItem *home = nullptr;
        QTRY_VERIFY((home = item(QStringLiteral("homePage"))) && home->isVisible());
        // Three carousels with artwork.
        const QStringList sections{"homeMovies", "homeSeries", "homeLive"};
        for (const QString &name : sections) {
            QQuickItem *section = findItem(home, name);
            QTRY_VERIFY_WITH_TIMEOUT(section && section->isVisible(), 10000);
            // Some records have no artwork (their cards keep the monogram): any loaded one will do.
            QTRY_VERIFY_WITH_TIMEOUT(anyImageReady(section, QStringLiteral("homeCardImage")), 10000);
        }
        // A live page appended while home shows leaves every carousel as it is.
        const auto caches = [this] {
            QStringList all;
            for (const char *name : {"homeMoviePreviewCache", "homeSeriesPreviewCache", "homeLivePreviewCache"})
                all << QString::fromUtf8(QJsonDocument::fromVariant(m_window->property(name)).toJson());
            return all;
        };
        const QStringList before = caches();
        QSignalSpy appended(&m_ui->client(), &ApiClient::liveChannelsChanged);
        QVERIFY(m_ui->client().liveHasMore());
        m_ui->client().loadMoreLive();
        QTRY_VERIFY_WITH_TIMEOUT(appended.count() > 0, 10000);
        QCOMPARE(caches(), before);

        // A live card tunes that channel on the live page.
        QQuickItem *liveCard = findItem(findItem(home, QStringLiteral("homeLive")), QStringLiteral("homeCard"));
        const QString channel = liveCard->property("record").toMap().value("id").toString();
        m_driver.scrollIntoView(findItem(home, QStringLiteral("homeLive")), 50); // the card's own flickable is its strip
        m_driver.clickCentre(liveCard);
        QCOMPARE(screen(), QStringLiteral("live"));
        QCOMPARE(m_window->property("selectedLiveId").toString(), channel);
        QTRY_COMPARE_WITH_TIMEOUT(m_ui->livePlayback()->state(), QStringLiteral("playing"), 20000);
        QCOMPARE(m_ui->livePlayback()->activeChannelId(), channel);

        // Back home: a movie card plays that movie; "Sayfayı Ziyaret Et" opens the page.
        m_driver.clickCentre(item(QStringLiteral("headerBrand")));
        QCOMPARE(screen(), QStringLiteral("home"));
        QTRY_VERIFY(m_ui->livePlayback()->state() != QLatin1String("playing")); // leaving live stops it
        QQuickItem *movieCard = findItem(findItem(home, QStringLiteral("homeMovies")), QStringLiteral("homeCard"));
        const QString movie = movieCard->property("record").toMap().value("id").toString();
        m_driver.scrollIntoView(findItem(home, QStringLiteral("homeMovies")), 50);
        m_driver.clickCentre(movieCard);
        QCOMPARE(screen(), QStringLiteral("movies"));
        QCOMPARE(m_window->property("selectedMovieId").toString(), movie);
        QTRY_COMPARE_WITH_TIMEOUT(movies()->activeContentId(), movie, 10000);
        QMetaObject::invokeMethod(m_window, "closeMoviePlayer");
        QTRY_VERIFY(movies()->state() == QLatin1String("idle") || movies()->state() == QLatin1String("stopped"));
        m_driver.clickCentre(item(QStringLiteral("headerBrand")));
        QQuickItem *seriesAll = findItem(findItem(home, QStringLiteral("homeSeries")), QStringLiteral("homeViewAllButton"));
        m_driver.scrollIntoView(findItem(home, QStringLiteral("homeSeries")), 50);
        m_driver.clickCentre(seriesAll);
        QCOMPARE(screen(), QStringLiteral("series"));
    }

    void openMoviesShowsPosters()
    {
        m_driver.clickCentre(item(QStringLiteral("navMovies")));
        QCOMPARE(screen(), QStringLiteral("movies"));
        QQuickItem *page = nullptr;
        QTRY_VERIFY((page = item(QStringLiteral("moviesPage"))) && page->isVisible());
        QQuickItem *grid = findItem(page, QStringLiteral("catalogGrid"));
        QVERIFY(grid);
        QTRY_VERIFY_WITH_TIMEOUT(grid->property("count").toInt() > 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(anyImageReady(grid, QStringLiteral("posterImage")), 10000);
    }

    void movieShowsItsPosterThenMovingVideo()
    {
        QQuickItem *grid = findItem(item(QStringLiteral("moviesPage")), QStringLiteral("catalogGrid"));
        QVERIFY(grid);
        QObject *model = qvariant_cast<QObject *>(grid->property("model"));
        QVERIFY(model);
        // The first card of a movie the account may play.
        int row = -1;
        QVariantMap movie;
        for (int r = 0; r < grid->property("count").toInt() && row < 0; ++r) {
            QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QVariantMap, movie), Q_ARG(int, r));
            if (movie.value(QStringLiteral("playbackAllowed")).toBool())
                row = r;
        }
        QVERIFY(row >= 0);
        m_movieId = movie.value(QStringLiteral("id")).toString();
        QQuickItem *card = nullptr;
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, row));
        QVERIFY(card);

        // The source resolution is held back once, so the poster has its moment before the video.
        const DevReply fault = m_server.control(
            {{QStringLiteral("fault"), QStringLiteral("/me/native/vod/*=delay:3000,times:1")}});
        QCOMPARE(fault.status, 200);
        m_driver.clickCentre(card);
        QCOMPARE(m_window->property("selectedMovieId").toString(), m_movieId);
        QQuickItem *shell = nullptr;
        QTRY_VERIFY((shell = movieShell()) && shell->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(shell->property("posterShown").toBool(), 5000);
        QQuickItem *poster = findItem(shell, QStringLiteral("poster"));
        QVERIFY(poster && poster->isVisible());
        // The poster is what the screen shows in the video area (its upper part: the status card
        // lies over the middle), before any picture of the movie.
        const QRect area = onScreen(videoArea(shell));
        const QSizeF painted(poster->property("paintedWidth").toReal(), poster->property("paintedHeight").toReal());
        const QRect posterBand(area.center().x() - int(painted.width() / 3), area.center().y() - int(painted.height() / 2) + 24,
                               int(painted.width() * 2 / 3), int(painted.height() / 4));
        QTRY_VERIFY_WITH_TIMEOUT(colourVariety(grabScreen(), posterBand) > 8, 3000);
        QVERIFY(!shell->property("playbackStarted").toBool());

        QTRY_COMPARE_WITH_TIMEOUT(movies()->state(), QStringLiteral("playing"), 20000);
        QCOMPARE(movies()->activeContentKind(), QStringLiteral("movie"));
        QTRY_VERIFY(!shell->property("posterShown").toBool());
        // Moving pictures: the video area a second apart, away from the controls.
        const QRect picture = area.adjusted(40, 90, -40, -140);
        QImage first;
        QTRY_VERIFY_WITH_TIMEOUT(colourVariety((first = grabScreen()), picture) > 8, 10000);
        QTest::qWait(1000);
        const QImage second = grabScreen();
        QVERIFY(colourVariety(second, picture) > 8);
        const int changed = changedSamples(first, second, picture);
        QVERIFY2(changed > 50, qPrintable(QString::number(changed)));

        wakeControls(shell);
        QTRY_VERIFY(overlayOf(shell)->isVisible());
        saveScreenshot(QStringLiteral("movie-playing-1600x900.png"));
    }

    void audioChoiceResolvesTheSourceAgain()
    {
        QQuickItem *shell = movieShell();
        QVERIFY(shell);
        // Both tracks offered; Turkish is taken by itself.
        QStringList ids;
        for (const QVariant &t : movies()->audioTracks())
            ids << t.toMap().value(QStringLiteral("id")).toString();
        QCOMPARE(ids, QStringList({QStringLiteral("eng"), QStringLiteral("tur")}));
        QCOMPARE(movies()->selectedAudioTrackId(), QStringLiteral("tur"));

        // English, then Turkish again, each through the audio list in the overlay.
        const struct { const char *id; const char *title; } choices[] = {{"eng", "English"}, {"tur", "Türkçe"}};
        for (const auto &choice : choices) {
            const QString id = QString::fromLatin1(choice.id);
            const qsizetype mark = m_server.output().size();
            const double before = movies()->positionSeconds();
            clickChrome(shell, QStringLiteral("audioButton"));
            QTRY_VERIFY(shell->property("audioListOpen").toBool());
            QQuickItem *entry = nullptr;
            QTRY_VERIFY((entry = chrome(shell, QStringLiteral("audioEntry_") + id)) && entry->isVisible());
            QCOMPARE(entry->property("text").toString(), QString::fromUtf8(choice.title));
            QVERIFY(chrome(shell, QStringLiteral("audioEntry_eng")) && chrome(shell, QStringLiteral("audioEntry_tur")));
            QTRY_VERIFY(overlayOf(shell)->mask().contains(centreIn(entry)));
            QTest::mouseClick(overlayOf(shell), Qt::LeftButton, {}, centreIn(entry));
            QTRY_VERIFY(!shell->property("audioListOpen").toBool());

            QTRY_COMPARE_WITH_TIMEOUT(movies()->selectedAudioTrackId(), id, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(movies()->state(), QStringLiteral("playing"), 20000);
            const QString log = QString::fromUtf8(serverLogSince(mark));
            QVERIFY2(log.contains(QStringLiteral("/me/native/vod/movie/%1/playback?").arg(m_movieId))
                         && log.contains(QStringLiteral("audioTrackId=") + id),
                     qPrintable(log));
            QVERIFY2(log.contains(QStringLiteral("/media/vod/movie/%1.mkv?audio=%2").arg(m_movieId, id)), qPrintable(log));
            // The movie goes on where it was.
            QTRY_VERIFY_WITH_TIMEOUT(movies()->positionSeconds() >= before - 0.5, 5000);
        }
    }

    void subtitleChoiceShowsTheText()
    {
        QQuickItem *shell = movieShell();
        QVERIFY(shell);
        const QVariantList tracks = movies()->subtitleTracks();
        QCOMPARE(tracks.size(), 1);
        const QString trackId = tracks.first().toMap().value(QStringLiteral("id")).toString();
        // libVLC names it after the track's title and language ("Türkçe - [Turkish]").
        const QString trackTitle = tracks.first().toMap().value(QStringLiteral("title")).toString();
        QVERIFY2(trackTitle.startsWith(QStringLiteral("Türkçe")), qPrintable(trackTitle));
        QCOMPARE(movies()->selectedSubtitleTrackId(), QStringLiteral("off"));

        clickChrome(shell, QStringLiteral("subtitleButton"));
        QTRY_VERIFY(shell->property("subtitleListOpen").toBool());
        QQuickItem *off = nullptr;
        QQuickItem *turkish = nullptr;
        QTRY_VERIFY((off = chrome(shell, QStringLiteral("subtitleEntry_off"))) && off->isVisible());
        QTRY_VERIFY((turkish = chrome(shell, QStringLiteral("subtitleEntry_") + trackId)) && turkish->isVisible());
        QCOMPARE(off->property("text").toString(), QStringLiteral("Altyazı Kapalı"));
        QCOMPARE(turkish->property("text").toString(), trackTitle);
        saveScreenshot(QStringLiteral("movie-subtitles-1600x900.png"));
        QTRY_VERIFY(overlayOf(shell)->mask().contains(centreIn(turkish)));
        QTest::mouseClick(overlayOf(shell), Qt::LeftButton, {}, centreIn(turkish));
        QTRY_COMPARE(movies()->selectedSubtitleTrackId(), trackId);

        // The text on the screen. While paused the controls stay up and the control bar lies over
        // the subtitle line, so the pictures are taken as a user sees them after pausing and turning
        // to another window: the overlay hides with the activation and leaves the paused picture.
        // The same paused frame with the subtitle on and then off differs only where the text is:
        // a comparison that does not depend on timing or on what the test pattern shows.
        // The subtitle decoder gets the first line (1 to 4 s) when the movie is played from the start.
        QTest::keyClick(m_window, Qt::Key_Left);
        QTest::keyClick(m_window, Qt::Key_Left);
        QTRY_VERIFY_WITH_TIMEOUT(movies()->positionSeconds() < 1.0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(movies()->positionSeconds() >= 1.6, 10000);
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_COMPARE(movies()->state(), QStringLiteral("paused"));
        QTest::qWait(500); // libVLC's clock after the pause
        const double pausedAt = movies()->positionSeconds();
        QVERIFY2(pausedAt > 1.2 && pausedAt < 3.6, qPrintable(QString::number(pausedAt)));

        const QRect area = onScreen(videoArea(shell));
        QImage withText;
        grabWithOverlayAway(shell, &withText);
        QVERIFY(!QTest::currentTestFailed() && !withText.isNull());
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        clickChrome(shell, QStringLiteral("subtitleButton"));
        QTRY_VERIFY((off = chrome(shell, QStringLiteral("subtitleEntry_off"))) && off->isVisible());
        QTRY_VERIFY(overlayOf(shell)->mask().contains(centreIn(off)));
        QTest::mouseClick(overlayOf(shell), Qt::LeftButton, {}, centreIn(off));
        QTRY_COMPARE(movies()->selectedSubtitleTrackId(), QStringLiteral("off"));
        QTest::qWait(300); // libVLC redraws the paused picture every 80 ms
        QImage withoutText;
        grabWithOverlayAway(shell, &withoutText);
        QVERIFY(!QTest::currentTestFailed() && !withoutText.isNull());
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());

        const int lowerTop = area.top() + area.height() * 3 / 4;
        const QRect upper(area.left(), area.top(), area.width(), lowerTop - area.top());
        const QRect lower(area.left(), lowerTop, area.width(), area.bottom() - lowerTop);
        const int upperChanged = changedSamples(withText, withoutText, upper);
        const int lowerChanged = changedSamples(withText, withoutText, lower);
        // The same frame above the text; the text below it.
        QCOMPARE(upperChanged, 0);
        QVERIFY2(lowerChanged > 60, qPrintable(QString::number(lowerChanged)));
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_COMPARE(movies()->state(), QStringLiteral("playing"));
    }

    void rightKeySeeksAndCloseStops()
    {
        QQuickItem *shell = movieShell();
        QVERIFY(shell);
        QVERIFY(shell->hasActiveFocus());
        // Back to the start (Left seeks 10 s back) so that 10 s ahead stays inside the movie.
        QTest::keyClick(m_window, Qt::Key_Left);
        QTest::keyClick(m_window, Qt::Key_Left);
        QTRY_VERIFY_WITH_TIMEOUT(movies()->positionSeconds() < 2.0, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(movies()->state(), QStringLiteral("playing"), 5000);
        const double before = movies()->positionSeconds();
        QTest::keyClick(m_window, Qt::Key_Right);
        // libVLC's own clock, polled after the seek, stays there.
        QTest::qWait(1200);
        const double after = movies()->positionSeconds();
        QVERIFY2(after >= before + 9.0 && after <= before + 12.5,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));

        clickChrome(shell, QStringLiteral("closeButton"));
        QTRY_COMPARE(movies()->state(), QStringLiteral("idle"));
        QVERIFY(!m_window->property("playerVisible").toBool());
        QTRY_VERIFY(!movieShell());
        QVERIFY(!item(QStringLiteral("moviePlayerCover"))->isVisible());
        QQuickItem *grid = findItem(item(QStringLiteral("moviesPage")), QStringLiteral("catalogGrid"));
        QTRY_VERIFY(corvale::test::shown(grid));
        QCOMPARE(screen(), QStringLiteral("movies"));
    }

    void seriesEpisodePlaysAndTheDetailCloses()
    {
        m_driver.clickCentre(item(QStringLiteral("navSeries")));
        QCOMPARE(screen(), QStringLiteral("series"));
        QQuickItem *page = nullptr;
        QTRY_VERIFY((page = item(QStringLiteral("seriesPage"))) && page->isVisible());
        QQuickItem *grid = findItem(page, QStringLiteral("catalogGrid"));
        QTRY_VERIFY_WITH_TIMEOUT(grid->property("count").toInt() > 0, 10000);
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = findItem(grid, QStringLiteral("posterCard"))));
        const QString title = findItem(card, QStringLiteral("cardTitle"))->property("text").toString();

        QQuickItem *detail = nullptr;
        openSeriesAndPlayEpisode(card, &detail);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(findItem(detail, QStringLiteral("seriesTitle"))->property("text").toString(), title);
        QQuickItem *shell = shellIn(QStringLiteral("seriesDetailPage"));
        const QRect picture = onScreen(videoArea(shell)).adjusted(40, 90, -40, -140);
        QTRY_VERIFY_WITH_TIMEOUT(colourVariety(grabScreen(), picture) > 8, 10000);
        // The detail page's own close button lies under the player.
        QQuickItem *close = findItem(detail, QStringLiteral("detailCloseButton"));
        QVERIFY(!corvale::test::shown(close));

        // The player's close button, then the detail page's.
        clickChrome(shell, QStringLiteral("closeButton"));
        QTRY_COMPARE(series()->state(), QStringLiteral("idle"));
        QTRY_VERIFY(!shellIn(QStringLiteral("seriesDetailPage")));
        QCOMPARE(screen(), QStringLiteral("series-detail"));
        QTRY_VERIFY(corvale::test::shown(close));
        m_driver.clickCentre(close);
        QCOMPARE(screen(), QStringLiteral("series"));
        QTRY_VERIFY(corvale::test::shown(grid));
        QCOMPARE(series()->state(), QStringLiteral("idle"));

        // Leaving for the series list while an episode plays stops it as well.
        QTRY_VERIFY((card = findItem(grid, QStringLiteral("posterCard"))));
        openSeriesAndPlayEpisode(card, &detail);
        if (QTest::currentTestFailed())
            return;
        m_driver.clickCentre(item(QStringLiteral("navSeries")));
        QCOMPARE(screen(), QStringLiteral("series"));
        QTRY_COMPARE(series()->state(), QStringLiteral("idle"));
        QTRY_VERIFY(!shellIn(QStringLiteral("seriesDetailPage")));
        QTRY_VERIFY(corvale::test::shown(grid));
    }

    void noEngineWarnings()
    {
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(VodE2ETest)

#include "vod_e2e_test.moc"
