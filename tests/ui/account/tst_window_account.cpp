// The account screens in the real window, driven like a user against the stub
// backend: the profile pill leads to the profile's cards and each card to its
// screen; settings shows the account's facts; contact opens only web links; a
// blocked account sees only its panel until the account refresh lifts it; an
// offered update shows its banner until put off for that version; its action
// downloads with progress, starts only a verified installer, then the app quits.

#include "api/ApiClient.h"
#include "tests/support/installer_fixture.h"
#include "tests/support/WindowFixture.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using corvale::test::LinkRecorder;
using corvale::test::StubBackend;
using corvale::test::WindowFixture;
using corvale::test::findItem;
using corvale::test::shown;

namespace {

QByteArray me(const char *status, bool subscribed)
{
    return QByteArray("{\"user\":{\"id\":\"u-1\",\"status\":\"") + status
           + "\",\"zizuzirizoCode\":\"K7Q2M9XA4TPR8VNC\",\"hasAssignedLink\":true,\"hasActiveSubscription\":"
           + (subscribed ? "true" : "false")
           + ",\"activePackage\":{\"title\":\"12 Ay\",\"remainingDays\":200}},"
             "\"contact\":{\"whatsapp\":\"https://wa.me/900000000002\",\"telegram\":\"file:///etc/passwd\"}}";
}

QByteArray offer(const char *version)
{
    return QByteArray("{\"updateAvailable\":true,\"latestVersion\":\"") + version
           + "\",\"notes\":\"<b>Hata</b> düzeltmeleri\",\"downloadUrl\":\"https://example.invalid/setup.exe\"}";
}

QByteArray signedOffer(const QString &url, const QByteArray &signature)
{
    return "{\"updateAvailable\":true,\"latestVersion\":\"99.1.0\",\"downloadUrl\":\"" + url.toUtf8()
           + "\",\"installerSignature\":\"" + signature + "\"}";
}

} // namespace

class AccountWindowTest : public WindowFixture
{
    Q_OBJECT

    QString textIn(const QString &parent, const QString &name) const
    {
        QQuickItem *found = findItem(item(parent), name);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

private slots:
    void profileLeadsToEveryAccountScreen()
    {
        m_stub->on("GET", "/me", StubBackend::json(me("active", true)));
        markRegisterPromptUsed();
        signIn();
        click("profilePill");
        QCOMPARE(screen(), QStringLiteral("profile"));
        const QStringList targets{"settings", "packages", "payments", "contact"};
        for (const QString &target : targets) {
            click("profileButton_" + target);
            QCOMPARE(screen(), target);
            invoke("openScreen", QStringLiteral("profile"));
        }

        click("profileButton_settings");
        QStringList values;
        QQuickItem *page = item("settingsPage");
        QTRY_VERIFY(findItem(page, QStringLiteral("settingsFactValue")));
        const auto collect = [&](QQuickItem *it, const auto &self) -> void {
            if (it->objectName() == QLatin1String("settingsFactValue"))
                values << it->property("text").toString();
            for (QQuickItem *child : it->childItems())
                self(child, self);
        };
        collect(page, collect);
        // The code is a fact of its own, masked (below).
        QCOMPARE(values, (QStringList{"", "12 Ay", "Bagli", "12 Ay - 200 gün"}));
        click(findItem(page, QStringLiteral("accountBackButton")));
        QCOMPARE(screen(), QStringLiteral("profile"));
    }

    // Profile and settings tell the package, its state and end, and the code masked until revealed;
    // copying puts the whole code on the clipboard.
    void profileAndSettingsSayWhereTheAccountStands()
    {
        m_stub->on("GET", "/me",
                   StubBackend::json(QByteArray(
                       "{\"user\":{\"id\":\"u-1\",\"status\":\"active\",\"zizuzirizoCode\":\"K7Q2M9XA4TPR8VNC\","
                       "\"hasActiveSubscription\":true,\"activePackage\":{\"title\":\"1 Aylık Paket\","
                       "\"remainingDays\":30,\"expiresAt\":\"2027-02-03T12:00:00Z\"}}}")));
        markRegisterPromptUsed();
        signIn();
        invoke("openScreen", QStringLiteral("profile"));
        QTRY_VERIFY(item("accountFactsCard"));
        QTRY_COMPARE(textIn("accountFactsCard", "accountPackageTitle"), QStringLiteral("1 Aylık Paket"));
        QCOMPARE(textIn("accountFactsCard", "accountStatus"), QStringLiteral("Aktif"));
        QCOMPARE(textIn("accountFactsCard", "accountPackageEnd"), QStringLiteral("Bitiş: 03.02.2027 (30 gün kaldı)"));
        QVERIFY(!findItem(item("accountFactsCard"), QStringLiteral("accountPackagesButton"))->isVisible());
        QQuickItem *code = findItem(item("accountFactsCard"), QStringLiteral("accountCode"));
        QCOMPARE(textIn("accountFactsCard", "maskedCodeText"), QStringLiteral("•••• •••• •••• ••••"));
        click(findItem(code, QStringLiteral("maskedCodeRevealButton")));
        QCOMPARE(textIn("accountFactsCard", "maskedCodeText"), QStringLiteral("K7Q2 M9XA 4TPR 8VNC"));
        click(findItem(code, QStringLiteral("maskedCodeRevealButton")));
        QCOMPARE(textIn("accountFactsCard", "maskedCodeText"), QStringLiteral("•••• •••• •••• ••••"));
        QGuiApplication::clipboard()->setText(QStringLiteral("önceki"));
        click(findItem(code, QStringLiteral("maskedCodeCopyButton")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("K7Q2M9XA4TPR8VNC"));
        QCOMPARE(prop("toastMessage").toString(), QStringLiteral("Kod kopyalandı."));

        click("profileButton_settings");
        QQuickItem *page = item("settingsPage");
        QTRY_VERIFY(findItem(page, QStringLiteral("settingsCode")));
        QCOMPARE(textIn("settingsPage", "maskedCodeText"), QStringLiteral("•••• •••• •••• ••••"));
        QStringList facts;
        for (QQuickItem *fact : corvale::test::findItems(page, QStringLiteral("settingsFact"))) {
            QQuickItem *value = findItem(fact, QStringLiteral("settingsFactValue"));
            if (value->isVisible())
                facts << value->property("text").toString();
        }
        QCOMPARE(facts, (QStringList{"1 Aylık Paket", "Admin atamasi bekleniyor", "1 Aylık Paket - 30 gün", "03.02.2027"}));

        // In the smallest window the page scrolls, and shows that it does.
        m_window->resize(1100, 700);
        QTRY_COMPARE(m_window->size(), QSize(1100, 700));
        QTRY_VERIFY(page->property("contentHeight").toReal() > page->height());
        QVERIFY(shown(findItem(page, QStringLiteral("accountScrollBar"))));
    }

    // No handler takes the link (no browser, none registered): it is shown with a copy button;
    // a link that is no web address is neither opened, shown nor copied.
    void aLinkNoHandlerOpensIsShownToCopy()
    {
        QTemporaryDir emptyPath;
        QVERIFY(emptyPath.isValid());
        const QByteArray path = qgetenv("PATH"), browser = qgetenv("BROWSER"), defaultBrowser = qgetenv("DEFAULT_BROWSER");
        qputenv("PATH", emptyPath.path().toUtf8());
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
        const auto restore = qScopeGuard([&] {
            qputenv("PATH", path);
            if (!browser.isEmpty())
                qputenv("BROWSER", browser);
            if (!defaultBrowser.isEmpty())
                qputenv("DEFAULT_BROWSER", defaultBrowser);
        });
        m_stub->on("GET", "/me", StubBackend::json(me("active", true)));
        markRegisterPromptUsed();
        signIn();
        invoke("openScreen", QStringLiteral("contact"));
        QTRY_COMPARE(client()->me().value("contact").toMap().value("whatsapp").toString(),
                     QStringLiteral("https://wa.me/900000000002"));
        QVERIFY(!item("linkNotice") || !item("linkNotice")->isVisible());
        click("contactWhatsappButton");
        QTRY_VERIFY(item("linkNotice") && shown(item("linkNotice")));
        QCOMPARE(text("linkNoticeLink"), QStringLiteral("https://wa.me/900000000002"));
        QGuiApplication::clipboard()->setText(QStringLiteral("önceki"));
        click("linkNoticeCopyButton");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://wa.me/900000000002"));
        QCOMPARE(prop("toastMessage").toString(), QStringLiteral("Bağlantı kopyalandı."));
        // The toast stands above the notice, not over it.
        QVERIFY(item("toast")->mapToScene(QPointF(0, item("toast")->height())).y()
                <= item("linkNotice")->mapToScene(QPointF(0, 0)).y());

        click("contactTelegramButton");
        QTRY_COMPARE(text("linkNoticeText"), QStringLiteral("Bu bağlantı bir web adresi olmadığı için açılmadı."));
        QVERIFY(!shown(item("linkNoticeLink")));
        QVERIFY(!shown(item("linkNoticeCopyButton")));
        click("linkNoticeClose");
        QVERIFY(!shown(item("linkNotice")));

        // The notice goes by itself too.
        QVERIFY(corvale::test::setTiming(m_window, "linkNotice", 300));
        click("contactWhatsappButton");
        QTRY_VERIFY(shown(item("linkNotice")));
        QTRY_VERIFY(!shown(item("linkNotice")));
    }

    void contactOpensOnlyWebLinks()
    {
        LinkRecorder recorder;
        const QStringList schemes{"https", "http", "file"};
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        const auto unset = qScopeGuard([&schemes] {
            for (const QString &scheme : schemes)
                QDesktopServices::unsetUrlHandler(scheme);
        });
        m_stub->on("GET", "/me", StubBackend::json(me("active", true)));
        markRegisterPromptUsed();
        signIn();
        m_stub->clearRequests();
        invoke("openScreen", QStringLiteral("contact"));
        QVERIFY(m_stub->waitForRequests(1)); // opening contact refreshes the account
        QCOMPARE(m_stub->requests().first().path, QStringLiteral("/me"));
        // Until the account is in, the screen shows the service's public links.
        QTRY_COMPARE(client()->me().value("contact").toMap().value("whatsapp").toString(),
                     QStringLiteral("https://wa.me/900000000002"));
        click("contactWhatsappButton");
        click("contactTelegramButton");
        // The account's own links: the web one opens, the file one never.
        QCOMPARE(recorder.opened, (QList<QUrl>{QUrl("https://wa.me/900000000002")}));
    }

    void blockedAccountSeesOnlyItsPanelUntilLifted()
    {
        m_stub->on("GET", "/me", StubBackend::json(me("active", true)));
        markRegisterPromptUsed();
        signIn();
        QVERIFY(!item("blockedPanel"));
        m_stub->on("GET", "/me", StubBackend::json(me("blocked", true)));
        client()->fetchMe(); // as the 15-second account refresh does
        QTRY_VERIFY(item("blockedPanel") && item("blockedPanel")->isVisible());
        QVERIFY(!item("signedInShell")->isVisible());
        QCOMPARE(textIn("blockedPanel", "blockedTitle"), QStringLiteral("Erişim Durdu"));
        // The code support will ask for: masked, revealed on demand, copied whole.
        QCOMPARE(textIn("blockedPanel", "maskedCodeText"), QStringLiteral("•••• •••• •••• ••••"));
        click(findItem(item("blockedPanel"), QStringLiteral("maskedCodeCopyButton")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("K7Q2M9XA4TPR8VNC"));
        // At the smallest supported size the card fits and every action is in it.
        m_window->resize(1100, 700);
        QTRY_COMPARE(m_window->size(), QSize(1100, 700));
        QQuickItem *card = item("blockedCard");
        const auto rectOf = [](QQuickItem *it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); };
        QTRY_VERIFY(QRectF(0, 0, 1100, 700).contains(rectOf(card)));
        for (const char *name : {"blockedWhatsappButton", "blockedTelegramButton", "blockedLogoutButton"})
            QVERIFY2(rectOf(card).contains(rectOf(item(name))), name);

        m_stub->on("GET", "/me", StubBackend::json(me("active", true)));
        client()->fetchMe();
        QTRY_VERIFY(!item("blockedPanelSlot")->isVisible());
        QVERIFY(item("signedInShell")->isVisible());
        QCOMPARE(screen(), QStringLiteral("home")); // the screen stays the same

        m_stub->on("GET", "/me", StubBackend::json(me("blocked", true)));
        client()->fetchMe();
        QTRY_VERIFY(item("blockedPanelSlot") && item("blockedPanelSlot")->isVisible());
        click("blockedLogoutButton");
        QTRY_COMPARE(screen(), QStringLiteral("login"));
        QVERIFY(!item("blockedPanelSlot")->isVisible());
    }

    void offeredUpdateShowsUntilPutOff()
    {
        m_stub->on("GET", "/me/app-update/check", StubBackend::json(offer("99.0.0")));
        markRegisterPromptUsed();
        signIn();
        client()->checkAppUpdate();
        QQuickItem *banner = item("updateBanner");
        QTRY_VERIFY(banner->isVisible());
        QCOMPARE(banner->height(), 118.0);
        QCOMPARE(textIn("updateBanner", "updateHeadline"), QStringLiteral("Yeni sürüm hazır: v99.0.0"));
        QCOMPARE(textIn("updateBanner", "updateText"), QStringLiteral("<b>Hata</b> düzeltmeleri")); // as text
        QCOMPARE(findItem(banner, QStringLiteral("updateText"))->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(findItem(banner, QStringLiteral("updateInstallButton"))->isEnabled());

        click(findItem(banner, QStringLiteral("updateDismissButton")));
        QCOMPARE(prop("dismissedUpdateVersion").toString(), QStringLiteral("99.0.0"));
        QTRY_VERIFY(!banner->isVisible());
        QCOMPARE(banner->height(), 0.0);

        // A later version is announced again; an older one never.
        m_stub->on("GET", "/me/app-update/check", StubBackend::json(offer("99.0.1")));
        client()->checkAppUpdate();
        QTRY_VERIFY(banner->isVisible());
        m_stub->on("GET", "/me/app-update/check", StubBackend::json(offer("0.0.1")));
        client()->checkAppUpdate();
        QTRY_VERIFY(!banner->isVisible());
    }

    // The banner's action as the user meets it: progress while the installer
    // arrives in pieces, a check of its signature, then the installer runs and
    // the application's event loop ends. Bytes signed by no trusted key never
    // run: the banner says why and the app stays.
    void bannerActionStartsOnlyAVerifiedInstallerThenQuits_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("signed by a trusted key") << true;
        QTest::newRow("signed by another key") << false;
    }
    void bannerActionStartsOnlyAVerifiedInstallerThenQuits()
    {
        QFETCH(bool, trusted);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
        const auto restore = qScopeGuard([&cacheBefore] { qputenv("XDG_CACHE_HOME", cacheBefore); });
        const QString marker = dir.filePath(QStringLiteral("ran"));
        const QByteArray installer = installertest::markerScript(marker, "installed");
        installertest::Signer signer, stranger;

        StubBackend::Reply download = StubBackend::text(installer, 200, "application/octet-stream");
        download.chunkSize = 16;
        download.chunkDelayMs = 40;
        m_stub->on("GET", "/downloads/corvale-setup.sh", download);
        const QString url = m_stub->baseUrl() + QStringLiteral("/downloads/corvale-setup.sh");
        m_stub->on("GET", "/me/app-update/check",
                   StubBackend::json(signedOffer(url, (trusted ? signer : stranger).sign(installer))));
        markRegisterPromptUsed();
        signIn();
        client()->setInstallerTrustedKeys(signer.publicHex());
        client()->checkAppUpdate();
        QQuickItem *banner = item("updateBanner");
        QTRY_VERIFY(banner->isVisible());
        QSignalSpy started(client(), &ApiClient::installerStarted);

        QQuickItem *install = findItem(banner, QStringLiteral("updateInstallButton"));
        // Clicked once the banner has settled inside the window.
        QTRY_VERIFY(banner->height() == 118.0 && install->isVisible()
                    && QRectF(QPointF(0, 0), m_window->size()).contains(
                        install->mapToScene(QPointF(install->width() / 2, install->height() / 2))));
        click(install);
        QTRY_VERIFY(findItem(banner, QStringLiteral("updateProgressTrack"))->isVisible());
        QTRY_VERIFY(banner->property("progress").toDouble() > 0.0 && banner->property("progress").toDouble() < 1.0);

        if (!trusted) {
            QTRY_VERIFY_WITH_TIMEOUT(!banner->property("errorText").toString().isEmpty(), 10000);
            QVERIFY(textIn("updateBanner", "updateText").contains(QStringLiteral("imzası doğrulanamadı")));
            QVERIFY(!findItem(banner, QStringLiteral("updateProgressTrack"))->isVisible());
            QCOMPARE(started.count(), 0);
            QTest::qWait(500);
            QVERIFY(!QFile::exists(marker));
            QVERIFY(QDir(dir.filePath(QStringLiteral("cache/Corvale/updates"))).isEmpty());
            return;
        }
        // The update ends the event loop the application runs in.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
        guard.start(15000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(started.count(), 1);
        QTRY_COMPARE(installertest::readMarker(marker), QByteArray("installed"));
    }
};

QTEST_MAIN(AccountWindowTest)

#include "tst_window_account.moc"
