// The signed-in screens picked by name, in the real window against the stub backend: every
// screen opens by its name, shows its own page and no other, and a name no screen carries
// falls back to the first slot without building anything.

#include "tests/support/WindowFixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using corvale::test::shown;

class ScreensWindowTest : public corvale::test::WindowFixture
{
    Q_OBJECT

    struct Screen
    {
        const char *name;
        const char *page;
        // A part of the page that only this screen draws.
        const char *part;
    };
    static QList<Screen> screens()
    {
        return {{"home", "homePage", "homeScroller"},
                {"live", "livePage", "liveChannelList"},
                {"movies", "moviesPage", "moviesBrowser"},
                {"series", "seriesPage", "seriesBrowser"},
                {"series-detail", "seriesDetailPage", "detailScroller"},
                {"profile", "profilePage", "profileButton_packages"},
                {"packages", "packagesPage", "packagesScroller"},
                {"payments", "paymentsPage", "paymentsScroller"},
                {"settings", "settingsPage", "settingsPrivacy"},
                {"contact", "contactPage", "contactWhatsappButton"}};
    }

    // The loaders of the stack that carry a screen's name, by name.
    QHash<QString, QQuickItem *> loaders() const
    {
        QHash<QString, QQuickItem *> byName;
        const auto children = item("pageStack")->childItems();
        for (QQuickItem *child : children) {
            const QString name = child->property("screen").toString();
            if (!name.isEmpty())
                byName.insert(name, child);
        }
        return byName;
    }

private slots:
    void everyScreenOpensByNameAndShowsOnlyItsPage()
    {
        markRegisterPromptUsed();
        signIn();
        const QList<Screen> all = screens();
        QCOMPARE(loaders().size(), all.size());
        for (const Screen &s : all) {
            invoke("openScreen", QString::fromLatin1(s.name));
            QCOMPARE(screen(), QString::fromLatin1(s.name));
            QQuickItem *page = item(QString::fromLatin1(s.page));
            QVERIFY2(page, s.page);
            QVERIFY2(shown(page), s.page);
            if (s.part)
                QVERIFY2(shown(item(QString::fromLatin1(s.part))), s.part);
            const auto byName = loaders();
            for (auto it = byName.cbegin(); it != byName.cend(); ++it)
                QCOMPARE(it.value()->isVisible(), it.key() == QLatin1String(s.name));
            // Every other page that was built is hidden.
            for (const Screen &other : all) {
                if (QQuickItem *o = item(QString::fromLatin1(other.page)); o && other.page != s.page)
                    QVERIFY2(!o->isVisible(), other.page);
            }
        }
    }

    void unknownNameShowsTheFirstSlotAndBuildsNothing()
    {
        markRegisterPromptUsed();
        signIn();
        invoke("openScreen", QStringLiteral("profile"));
        QVERIFY(shown(item("profilePage")));
        for (const char *name : {"nope", "toString", "constructor"}) {
            m_window->setProperty("currentScreen", QString::fromLatin1(name));
            QCOMPARE(item("pageStack")->property("currentIndex").toInt(), 0);
            QVERIFY(!item("profilePage")->isVisible());
            QVERIFY2(!item("packagesPage"), name);
        }
        invoke("openScreen", QStringLiteral("profile"));
        QVERIFY(shown(item("profilePage")));
    }
};

QTEST_MAIN(ScreensWindowTest)
#include "tst_window_screens.moc"
