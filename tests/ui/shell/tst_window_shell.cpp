// The window shell, in the real window against the stub backend: Escape and the exit question,
// toasts, which full-screen mode owns the window, the hover title bar, what opening a screen
// loads and resets, support links and the desktop helpers behind them.

#include "api/ApiClient.h"
#include "qmltypes/UiHelpers.h"
#include "tests/support/WindowFixture.h"

#include <QColor>
#include <QDesktopServices>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSet>
#include <QtTest>

using corvale::test::LinkRecorder;
using corvale::test::StubBackend;
using corvale::test::shown;

// Drives the running window from outside: tests set its properties, call its QML functions and
// send key and mouse events, then read back properties, items and the requests the stub backend
// recorded. Window tests begin with startWindow(), or with signIn() where the signed-in screens
// are needed, and prepare the register prompt or stub replies before that call. Direct checks
// follow changes expected at once, while the QTRY macros wait for what comes through timers, the
// network or the window system. Slots ending in _data fill the table from which the slot of the
// same name fetches its rows. The link rule and the case mapping are checked on UiHelpers alone,
// without a window.
class ShellWindowTest : public corvale::test::WindowFixture
{
    Q_OBJECT

private slots:
    // The window's functions and colours that pages, the page wiring, tests and other parts call by name:
    // a tidy that finds no caller in the tree must not take them away.
    void namedFunctionsAndColoursStay()
    {
        QVERIFY(startWindow());
        QSet<QString> methods;
        const QMetaObject *meta = m_window->metaObject();
        // Starting at methodOffset() takes in only what the window's own meta-object adds, not
        // what it inherits. The set holds bare names, so a changed parameter list passes here
        // while a renamed or removed function fails.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            methods.insert(QString::fromLatin1(meta->method(i).name()));
        const QStringList functions{
            "openScreen", "applyLiveFilters", "syncSelectedLiveSelection", "playLive", "ensureLiveAutoplay",
            "refreshHomePreviewContent", "buildRandomLivePreview", "movieGroupOptions", "applyMovieFilters",
            "userData", "shouldShowBlocked", "appUpdatePayload", "appUpdateVisible", "pageWidth", "gridColumns",
            "gridCardWidth", "turkishUpper", "turkishLower", "safeText", "normalizeText", "normalizeAsciiText",
            "fieldValue", "fieldList", "artworkMonogram", "resolveArtworkUrl", "normalizeArtworkUrl",
            "artworkSource", "formatCode", "formatEditableCode", "selectedLiveItem",
            "currentSelectedLiveCountryFilter", "normalizeLiveCountryCode", "buildLiveCountryFilter",
            "parseLiveCountryCodeFromFilter", "parseLiveCountryCodeFromExplicitGroupTitle",
            "parseLiveCountryCodeFromGroupPrefix", "parseLiveCountryFamilyFromFilter",
            "parseLiveCountryFamilyFromGroupTitle", "shuffledItems", "isTurkishLivePreviewItem", "filterItems",
            "filteredMovies", "filteredSeries", "uniqueGroups", "subscriptionLabel", "parseVersionParts",
            "isUpdateNewerThanCurrent", "appUpdateBannerVisible", "updateProgressPercent",
            "updatePrimaryActionLabel", "updateBannerProgressText", "updateBannerIdleText",
            "packageDurationMonths", "packageDisplayTitle", "packageDisplayPrice", "packageFeatureList",
            "packageRecommended", "paymentAmountLabel", "paymentAccountCode", "paymentCryptoAssetAccent",
            "paymentCryptoAssetBg", "paymentCryptoAssetSymbol", "paymentCryptoAssetLogo"};
        for (const QString &name : functions)
            QVERIFY2(methods.contains(name), qPrintable(name));
        // A missing property reads as an invalid QVariant, which converts to an invalid QColor, so
        // the one isValid() check catches both a removed name and a value that is no colour.
        for (const char *colour : {"panel", "panelSoft", "panelStrong", "textPrimary", "textMuted", "accent", "accentStrong",
                                   "borderSoft", "success", "danger", "info"})
            QVERIFY2(m_window->property(colour).value<QColor>().isValid(), colour);
        QVERIFY(!m_window->property("displayFontFamily").toString().isEmpty());
    }

    // Takes one window through the rules of Escape in turn: profile goes back to home, home opens
    // the exit question, and an open question is closed by the next press. The last part shows
    // that not every screen goes home, since on series Escape asks and the screen stays.
    void escapeGoesHomeOrAsksBeforeQuitting()
    {
        markRegisterPromptUsed();
        signIn();
        click("profilePill");
        QCOMPARE(screen(), QStringLiteral("profile"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QCOMPARE(screen(), QStringLiteral("home"));
        QVERIFY(!prop("exitConfirmOpen").toBool());

        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(prop("exitConfirmOpen").toBool());
        // The flag changes with the key press, but the dialog is given time to appear, because the
        // click on its cancel button needs it on screen.
        QTRY_VERIFY(shown(item("exitConfirm")));
        QCOMPARE(screen(), QStringLiteral("home"));
        click("exitConfirmCancel");
        QVERIFY(!prop("exitConfirmOpen").toBool());
        QTRY_VERIFY(!item("exitConfirm")->isVisible());

        // Escape closes an open confirmation.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(prop("exitConfirmOpen").toBool());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(!prop("exitConfirmOpen").toBool());

        // Navigation buttons mark the current screen.
        click("navSeries");
        QCOMPARE(screen(), QStringLiteral("series"));
        QVERIFY(item("navSeries")->property("active").toBool());
        QVERIFY(!item("navLive")->property("active").toBool());
        // Ties the name to a slot of the page stack, counted from 0. A page inserted ahead of
        // series shifts the index and fails here.
        QCOMPARE(item("pageStack")->property("currentIndex").toInt(), 3);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(prop("exitConfirmOpen").toBool());
        QCOMPARE(screen(), QStringLiteral("series"));
    }

    // Without markRegisterPromptUsed() the window starts on register; with it, as in
    // hoverTitleBarInFullScreen(), it is on login instead.
    void escapeOnRegisterAsksAndKeepsTheScreen()
    {
        QVERIFY(startWindow());
        QCOMPARE(screen(), QStringLiteral("register"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(prop("exitConfirmOpen").toBool());
        QCOMPARE(screen(), QStringLiteral("register"));
        // A click on the scrim closes the question.
        QTRY_VERIFY(shown(item("exitConfirm")));
        // The point near the top left corner has to stay outside the dialog's box, or the click
        // would land on the dialog and not on the scrim.
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QVERIFY(!prop("exitConfirmOpen").toBool());
        QCOMPARE(screen(), QStringLiteral("register"));
    }

    void secondToastReplacesTheFirstAndLivesItsOwnTime()
    {
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        QTRY_VERIFY(!client()->busy());
        // A toast's 3.2 s shortened to 1.2 s; the waits below keep their proportions.
        QVERIFY(corvale::test::setTiming(m_window, "toast", 1200));
        invoke("showToast", QStringLiteral("  Birinci mesaj  "), QColor("#30d19d"));
        QCOMPARE(prop("toastMessage").toString(), QStringLiteral("Birinci mesaj"));
        QVERIFY(shown(item("toast")));
        QCOMPARE(item("toastText")->property("text").toString(), QStringLiteral("Birinci mesaj"));

        // The times matter together: the second toast comes at about 650 ms and the check after
        // the next wait at about 1450 ms. That is past the first toast's 1200 ms, while the second
        // is only 800 ms old. A timer not restarted by the second toast would have hidden it by
        // then.
        QTest::qWait(650);
        // The null pointer reaches QML as null, meaning no colour given. The toast then takes the
        // default checked below and doesn't keep the green of the first one.
        invoke("showToast", QStringLiteral("İkinci mesaj"), QVariant::fromValue(nullptr));
        QCOMPARE(item("toastText")->property("text").toString(), QStringLiteral("İkinci mesaj"));
        QCOMPARE(prop("toastColor").value<QColor>(), QColor("#7cb6ff"));

        // Past the first toast's time: the second is still there.
        QTest::qWait(800);
        QVERIFY(shown(item("toast")));
        QCOMPARE(prop("toastMessage").toString(), QStringLiteral("İkinci mesaj"));
        QTRY_VERIFY_WITH_TIMEOUT(!item("toast")->isVisible(), 4000);

        // Blank messages never show a toast.
        invoke("showToast", QStringLiteral("   "), QVariant::fromValue(nullptr));
        QVERIFY(!item("toast")->isVisible());
    }

    // Covers who gives the window back: movieFullscreenOwnsWindow is true only if the movie mode
    // itself took the window full screen, and only then does leaving the mode restore the normal
    // window.
    void playerFullScreenOwnsTheWindowOnlyWhenItEnteredIt()
    {
        markRegisterPromptUsed();
        signIn();
        QQuickItem *header = item("header");
        QVERIFY(header->height() > 0);

        // From a normal window: the movie mode takes the window full screen and gives it back.
        invoke("toggleMovieFullscreen");
        QVERIFY(prop("movieFullscreen").toBool());
        QVERIFY(prop("movieFullscreenOwnsWindow").toBool());
        // The window system may apply the new state later than the call, so this is awaited,
        // whereas the mode's own flags are checked at once.
        QTRY_VERIFY(prop("windowIsFullscreen").toBool());
        QCOMPARE(header->height(), 0.0);
        invoke("exitMovieFullscreen");
        QVERIFY(!prop("movieFullscreen").toBool());
        QTRY_VERIFY(!prop("windowIsFullscreen").toBool());
        QVERIFY(header->height() > 0);

        // Window full screen first (F11): leaving the movie mode keeps it.
        QTest::keyClick(m_window, Qt::Key_F11);
        QTRY_VERIFY(prop("windowIsFullscreen").toBool());
        invoke("toggleMovieFullscreen");
        QVERIFY(!prop("movieFullscreenOwnsWindow").toBool());
        invoke("toggleMovieFullscreen");
        QVERIFY(!prop("movieFullscreen").toBool());
        // A wrong return to the normal window could arrive late, so an immediate check might pass
        // too early. The pause gives it time to show.
        QTest::qWait(100);
        QVERIFY(prop("windowIsFullscreen").toBool());

        // Escape leaves a player mode before the window's full screen.
        invoke("toggleSeriesFullscreen");
        // Each Escape undoes one layer: the first ends the series mode, the second the window's
        // full screen. Neither press is left over to change the screen.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(!prop("seriesFullscreen").toBool());
        QVERIFY(prop("windowIsFullscreen").toBool());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!prop("windowIsFullscreen").toBool());
        QCOMPARE(screen(), QStringLiteral("home"));
    }

    // Each row gives the exact requests in the order they must go out, so home has to ask for
    // live, then movies, then series. An empty list means that opening the screen sends nothing.
    void openScreenLoadsWhatTheScreenShows_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("packages") << "packages" << QStringList{"GET /admin/packages/public", "GET /payment-methods/public"};
        QTest::newRow("payments") << "payments" << QStringList{"GET /me/payment-requests"};
        QTest::newRow("contact") << "contact" << QStringList{"GET /me"};
        QTest::newRow("home") << "home" << QStringList{"GET /me/catalog/live", "GET /me/catalog/movies", "GET /me/catalog/series"};
        QTest::newRow("profile") << "profile" << QStringList{};
    }

    void openScreenLoadsWhatTheScreenShows()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, requests);
        markRegisterPromptUsed();
        signIn();
        // Signing in causes requests of its own. They must be finished before the record is
        // cleared, or late ones would be counted as the target screen's.
        QTRY_VERIFY(!client()->busy());
        StubBackend::settle(200);
        m_stub->clearRequests();
        invoke("openScreen", target);
        QCOMPARE(screen(), target);
        if (!requests.isEmpty())
            QVERIFY(m_stub->waitForRequests(int(requests.size())));
        // Waiting for the expected number alone would miss a surplus request. This pause lets one
        // turn up before the lists are compared, and for profile it is the only wait.
        StubBackend::settle(200);
        QCOMPARE(m_stub->requestLines(), requests);
    }

    // The live filter shows the rule from both sides. Empty, with no other filter set, it survives
    // opening home; once a movie search and a series group are set, the same call resets all
    // three, and live goes from empty to "country:TR".
    void openingHomeResetsOnlyFiltersInUse()
    {
        markRegisterPromptUsed();
        signIn();
        // The all-channels live filter (empty) alone is not a filter in use.
        m_window->setProperty("selectedLiveGroup", "");
        invoke("openScreen", QStringLiteral("home"));
        QCOMPARE(prop("selectedLiveGroup").toString(), QString());

        m_window->setProperty("moviesSearchText", "matrix");
        m_window->setProperty("selectedSeriesGroup", "Dram");
        invoke("openScreen", QStringLiteral("home"));
        QCOMPARE(prop("moviesSearchText").toString(), QString());
        QCOMPARE(prop("selectedSeriesGroup").toString(), QString());
        QCOMPARE(prop("selectedLiveGroup").toString(), QStringLiteral("country:TR"));
    }

    void leavingTheMoviesScreenClosesTheMoviePlayer()
    {
        markRegisterPromptUsed();
        signIn();
        invoke("openScreen", QStringLiteral("movies"));
        // Setting the three properties by hand puts the window in the state of a playing film
        // without any media being loaded.
        m_window->setProperty("selectedMovieId", "m-1");
        m_window->setProperty("inlinePlaybackMode", "movie");
        m_window->setProperty("playerVisible", true);
        // Also by a direct change of the screen.
        m_window->setProperty("currentScreen", "series");
        // Checked without waiting, so the clean-up has to run as part of the change of
        // currentScreen itself and can't depend on openScreen() being called.
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("none"));
        QVERIFY(!prop("playerVisible").toBool());
        QCOMPARE(prop("selectedMovieId").toString(), QString());
    }

    void supportLinksOpenOnlyWebAddresses()
    {
        LinkRecorder recorder;
        const QStringList schemes{"https", "http", "javascript", "file"};
        // With a handler for each scheme, openUrl() calls end up in the recorder and not on the
        // desktop. The javascript and file schemes are included so that a link wrongly let through
        // would be recorded and fail the comparison.
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        // URL handlers are global to the process, while the recorder is a local object. The guard
        // is declared after it and so runs first, also when a failed check returns early, leaving
        // no handler that points to a destroyed recorder.
        const auto unset = qScopeGuard([&schemes] {
            for (const QString &scheme : schemes)
                QDesktopServices::unsetUrlHandler(scheme);
        });
        // Has to be in place before startWindow(), since the settings awaited below are fetched
        // during start-up.
        m_stub->on("GET", "/settings/public",
                   StubBackend::json(QByteArray(
                       "{\"supportWhatsappUrl\":\"javascript:alert(1)\",\"supportTelegramUrl\":\"\"}")));
        QVERIFY(startWindow());
        QTRY_VERIFY(!client()->busy());
        QTRY_COMPARE(client()->publicSettings().value("supportWhatsappUrl").toString(),
                     QStringLiteral("javascript:alert(1)"));

        click("whatsappSupportLink");
        click("telegramSupportLink");
        // Comparing the whole list proves two things: the javascript address opened nothing, and
        // the empty Telegram address fell back to the default.
        QCOMPARE(recorder.opened, (QList<QUrl>{QUrl(UiHelpers::defaultTelegramUrl())}));

        m_stub->on("GET", "/settings/public",
                   StubBackend::json(QByteArray("{\"supportWhatsappUrl\":\"https://wa.me/900000000001\"}")));
        client()->fetchPublicSettings();
        QTRY_COMPARE(client()->publicSettings().value("supportWhatsappUrl").toString(),
                     QStringLiteral("https://wa.me/900000000001"));
        click("whatsappSupportLink");
        // The count runs over the whole test: one from the Telegram click above and one from this
        // click.
        QCOMPARE(recorder.opened.size(), 2);
        QCOMPARE(recorder.opened.last(), QUrl("https://wa.me/900000000001"));

    }

    void webLinkRule_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://t.me/corvalesupport" << true;
        QTest::newRow("http with blanks around") << "  http://example.com/a?b=1  " << true;
        QTest::newRow("upper-case scheme") << "HTTPS://example.com" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "tg://resolve?domain=x" << false;
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("relative") << "/support" << false;
        QTest::newRow("blank inside") << "https://exa mple.com" << false;
        QTest::newRow("empty") << "" << false;
    }

    void webLinkRule()
    {
        QFETCH(QString, link);
        QFETCH(bool, web);
        QCOMPARE(UiHelpers::isWebLink(link), web);
    }

    // Turkish pairs i with İ and ı with I. The usual mapping would turn "istanbul" into "ISTANBUL"
    // and "ILIK" into "ilik", so each string holds both letters to catch a lost dot or an added
    // one.
    void turkishCaseMapping()
    {
        QCOMPARE(UiHelpers::toUpper("istanbul ılık"), QStringLiteral("İSTANBUL ILIK"));
        QCOMPARE(UiHelpers::toLower("İSTANBUL ILIK"), QStringLiteral("istanbul ılık"));
    }

    void hoverTitleBarInFullScreen()
    {
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        // A normal window has the system's title bar: the edge reveals nothing (the bar is built
        // only when the window first goes full screen).
        QTest::mouseMove(m_window, QPoint(400, 2));
        // Leaves a wrongly triggered bar time to appear before its absence is checked.
        QTest::qWait(300);
        QQuickItem *strip = item("hoverTitleBarStrip");
        QVERIFY(!strip || !strip->isVisible());

        // The bar's 1.5 s shortened to 400 ms.
        QVERIFY(corvale::test::setTiming(m_window, "titleBarHide", 400));
        QTest::keyClick(m_window, Qt::Key_F11);
        QTRY_VERIFY(prop("windowIsFullscreen").toBool());
        // Looked up again because the first lookup may have come before the bar was built and
        // returned null.
        strip = item("hoverTitleBarStrip");
        QVERIFY(strip);
        // The pointer was last at the top edge, at y 2. Moving it down to 200 first makes the step
        // to y 3 a fresh arrival at the edge.
        QTest::mouseMove(m_window, QPoint(400, 200));
        QTest::mouseMove(m_window, QPoint(400, 3));
        QTRY_COMPARE(strip->opacity(), 1.0);
        // Over the bar it stays; away from it, it fades after the delay.
        QTest::mouseMove(m_window, QPoint(500, 30));
        // Longer than the 400 ms hide delay, so a bar that ignored the pointer resting on it would
        // have begun to fade by now.
        QTest::qWait(600);
        QCOMPARE(strip->opacity(), 1.0);
        QTest::mouseMove(m_window, QPoint(500, 400));
        QTRY_VERIFY_WITH_TIMEOUT(!strip->isVisible(), 3000);

        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!prop("windowIsFullscreen").toBool());
        // The Escape was used up by leaving full screen, so the screen is still the one the window
        // started on.
        QCOMPARE(screen(), QStringLiteral("login"));
    }
};

QTEST_MAIN(ShellWindowTest)
#include "tst_window_shell.moc"
