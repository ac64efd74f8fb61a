// Packages and payments in the real window, driven like a user against the stub backend: the
// premium popup covers the content screens of an account without a package and nothing else,
// "Paket Satın Al" leads to the packages, a package opens the payment modal, "Kopyala" puts a
// value on the clipboard, "Ödeme Bildir" files the report with the right body and shows the
// reports, and the trial request carries the desktop note.

#include "tests/support/WindowFixture.h"

#include "api/ApiClient.h"

#include <QClipboard>
#include <QColor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QtTest>

using corvale::test::LinkRecorder;
using corvale::test::StubBackend;
using corvale::test::WindowFixture;
using corvale::test::findItem;
using corvale::test::findItems;
using corvale::test::shown;

namespace {

// Both values are served by the stub and expected again later: kIban in an instruction row and on
// the clipboard, spaces included, kWhatsapp as the link opened after a report.
const QString kIban = QStringLiteral("TR12 0006 4000 0011 2345 6789 01");
const QString kWhatsapp = QStringLiteral("https://wa.me/905550000000");

// The account as GET /me answers it. hasActiveSubscription decides whether the popup shows, status
// is changed for the blocked case. The value of zizuzirizoCode comes back as the last instruction
// row of a bank transfer, so the two literals change together.
QByteArray me(bool active, const QString &status = QStringLiteral("active"))
{
    const QJsonObject user{{"id", "u-1"}, {"status", status}, {"hasActiveSubscription", active},
                           {"zizuzirizoCode", "K7Q2M9XA4TPR8VNC"}};
    const QJsonObject contact{{"whatsapp", kWhatsapp}, {"telegram", ""}};
    return QJsonDocument(QJsonObject{{"user", user}, {"contact", contact}}).toJson(QJsonDocument::Compact);
}

// The packages, methods and reports routes share this envelope. An empty list gives {"items":[]},
// which is what the reports route answers until something is filed.
QByteArray items(const QJsonArray &list)
{
    return QJsonDocument(QJsonObject{{"items", list}}).toJson(QJsonDocument::Compact);
}

// Served out of order: the screen sorts them.
QByteArray packagesReply()
{
    QJsonArray list;
    // Title and price both follow from the months: 12 gives "12 Aylık Paket" and "1200", which the
    // card shows as "12 Aylık" and "1200 TL".
    for (int months : {12, 1, 6, 3})
        list.append(QJsonObject{{"slug", QStringLiteral("paket-%1-ay").arg(months)},
                                {"title", QStringLiteral("%1 Aylık Paket").arg(months)},
                                {"durationMonths", months},
                                {"priceLabel", QString::number(months * 100)}});
    return items(list);
}

QByteArray methodsReply()
{
    // Bitcoin stands first but has an empty walletAddress. A default that simply took the first
    // asset would pick btc, while the crypto test expects usdt-trc20 and two tiles out of these
    // three.
    const QJsonArray assets{QJsonObject{{"id", "btc"}, {"label", "Bitcoin"}, {"symbol", "BTC"}, {"walletAddress", ""}},
                            QJsonObject{{"id", "usdt-trc20"}, {"label", "Tether"}, {"symbol", "USDT"},
                                        {"walletAddress", "TQ1wYv9PqjXkD4mN"}},
                            QJsonObject{{"id", "sol"}, {"label", "Solana"}, {"symbol", "SOL"},
                                        {"walletAddress", "So1AnaWa11et"}}};
    // Three methods, two of them enabled. choosePackage() waits for exactly two method tiles, so a
    // reply that replaces this one has to keep two enabled methods as well.
    return items({QJsonObject{{"id", "bank-transfer-eft"}, {"enabled", true}, {"label", "Banka Havalesi / EFT"},
                              {"bankTransfer", QJsonObject{{"recipientName", "Corvale Medya"}, {"iban", kIban},
                                                           {"bankName", "Örnek Bankası"}}}},
                  QJsonObject{{"id", "crypto"}, {"enabled", true}, {"label", "Kripto Para"}, {"cryptoAssets", assets}},
                  QJsonObject{{"id", "card"}, {"enabled", false}, {"label", "Kredi Kartı"}}});
}

// Where an item is drawn in the window.
QRectF sceneRect(QQuickItem *it)
{
    // Mapped to the scene, whose origin is the window's top left corner, so the result can be
    // compared with a plain (0, 0, width, height) rectangle, with other items' rectangles, or used
    // as a place to click.
    return it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
}

// Whether a text item shows all of its text: nothing elided or cut, nothing beyond its box.
bool textWhole(QQuickItem *text)
{
    // truncated reports elided or cut text; contentWidth catches text painted wider than its item.
    // The half pixel allows for fractional widths: 120.4 in a box of 120 passes, 121 does not.
    return !text->property("truncated").toBool() && text->property("contentWidth").toReal() <= text->width() + 0.5;
}

// Callers compare the whole list, so a missing, extra or misplaced item fails the comparison as
// much as a wrong text does.
QStringList texts(QQuickItem *root, const QString &name)
{
    QStringList out;
    for (QQuickItem *it : findItems(root, name))
        out << it->property("text").toString();
    return out;
}

} // namespace

// Each test begins with signInWithoutPackage(), which sets the routes and leaves the popup over
// home. What the reports route answers is held in m_filed, so a test changes the payments list by
// changing that array. The helpers that use the QVERIFY macros return void because those macros
// leave the function they stand in with a bare return.
class PackagesWindowTest : public WindowFixture
{
    Q_OBJECT

    // The payment reports filed so far, as the list route answers them.
    QJsonArray m_filed;

    QQuickItem *popup() const { return item("premiumPopup"); }
    bool popupShown() const { return shown(popup()); }
    QQuickItem *modal() const { return item("paymentModal"); }

    // Signs in to an account without a package; the popup covers home.
    void signInWithoutPackage()
    {
        // The routes are set before signing in, since the answer to /me is what brings up the
        // popup waited for below. Tests change an answer afterwards by setting the same route
        // again.
        m_stub->on("GET", "/me", StubBackend::json(me(false)));
        m_stub->on("GET", "/admin/packages/public", StubBackend::json(packagesReply()));
        m_stub->on("GET", "/payment-methods/public", StubBackend::json(methodsReply()));
        // A function rather than a fixed reply: m_filed is read at the time of the request, so a
        // report filed later appears in the next answer.
        m_stub->on("GET", "/me/payment-requests", [this](const StubBackend::Request &) {
            return StubBackend::json(items(m_filed));
        });
        // The report is stored before the 201 goes out, so a list requested after that answer
        // already contains it. The title is fixed at twelve months whatever slug was sent; a test
        // that checks the title has to pay for that package.
        m_stub->on("POST", "/me/payment-requests", [this](const StubBackend::Request &request) {
            m_filed.append(QJsonObject{{"packageTitle", "12 Aylık Paket"}, {"status", "Onay bekliyor"},
                                       {"createdAt", "14.12.2026 12:00"},
                                       {"paymentMethodId", request.json().value("paymentMethodId")}});
            return StubBackend::json(QByteArray("{\"message\":\"Ödeme bildiriminiz alındı.\"}"), 201);
        });
        markRegisterPromptUsed();
        signIn();
        QTRY_VERIFY(popupShown());
    }

    // From the popup to the packages, then "Paketi Seç" on the card of that many months.
    void choosePackage(int months)
    {
        // Home is still covered on the first call, so the way leads through the popup's button. On
        // a later call in the same test the packages are already open and that step is skipped.
        if (screen() != QLatin1String("packages")) {
            click("premiumPackagesButton");
            QCOMPARE(screen(), QStringLiteral("packages"));
        }
        // The cards depend on a reply, so their number is waited for before one is searched by
        // title. choosePackage(3) looks for "3 Aylık"; without a match card stays null and the
        // test stops before clicking.
        QTRY_COMPARE(findItems(item("packagesPage"), "packageCard").size(), 4);
        QQuickItem *card = nullptr;
        for (QQuickItem *c : findItems(item("packagesPage"), "packageCard")) {
            if (findItem(c, "packageTitle")->property("text").toString() == QStringLiteral("%1 Aylık").arg(months))
                card = c;
        }
        QVERIFY(card);
        click(findItem(card, "choosePackageButton"));
        QTRY_VERIFY(shown(modal()));
        // Opening the modal asks for the payment methods again, so the tiles are waited for too.
        // The two are the enabled ones.
        QTRY_COMPARE(findItems(modal(), "paymentMethodTile").size(), 2);
    }

    // Found by its exact title. Null when there is none, which lets a test assert that a tile is
    // absent as well as click one that is there.
    QQuickItem *methodTile(const QString &title) const
    {
        for (QQuickItem *tile : findItems(modal(), "paymentMethodTile")) {
            if (tile->property("title").toString() == title)
                return tile;
        }
        return nullptr;
    }

    QQuickItem *assetTile(const QString &title) const
    {
        for (QQuickItem *tile : findItems(modal(), "cryptoAssetTile")) {
            if (tile->property("title").toString() == title)
                return tile;
        }
        return nullptr;
    }

    // Value and copy button have the same object names in the different rows, so a test first
    // finds the row by its label and then searches inside it.
    QQuickItem *instructionRow(const QString &label) const
    {
        for (QQuickItem *row : findItems(modal(), "instructionRow")) {
            if (row->property("label").toString() == label)
                return row;
        }
        return nullptr;
    }

    // The slug of the package being paid, empty while none is.
    QString pendingSlug() const
    {
        const QVariant pending = prop("pendingPackage");
        // A QML var holding a JavaScript object can reach C++ as a QJSValue or as a converted map,
        // so both are read. A JavaScript null or undefined is not an object and gives an empty
        // string; so does a variant that holds no map, since toMap() is then empty.
        if (pending.metaType() == QMetaType::fromType<QJSValue>()) {
            const QJSValue value = qvariant_cast<QJSValue>(pending);
            return value.isObject() ? value.property("slug").toString() : QString();
        }
        return pending.toMap().value("slug").toString();
    }

    QList<StubBackend::Request> reports() const { return m_stub->requests("POST", "/me/payment-requests"); }

private slots:
    void init()
    {
        // This slot hides the fixture's init(), so that one has to be called by hand. Qt Test runs
        // init() before each test function and each data row on the same object; without the
        // reset, reports filed by one test would be listed in the next.
        WindowFixture::init();
        m_filed = QJsonArray();
    }

    void thePopupCoversContentScreensOnly()
    {
        signInWithoutPackage();
        QCOMPARE(prop("lastKnownHasActiveSubscription").toBool(), false);
        // Nothing below it can be used: the header's buttons do not answer.
        click("navLive");
        QCOMPARE(screen(), QStringLiteral("home"));

        const QStringList content{"live", "movies", "series", "series-detail", "home"};
        // Opened through openScreen because the popup keeps the header from answering. The target
        // is passed as the message, so a failure names its screen.
        for (const QString &target : content) {
            invoke("openScreen", target);
            QVERIFY2(popupShown(), qPrintable(target));
        }
        const QStringList account{"packages", "payments", "contact", "profile", "settings"};
        for (const QString &target : account) {
            invoke("openScreen", target);
            QVERIFY2(!popupShown(), qPrintable(target));
        }

        // A blocked account sees the blocked panel, not the popup.
        invoke("openScreen", QStringLiteral("home"));
        QVERIFY(popupShown());
        // The account still has no package; only its status differs from before. So it is the
        // blocked status that takes the popup away here, not a subscription.
        m_stub->on("GET", "/me", StubBackend::json(me(false, QStringLiteral("blocked"))));
        client()->fetchMe();
        QTRY_VERIFY(!popupShown());
        QVERIFY(shown(item("blockedPanelSlot")));

        // The package becomes active: the popup stays away and the catalogues are asked for
        // again, since their playback flags were those of an account without one.
        m_stub->on("GET", "/me", StubBackend::json(me(false)));
        // Back to an active account without a package first, so that the next refresh is a real
        // change from no package to one. The requests are cleared just before that change; those
        // counted below come after it.
        client()->fetchMe();
        QTRY_VERIFY(popupShown());
        m_stub->clearRequests();
        m_stub->on("GET", "/me", StubBackend::json(me(true)));
        client()->fetchMe();
        QTRY_VERIFY(!popupShown());
        QVERIFY(prop("lastKnownHasActiveSubscription").toBool());
        QVERIFY(m_stub->waitForRequests("GET", "/me/catalog/live", 1));
        QVERIFY(m_stub->waitForRequests("GET", "/me/catalog/movies", 1));
        QVERIFY(m_stub->waitForRequests("GET", "/me/catalog/series", 1));
        // Asking for the live catalogue again is not enough: the request has to carry its group in
        // the query as well.
        QCOMPARE(m_stub->requests("GET", "/me/catalog/live").first().queryValue("group"), QStringLiteral("country:TR"));
        // The same click that left the screen at home while the popup was up.
        click("navLive");
        QCOMPARE(screen(), QStringLiteral("live"));
    }

    void packagesAreShownShortestFirstAndOneOpensTheModal()
    {
        signInWithoutPackage();
        click("premiumPackagesButton");
        QCOMPARE(screen(), QStringLiteral("packages"));
        QVERIFY(!popupShown());
        // Served as 12, 1, 6, 3 and expected by number of months. Sorted as text, 12 would come
        // right after 1. The prices below must follow the same order, which shows that they moved
        // together with their titles.
        QTRY_COMPARE(texts(item("packagesPage"), "packageTitle"),
                     (QStringList{"1 Aylık", "3 Aylık", "6 Aylık", "12 Aylık"}));
        QCOMPARE(texts(item("packagesPage"), "packagePrice"), (QStringList{"100 TL", "300 TL", "600 TL", "1200 TL"}));

        // Cleared so that the request for the payment methods counted below is the one made by
        // opening the modal.
        m_stub->clearRequests();
        choosePackage(12);
        QCOMPARE(pendingSlug(), QStringLiteral("paket-12-ay"));
        QVERIFY(m_stub->waitForRequests("GET", "/payment-methods/public", 1));
        // The modal uses the full title from the server, "12 Aylık Paket", where the card leaves
        // out the last word.
        QCOMPARE(text("paymentModalTitle"), QStringLiteral("12 Aylık Paket paketi için ödeme yöntemi seçin"));
        // Only enabled methods; nothing chosen yet, nothing to report.
        QVERIFY(methodTile("Banka Havalesi / EFT") && methodTile("Kripto Para"));
        QVERIFY(!shown(item("paymentDetails")));
        QVERIFY(!item("reportPaymentButton")->isEnabled());
    }

    void bankTransferCopiesTheIbanAndFilesTheReport()
    {
        // While the handler is set, Qt passes https links to the recorder instead of a browser.
        // The guard also runs when a failed check returns early, and being declared after links it
        // is destroyed first, so the handler is gone before the recorder is.
        LinkRecorder links;
        QDesktopServices::setUrlHandler("https", &links, "open");
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("https"); });
        signInWithoutPackage();
        choosePackage(12);
        click(methodTile("Banka Havalesi / EFT"));
        QCOMPARE(prop("selectedPaymentMethodId").toString(), QStringLiteral("bank-transfer-eft"));
        // Recipient, bank, IBAN, amount and account code, in that order. The first three come from
        // the methods reply, the amount from the package (12 x 100) and the code from /me.
        QTRY_COMPARE(findItems(modal(), "instructionRow").size(), 5);
        QCOMPARE(texts(modal(), "instructionValue"),
                 (QStringList{"Corvale Medya", "Örnek Bankası", kIban, "1200 TL", "K7Q2M9XA4TPR8VNC"}));

        // A different text is put there first, so the comparison cannot pass on something left on
        // the clipboard earlier.
        QGuiApplication::clipboard()->setText(QStringLiteral("önceki"));
        click(findItem(instructionRow("IBAN"), "copyButton"));
        QCOMPARE(QGuiApplication::clipboard()->text(), kIban);
        QCOMPARE(prop("toastMessage").toString(), QStringLiteral("IBAN kopyalandı."));
        // Compared with the window's own success colour, so a change of palette does not break the
        // test while a toast of the wrong kind does.
        QVERIFY(prop("toastColor").value<QColor>() == prop("success").value<QColor>());

        click("reportPaymentButton");
        QVERIFY(m_stub->waitForRequests("POST", "/me/payment-requests", 1));
        // The whole body is compared: a bank transfer must not send a cryptoAssetId, not even an
        // empty one.
        QCOMPARE(reports().first().json(),
                 (QJsonObject{{"packageSlug", "paket-12-ay"}, {"paymentMethodId", "bank-transfer-eft"}}));
        // Exactly one link, the WhatsApp address from the contact part of /me.
        QCOMPARE(links.opened, QList<QUrl>{QUrl(kWhatsapp)});
        QCOMPARE(screen(), QStringLiteral("payments"));
        QVERIFY(!shown(modal()));
        QVERIFY(!prop("paymentModalOpen").toBool());
        // Filing also ends the choice: no package and no method may be left over for the next time
        // the modal opens.
        QCOMPARE(pendingSlug(), QString());
        QCOMPARE(prop("selectedPaymentMethodId").toString(), QString());
        // The list is asked for again once the report is filed, and shows it.
        QTRY_COMPARE(texts(item("paymentsPage"), "paymentStatus"), QStringList{"Onay bekliyor"});
        QCOMPARE(texts(item("paymentsPage"), "paymentPackageTitle"), QStringList{"12 Aylık Paket"});
        QTRY_COMPARE(prop("toastMessage").toString(),
                     QStringLiteral("Ödeme talebi oluşturuldu. Lütfen destek ekibi ile iletişime geçin."));
    }

    void cryptoReportsTheChosenAsset()
    {
        LinkRecorder links;
        QDesktopServices::setUrlHandler("https", &links, "open");
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("https"); });
        signInWithoutPackage();
        choosePackage(3);
        click(methodTile("Kripto Para"));
        // The first asset with a wallet; the one without never shows.
        QCOMPARE(prop("selectedCryptoAssetId").toString(), QStringLiteral("usdt-trc20"));
        QTRY_COMPARE(findItems(modal(), "cryptoAssetTile").size(), 2);
        QVERIFY(!assetTile("Bitcoin"));
        QVERIFY(assetTile("Tether")->property("selected").toBool());
        // Three rows for crypto, the first named after the chosen asset. That label changes with
        // the choice, so after Solana is clicked the row is looked up under its new name.
        QCOMPARE(texts(modal(), "instructionLabel"),
                 (QStringList{"Tether Cüzdan Adresi", "Ödenecek Tutar", "Kullanıcı Hesap Numarası"}));

        click(assetTile("Solana"));
        QCOMPARE(prop("selectedCryptoAssetId").toString(), QStringLiteral("sol"));
        QCOMPARE(findItem(instructionRow("Solana Cüzdan Adresi"), "instructionValue")->property("text").toString(),
                 QStringLiteral("So1AnaWa11et"));
        // To the bank and back: the asset starts again at the first.
        click(methodTile("Banka Havalesi / EFT"));
        // Choosing the bank empties the asset, so the id of a coin cannot stay behind with a
        // method that has none.
        QCOMPARE(prop("selectedCryptoAssetId").toString(), QString());
        click(methodTile("Kripto Para"));
        QCOMPARE(prop("selectedCryptoAssetId").toString(), QStringLiteral("usdt-trc20"));
        click(assetTile("Solana"));

        click("reportPaymentButton");
        QVERIFY(m_stub->waitForRequests("POST", "/me/payment-requests", 1));
        QCOMPARE(reports().first().json(), (QJsonObject{{"packageSlug", "paket-3-ay"}, {"paymentMethodId", "crypto"},
                                                        {"cryptoAssetId", "sol"}}));
        QCOMPARE(screen(), QStringLiteral("payments"));
    }

    void theModalClosesByItsCrossByEscapeAndByLeaving()
    {
        signInWithoutPackage();
        choosePackage(1);
        click(methodTile("Banka Havalesi / EFT"));
        // The first of three ways out. The package and the method are dropped with the modal, and
        // the screen stays on the packages, so choosePackage() can be called again directly.
        click("paymentModalClose");
        QVERIFY(!shown(modal()));
        QVERIFY(!prop("paymentModalOpen").toBool());
        QCOMPARE(pendingSlug(), QString());
        QCOMPARE(prop("selectedPaymentMethodId").toString(), QString());

        choosePackage(6);
        QCOMPARE(prop("selectedPaymentMethodId").toString(), QString()); // a new choice starts empty
        // The key goes to the window, not to an item of the modal. Escape has to close the modal
        // alone: the packages stay open and nothing is filed.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(!shown(modal()));
        QCOMPARE(screen(), QStringLiteral("packages"));
        QCOMPARE(reports().size(), 0);

        choosePackage(6);
        // The third way: the screen changes while the modal is still open, and the pending package
        // has to go with it.
        invoke("openScreen", QStringLiteral("payments"));
        QVERIFY(!prop("paymentModalOpen").toBool());
        QCOMPARE(pendingSlug(), QString());
        QVERIFY(!shown(modal()));
    }

    void aFailedReportIsShownAsARedToast()
    {
        LinkRecorder links;
        QDesktopServices::setUrlHandler("https", &links, "open");
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("https"); });
        signInWithoutPackage();
        // Set after signing in, because signInWithoutPackage() sets this route itself. This reply
        // does not touch m_filed, so the reports route goes on answering an empty list and the
        // payments screen shows its empty text.
        m_stub->on("POST", "/me/payment-requests",
                   StubBackend::json(QByteArray("{\"message\":\"Paket bulunamadı.\"}"), 400));
        choosePackage(1);
        click(methodTile("Banka Havalesi / EFT"));
        click("reportPaymentButton");
        // The server's message is shown as it came, in the danger colour. The screen still changes
        // to the payments, as after a report that was accepted.
        QTRY_COMPARE(prop("toastMessage").toString(), QStringLiteral("Paket bulunamadı."));
        QVERIFY(prop("toastColor").value<QColor>() == prop("danger").value<QColor>());
        QCOMPARE(screen(), QStringLiteral("payments"));
        QVERIFY(shown(item("paymentsEmptyText")));
    }

    // A payment approved: the account refresh brings the package, a toast says it is active, and the
    // reports are asked for again and read approved; the payments screen asks for them on opening.
    void anApprovalShowsThePackageActiveAndTheReportApproved()
    {
        signInWithoutPackage();
        m_filed.append(QJsonObject{{"id", "pay-1"}, {"packageTitle", "12 Aylık Paket"}, {"status", "Onay bekliyor"},
                                   {"statusCode", "pending"}, {"createdAt", "04.01.2027 12:00"}});
        m_stub->clearRequests();
        invoke("openScreen", QStringLiteral("payments"));
        QVERIFY(m_stub->waitForRequests("GET", "/me/payment-requests", 1));
        QTRY_COMPARE(texts(item("paymentsPage"), "paymentStatus"), QStringList{"Onay bekliyor"});

        // The same report under the same id, replaced in place; the append above makes index 0
        // valid. The list and the account are both changed before the refresh is sped up, so the
        // reload that follows the approval already finds it approved.
        m_filed[0] = QJsonObject{{"id", "pay-1"}, {"packageTitle", "12 Aylık Paket"}, {"status", "Onaylandı"},
                                 {"statusCode", "approved"}, {"createdAt", "04.01.2027 12:00"}};
        QJsonObject user{{"id", "u-1"}, {"status", "active"}, {"hasActiveSubscription", true},
                         {"zizuzirizoCode", "K7Q2M9XA4TPR8VNC"},
                         {"activePackage", QJsonObject{{"title", "12 Aylık Paket"}, {"remainingDays", 360},
                                                       {"expiresAt", "2027-12-30T12:00:00Z"}}}};
        m_stub->on("GET", "/me", StubBackend::json(QJsonDocument(QJsonObject{{"user", user}}).toJson()));
        m_stub->clearRequests();
        // No fetchMe() here: the window's own periodic refresh has to notice the package, as it
        // would for a user who just waits.
        QVERIFY(corvale::test::setTiming(m_window, "accountRefresh", 300));
        QTRY_COMPARE(prop("toastMessage").toString(),
                     QStringLiteral("Paketiniz aktif: 12 Aylık Paket. Tüm içerikler açıldı."));
        QVERIFY(prop("toastColor").value<QColor>() == prop("success").value<QColor>());
        QVERIFY(m_stub->waitForRequests("GET", "/me/payment-requests", 1));
        QTRY_COMPARE(texts(item("paymentsPage"), "paymentStatus"), QStringList{"Onaylandı"});
        QCOMPARE(findItem(item("paymentsPage"), "paymentRequestRow")->property("kind").toString(),
                 QStringLiteral("approved"));
        QCOMPARE(texts(item("paymentsPage"), "paymentStatusNote"), QStringList{"Ödemeniz onaylandı, paketiniz aktif."});

        // Refreshes that change nothing ask for nothing more.
        const int asked = m_stub->requests("GET", "/me/payment-requests").size();
        const int refreshes = m_stub->requests("GET", "/me").size();
        QTRY_VERIFY(m_stub->requests("GET", "/me").size() >= refreshes + 2);
        QCOMPARE(m_stub->requests("GET", "/me/payment-requests").size(), asked);
    }

    // The modal at the sizes users have, crypto chosen (its longest content) and asset names
    // longer than a tile's old label: the card fits, its middle scrolls with a bar, the names are
    // whole, and "Ödeme Bildir" is in view and works.
    void theModalFitsTheWindowWithItsActionInView_data()
    {
        // Qt Test pairs this slot with the test by its _data suffix and runs the test once for
        // each row, signing in anew each time.
        QTest::addColumn<QSize>("size");
        QTest::newRow("1100x700") << QSize(1100, 700);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void theModalFitsTheWindowWithItsActionInView()
    {
        QFETCH(QSize, size);
        LinkRecorder links;
        QDesktopServices::setUrlHandler("https", &links, "open");
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("https"); });
        signInWithoutPackage();
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
        const QJsonArray assets{QJsonObject{{"id", "usdt-trc20"}, {"label", "Tether (TRC20)"}, {"symbol", "USDT"},
                                            {"walletAddress", "TQ1wYv9PqjXkD4mN"}},
                                QJsonObject{{"id", "usdc"}, {"label", "USD Coin (Ethereum ERC-20)"}, {"symbol", "USDC"},
                                            {"walletAddress", "0xUSDC"}}};
        // Replaced before choosePackage(), whose opening of the modal fetches the methods again.
        // The bank now has a long details text, which has to fit its tile, and both methods stay
        // enabled as choosePackage() expects.
        m_stub->on("GET", "/payment-methods/public",
                   StubBackend::json(items({QJsonObject{{"id", "bank-transfer-eft"}, {"enabled", true},
                                                        {"label", "Banka Havalesi / EFT"},
                                                        {"details", "Açıklamaya kullanıcı hesap numaranızı yazın; ödeme "
                                                                    "mesai saatleri içinde birkaç saat içinde kontrol "
                                                                    "edilir, hafta sonu ise ertesi iş günü onaylanır."}},
                                            QJsonObject{{"id", "crypto"}, {"enabled", true}, {"label", "Kripto Para"},
                                                        {"cryptoAssets", assets}}})));
        choosePackage(12);
        for (QQuickItem *card : findItems(item("packagesPage"), "packageCard")) {
            QVERIFY(textWhole(findItem(card, "packageTitle")));
            QVERIFY(textWhole(findItem(card, "packagePrice")));
        }
        click(methodTile("Kripto Para"));
        QTRY_COMPARE(findItems(modal(), "cryptoAssetTile").size(), 2);
        QTRY_COMPARE(findItems(modal(), "instructionRow").size(), 3);

        const QRectF window(0, 0, size.width(), size.height());
        QQuickItem *card = item("paymentModalCard");
        QTRY_VERIFY(window.contains(sceneRect(card)));
        QQuickItem *report = item("reportPaymentButton");
        QVERIFY(shown(report) && report->isEnabled());
        // The card lies inside the window and the button inside the card, so the button is in view
        // without a check of its own against the window.
        QVERIFY(sceneRect(card).contains(sceneRect(report)));
        QQuickItem *scroller = item("paymentModalScroller");
        // The one pixel of slack keeps rounding from counting as overflow: 500.6 in 500 does not
        // scroll, 502 does. The bar must be shown in exactly the cases that scroll. At heights 700
        // and 768 scrolling is required, so the bar is really tested there; at 1080 either is
        // accepted.
        const bool scrolls = scroller->property("contentHeight").toReal() > scroller->height() + 1;
        QCOMPARE(shown(item("paymentModalScrollBar")), scrolls);
        if (size.height() <= 768)
            QVERIFY(scrolls);
        for (QQuickItem *tile : findItems(modal(), "paymentMethodTile")) {
            for (const char *name : {"methodTitle", "methodDetails"}) {
                // Two checks, because a text can be whole and still run out below its tile:
                // textWhole() looks at cutting and width, the rectangles at where the label ends
                // up.
                QQuickItem *label = findItem(tile, name);
                QVERIFY2(textWhole(label), qPrintable(label->property("text").toString()));
                QVERIFY(sceneRect(tile).contains(sceneRect(label)));
            }
        }
        for (QQuickItem *tile : findItems(modal(), "cryptoAssetTile")) {
            QQuickItem *title = findItem(tile, "assetTitle");
            QVERIFY2(textWhole(title), qPrintable(title->property("text").toString()));
            QVERIFY(sceneRect(tile).contains(sceneRect(title)));
        }

        // Clicked where it stands, without scrolling anything first.
        m_stub->clearRequests();
        // Sent to the window at the button's centre, so whatever lies on top at that point
        // receives it. The POST below shows that it was the button.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, sceneRect(report).center().toPoint());
        QVERIFY(m_stub->waitForRequests("POST", "/me/payment-requests", 1));
        QCOMPARE(screen(), QStringLiteral("payments"));
    }

    // The premium popup and the packages at the smallest supported size: everything in view.
    void thePopupAndThePackagesFitTheSmallestWindow()
    {
        signInWithoutPackage();
        m_window->resize(1100, 700);
        QTRY_COMPARE(m_window->size(), QSize(1100, 700));
        const QRectF window(0, 0, 1100, 700);
        // The card is laid out again after the resize, so this is waited for. Once it is inside
        // the window, the buttons need checking against the card alone.
        QTRY_VERIFY(window.contains(sceneRect(item("premiumCard"))));
        for (const char *name : {"premiumTrialButton", "premiumContactButton", "premiumPackagesButton"})
            QVERIFY2(sceneRect(item("premiumCard")).contains(sceneRect(item(name))), name);
        click("premiumPackagesButton");
        QTRY_COMPARE(findItems(item("packagesPage"), "packageCard").size(), 4);
        for (QQuickItem *card : findItems(item("packagesPage"), "packageCard")) {
            QVERIFY(textWhole(findItem(card, "packageTitle")));
            QVERIFY(textWhole(findItem(card, "packagePrice")));
            // The button sits in the card with the texts, so it is checked on all four cards, not
            // just on one.
            QVERIFY(sceneRect(card).contains(sceneRect(findItem(card, "choosePackageButton"))));
        }
    }

    void theTrialRequestCarriesTheDesktopNote()
    {
        signInWithoutPackage();
        m_stub->on("POST", "/me/trial-request", StubBackend::json(QByteArray("{\"status\":\"pending\"}"), 201));
        click("premiumTrialButton");
        QVERIFY(m_stub->waitForRequests("POST", "/me/trial-request", 1));
        // The whole body again: the note, letter for letter, and no other field.
        QCOMPARE(m_stub->requests("POST", "/me/trial-request").first().json(),
                 (QJsonObject{{"note", "Desktop native cihazindan test talebi"}}));
        QTRY_COMPARE(prop("toastMessage").toString(), QStringLiteral("Deneme talebiniz oluşturuldu."));
        QVERIFY(popupShown()); // until the account says otherwise

        // The contact screen is one of those the popup leaves free, so its button leads out
        // although the account still has no package.
        click("premiumContactButton");
        QCOMPARE(screen(), QStringLiteral("contact"));
        QVERIFY(!popupShown());
    }
};

QTEST_MAIN(PackagesWindowTest)

#include "tst_window_packages.moc"
