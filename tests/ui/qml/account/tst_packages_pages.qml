import QtQuick
import QtTest
import qml

// PackagesPage and PaymentsPage alone: inputs set by the test, intents
// watched with SignalSpy.
Item {
    id: root
    width: 1600
    height: 900

    readonly property var packages: [
        { slug: "paket-1-ay", title: "Aylık", durationMonths: 1, priceLabel: "149" },
        { slug: "paket-3-ay", title: "Üç Aylık", durationMonths: 3, priceLabel: "399 TL" },
        { slug: "paket-6-ay", title: "Altı Aylık", durationMonths: 6, priceLabel: "$39" },
        { slug: "paket-12-ay", title: "Yıllık", durationMonths: 12, priceLabel: "₺1.299" },
        { slug: "ozel", title: "<b>Özel</b>", priceLabel: "" }
    ]

    Component {
        id: packagesComponent
        PackagesPage {
            width: root.width
            height: root.height
        }
    }
    Component {
        id: paymentsComponent
        PaymentsPage {
            width: root.width
            height: root.height
        }
    }

    SignalSpy { id: chosenSpy; signalName: "packageChosen" }
    SignalSpy { id: backSpy; signalName: "backRequested" }

    // The items named `name` below `item`, in the item tree's order.
    function namedItems(item, name) {
        var found = [];
        if (item.objectName === name)
            found.push(item);
        for (var i = 0; i < item.children.length; ++i)
            found = found.concat(namedItems(item.children[i], name));
        return found;
    }

    TestCase {
        name: "PackagesPage"
        when: windowShown

        property var page: null

        function init() {
            page = createTemporaryObject(packagesComponent, root, { packages: root.packages });
            verify(page);
            chosenSpy.clear();
            chosenSpy.target = page;
            backSpy.clear();
            backSpy.target = page;
            waitForRendering(page);
        }
        function cards() { return root.namedItems(page, "packageCard"); }
        function texts(name) { return root.namedItems(page, name).map(function (t) { return t.text; }); }

        function test_cardsShowTitlesAndPricesInTheGivenOrder() {
            compare(cards().length, 5);
            compare(texts("packageTitle"), ["1 Aylık", "3 Aylık", "6 Aylık", "12 Aylık", "<b>Özel</b>"]);
            compare(texts("packagePrice"), ["149 TL", "399 TL", "$39", "₺1.299", "Destek ile iletişime geçin"]);
            // A title that looks like markup keeps its tags on the screen.
            var markup = root.namedItems(cards()[4], "packageTitle")[0];
            var plain = root.namedItems(cards()[0], "packageTitle")[0];
            verify(markup.implicitWidth > plain.implicitWidth + 40, markup.implicitWidth + " vs " + plain.implicitWidth);
        }

        function test_fourToARowAndTwoWhenCompact() {
            var list = cards();
            for (var i = 1; i < 4; ++i)
                compare(list[i].y, list[0].y);
            verify(list[4].y > list[0].y);
            // The four cards and their gaps fill the row.
            var row = findChild(page, "packageCards");
            compare(list[3].x + list[3].width, 4 * list[0].width + 3 * 18);
            verify(row.width - (list[3].x + list[3].width) < 4);

            page.compact = true;
            page.width = 1000;
            // The row lays its cards out again on the next polish.
            tryVerify(function () { return list[2].y > list[0].y; });
            compare(list[1].y, list[0].y);
            verify(list[1].x + list[1].width <= row.width);
        }

        function test_theTwelveMonthCardIsRecommended() {
            var list = cards();
            for (var i = 0; i < list.length; ++i) {
                compare(list[i].recommended, i === 3);
                var bullets = root.namedItems(list[i], "featureBullet");
                compare(bullets.length, 3);
                verify(Qt.colorEqual(bullets[0].color, i === 3 ? "#ff2432" : "#2b3443"));
            }
            compare(root.namedItems(list[3], "featureText")[2].text, "En avantajlı uzun dönem paket");
        }

        // A package without a duration and with a long name and price: nothing is cut, the price's
        // "tek ödeme" goes under it, and every card of the row takes the tallest one's height.
        function test_longTitlesAndPricesWrapWhole() {
            root.width = 1100;
            page.compact = true;
            page.packages = [
                { slug: "a", durationMonths: 1, priceLabel: "149" },
                { slug: "b", title: "Aile Paketi Ekstra Spor ve Sinema Eklentili Uzun Adlı Paket", priceLabel: "2.399 TL / 12 ay, KDV dahil" }
            ];
            waitForRendering(page);
            var list = cards();
            compare(list.length, 2);
            var title = root.namedItems(list[1], "packageTitle")[0];
            var price = root.namedItems(list[1], "packagePrice")[0];
            var once = root.namedItems(list[1], "packageOnce")[0];
            verify(title.lineCount > 1 && !title.truncated);
            verify(!price.truncated);
            verify(price.contentWidth <= price.width + 0.5);
            verify(once.y >= price.height, "tek ödeme under the price");
            verify(list[1].height > 392);
            compare(list[0].height, list[1].height);
            var button = root.namedItems(list[1], "choosePackageButton")[0];
            verify(button.mapToItem(list[1], 0, button.height).y <= list[1].height);
            var lastFeature = root.namedItems(list[1], "featureText")[2];
            verify(lastFeature.mapToItem(list[1], 0, lastFeature.height).y < button.mapToItem(list[1], 0, 0).y);
            root.width = 1600;
        }

        function test_choosingAPackageAndGoingBack() {
            mouseClick(root.namedItems(cards()[3], "choosePackageButton")[0]);
            compare(chosenSpy.count, 1);
            compare(chosenSpy.signalArguments[0][0].slug, "paket-12-ay");
            mouseClick(findChild(page, "accountBackButton"));
            compare(backSpy.count, 1);
        }
    }

    TestCase {
        name: "PaymentsPage"
        when: windowShown

        function test_reportsAreListedAsWritten() {
            var page = createTemporaryObject(paymentsComponent, root);
            verify(page);
            verify(findChild(page, "paymentsEmptyText").visible);
            page.requests = [
                { packageTitle: "12 Aylık", status: "Onay bekliyor", createdAt: "14.12.2026 12:00" },
                { packageTitle: "<i>1 Aylık</i>", status: "Onaylandı", createdAt: "2026-12-01T09:00:00Z" }
            ];
            waitForRendering(page);
            verify(!findChild(page, "paymentsEmptyText").visible);
            var rows = root.namedItems(page, "paymentRequestRow");
            compare(rows.length, 2);
            compare(root.namedItems(rows[0], "paymentStatus")[0].text, "Onay bekliyor");
            compare(root.namedItems(rows[1], "paymentPackageTitle")[0].text, "<i>1 Aylık</i>");
            compare(root.namedItems(rows[1], "paymentCreatedAt")[0].text, "2026-12-01T09:00:00Z");
            verify(rows[1].y > rows[0].y);

            backSpy.clear();
            backSpy.target = page;
            mouseClick(findChild(page, "accountBackButton"));
            compare(backSpy.count, 1);
        }

        // Each state in its colour with a line saying what it means; a long title wraps, whole.
        function test_statesSaySo() {
            var page = createTemporaryObject(paymentsComponent, root);
            page.requests = [
                { packageTitle: "1 Aylık", status: "Onaylandı", statusCode: "approved" },
                { packageTitle: "3 Aylık", status: "Reddedildi", statusCode: "rejected" },
                { packageTitle: "6 Aylık", status: "Süresi doldu", statusCode: "expired" },
                { packageTitle: "Çok uzun bir paket adı ".repeat(8), status: "Onay bekliyor" }
            ];
            waitForRendering(page);
            var rows = root.namedItems(page, "paymentRequestRow");
            compare(rows.map(function (r) { return r.kind; }), ["approved", "rejected", "expired", "pending"]);
            verify(Qt.colorEqual(root.namedItems(rows[0], "paymentStatus")[0].color, Theme.success));
            verify(Qt.colorEqual(root.namedItems(rows[1], "paymentStatus")[0].color, Theme.danger));
            verify(Qt.colorEqual(root.namedItems(rows[2], "paymentStatus")[0].color, Theme.danger));
            compare(root.namedItems(rows[1], "paymentStatusNote")[0].text,
                    "Ödemeniz onaylanmadı. Ayrıntılar için destek ekibiyle iletişime geçin.");
            verify(root.namedItems(rows[2], "paymentStatusNote")[0].text.indexOf("süresi doldu") >= 0);
            var longTitle = root.namedItems(rows[3], "paymentPackageTitle")[0];
            verify(longTitle.lineCount > 1);
            verify(!longTitle.truncated);
            verify(rows[3].height > 104);
        }
    }
}
