// What the client remembers for an account, end to end: the real window against the demo
// backend, real libVLC playing the demo movie (48 s, English and Turkish audio) and the
// account's own SQLite store. One user's session, in order: a movie left at 0:3x starts there
// again with its notice; home offers it first and resumes it; "Baştan başla" goes back to the
// start; a chosen audio language carries to the next movie; an episode that ends hands over to
// the next one after the countdown. With PERSONAL_SCREENSHOT_DIR set it writes the pictures of
// the resume notice, the continue-watching row and the up-next card.

#include "api/ApiClient.h"
#include "app/UiObjects.h"
#include "playback/VodPlaybackController.h"
#include "store/PersonalStore.h"
#include "tests/support/DemoAppFixture.h"
#include "tests/support/PlayerChrome.h"
#include "tests/support/QuickDriver.h"
#include "tests/support/ScreenGrab.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>
#include <QTemporaryDir>
#include <QtTest>

using corvale::test::centreIn;
using corvale::test::chrome;
using corvale::test::findItem;
using corvale::test::onScreen;
using corvale::test::overlayOf;
using corvale::test::grabScreen;

namespace {

// The demo backend's movie, which every movie and episode plays.
constexpr double kDemoMovieSeconds = 48.0;

QString clock(double seconds)
{
    const int total = int(seconds);
    return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

class PersonalE2ETest : public corvale::test::DemoAppFixture
{
    Q_OBJECT

    QTemporaryDir m_personalDir;
    QPoint m_pointer;
    QStringList m_playableMovies;
    QString m_leftMovie;
    QStringList m_states; // both players' states, for the failure messages
    double m_leftAt = 0;

    VodPlaybackController *movies() const { return m_ui->moviePlayback(); }
    VodPlaybackController *series() const { return m_ui->seriesPlayback(); }
    corvale::store::PersonalStore *store() const { return m_ui->personalStore(); }

    QQuickItem *shellIn(const QString &page) const
    {
        QQuickItem *p = item(page);
        return p ? findItem(p, QStringLiteral("moviePlayerShell")) : nullptr;
    }
    void wakeControls(QQuickItem *shell) { corvale::test::wakeControls(m_window, m_pointer, shell); }
    void clickChrome(QQuickItem *shell, const QString &name) { corvale::test::clickChrome(m_window, m_pointer, shell, name); }
    QQuickItem *movieGrid() const { return findItem(item(QStringLiteral("moviesPage")), QStringLiteral("catalogGrid")); }

    // Opens the movies page and clicks the card of `movieId` until the movie plays.
    void playMovie(const QString &movieId)
    {
        if (screen() != QLatin1String("movies"))
            m_driver.clickCentre(item(QStringLiteral("navMovies")));
        QCOMPARE(screen(), QStringLiteral("movies"));
        QQuickItem *grid = movieGrid();
        QTRY_VERIFY(grid && corvale::test::shown(grid));
        const int row = m_playableMovies.indexOf(movieId);
        QVERIFY(row >= 0);
        QObject *model = qvariant_cast<QObject *>(grid->property("model"));
        int index = -1;
        for (int r = 0; r < grid->property("count").toInt() && index < 0; ++r) {
            QVariantMap record;
            QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QVariantMap, record), Q_ARG(int, r));
            if (record.value(QStringLiteral("id")).toString() == movieId)
                index = r;
        }
        QVERIFY(index >= 0);
        QQuickItem *card = nullptr;
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, index));
        QVERIFY(card);
        m_driver.clickCentre(card);
        QTRY_COMPARE_WITH_TIMEOUT(movies()->activeContentId(), movieId, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(movies()->state(), QStringLiteral("playing"), 20000);
        QTRY_VERIFY(shellIn(QStringLiteral("moviesPage")));
    }
    void closePlayer(QQuickItem *shell, VodPlaybackController *controller)
    {
        clickChrome(shell, QStringLiteral("closeButton"));
        QTRY_VERIFY2(controller->state() == QLatin1String("idle"), qPrintable(m_states.join(QLatin1Char(','))));
    }
    // Picks an audio track through the overlay's list.
    void chooseAudio(QQuickItem *shell, const QString &id)
    {
        clickChrome(shell, QStringLiteral("audioButton"));
        QTRY_VERIFY(shell->property("audioListOpen").toBool());
        QQuickItem *entry = nullptr;
        QTRY_VERIFY((entry = chrome(shell, QStringLiteral("audioEntry_") + id)) && entry->isVisible());
        QTRY_VERIFY(overlayOf(shell)->mask().contains(centreIn(entry)));
        QTest::mouseClick(overlayOf(shell), Qt::LeftButton, {}, centreIn(entry));
        QTRY_COMPARE_WITH_TIMEOUT(movies()->selectedAudioTrackId(), id, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(movies()->state(), QStringLiteral("playing"), 20000);
    }
    // The resumed title plays near where it was left, and says so. The jump waits for the first
    // picture, which a loaded machine is slow to show: the wait is long, the window narrow.
    void expectResumedAt(QQuickItem *shell, VodPlaybackController *controller, double savedAt)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(controller->positionSeconds() >= savedAt - 1.0 && controller->positionSeconds() <= savedAt + 5.0,
                                  qPrintable(QString::number(controller->positionSeconds())), 15000);
        QQuickItem *notice = nullptr;
        QTRY_VERIFY((notice = chrome(shell, QStringLiteral("resumeNotice"))) && notice->isVisible());
        QCOMPARE(chrome(shell, QStringLiteral("resumeNoticeText"))->property("text").toString(),
                 QStringLiteral("Kaldığın yerden devam ediliyor · ") + clock(savedAt));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_personalDir.isValid());
        m_screenshotVariable = "PERSONAL_SCREENSHOT_DIR";
        startDemo({QStringLiteral("--channels"), QStringLiteral("60"), QStringLiteral("--movies"),
                   QStringLiteral("40"), QStringLiteral("--series"), QStringLiteral("8"), QStringLiteral("--verbose")});
        if (QTest::currentTestFailed())
            return;
        store()->setDataFolder(m_personalDir.path());
        for (VodPlaybackController *c : {movies(), series()})
            connect(c, &VodPlaybackController::stateChanged, this, [this, c] {
                m_states << QStringLiteral("%1@%2").arg(c->state()).arg(c->positionSeconds(), 0, 'f', 1);
            });
        signInNewAccount();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(store()->available(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_ui->client().movies().size() > 3, 10000);
        for (const QVariant &m : m_ui->client().movies()) {
            const QVariantMap movie = m.toMap();
            if (movie.value(QStringLiteral("playbackAllowed")).toBool())
                m_playableMovies << movie.value(QStringLiteral("id")).toString();
        }
        QVERIFY(m_playableMovies.size() >= 3);
    }

    void cleanupTestCase() { stopDemo(); }

    void movieLeftPastHalfAMinuteStartsThereAgain()
    {
        m_leftMovie = m_playableMovies.at(0);
        playMovie(m_leftMovie);
        QQuickItem *shell = shellIn(QStringLiteral("moviesPage"));
        QVERIFY(shell);
        // Nothing saved yet: no notice, the movie starts at its beginning.
        QVERIFY(movies()->positionSeconds() < 5.0);
        QVERIFY(!shell->property("resumeNoticeShown").toBool());
        QTRY_VERIFY(shell->hasActiveFocus());
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(m_window, Qt::Key_Right);
        // A loaded machine takes its time over a seek in a file served over HTTP.
        QTRY_VERIFY_WITH_TIMEOUT(movies()->positionSeconds() >= 32.0, 25000);
        // The position shows a seek at once; the player may still be buffering there.
        QTRY_COMPARE_WITH_TIMEOUT(movies()->state(), QStringLiteral("playing"), 20000);
        closePlayer(shell, movies());
        // The save on closing goes through the store's worker thread before the store's copy shows it.
        QTRY_VERIFY(store()->resumePositionFor(QStringLiteral("movie"), m_leftMovie) > 0.0);
        m_leftAt = store()->resumePositionFor(QStringLiteral("movie"), m_leftMovie);
        QVERIFY2(m_leftAt >= 32.0 && m_leftAt < 45.0, qPrintable(QString::number(m_leftAt)));

        playMovie(m_leftMovie);
        shell = shellIn(QStringLiteral("moviesPage"));
        expectResumedAt(shell, movies(), m_leftAt);
        saveScreenshot(QStringLiteral("resume-notice-1600x900.png"), 1500); // the timeline caught up with the jump
        // Paused where it resumed, while libVLC may still be settling the jump there: the pause
        // holds and the place is kept.
        movies()->pause();
        QTRY_COMPARE_WITH_TIMEOUT(movies()->state(), QStringLiteral("paused"), 10000);
        // The notice goes by itself; its time shortened now that it has been seen (a running timer
        // starts again with the new time).
        const QVariant noticeTime = timing("resumeNotice");
        shortenTiming("resumeNotice", 300);
        QTRY_VERIFY_WITH_TIMEOUT(!chrome(shell, QStringLiteral("resumeNotice"))->isVisible(), 10000);
        shortenTiming("resumeNotice", noticeTime);
        const double pausedAt = movies()->positionSeconds();
        closePlayer(shell, movies());
        QTRY_VERIFY2(store()->resumePositionFor(QStringLiteral("movie"), m_leftMovie) > 0.0,
                     qPrintable(QStringLiteral("paused at %1 of %2; %3; mark %4")
                                    .arg(pausedAt)
                                    .arg(movies()->durationSeconds())
                                    .arg(m_states.join(QLatin1Char(',')))
                                    .arg(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(
                                        store()->titleMark(QStringLiteral("movie"), m_leftMovie))).toJson(QJsonDocument::Compact)))));
        m_leftAt = store()->resumePositionFor(QStringLiteral("movie"), m_leftMovie);
        QVERIFY2(m_leftAt >= 32.0 && m_leftAt < 45.6, qPrintable(QString::number(m_leftAt)));
    }

    void homeOffersTheUnfinishedMovieFirstAndResumesIt()
    {
        m_driver.clickCentre(item(QStringLiteral("headerBrand")));
        QCOMPARE(screen(), QStringLiteral("home"));
        QQuickItem *home = item(QStringLiteral("homePage"));
        QQuickItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = findItem(home, QStringLiteral("homeContinue"))) && row->isVisible(), 5000);
        QQuickItem *card = findItem(row, QStringLiteral("homeCard"));
        QVERIFY(card);
        QCOMPARE(card->property("record").toMap().value(QStringLiteral("id")).toString(), m_leftMovie);
        // Its bar shows how far it got.
        QQuickItem *bar = findItem(card, QStringLiteral("homeCardProgress"));
        QQuickItem *fill = findItem(card, QStringLiteral("homeCardProgressFill"));
        QVERIFY(bar && fill && bar->isVisible() && bar->width() > 0);
        const double shown = fill->width() / bar->width();
        const double expected = m_leftAt / kDemoMovieSeconds;
        QVERIFY2(qAbs(shown - expected) < 0.08, qPrintable(QStringLiteral("%1 vs %2").arg(shown).arg(expected)));
        m_driver.scrollIntoView(row, 50);
        saveScreenshot(QStringLiteral("continue-watching-1600x900.png"));

        m_driver.clickCentre(card);
        QCOMPARE(screen(), QStringLiteral("movies"));
        QTRY_COMPARE_WITH_TIMEOUT(movies()->activeContentId(), m_leftMovie, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(movies()->state(), QStringLiteral("playing"), 20000);
        QQuickItem *shell = nullptr;
        QTRY_VERIFY((shell = shellIn(QStringLiteral("moviesPage"))));
        expectResumedAt(shell, movies(), m_leftAt);

        // "Baştan başla" takes it back to the start and the notice away.
        QQuickItem *restart = chrome(shell, QStringLiteral("restartButton"));
        QVERIFY(restart && restart->isVisible());
        QTRY_VERIFY(overlayOf(shell)->mask().contains(centreIn(restart)));
        QTest::mouseClick(overlayOf(shell), Qt::LeftButton, {}, centreIn(restart));
        QTRY_VERIFY_WITH_TIMEOUT(movies()->positionSeconds() < 5.0, 5000);
        QTRY_VERIFY(!chrome(shell, QStringLiteral("resumeNotice"))->isVisible());
        closePlayer(shell, movies());
        // The save on closing goes through the store's worker thread before the store's copy shows it.
        QTRY_VERIFY(store()->resumePositionFor(QStringLiteral("movie"), m_leftMovie) < 30.0);
    }

    void chosenAudioLanguageCarriesToTheNextMovie()
    {
        // The service starts its movies in Turkish; each choice is then what the next one starts in.
        const struct { const char *chosen; const char *language; int inMovie; int nextMovie; } rounds[] = {
            {"eng", "en", 1, 2}, {"tur", "tr", 2, 1}};
        for (const auto &round : rounds) {
            const QString chosen = QString::fromLatin1(round.chosen);
            playMovie(m_playableMovies.at(round.inMovie));
            QQuickItem *shell = shellIn(QStringLiteral("moviesPage"));
            QVERIFY(shell);
            if (movies()->selectedAudioTrackId() == chosen)
                chooseAudio(shell, chosen == QLatin1String("eng") ? QStringLiteral("tur") : QStringLiteral("eng"));
            chooseAudio(shell, chosen);
            closePlayer(shell, movies());

            const qsizetype mark = m_server.output().size();
            playMovie(m_playableMovies.at(round.nextMovie));
            QCOMPARE(store()->audioLanguage(), QString::fromLatin1(round.language));
            // The service's default comes first; the remembered language follows at once.
            QTRY_COMPARE_WITH_TIMEOUT(movies()->selectedAudioTrackId(), chosen, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(movies()->state(), QStringLiteral("playing"), 20000);
            // What plays is the stream in that language, not only the label. The backend's log comes
            // through a pipe, a moment after the request.
            const QString stream = QStringLiteral("/media/vod/movie/%1.mkv?audio=%2").arg(m_playableMovies.at(round.nextMovie), chosen);
            const auto log = [&] { return QString::fromUtf8(m_server.output().mid(mark)); };
            QTRY_VERIFY2_WITH_TIMEOUT(log().contains(stream), qPrintable(log()), 5000);
            closePlayer(shellIn(QStringLiteral("moviesPage")), movies());
        }
    }

    void endedEpisodeHandsOverToTheNextAfterTheCountdown()
    {
        m_driver.clickCentre(item(QStringLiteral("navSeries")));
        QCOMPARE(screen(), QStringLiteral("series"));
        QQuickItem *grid = findItem(item(QStringLiteral("seriesPage")), QStringLiteral("catalogGrid"));
        QTRY_VERIFY_WITH_TIMEOUT(grid && grid->property("count").toInt() > 0, 10000);
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = findItem(grid, QStringLiteral("posterCard"))));
        m_driver.clickCentre(card);
        QCOMPARE(screen(), QStringLiteral("series-detail"));
        QQuickItem *detail = nullptr;
        QTRY_VERIFY((detail = item(QStringLiteral("seriesDetailPage"))) && detail->isVisible());
        QQuickItem *flow = findItem(detail, QStringLiteral("episodeFlow"));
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
        const QVariantMap next = m_ui->client().nextEpisodeForEpisode(episodeId);
        QVERIFY2(!next.isEmpty(), "the demo's first playable episode has a next one");
        m_driver.scrollIntoView(pill, 200);
        m_driver.clickCentre(pill);
        QTRY_COMPARE_WITH_TIMEOUT(series()->state(), QStringLiteral("playing"), 20000);
        QCOMPARE(series()->activeContentId(), episodeId);
        QQuickItem *shell = nullptr;
        QTRY_VERIFY((shell = shellIn(QStringLiteral("seriesDetailPage"))));

        // The countdown at test pace: ten seconds of 180 ms (the pictures' runs keep the product's).
        shortenTiming("upNextTick", 180);
        // To its last seconds, then its end.
        QTRY_VERIFY(shell->hasActiveFocus());
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(m_window, Qt::Key_Right);
        QTRY_COMPARE_WITH_TIMEOUT(series()->state(), QStringLiteral("ended"), 20000);
        QQuickItem *upNext = nullptr;
        QTRY_VERIFY((upNext = chrome(shell, QStringLiteral("upNextCard"))) && upNext->isVisible());
        QVERIFY2(chrome(shell, QStringLiteral("upNextTitle"))->property("text").toString().contains(next.value(QStringLiteral("title")).toString()),
                 qPrintable(chrome(shell, QStringLiteral("upNextTitle"))->property("text").toString()));
        QVERIFY(chrome(shell, QStringLiteral("upNextCountdown"))->property("text").toString().endsWith(QStringLiteral("saniye içinde başlıyor")));
        saveScreenshot(QStringLiteral("up-next-1600x900.png"));
        // An ended episode counts as watched.
        QCOMPARE(store()->resumePositionFor(QStringLiteral("episode"), episodeId), 0.0);

        // The countdown runs out and the next episode plays, with nothing clicked.
        QTRY_COMPARE_WITH_TIMEOUT(series()->activeContentId(), next.value(QStringLiteral("id")).toString(), 13000);
        QTRY_COMPARE_WITH_TIMEOUT(series()->state(), QStringLiteral("playing"), 20000);
        QTRY_VERIFY(!chrome(shell, QStringLiteral("upNextCard")) || !chrome(shell, QStringLiteral("upNextCard"))->isVisible());
        QVERIFY(series()->positionSeconds() < 10.0);
        closePlayer(shellIn(QStringLiteral("seriesDetailPage")), series());
    }

    void noEngineWarnings()
    {
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(PersonalE2ETest)

#include "personal_e2e_test.moc"
