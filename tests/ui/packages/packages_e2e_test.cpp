// From "no package" to watching, end to end: the real window (qrc:/qml/Main.qml) with the real
// ApiClient and playback controllers, real libVLC on the X display, and the demo backend
// (corvale-devserver) giving new accounts no package.
//
// First run: sign up in the window; the premium popup covers home; "Paket Satın Al" leads to the
// packages; the 12-month package, the bank transfer, the IBAN copied to the clipboard; "Ödeme
// Bildir" files the report (the backend logs it) and "payments" shows it; the backend approves
// it through its control endpoint; the account refresh says the package is active, the report reads
// approved, the popup is gone and a live channel plays.
// Second run: a new account asks for a trial; the request carries the desktop note and the
// trial the backend grants lifts the popup.

#include "api/ApiClient.h"
#include "app/UiObjects.h"
#include "media/NativeVideoSurface.h"
#include "playback/LivePlaybackController.h"
#include "tests/support/devserver_fixture.h"
#include "tests/support/DemoAppFixture.h"
#include "tests/support/QuickDriver.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using corvale::test::QuickDriver;
using corvale::test::findItem;
using corvale::test::findItems;
using corvale::test::shown;

namespace {

// The account refresh (every 15 s in the product) shortened to this, and the time allowed for it
// and its reply on a loaded machine.
constexpr int kShortAccountRefreshMs = 400;
constexpr int kAccountRefreshMs = 10000;

// Links handed to the system's link handler.
class LinkSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

class PackagesE2ETest : public corvale::test::DemoAppFixture
{
    Q_OBJECT

    LinkSink m_links;

    bool popupShown() const { return shown(item(QStringLiteral("premiumPopup"))); }

    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY2(shown(target), qPrintable(target->objectName() + " is not shown"));
        m_driver.scrollIntoView(target, 30);
        m_driver.clickCentre(target);
        QTest::qWait(50);
    }
    void click(const QString &name) { click(item(name)); }

    QQuickItem *named(const QString &root, const QString &name, const QString &property, const QString &value) const
    {
        for (QQuickItem *it : findItems(item(root), name)) {
            if (it->property(property.toUtf8().constData()).toString() == value)
                return it;
        }
        return nullptr;
    }

    QJsonObject state() const
    {
        QFile file(m_stateDir.filePath(QStringLiteral("state.json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // A fresh window on fresh settings: the first start shows the registration screen.
    void startWindow()
    {
        startDemoWindow(true);
        if (!QTest::currentTestFailed())
            shortenTiming("codeRevealPace", 0.1); // the reveal's steps at ten times its pace
    }

    // Registers in the window, then signs in with the code it issued and handed to sign-in.
    void signUp()
    {
        QTRY_COMPARE_WITH_TIMEOUT(screen(), QStringLiteral("register"), 10000);
        click(QStringLiteral("registerButton"));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("revealCounter"))
                                     && item(QStringLiteral("revealCounter"))->property("text").toString() == "16/16",
                                 15000);
        const QString code = m_window->property("issuedCode").toString();
        QCOMPARE(code.size(), 16);
        click(QStringLiteral("acknowledgeBox"));
        click(QStringLiteral("goToLoginButton"));
        QTRY_COMPARE(screen(), QStringLiteral("login"));
        // The code is handed over: Enter signs in.
        QCOMPARE(m_window->property("authCode").toString(), code);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(m_ui->client().authenticated(), 10000);
        QTRY_COMPARE(screen(), QStringLiteral("home"));
    }

private slots:
    void initTestCase()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_links, "open");
        startDemoBackend({QStringLiteral("--new-accounts"), QStringLiteral("inactive"), QStringLiteral("--channels"),
                          QStringLiteral("200"), QStringLiteral("--movies"), QStringLiteral("40"),
                          QStringLiteral("--series"), QStringLiteral("6")});
    }

    void cleanupTestCase()
    {
        stopDemo();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    void aPaidPackageLiftsThePopupAndALiveChannelPlays()
    {
        startWindow();
        signUp();
        QTRY_VERIFY_WITH_TIMEOUT(popupShown(), 10000);

        click(QStringLiteral("premiumPackagesButton"));
        QCOMPARE(screen(), QStringLiteral("packages"));
        QVERIFY(!popupShown());
        QQuickItem *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = named("packagesPage", "packageCard", "title", "12 Aylık")), 10000);
        QVERIFY(card->property("recommended").toBool());
        click(findItem(card, QStringLiteral("choosePackageButton")));
        QTRY_VERIFY(shown(item(QStringLiteral("paymentModal"))));

        QQuickItem *bank = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((bank = named("paymentModal", "paymentMethodTile", "title", "Banka Havalesi / EFT")), 10000);
        click(bank);
        QQuickItem *ibanRow = nullptr;
        QTRY_VERIFY((ibanRow = named("paymentModal", "instructionRow", "label", "IBAN")));
        const QString iban = ibanRow->property("value").toString();
        QVERIFY(iban.startsWith(QLatin1String("TR")));
        QGuiApplication::clipboard()->clear();
        click(findItem(ibanRow, QStringLiteral("copyButton")));
        QCOMPARE(QGuiApplication::clipboard()->text(), iban);
        QCOMPARE(m_window->property("toastMessage").toString(), QStringLiteral("IBAN kopyalandı."));

        QTRY_VERIFY(item(QStringLiteral("reportPaymentButton")) && item(QStringLiteral("reportPaymentButton"))->isEnabled());
        click(QStringLiteral("reportPaymentButton"));
        QCOMPARE(screen(), QStringLiteral("payments"));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.output().contains("POST /me/payment-requests 201"), 10000);
        QCOMPARE(m_links.opened.size(), 1); // the support chat, from the account's contact links
        QCOMPARE(m_links.opened.first().host(), QStringLiteral("wa.me"));
        QQuickItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = named("paymentsPage", "paymentRequestRow", "title", "12 Aylık Paket")), 10000);
        QCOMPARE(row->property("status").toString(), QStringLiteral("Onay bekliyor"));

        const QVariantList requests = m_ui->client().paymentRequests();
        QCOMPARE(requests.size(), 1);
        const QString paymentId = requests.first().toMap().value("id").toString();
        QVERIFY(paymentId.startsWith(QLatin1String("pay-")));
        QCOMPARE(m_server.control({{"approvePayment", paymentId}}).status, 200);

        // The popup is still there on home until the account refresh brings the package; the
        // refresh also says so and brings the report again, approved.
        QVERIFY(QMetaObject::invokeMethod(m_window, "openScreen", Q_ARG(QString, QStringLiteral("home"))));
        QVERIFY(popupShown());
        QVERIFY(QMetaObject::invokeMethod(m_window, "openScreen", Q_ARG(QString, QStringLiteral("payments"))));
        shortenTiming("accountRefresh", kShortAccountRefreshMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->property("toastMessage").toString(),
                                  QStringLiteral("Paketiniz aktif: 12 Aylık Paket. Tüm içerikler açıldı."), kAccountRefreshMs);
        QTRY_VERIFY_WITH_TIMEOUT((row = named("paymentsPage", "paymentRequestRow", "status", "Onaylandı")), kAccountRefreshMs);
        QCOMPARE(row->property("kind").toString(), QStringLiteral("approved"));
        QVERIFY(m_window->property("lastKnownHasActiveSubscription").toBool());
        QVERIFY(QMetaObject::invokeMethod(m_window, "openScreen", Q_ARG(QString, QStringLiteral("home"))));
        QVERIFY(!popupShown());

        click(QStringLiteral("navLive"));
        QCOMPARE(screen(), QStringLiteral("live"));
        LivePlaybackController *live = m_ui->livePlayback();
        QTRY_VERIFY_WITH_TIMEOUT(!live->activeChannelId().isEmpty(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(live->state(), QStringLiteral("playing"), 20000);
    }

    void aGrantedTrialLiftsThePopup()
    {
        startWindow();
        signUp();
        QTRY_VERIFY_WITH_TIMEOUT(popupShown(), 10000);
        const QString userId = m_ui->client().me().value("user").toMap().value("id").toString();
        QVERIFY(!userId.isEmpty());

        click(QStringLiteral("premiumTrialButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->property("toastMessage").toString(),
                                  QStringLiteral("Deneme talebiniz oluşturuldu."), 10000);
        QString note;
        for (const QJsonValue &trial : state().value(QStringLiteral("trialRequests")).toArray()) {
            if (trial.toObject().value(QStringLiteral("accountId")).toString() == userId)
                note = trial.toObject().value(QStringLiteral("note")).toString();
        }
        QCOMPARE(note, QStringLiteral("Desktop native cihazindan test talebi"));
        shortenTiming("accountRefresh", kShortAccountRefreshMs);
        QTRY_VERIFY_WITH_TIMEOUT(!popupShown(), kAccountRefreshMs);
        QCOMPARE(screen(), QStringLiteral("home"));
    }

    void noEngineWarnings()
    {
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(PackagesE2ETest)

#include "packages_e2e_test.moc"
