// Movies and series in the real window, driven like a user against the stub
// backend: the grids filter while the user types and ask the service once the
// typing rests, the filters clear, a card opens its player or detail page, an
// episode plays, and closing brings the user back.

#include "tests/support/WindowFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using corvale::test::StubBackend;
using corvale::test::WindowFixture;
using corvale::test::findItem;

namespace {

// The caller decides playbackAllowed, so a series can mix playable and blocked episodes. The
// number appears twice, in the title and as episodeNumber.
QJsonObject episode(const QString &id, int season, int number, bool allowed)
{
    return {{"id", id}, {"title", QStringLiteral("Bölüm %1").arg(number)}, {"seasonNumber", season},
            {"episodeNumber", number}, {"playbackAllowed", allowed}};
}

// Ids are the index plus one, so "Işıklı Şehir" is m2. The tests lean on these values: only "Uzun
// Yol" contains "yol", and only m2 contains "ışık" within the group "Aksiyon".
QByteArray moviesReply()
{
    QJsonArray items;
    const QStringList titles{QStringLiteral("Uzun Yol"), QStringLiteral("Işıklı Şehir"), QStringLiteral("Kayıp Ada")};
    // Paired with titles by index: both lists must keep the same length and order, or a movie
    // lands in the wrong group.
    const QStringList groups{QStringLiteral("Dram"), QStringLiteral("Aksiyon"), QStringLiteral("Dram")};
    for (int i = 0; i < titles.size(); ++i)
        items.append(QJsonObject{{"id", QStringLiteral("m%1").arg(i + 1)}, {"title", titles[i]}, {"groupTitle", groups[i]},
                                 {"playbackAllowed", true}});
    // The total is written by hand and has to change together with the titles, as do the tests
    // that expect three movies.
    return QJsonDocument(QJsonObject{{"items", items},
                                     {"groups", QJsonArray{QJsonObject{{"title", "Dram"}}, QJsonObject{{"title", "Aksiyon"}}}},
                                     {"total", 3}})
        .toJson(QJsonDocument::Compact);
}

// Builds two series of two seasons with three episodes each. Unlike the movies reply it carries no
// "groups" list; the groups appear only as each series' groupTitle.
QByteArray seriesReply()
{
    QJsonArray items;
    for (int s = 1; s <= 2; ++s) {
        QJsonArray seasons;
        for (int n = 1; n <= 2; ++n) {
            QJsonArray episodes;
            // In the id the number after "e" is the season and the one after "x" the episode: s=2,
            // n=1, e=3 gives "s2e1x3". The third episode of each season is the one that may not be
            // played.
            for (int e = 1; e <= 3; ++e)
                episodes.append(episode(QStringLiteral("s%1e%2x%3").arg(s).arg(n).arg(e), n, e, e != 3));
            seasons.append(QJsonObject{{"seasonNumber", n}, {"episodes", episodes}});
        }
        items.append(QJsonObject{{"id", QStringLiteral("s%1").arg(s)}, {"title", QStringLiteral("Dizi %1").arg(s)},
                                 {"groupTitle", s == 1 ? "Dram" : "Aile"}, {"seasons", seasons}});
    }
    return QJsonDocument(QJsonObject{{"items", items}}).toJson(QJsonDocument::Compact);
}

} // namespace

class MoviesWindowTest : public WindowFixture
{
    Q_OBJECT

    QObject *model(const char *name) const { return qvariant_cast<QObject *>(m_window->property(name)); }
    // Counts the rows left after filtering, not the records the service sent, so tests can check
    // the local filter without any request.
    int shownMovies() const { return model("movieFilterModel")->property("count").toInt(); }
    int shownSeries() const { return model("seriesFilterModel")->property("count").toInt(); }
    QList<StubBackend::Request> movieRequests() const { return m_stub->requests("GET", "/me/catalog/movies"); }

    // The first card of a page's grid showing the record with this id.
    QQuickItem *card(const QString &page, const QString &id)
    {
        QQuickItem *grid = findItem(item(page), QStringLiteral("catalogGrid"));
        if (!grid)
            return nullptr;
        // The cards are children of the grid's contentItem, not of the grid itself. A card that is
        // not there yet gives null, which is why callers poll with QTRY_VERIFY.
        const auto children = grid->property("contentItem").value<QQuickItem *>()->childItems();
        for (QQuickItem *child : children) {
            if (child->objectName() == QLatin1String("posterCard") && child->isVisible()
                && child->property("itemId").toString() == id)
                return child;
        }
        return nullptr;
    }

    void openMovies()
    {
        // Both replies are registered before signing in, so a catalog request made at any point
        // from there on is answered with this data.
        m_stub->on("GET", "/me/catalog/movies", StubBackend::json(moviesReply()));
        m_stub->on("GET", "/me/catalog/series", StubBackend::json(seriesReply()));
        markRegisterPromptUsed();
        signIn();
        click("navMovies");
        QCOMPARE(screen(), QStringLiteral("movies"));
        // Waits for the full list, so that later counts show the effect of a filter and not of a
        // load still under way.
        QTRY_COMPARE(shownMovies(), 3);
    }

private slots:
    void typingFiltersAtOnceAndAsksTheServiceOnceItRests()
    {
        openMovies();
        click(findItem(item("moviesPage"), QStringLiteral("catalogSearchField")));
        // Cleared after the page has loaded, so the counts below hold only requests caused by the
        // typing.
        m_stub->clearRequests();
        // The blanks matter: "Uzun Yol" has nothing after "Yol", so the text as typed would not be
        // found in it. The match below shows that the filter ignores the outer blanks.
        typeText(QStringLiteral(" yol "));
        // The grid narrows while the user types, by Turkish case rules.
        QCOMPARE(shownMovies(), 1);
        // While the user is still typing the property keeps the blanks; it is trimmed only by the
        // time the request has gone out.
        QCOMPARE(prop("moviesSearchText").toString(), QStringLiteral(" yol "));
        // No request may go out this soon after the last key; the next check then waits for the
        // single one that follows.
        StubBackend::settle(120);
        QCOMPARE(movieRequests().size(), 0);
        QTRY_COMPARE(movieRequests().size(), 1);
        const StubBackend::Request request = movieRequests().first();
        QCOMPARE(request.queryValue("search"), QStringLiteral("yol")); // trimmed
        QCOMPARE(request.queryValue("page"), QStringLiteral("1"));
        // The search text changes from " yol " to "yol" when it is applied. Waiting on shows that
        // this change does not set off a second request.
        StubBackend::settle(500);
        QCOMPARE(movieRequests().size(), 1);
        QCOMPARE(prop("moviesSearchText").toString(), QStringLiteral("yol"));
    }

    void clearingFiltersAsksForAllMoviesButOnlyClearsSeries()
    {
        openMovies();
        QQuickItem *chips = findItem(item("moviesPage"), QStringLiteral("groupChips"));
        QVERIFY(chips);
        m_stub->clearRequests();
        // By Turkish rules capital "I" lowers to dotless "ı", so "ışık" matches "Işıklı Şehir";
        // under default case rules it would not.
        invoke("applyMovieFilters", QStringLiteral(" ışık "), QStringLiteral("Aksiyon"));
        QCOMPARE(prop("selectedMovieGroup").toString(), QStringLiteral("Aksiyon"));
        QCOMPARE(shownMovies(), 1);
        click(findItem(item("moviesPage"), QStringLiteral("clearFiltersButton")));
        QCOMPARE(prop("moviesSearchText").toString(), QString());
        QCOMPARE(prop("selectedMovieGroup").toString(), QString());
        // One request comes from applying the filters and one from clearing them. Their order
        // matters: the first carries the trimmed search, the second none.
        QTRY_COMPARE(movieRequests().size(), 2);
        QCOMPARE(movieRequests().at(0).queryValue("search"), QStringLiteral("ışık"));
        QCOMPARE(movieRequests().at(1).queryValue("search"), QString());
        QCOMPARE(shownMovies(), 3);

        click("navSeries");
        QTRY_COMPARE(shownSeries(), 2);
        // The series' own groups are the chips, "all" first.
        QCOMPARE(item("seriesPage")->property("groups").toStringList(), QStringList({"", "Dram", "Aile"}));
        // Only the second series is in "Aile", so the count drops from two to one.
        m_window->setProperty("selectedSeriesGroup", "Aile");
        QCOMPARE(shownSeries(), 1);
        m_stub->clearRequests();
        click(findItem(item("seriesPage"), QStringLiteral("clearFiltersButton")));
        QCOMPARE(prop("selectedSeriesGroup").toString(), QString());
        QCOMPARE(shownSeries(), 2);
        // Checking for zero at once would pass even if a request were about to leave, so the test
        // waits first.
        StubBackend::settle(300);
        QCOMPARE(m_stub->requests("GET", "/me/catalog/series").size(), 0);
    }

    void aCardPlaysItsMovieAndClosingStopsIt()
    {
        openMovies();
        QQuickItem *target = nullptr;
        // The assignment sits inside the polled expression, so each try looks the card up again
        // until the grid has created it.
        QTRY_VERIFY((target = card("moviesPage", "m2")));
        m_stub->clearRequests();
        click(target);
        QCOMPARE(prop("selectedMovieId").toString(), QStringLiteral("m2"));
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("movie"));
        QVERIFY(prop("movieInlinePlayerVisible").toBool());
        QTRY_VERIFY(!m_stub->requests("GET", "/me/native/vod/movie/m2/playback").isEmpty());
        QTRY_VERIFY(item("moviePlayerShell"));
        QVERIFY(!findItem(item("moviesPage"), QStringLiteral("moviesBrowser"))->isVisible());

        invoke("closeMoviePlayer");
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("none"));
        QCOMPARE(prop("selectedMovieId").toString(), QString());
        // The mode and the selected id are reset within the call, but the player item may go a
        // little later, hence the polling here only.
        QTRY_VERIFY(!item("moviePlayerShell"));
        QVERIFY(findItem(item("moviesPage"), QStringLiteral("moviesBrowser"))->isVisible());
        QCOMPARE(screen(), QStringLiteral("movies"));
    }

    void playingAMovieFromAnotherScreenOpensMovies()
    {
        openMovies();
        click("navSeries");
        QTRY_COMPARE(shownSeries(), 2);
        QVariantMap movie;
        // Takes whichever movie is in row 0 and compares with its id later, so the test does not
        // depend on the sort order.
        QMetaObject::invokeMethod(model("movieFilterModel"), "get", Q_RETURN_ARG(QVariantMap, movie), Q_ARG(int, 0));
        invoke("playMovie", movie);
        QCOMPARE(screen(), QStringLiteral("movies"));
        QCOMPARE(prop("selectedMovieId").toString(), movie.value("id").toString());
        QVERIFY(prop("movieInlinePlayerVisible").toBool());
        // A movie without an id changes nothing.
        invoke("closeMoviePlayer");
        // The player was closed just before, so a mode that is still "none" shows that this call
        // opened nothing.
        invoke("playMovie", QVariantMap{{"title", "Kimliksiz"}});
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("none"));
    }

    void aSeriesOpensItsDetailAndAnEpisodePlays()
    {
        openMovies();
        click("navSeries");
        QQuickItem *target = nullptr;
        QTRY_VERIFY((target = card("seriesPage", "s2")));
        click(target);
        QCOMPARE(screen(), QStringLiteral("series-detail"));
        QCOMPARE(prop("selectedSeriesId").toString(), QStringLiteral("s2"));
        QQuickItem *detail = item("seriesDetailPage");
        QTRY_COMPARE(findItem(detail, QStringLiteral("seriesTitle"))->property("text").toString(), QStringLiteral("Dizi 2"));

        // The first pill found is season 1, episode 1 of the opened series; the playback request
        // for s2e1x1 below confirms it.
        QQuickItem *pill = findItem(detail, QStringLiteral("episodePill"));
        QVERIFY(pill && pill->property("selected").toBool()); // the lead episode
        m_stub->clearRequests();
        click(pill);
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("episode"));
        QVERIFY(prop("episodeInlinePlayerVisible").toBool());
        QTRY_VERIFY(!m_stub->requests("GET", "/me/native/vod/episode/s2e1x1/playback").isEmpty());
        // Episodes use the same player item name as movies; the playback mode tells them apart.
        QTRY_VERIFY(item("moviePlayerShell"));

        // The player's close, then the page's: back to the grid.
        invoke("closeVodPlayer");
        QTRY_VERIFY(!item("moviePlayerShell"));
        click(findItem(detail, QStringLiteral("detailCloseButton")));
        QCOMPARE(screen(), QStringLiteral("series"));
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("none"));

        // Leaving the detail page any other way closes a playing episode too.
        invoke("openSeriesDetail", QStringLiteral("s1"));
        click(findItem(item("seriesDetailPage"), QStringLiteral("episodePill")));
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("episode"));
        // Navigates away with the episode still playing and no close call, so leaving the page
        // itself has to reset the mode.
        click("navMovies");
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("none"));
        QVERIFY(!prop("playerVisible").toBool());
    }
};

QTEST_MAIN(MoviesWindowTest)

#include "tst_window_movies.moc"
