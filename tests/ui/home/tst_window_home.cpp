// Home in the real window against the stub backend: after sign-in the three
// carousels fill from the catalogues; while home shows, live pages paged in
// leave the cards where they are (a short carousel only gains cards after
// its own); while home is hidden nothing is rebuilt, and entering home draws
// the carousels anew. A title left unfinished shows first, in "İzlemeye
// Devam Et", from the account's own store; a click plays it and removing it
// forgets its position.

#include "api/ApiClient.h"
#include "store/PersonalStore.h"
#include "tests/support/WindowFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using corvale::test::StubBackend;
using corvale::test::WindowFixture;
using corvale::test::findItem;

namespace {

// Live page n (from 1): 40 channels; the first page has 3 Turkish ones, the
// later ones 20 each.
QByteArray livePage(int page)
{
    QJsonArray items;
    const int turkish = page == 1 ? 3 : 20;
    for (int i = 0; i < 40; ++i) {
        const QString id = QStringLiteral("p%1c%2").arg(page).arg(i);
        items.append(QJsonObject{{"id", id}, {"title", QStringLiteral("Kanal %1").arg(id)},
                                 {"groupTitle", i < turkish ? "TR: Ulusal" : "DE: Sport"},
                                 {"streamUrl", "http://127.0.0.1:9/" + id}, {"playbackAllowed", true}});
    }
    return QJsonDocument(QJsonObject{{"items", items}, {"groups", QJsonArray{}}, {"total", 400}})
        .toJson(QJsonDocument::Compact);
}

QByteArray movies(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(QJsonObject{{"id", QStringLiteral("m%1").arg(i)}, {"title", QStringLiteral("Film %1").arg(i)}});
    return QJsonDocument(QJsonObject{{"items", items}, {"groups", QJsonArray{}}, {"total", count}})
        .toJson(QJsonDocument::Compact);
}

QStringList ids(const QVariant &list)
{
    QStringList out;
    for (const QVariant &item : list.toList())
        out << item.toMap().value("id").toString();
    return out;
}

} // namespace

class HomeWindowTest : public WindowFixture
{
    Q_OBJECT

    QStringList live() const { return ids(prop("homeLivePreviewCache")); }
    QStringList shownMovies() const { return ids(prop("homeMoviePreviewCache")); }
    int liveRows() const { return prop("liveChannelModel").value<QObject *>()->property("count").toInt(); }

    void signInHome()
    {
        m_stub->on("GET", "/me/catalog/live", [](const StubBackend::Request &request) {
            return StubBackend::json(livePage(std::max(1, request.queryValue("page").toInt())));
        });
        m_stub->on("GET", "/me/catalog/movies", StubBackend::json(movies(30)));
        markRegisterPromptUsed();
        signIn();
        QCOMPARE(screen(), QStringLiteral("home"));
        QTRY_COMPARE(live().size(), 3);
        QTRY_COMPARE(shownMovies().size(), 12);
    }
    void loadMoreLive(int rowsAfter)
    {
        client()->loadMoreLive();
        QTRY_COMPARE(liveRows(), rowsAfter);
    }

private slots:
    void carouselsStayPutWhilePagesArrive()
    {
        signInHome();
        QQuickItem *page = item("homePage");
        QVERIFY(page);
        QTRY_VERIFY(findItem(findItem(page, QStringLiteral("homeLive")), QStringLiteral("homeCard")));
        const QStringList firstLive = live();
        const QStringList moviesShown = shownMovies();
        for (const QString &id : firstLive)
            QVERIFY2(id.startsWith(QLatin1String("p1c")) && id.mid(3).toInt() < 3, qPrintable(id));

        // The short live carousel gains cards after its own; the others do not move.
        loadMoreLive(80);
        QCOMPARE(live().size(), 12);
        QCOMPARE(live().mid(0, 3), firstLive);
        for (const QString &id : live().mid(3))
            QVERIFY2(id.startsWith(QLatin1String("p2c")), qPrintable(id));
        QCOMPARE(shownMovies(), moviesShown);

        // A full carousel stays as it is.
        const QStringList full = live();
        loadMoreLive(120);
        QCOMPARE(live(), full);
        QCOMPARE(shownMovies(), moviesShown);
        // The cards drawn are the carousel's.
        QQuickItem *strip = findItem(findItem(page, QStringLiteral("homeLive")), QStringLiteral("homeStrip"));
        QQuickItem *card = nullptr;
        QMetaObject::invokeMethod(strip, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, 0));
        QVERIFY(card);
        QCOMPARE(card->property("record").toMap().value("id").toString(), full.first());
    }

    void nothingIsBuiltWhileHomeIsHidden()
    {
        signInHome();
        const QStringList before = live();
        click("navMovies");
        loadMoreLive(80);
        QCOMPARE(live(), before);
        // Entering home draws the carousels anew from everything loaded.
        click("headerBrand");
        QCOMPARE(screen(), QStringLiteral("home"));
        QTRY_COMPARE(live().size(), 12);
    }

    void cardsPlayAndOpen()
    {
        signInHome();
        QQuickItem *card = findItem(findItem(item("homePage"), QStringLiteral("homeMovies")), QStringLiteral("homeCard"));
        QVERIFY(card);
        click(card);
        QCOMPARE(screen(), QStringLiteral("movies"));
        QCOMPARE(prop("selectedMovieId").toString(), card->property("record").toMap().value("id").toString());
        QVERIFY(shownMovies().contains(prop("selectedMovieId").toString()));
        invoke("closeMoviePlayer");

        click("headerBrand");
        QTRY_VERIFY(findItem(item("homePage"), QStringLiteral("homeLive"))->isVisible());
        click(findItem(findItem(item("homePage"), QStringLiteral("homeLive")), QStringLiteral("homeViewAllButton")));
        QCOMPARE(screen(), QStringLiteral("live"));
    }

    void continueWatchingPlaysAndForgets()
    {
        signInHome();
        auto *store = qobject_cast<corvale::store::PersonalStore *>(
            qmlEngine(m_window)->rootContext()->contextProperty(QStringLiteral("personalStore")).value<QObject *>());
        QVERIFY(store);
        QTRY_VERIFY(store->available());
        QQuickItem *row = findItem(item("homePage"), QStringLiteral("homeContinue"));
        QVERIFY(row);
        QVERIFY(!row->isVisible());

        store->savePosition(QStringLiteral("movie"), QStringLiteral("m3"), 4204, 7200,
                            {{QStringLiteral("title"), QStringLiteral("Film 3")}});
        store->waitForIdle();
        QTRY_VERIFY(row->isVisible());
        QQuickItem *card = findItem(row, QStringLiteral("homeCard"));
        QVERIFY(card);
        QCOMPARE(card->property("record").toMap().value("id").toString(), QStringLiteral("m3"));
        QVERIFY(qAbs(card->property("progress").toDouble() - 4204.0 / 7200.0) < 0.001);

        click(card);
        QCOMPARE(screen(), QStringLiteral("movies"));
        QCOMPARE(prop("selectedMovieId").toString(), QStringLiteral("m3"));
        invoke("closeMoviePlayer");

        click("headerBrand");
        QTRY_VERIFY(row->isVisible());
        click(findItem(row, QStringLiteral("homeCardRemove")));
        QTRY_VERIFY(!row->isVisible());
        QCOMPARE(store->resumePositionFor(QStringLiteral("movie"), QStringLiteral("m3")), 0.0);
    }
};

QTEST_MAIN(HomeWindowTest)

#include "tst_window_home.moc"
