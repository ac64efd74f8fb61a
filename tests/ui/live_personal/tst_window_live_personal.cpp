// The live page's personal side in the real window against the stub backend: a starred channel
// brings the "Favoriler" chip, which lists and plays it, and any other filter leaves that view; a
// favourite the service stopped listing shows as unavailable; favourites and the last channel
// survive a restart, which starts on that channel; with a parental PIN the adult chips, rows,
// home card, movies and series stay hidden until the right PIN (a wrong one is said once, in the
// panel), and five wrong PINs lock the entry; no route plays or opens what the lock hides (the
// continue-watching row, cards and links from home, episodes, channels), and the lock coming
// back stops it.

#include "playback/LivePlaybackController.h"
#include "store/PersonalStore.h"
#include "tests/support/PlayerChrome.h"
#include "tests/support/WindowFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using corvale::store::PersonalStore;
using corvale::test::StubBackend;
using corvale::test::findItem;
using corvale::test::shown;

namespace {

struct Channel
{
    QString id;
    QString title;
    QString group;
};

// What the stub service offers; a test takes channels away to stop listing them.
const QList<Channel> kChannels = {
    {"tr1", "Ulusal Bir", "TR: Ulusal"},
    {"tr2", "Ulusal İki", "TR: Ulusal"},
    {"de1", "Sport Eins", "DE: Sport"},
    // Counts as Turkish for home's live carousel, so the lock has a home card to hide.
    {"x1", "Turkiye Gece", "Adults +18"},
};

bool inListing(const Channel &c, const QString &group)
{
    if (group.isEmpty())
        return true;
    if (group == QLatin1String("country:TR"))
        return c.group.startsWith(QLatin1String("TR"));
    if (group == QLatin1String("country:DE"))
        return c.group.startsWith(QLatin1String("DE"));
    if (group == QLatin1String("family:ADULTS"))
        return c.group == QLatin1String("Adults +18");
    return c.group == group;
}

} // namespace

class LivePersonalWindowTest : public corvale::test::WindowFixture
{
    Q_OBJECT

    QList<Channel> m_offered;

    PersonalStore *store() const
    {
        return qobject_cast<PersonalStore *>(
            qmlEngine(m_window)->rootContext()->contextProperty(QStringLiteral("personalStore")).value<QObject *>());
    }

    // The stub service for an account of its own (each test gets a fresh store file).
    void answerLive(const QString &accountId)
    {
        m_offered = kChannels;
        m_stub->on("GET", "/me",
                   StubBackend::json(QJsonObject{{"user", QJsonObject{{"id", accountId},
                                                                      {"status", "active"},
                                                                      {"hasActiveSubscription", true},
                                                                      {"zizuzirizoCode", "K7Q2M9XA4TPR8VNC"}}}}));
        m_stub->on("GET", "/me/catalog/live", [this](const StubBackend::Request &request) {
            const QString group = request.queryValue("group");
            QJsonArray items;
            for (const Channel &c : m_offered) {
                if (inListing(c, group))
                    items.append(QJsonObject{{"id", c.id}, {"title", c.title}, {"groupTitle", c.group},
                                             {"streamUrl", "http://127.0.0.1:9/" + c.id}, {"playbackAllowed", true}});
            }
            const QJsonArray groups{QJsonObject{{"title", "TR: Ulusal"}, {"count", 2}},
                                    QJsonObject{{"title", "DE: Sport"}, {"count", 1}},
                                    QJsonObject{{"title", "Adults +18"}, {"count", 1}}};
            return StubBackend::json(QJsonObject{{"items", items}, {"groups", groups}, {"total", items.size()}});
        });
        // Movies and series with an adult group too: the lock hides them on their pages as well.
        const auto vod = [](const QString &prefix) {
            const QJsonArray items{QJsonObject{{"id", prefix + "1"}, {"title", "Uzun Yol"}, {"groupTitle", "Dram"}},
                                   QJsonObject{{"id", prefix + "2"}, {"title", "Gece Yarısı"}, {"groupTitle", "Adults +18"}}};
            const QJsonArray groups{QJsonObject{{"title", "Dram"}}, QJsonObject{{"title", "Adults +18"}}};
            return StubBackend::json(QJsonObject{{"items", items}, {"groups", groups}, {"total", 2}});
        };
        m_stub->on("GET", "/me/catalog/movies", vod("m"));
        m_stub->on("GET", "/me/catalog/series", vod("s"));
    }

    void signInWithStore(const QString &accountId)
    {
        answerLive(accountId);
        markRegisterPromptUsed();
        signIn();
        QVERIFY(store());
        // Each PIN try costs most of a second at the real cost; the rules are the same at the least.
        store()->setPinCost(1, 8192);
        QTRY_VERIFY(store()->available());
    }

    // The live listing last asked for has arrived: rows found before it would go with the reset.
    void waitForListing()
    {
        QObject *state = prop("livePersonal").value<QObject *>();
        QVERIFY(state);
        QTRY_VERIFY(state->property("listingAnswered").toBool());
    }
    void openLive()
    {
        click("navLive");
        QTRY_COMPARE(screen(), QStringLiteral("live"));
        waitForListing();
    }
    void chooseChip(const QString &name)
    {
        click(name);
        waitForListing();
    }

    // The shown row of the channel list (or of the favourites list) for this channel.
    QQuickItem *row(const QString &listName, const QString &id) const
    {
        QQuickItem *list = item(listName);
        if (!list)
            return nullptr;
        const int count = list->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 2));
            QQuickItem *found = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, found), Q_ARG(int, i));
            if (found && found->property("itemId").toString() == id)
                return found;
        }
        return nullptr;
    }
    // A movie or series page lists exactly these titles, and offers an adult group's chip only when
    // it lists one of its titles.
    void expectVodShown(const QString &nav, const QString &pageName, const QStringList &ids)
    {
        click(nav);
        QQuickItem *page = nullptr;
        QTRY_VERIFY((page = item(pageName)) && page->isVisible());
        QQuickItem *grid = findItem(page, QStringLiteral("catalogGrid"));
        QVERIFY(grid);
        QObject *model = grid->property("model").value<QObject *>();
        QVERIFY(model);
        const auto shownIds = [model] {
            QStringList found;
            const int count = model->property("count").toInt();
            for (int i = 0; i < count; ++i) {
                QVariantMap record;
                QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QVariantMap, record), Q_ARG(int, i));
                found << record.value(QStringLiteral("id")).toString();
            }
            return found;
        };
        QTRY_COMPARE(shownIds(), ids);
        QQuickItem *chips = findItem(page, QStringLiteral("groupChips"));
        QVERIFY(chips);
        QCOMPARE(chips->property("options").toStringList().contains(QStringLiteral("Adults +18")), ids.size() == 2);
    }
    QString playing() const { return livePlayback()->property("activeChannelId").toString(); }

    // Titles remembered before the PIN was set: an adult movie, one from before groups were kept
    // (the catalogue says what it is) and one the catalogue no longer lists.
    void rememberTitlesThenLock()
    {
        store()->savePosition("movie", "m2", 900, 5400, {{"title", "Gece Yarısı"}, {"groupTitle", "Adults +18"}});
        store()->savePosition("movie", "m1", 800, 5400, {{"title", "Uzun Yol"}});
        store()->savePosition("movie", "m9", 700, 5400, {{"title", "Kayıp"}});
        QSignalSpy results(store(), &PersonalStore::parentalPinResult);
        store()->setParentalPin("1234", "1234");
        QTRY_COMPARE(results.size(), 1);
        QVERIFY(store()->parentalLockActive());
    }
    QStringList continueIds() const
    {
        QStringList ids;
        if (QQuickItem *home = item("homePage"))
            for (const QVariant &v : home->property("continueItems").toList())
                ids << v.toMap().value("id").toString();
        return ids;
    }
    // Refused: nothing opens or plays, and the user is told why.
    void expectRefused()
    {
        QCOMPARE(screen(), QStringLiteral("home"));
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("none"));
        QVERIFY(prop("selectedMovieId").toString().isEmpty());
        QCOMPARE(prop("toastMessage").toString(),
                 QStringLiteral("Bu içerik ebeveyn kilidiyle korunuyor. Açmak için PIN'i girin."));
    }

private slots:
    void starredChannelIsListedUnderFavouritesAndPlays()
    {
        signInWithStore("fav-account");
        openLive();
        QVERIFY(!shown(item("liveChip_favourites")));
        QQuickItem *tr2 = nullptr;
        QTRY_VERIFY((tr2 = row("liveChannelList", "tr2")));
        click(findItem(tr2, "channelStar"));
        QVERIFY(store()->isFavourite("tr2"));
        // Rows are looked up afresh: the list may rebuild its delegates at any time.
        QTRY_VERIFY((tr2 = row("liveChannelList", "tr2")) && tr2->property("favourite").toBool());

        // Another country: the chip stays and lists the favourite from every channel.
        chooseChip("liveCountryChip_DE");
        QTRY_VERIFY(row("liveChannelList", "de1"));
        QTRY_COMPARE(playing(), QStringLiteral("de1"));
        chooseChip("liveChip_favourites");
        QTRY_VERIFY(shown(item("liveFavouriteList")));
        QCOMPARE(m_stub->requests("GET", "/me/catalog/live").last().queryValue("group"), QString());
        QQuickItem *favourite = nullptr;
        QTRY_VERIFY((favourite = row("liveFavouriteList", "tr2")) && !favourite->property("unavailable").toBool());
        QCOMPARE(favourite->property("title").toString(), QStringLiteral("Ulusal İki"));
        click(favourite);
        QTRY_COMPARE(playing(), QStringLiteral("tr2"));
        QCOMPARE(prop("selectedLiveId").toString(), QStringLiteral("tr2"));

        // Unstarring the last favourite takes the chip and its view away.
        QVERIFY((favourite = row("liveFavouriteList", "tr2")));
        click(findItem(favourite, "channelStar"));
        QTRY_VERIFY(!shown(item("liveChip_favourites")));
        QVERIFY(shown(item("liveChannelList")));
    }

    // A chip, typing in the search field and "Ara" each leave the favourites view for
    // the channel list; the view does not come back when the listing they asked for arrives.
    void everyFilterLeavesTheFavouritesView_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::newRow("country chip") << "leave-chip" << "liveCountryChip_DE" << "";
        QTest::newRow("search edit") << "leave-edit" << "liveSearchField" << "Sport";
        QTest::newRow("search button") << "leave-search" << "liveSearchButton" << "";
    }
    void everyFilterLeavesTheFavouritesView()
    {
        QFETCH(QString, account);
        QFETCH(QString, control);
        QFETCH(QString, typed);
        signInWithStore(account);
        store()->setFavourite({{"id", "tr2"}, {"title", "Ulusal İki"}, {"groupTitle", "TR: Ulusal"}}, true);
        openLive();
        QTRY_VERIFY(shown(item("liveChip_favourites")));
        chooseChip("liveChip_favourites");
        QTRY_VERIFY(shown(item("liveFavouriteList")));

        click(control);
        if (!typed.isEmpty())
            typeText(typed);
        QTRY_VERIFY(shown(item("liveChannelList")));
        QVERIFY(!shown(item("liveFavouriteList")));
        QVERIFY(!item("liveChip_favourites")->property("active").toBool());
        if (!typed.isEmpty())
            QTRY_COMPARE(m_stub->requests("GET", "/me/catalog/live").last().queryValue("search"), typed);
        waitForListing();
        QVERIFY(shown(item("liveChannelList")));
        QVERIFY(!shown(item("liveFavouriteList")));
    }

    void favouriteNoLongerOfferedIsUnavailable()
    {
        signInWithStore("gone-account");
        store()->setFavourite({{"id", "tr1"}, {"title", "Ulusal Bir"}, {"groupTitle", "TR: Ulusal"}}, true);
        store()->setFavourite({{"id", "de1"}, {"title", "Sport Eins"}, {"groupTitle", "DE: Sport"}}, true);
        m_offered.removeIf([](const Channel &c) { return c.id == QLatin1String("de1"); });
        openLive();
        QTRY_VERIFY(shown(item("liveChip_favourites")));
        chooseChip("liveChip_favourites");
        QQuickItem *gone = nullptr;
        QTRY_VERIFY((gone = row("liveFavouriteList", "de1")) && gone->property("unavailable").toBool());
        QCOMPARE(findItem(gone, "channelSubtitle")->property("text").toString(),
                 QStringLiteral("Bu kanal artık yayında değil"));
        QCOMPARE(findItem(gone, "channelTitle")->property("text").toString(), QStringLiteral("Sport Eins"));
        QVERIFY(!row("liveFavouriteList", "tr1")->property("unavailable").toBool());
        // Nothing was playing: the first favourite on offer starts.
        QTRY_COMPARE(playing(), QStringLiteral("tr1"));
        const QString before = playing();
        QVERIFY((gone = row("liveFavouriteList", "de1")));
        click(gone);
        QTest::qWait(200);
        QCOMPARE(playing(), before);
        QVERIFY(prop("selectedLiveId").toString() != QLatin1String("de1"));
    }

    void favouritesAndLastChannelSurviveARestart()
    {
        signInWithStore("restart-account");
        openLive();
        QQuickItem *tr2 = nullptr;
        QTRY_VERIFY((tr2 = row("liveChannelList", "tr2")));
        click(findItem(tr2, "channelStar"));
        QVERIFY(store()->isFavourite("tr2"));
        chooseChip("liveCountryChip_DE");
        QQuickItem *de1 = nullptr;
        QTRY_VERIFY((de1 = row("liveChannelList", "de1")));
        click(de1);
        QTRY_COMPARE(playing(), QStringLiteral("de1"));
        QCOMPARE(store()->lastChannelId(), QStringLiteral("de1"));
        store()->waitForIdle();

        stopWindow();
        QVERIFY(startWindow());
        QTRY_COMPARE(screen(), QStringLiteral("home"));
        QTRY_VERIFY(store()->available());
        QVERIFY(store()->isFavourite("tr2"));
        openLive();
        QTRY_COMPARE(playing(), QStringLiteral("de1"));
        QCOMPARE(prop("selectedLiveGroup").toString(), QStringLiteral("country:DE"));
        QVERIFY(item("liveCountryChip_DE")->property("active").toBool());
        QTRY_VERIFY(shown(item("liveChip_favourites")));
        chooseChip("liveChip_favourites");
        QQuickItem *favourite = nullptr;
        QTRY_VERIFY((favourite = row("liveFavouriteList", "tr2")) && !favourite->property("unavailable").toBool());

        // Only the first opening in a run goes back to it.
        chooseChip("liveCountryChip_TR");
        QQuickItem *tr1 = nullptr;
        QTRY_VERIFY((tr1 = row("liveChannelList", "tr1")));
        click(tr1);
        QTRY_COMPARE(playing(), QStringLiteral("tr1"));
        click("headerBrand");
        openLive();
        QCOMPARE(prop("selectedLiveGroup").toString(), QStringLiteral("country:TR"));
    }

    // The open PIN panel holds the pointer as it holds the keys: a click on a channel row, on the
    // header or on the player's controls over the video reaches nothing behind it, while the
    // panel itself takes clicks; once it closes the page takes them again.
    void pinPanelHoldsThePointer()
    {
        signInWithStore("pin-hold-account");
        bool done = false;
        connect(store(), &PersonalStore::parentalPinResult, this, [&done] { done = true; });
        store()->setParentalPin("1234", "1234");
        QTRY_VERIFY(done);
        openLive();
        chooseChip("liveChip_all");
        QTRY_VERIFY(!prop("selectedLiveId").toString().isEmpty());
        const QString before = prop("selectedLiveId").toString();
        QQuickItem *other = row("liveChannelList", before == QLatin1String("tr2") ? "tr1" : "tr2");
        QVERIFY(other);

        click("liveChip_parental");
        QTRY_VERIFY(shown(item("livePinPanel")));
        click(other);
        click("navMovies");
        QCOMPARE(screen(), QStringLiteral("live"));
        QCOMPARE(prop("selectedLiveId").toString(), before);
        QVERIFY(shown(item("livePinPanel")));
        // The player's controls, in their window over the video, take no press meanwhile.
        QQuickItem *shell = item("livePlayerShell");
        QPoint pointer;
        corvale::test::wakeControls(m_window, pointer, shell);
        QQuickWindow *overlay = corvale::test::overlayOf(shell);
        QTRY_VERIFY_WITH_TIMEOUT(overlay && overlay->isVisible(), 5000);
        QQuickItem *fullscreen = nullptr;
        QTRY_VERIFY((fullscreen = corvale::test::chrome(shell, QStringLiteral("fullscreenButton"))) && fullscreen->isVisible());
        QVERIFY(fullscreen->isEnabled());
        QTest::mouseClick(overlay, Qt::LeftButton, {}, corvale::test::centreIn(fullscreen));
        QTest::qWait(50);
        QVERIFY(!prop("windowIsFullscreen").toBool());

        click("livePinField");
        typeText("1234");
        click("livePinSubmit");
        QTRY_VERIFY(!store()->parentalLockActive());
        QTRY_VERIFY(!shown(item("livePinPanel")));
        click(other);
        QTRY_VERIFY(prop("selectedLiveId").toString() != before);
    }

    void pinHidesAdultContentUntilTheRightPin()
    {
        signInWithStore("pin-account");
        const auto homeLiveIds = [this] {
            QStringList ids;
            QQuickItem *page = item("homePage");
            if (QObject *home = page)
                for (const QVariant &v : home->property("liveItems").toList())
                    ids << v.toMap().value("id").toString();
            return ids;
        };
        QTRY_VERIFY(homeLiveIds().contains("x1"));

        bool done = false;
        connect(store(), &PersonalStore::parentalPinResult, this, [&done] { done = true; });
        store()->setParentalPin("1234", "1234");
        QTRY_VERIFY(done);
        QVERIFY(store()->parentalLockActive());
        QTRY_VERIFY(!homeLiveIds().contains("x1"));
        QVERIFY(!homeLiveIds().isEmpty());
        expectVodShown(QStringLiteral("navMovies"), QStringLiteral("moviesPage"), {"m1"});
        expectVodShown(QStringLiteral("navSeries"), QStringLiteral("seriesPage"), {"s1"});

        openLive();
        QTRY_VERIFY(shown(item("liveCountryChip_TR")));
        QVERIFY(!item("liveCountryChip_ADULTS"));
        chooseChip("liveChip_all");
        QQuickItem *adult = nullptr;
        QTRY_VERIFY((adult = row("liveChannelList", "x1")) && !adult->isVisible());
        QVERIFY(prop("selectedLiveId").toString() != QLatin1String("x1"));

        // A wrong PIN says so and keeps everything hidden.
        click("liveChip_parental");
        QTRY_VERIFY(shown(item("livePinPanel")));
        click("livePinField");
        typeText("9999");
        click("livePinSubmit");
        QTRY_COMPARE(text("livePinMessage"), PersonalStore::wrongPinMessage());
        QVERIFY2(!shown(item("toastText")) || text("toastText") != PersonalStore::wrongPinMessage(),
                 "the panel says it; no toast says it again");
        QVERIFY(store()->parentalLockActive());
        QVERIFY((adult = row("liveChannelList", "x1")) && !adult->isVisible());

        click("livePinField");
        typeText("1234");
        click("livePinSubmit");
        QTRY_VERIFY(!store()->parentalLockActive());
        QTRY_VERIFY(shown(item("liveCountryChip_ADULTS")));
        QVERIFY(!shown(item("livePinPanel")));
        QVERIFY(!shown(item("liveChip_parental")));
        QTRY_VERIFY((adult = row("liveChannelList", "x1")) && adult->isVisible());
        click("headerBrand");
        QTRY_VERIFY(homeLiveIds().contains("x1"));
        expectVodShown(QStringLiteral("navMovies"), QStringLiteral("moviesPage"), {"m1", "m2"});
        expectVodShown(QStringLiteral("navSeries"), QStringLiteral("seriesPage"), {"s1", "s2"});
    }

    void continueWatchingKeepsWhatTheLockHides()
    {
        signInWithStore("continue-account");
        QTRY_VERIFY(prop("movieFilterModel").value<QObject *>()->property("count").toInt() > 0);
        rememberTitlesThenLock();
        QTRY_COMPARE(continueIds(), QStringList{"m1"});
        // Opened again, the row shows them all.
        store()->unlockParental("1234");
        QTRY_COMPARE(continueIds(), (QStringList{"m9", "m1", "m2"}));
    }

    void lockedTitlesAreRefusedOnEveryRoute_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        const QVariantMap adultEntry{{"kind", "movie"}, {"id", "m2"}, {"groupTitle", "Adults +18"}, {"groupKnown", true}};
        QTest::newRow("continue-watching card") << "playContinueCard"
            << QVariant(QVariantMap{{"kind", "movie"}, {"id", "m2"}, {"title", "Gece Yarısı"}, {"entry", adultEntry}})
            << QVariant();
        QTest::newRow("continue-watching card from before groups") << "playContinueCard"
            << QVariant(QVariantMap{{"kind", "movie"}, {"id", "m9"},
                                    {"entry", QVariantMap{{"kind", "movie"}, {"id", "m9"}, {"groupKnown", false}}}})
            << QVariant();
        QTest::newRow("home movie card") << "playMovie"
            << QVariant(QVariantMap{{"id", "m2"}, {"title", "Gece Yarısı"}, {"groupTitle", "Adults +18"}}) << QVariant();
        QTest::newRow("link to a movie by its id") << "playMovie" << QVariant(QVariantMap{{"id", "m2"}}) << QVariant();
        QTest::newRow("home series card") << "openSeriesCard" << QVariant(QVariantMap{{"id", "s2"}}) << QVariant();
        QTest::newRow("episode of a locked series") << "playEpisode"
            << QVariant(QVariantMap{{"id", "e7"}, {"seriesId", "s2"}}) << QVariant(QVariantMap{{"id", "s2"}});
        QTest::newRow("next episode without its series") << "playEpisode"
            << QVariant(QVariantMap{{"id", "e8"}, {"seriesId", "s2"}}) << QVariant(QVariantMap{});
        QTest::newRow("home channel card") << "playLive"
            << QVariant(QVariantMap{{"id", "x1"}, {"title", "Turkiye Gece"}, {"groupTitle", "Adults +18"}})
            << QVariant(false);
    }
    void lockedTitlesAreRefusedOnEveryRoute()
    {
        QFETCH(QString, method);
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        signInWithStore(QStringLiteral("routes-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        QTRY_VERIFY(prop("movieFilterModel").value<QObject *>()->property("count").toInt() > 0);
        QTRY_VERIFY(prop("seriesModel").value<QObject *>()->property("count").toInt() > 0);
        rememberTitlesThenLock();
        QCOMPARE(screen(), QStringLiteral("home"));
        invoke(method.toLatin1().constData(), first, second);
        expectRefused();
    }

    // A title open when the lock comes back stops, and the series page falls back to one it shows.
    void lockComingBackStopsWhatItHides()
    {
        signInWithStore("relock-account");
        QTRY_VERIFY(prop("movieFilterModel").value<QObject *>()->property("count").toInt() > 0);
        QTRY_VERIFY(prop("seriesModel").value<QObject *>()->property("count").toInt() > 0);
        rememberTitlesThenLock();
        QSignalSpy results(store(), &PersonalStore::parentalPinResult);
        store()->unlockParental("1234");
        QTRY_VERIFY(!store()->parentalLockActive());
        invoke("playMovie", QVariantMap{{"id", "m2"}, {"title", "Gece Yarısı"}});
        QTRY_COMPARE(prop("selectedMovieId").toString(), QStringLiteral("m2"));
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("movie"));
        store()->relockParental();
        QTRY_VERIFY(prop("selectedMovieId").toString().isEmpty());
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("none"));

        store()->unlockParental("1234");
        QTRY_VERIFY(!store()->parentalLockActive());
        invoke("openSeriesCard", QVariantMap{{"id", "s2"}});
        QTRY_COMPARE(screen(), QStringLiteral("series-detail"));
        store()->relockParental();
        QTRY_COMPARE(screen(), QStringLiteral("series"));
        // The adult series stays chosen, but what the page shows is one the lock leaves.
        m_window->setProperty("selectedSeriesId", QStringLiteral("s2"));
        QVariant shownSeries;
        QVERIFY(QMetaObject::invokeMethod(m_window, "selectedSeries", Q_RETURN_ARG(QVariant, shownSeries)));
        QCOMPARE(shownSeries.toMap().value("id").toString(), QStringLiteral("s1"));
    }

    void fiveWrongPinsLockTheEntry()
    {
        signInWithStore("lockout-account");
        QSignalSpy results(store(), &PersonalStore::parentalPinResult);
        store()->setParentalPin("1234", "1234");
        QTRY_COMPARE(results.size(), 1);
        openLive();
        click("liveChip_parental");
        QTRY_VERIFY(shown(item("livePinPanel")));
        for (int attempt = 1; attempt <= PersonalStore::kMaxPinAttempts; ++attempt) {
            click("livePinField");
            typeText("9999");
            QTRY_VERIFY(item("livePinSubmit") && item("livePinSubmit")->isEnabled());
            click("livePinSubmit");
            QTRY_COMPARE(results.size(), 1 + attempt);
        }
        QTRY_COMPARE(text("livePinMessage"), PersonalStore::pinLockedMessage(30'000));
        // Even the right PIN waits out the lockout.
        click("livePinField");
        typeText("1234");
        click("livePinSubmit");
        QTRY_COMPARE(results.size(), 2 + PersonalStore::kMaxPinAttempts);
        QVERIFY(text("livePinMessage").startsWith(QStringLiteral("Çok fazla yanlış deneme.")));
        QVERIFY(store()->parentalLockActive());
        QVERIFY(!item("liveCountryChip_ADULTS"));
    }
};

QTEST_MAIN(LivePersonalWindowTest)
#include "tst_window_live_personal.moc"
