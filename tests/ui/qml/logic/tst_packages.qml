import QtQuick
import QtTest
import "qrc:/qml/logic/Packages.js" as Packages

// The rules of packages, payment methods, crypto assets, payment instructions
// and the premium popup.
TestCase {
    name: "Packages"

    function titles(list) { return list.map(function (p) { return p.title; }); }

    // ---- packages ------------------------------------------------------------------

    function test_durationMonths_data() {
        return [
            { tag: "number", p: { durationMonths: 6 }, months: 6 },
            { tag: "numeric text", p: { durationMonths: " 12 " }, months: 12 },
            { tag: "missing", p: { title: "x" }, months: 0 },
            { tag: "null", p: { durationMonths: null }, months: 0 },
            { tag: "blank text", p: { durationMonths: "  " }, months: 0 },
            { tag: "not a number", p: { durationMonths: "yıllık" }, months: 0 },
            { tag: "infinite", p: { durationMonths: Infinity }, months: 0 },
            { tag: "a flag is no duration", p: { durationMonths: true }, months: 0 },
            { tag: "no package", p: null, months: 0 },
            { tag: "through a map conversion", p: { toMap: function () { return { durationMonths: 3 }; } }, months: 3 }
        ];
    }
    function test_durationMonths(data) {
        compare(Packages.durationMonths(data.p), data.months);
    }

    function test_orderedPackages_data() {
        return [
            { tag: "shortest first", list: [{ title: "a", durationMonths: 12 }, { title: "b", durationMonths: 1 },
                                             { title: "c", durationMonths: 6 }, { title: "d", durationMonths: 3 }],
              order: ["b", "d", "c", "a"] },
            { tag: "no duration sorts first", list: [{ title: "a", durationMonths: 3 }, { title: "Özel" },
                                                      { title: "b", durationMonths: "x" }],
              order: ["Özel", "b", "a"] },
            { tag: "equal durations keep their order",
              list: [{ title: "a", durationMonths: 6 }, { title: "b", durationMonths: 1 }, { title: "c", durationMonths: 6 },
                     { title: "d", durationMonths: 6 }],
              order: ["b", "a", "c", "d"] },
            { tag: "no list", list: null, order: [] }
        ];
    }
    function test_orderedPackages(data) {
        compare(titles(Packages.orderedPackages(data.list)), data.order);
    }
    function test_orderedPackagesLeavesTheInputAlone() {
        var list = [{ title: "a", durationMonths: 12 }, { title: "b", durationMonths: 1 }];
        Packages.orderedPackages(list);
        compare(titles(list), ["a", "b"]);
    }

    function test_displayTitle_data() {
        return [
            { tag: "months", p: { durationMonths: 3, title: "Üç Ay" }, text: "3 Aylık" },
            { tag: "no duration: own title, trimmed", p: { title: "  Aile Paketi " }, text: "Aile Paketi" },
            { tag: "no duration, no title", p: { title: "   " }, text: "Premium Paket" },
            { tag: "zero months", p: { durationMonths: 0 }, text: "Premium Paket" }
        ];
    }
    function test_displayTitle(data) {
        compare(Packages.displayTitle(data.p), data.text);
    }

    // The card and the amount row share one rule, so neither relabels a price
    // that names its own currency.
    function test_priceOnCardAndInAmountRow_data() {
        return [
            { tag: "digits only gain TL", label: "499", card: "499 TL", amount: "499 TL" },
            { tag: "trimmed first", label: "  750,00 ", card: "750,00 TL", amount: "750,00 TL" },
            { tag: "already TL", label: "499 TL", card: "499 TL", amount: "499 TL" },
            { tag: "lira sign", label: "₺499", card: "₺499", amount: "₺499" },
            { tag: "dollar", label: "$9.99", card: "$9.99", amount: "$9.99" },
            { tag: "euro", label: "9,99 €", card: "9,99 €", amount: "9,99 €" },
            { tag: "pound", label: "£8", card: "£8", amount: "£8" },
            { tag: "any letter", label: "12 USD", card: "12 USD", amount: "12 USD" },
            { tag: "empty", label: "  ", card: "Destek ile iletişime geçin", amount: "-" }
        ];
    }
    function test_priceOnCardAndInAmountRow(data) {
        var p = { priceLabel: data.label };
        compare(Packages.displayPrice(p), data.card);
        compare(Packages.amountLabel(p), data.amount);
    }
    function test_priceWithoutLabel() {
        compare(Packages.displayPrice({}), "Destek ile iletişime geçin");
        compare(Packages.amountLabel(null), "-");
    }

    function test_featuresAndRecommendation_data() {
        return [
            { tag: "1", months: 1, last: "Kısa süreli hızlı başlangıç", recommended: false },
            { tag: "3", months: 3, last: "Dengeli premium kullanım", recommended: false },
            { tag: "6", months: "6", last: "Uzun süre rahat erişim", recommended: false },
            { tag: "12", months: 12, last: "En avantajlı uzun dönem paket", recommended: true },
            { tag: "12 as text", months: "12", last: "En avantajlı uzun dönem paket", recommended: true },
            { tag: "24", months: 24, last: "Premium katalog erişimi", recommended: false },
            { tag: "none", months: undefined, last: "Premium katalog erişimi", recommended: false }
        ];
    }
    function test_featuresAndRecommendation(data) {
        var p = { durationMonths: data.months };
        compare(Packages.featureList(p), ["Tüm film, dizi ve canlı TV içerikleri",
                                          "Paket aktif olduğunda tam katalog erişimi", data.last]);
        compare(Packages.isRecommended(p), data.recommended);
    }

    function test_modalTitle() {
        compare(Packages.modalTitle({ title: " Yıllık ", durationMonths: 12 }), "Yıllık paketi için ödeme yöntemi seçin");
        compare(Packages.modalTitle({ durationMonths: 6 }), "6 Aylık paketi için ödeme yöntemi seçin");
    }

    // ---- methods, assets and the selection ---------------------------------------------

    readonly property var bank: ({ id: "bank-transfer-eft", enabled: true, label: "Havale",
                                   bankTransfer: { recipientName: "Corvale Medya", iban: "TR12 0006 4000 0011 2345 6789 01",
                                                   bankName: "Örnek Bankası" } })
    readonly property var crypto: ({ id: "crypto", enabled: true, cryptoAssets: [
                                         { id: "btc", label: "Bitcoin", symbol: "BTC", walletAddress: "   " },
                                         { id: "usdt-trc20", label: "Tether", symbol: "USDT", walletAddress: "TQ1w" },
                                         { id: "sol", symbol: "SOL", walletAddress: "So1w" }] })
    readonly property var methods: [bank, crypto,
                                    { id: "card", enabled: false },
                                    { id: "paypal", enabled: "true" },
                                    { id: "cash" }]

    function test_onlyEnabledMethodsInOrder() {
        compare(Packages.enabledMethods(methods).map(Packages.methodId), ["bank-transfer-eft", "crypto"]);
        compare(Packages.findMethod(methods, "card"), null);
        compare(Packages.findMethod(methods, " crypto "), crypto);
        compare(Packages.findMethod(methods, ""), null);
        compare(Packages.enabledMethods(null), []);
    }

    function test_usableAssetsNeedAWallet() {
        compare(Packages.usableAssets(crypto).map(Packages.assetId), ["usdt-trc20", "sol"]);
        compare(Packages.usableAssets(bank), []);
        compare(Packages.usableAssets({ id: "crypto" }), []);
        compare(Packages.usableAssets(null), []);
    }

    function test_selectedAsset_data() {
        var assets = Packages.usableAssets(crypto);
        return [
            { tag: "by id", assets: assets, id: "sol", selected: "sol" },
            { tag: "unknown id: the first", assets: assets, id: "btc", selected: "usdt-trc20" },
            { tag: "none chosen: the first", assets: assets, id: "", selected: "usdt-trc20" },
            { tag: "no usable asset", assets: [], id: "sol", selected: "" }
        ];
    }
    function test_selectedAsset(data) {
        compare(Packages.assetId(Packages.selectedAsset(data.assets, data.id)), data.selected);
    }

    function test_selectionForMethod_data() {
        var noWallets = { id: "crypto", enabled: true, cryptoAssets: [{ id: "btc", walletAddress: "" }] };
        return [
            { tag: "crypto takes the first asset with a wallet", methods: methods, method: "crypto", asset: "",
              next: { methodId: "crypto", assetId: "usdt-trc20" } },
            { tag: "crypto keeps a usable chosen asset", methods: methods, method: "crypto", asset: "sol",
              next: { methodId: "crypto", assetId: "sol" } },
            { tag: "crypto moves off an asset without a wallet", methods: methods, method: "crypto", asset: "btc",
              next: { methodId: "crypto", assetId: "usdt-trc20" } },
            { tag: "crypto without usable assets", methods: [noWallets], method: "crypto", asset: "btc",
              next: { methodId: "crypto", assetId: "" } },
            { tag: "crypto no longer offered", methods: [bank], method: "crypto", asset: "sol",
              next: { methodId: "crypto", assetId: "" } },
            { tag: "bank clears the asset", methods: methods, method: "bank-transfer-eft", asset: "sol",
              next: { methodId: "bank-transfer-eft", assetId: "" } },
            { tag: "no method", methods: methods, method: undefined, asset: "sol", next: { methodId: "", assetId: "" } }
        ];
    }
    function test_selectionForMethod(data) {
        compare(Packages.selectionForMethod(data.methods, data.method, data.asset), data.next);
    }

    function test_cryptoThenBankThenCryptoStartsAgainAtTheFirstAsset() {
        var s = Packages.selectionForMethod(methods, "crypto", "");
        s = Packages.selectionForMethod(methods, "crypto", "sol");   // the user picks SOL
        compare(s.assetId, "sol");
        s = Packages.selectionForMethod(methods, "bank-transfer-eft", s.assetId);
        compare(s.assetId, "");
        s = Packages.selectionForMethod(methods, "crypto", s.assetId);
        compare(s.assetId, "usdt-trc20");
    }

    function test_methodTexts() {
        compare(Packages.methodTitle({ id: "crypto", label: " " }), "crypto");
        compare(Packages.methodDetails({ details: "" }), "Ödeme onayı destek ekibi tarafından tamamlanır.");
        compare(Packages.detailsHeading(bank), "Banka transfer bilgileri");
        compare(Packages.detailsHeading(crypto), "Kripto ödeme bilgileri");
        compare(Packages.detailsHeading({ id: "cash" }), "Ödeme detayları");
    }

    function test_assetLook_data() {
        return [
            { tag: "usdt", asset: { id: "usdt-trc20", symbol: "X" }, symbol: "USDT", accent: "#22c55e", fill: "#10251a",
              logo: "qrc:/icons/crypto/usdt.svg" },
            { tag: "tron", asset: { id: "tron" }, symbol: "TRX", accent: "#ef4444", fill: "#261112", logo: "qrc:/icons/crypto/trx.svg" },
            { tag: "sol", asset: { id: "sol" }, symbol: "SOL", accent: "#8b5cf6", fill: "#181327", logo: "qrc:/icons/crypto/sol.svg" },
            { tag: "btc", asset: { id: "btc" }, symbol: "BTC", accent: "#f59e0b", fill: "#25180f", logo: "qrc:/icons/crypto/btc.svg" },
            { tag: "usdc", asset: { id: "usdc" }, symbol: "USDC", accent: "#2563eb", fill: "#101a2d", logo: "qrc:/icons/crypto/usdc.svg" },
            { tag: "other: its own symbol, no logo", asset: { id: "eth", symbol: " ETH ", logoUrl: "https://example.com/eth.png" },
              symbol: "ETH", accent: "#f4f6fb", fill: "#131923", logo: "" },
            { tag: "other without symbol", asset: { id: "x" }, symbol: "COIN", accent: "#f4f6fb", fill: "#131923", logo: "" },
            { tag: "a built-in name is no asset", asset: { id: "toString" }, symbol: "COIN", accent: "#f4f6fb", fill: "#131923",
              logo: "" }
        ];
    }
    function test_assetLook(data) {
        compare(Packages.assetSymbol(data.asset), data.symbol);
        compare(Packages.assetAccent(data.asset.id), data.accent);
        compare(Packages.assetFill(data.asset.id), data.fill);
        compare(Packages.assetLogo(data.asset), data.logo);
    }
    function test_assetTitle() {
        compare(Packages.assetTitle({ label: "Tether", symbol: "USDT" }), "Tether");
        compare(Packages.assetTitle({ symbol: "USDT" }), "USDT");
        compare(Packages.assetTitle({}), "Kripto");
    }

    // ---- instructions --------------------------------------------------------------------

    readonly property var user: ({ id: "u-1", code: "C0DE", zizuzirizoCode: "K7Q2M9XA4TPR8VNC" })
    readonly property var pkg: ({ slug: "paket-12-ay", title: "Yıllık", durationMonths: 12, priceLabel: "1499" })

    function rowsOf(rows) { return rows.map(function (r) { return [r.key, r.label, r.value]; }); }

    function test_instructionRows_data() {
        var noBankName = { id: "bank-transfer-eft", enabled: true,
                           bankTransfer: { recipientName: "Corvale Medya", iban: "TR12", bankName: "  " } };
        return [
            { tag: "bank with a bank name", method: bank, asset: null, rows: [
                  ["recipient", "Hesap Adi", "Corvale Medya"], ["bank-name", "Banka", "Örnek Bankası"],
                  ["iban", "IBAN", "TR12 0006 4000 0011 2345 6789 01"], ["amount", "Ödenecek Tutar", "1499 TL"],
                  ["user-code", "Kullanıcı Hesap Numarası", "K7Q2M9XA4TPR8VNC"]] },
            { tag: "bank without a bank name: four rows", method: noBankName, asset: null, rows: [
                  ["recipient", "Hesap Adi", "Corvale Medya"], ["iban", "IBAN", "TR12"], ["amount", "Ödenecek Tutar", "1499 TL"],
                  ["user-code", "Kullanıcı Hesap Numarası", "K7Q2M9XA4TPR8VNC"]] },
            { tag: "bank without details", method: { id: "bank-transfer-eft", enabled: true }, asset: null, rows: [
                  ["recipient", "Hesap Adi", "-"], ["iban", "IBAN", "-"], ["amount", "Ödenecek Tutar", "1499 TL"],
                  ["user-code", "Kullanıcı Hesap Numarası", "K7Q2M9XA4TPR8VNC"]] },
            { tag: "crypto with an asset", method: crypto, asset: crypto.cryptoAssets[1], rows: [
                  ["usdt-trc20", "Tether Cüzdan Adresi", "TQ1w"], ["amount", "Ödenecek Tutar", "1499 TL"],
                  ["user-code", "Kullanıcı Hesap Numarası", "K7Q2M9XA4TPR8VNC"]] },
            { tag: "crypto asset without label or id", method: crypto, asset: { symbol: "SOL", walletAddress: "So1w" }, rows: [
                  ["crypto-wallet", "SOL Cüzdan Adresi", "So1w"], ["amount", "Ödenecek Tutar", "1499 TL"],
                  ["user-code", "Kullanıcı Hesap Numarası", "K7Q2M9XA4TPR8VNC"]] },
            { tag: "crypto with no usable asset", method: crypto, asset: null, rows: [
                  ["amount", "Ödenecek Tutar", "1499 TL"], ["user-code", "Kullanıcı Hesap Numarası", "K7Q2M9XA4TPR8VNC"]] },
            { tag: "another method", method: { id: "cash", enabled: true }, asset: null, rows: [] },
            { tag: "no method", method: null, asset: null, rows: [] }
        ];
    }
    function test_instructionRows(data) {
        compare(rowsOf(Packages.instructionRows(data.method, data.asset, pkg, user)), data.rows);
    }
    function test_placeholderRowsCannotBeCopied() {
        var rows = Packages.instructionRows({ id: "bank-transfer-eft" }, null, {}, {});
        compare(rows.map(function (r) { return r.copyable; }), [false, false, false, false]);
        compare(Packages.instructionRows(bank, null, pkg, user).every(function (r) { return r.copyable; }), true);
    }

    function test_accountCode_data() {
        return [
            { tag: "service code", user: user, code: "K7Q2M9XA4TPR8VNC" },
            { tag: "code", user: { id: "u-1", code: " C0DE " }, code: "C0DE" },
            { tag: "id", user: { id: "u-1", zizuzirizoCode: "" }, code: "u-1" },
            { tag: "nothing", user: {}, code: "-" }
        ];
    }
    function test_accountCode(data) {
        compare(Packages.accountCode(data.user), data.code);
    }

    function test_canReportPayment_data() {
        var asset = crypto.cryptoAssets[1];
        return [
            { tag: "bank", pkg: pkg, method: bank, asset: null, busy: false, can: true },
            { tag: "crypto with an asset", pkg: pkg, method: crypto, asset: asset, busy: false, can: true },
            { tag: "crypto without an asset", pkg: pkg, method: crypto, asset: null, busy: false, can: false },
            { tag: "no method", pkg: pkg, method: null, asset: null, busy: false, can: false },
            { tag: "busy", pkg: pkg, method: bank, asset: null, busy: true, can: false },
            { tag: "a package the service cannot name", pkg: { title: "x" }, method: bank, asset: null, busy: false, can: false }
        ];
    }
    function test_canReportPayment(data) {
        compare(Packages.canReportPayment(data.pkg, data.method, data.asset, data.busy), data.can);
    }

    function test_paymentRequestArguments() {
        var asset = crypto.cryptoAssets[1];
        compare(Packages.paymentRequestArguments(pkg, crypto, asset),
                { packageSlug: "paket-12-ay", paymentMethodId: "crypto", cryptoAssetId: "usdt-trc20" });
        compare(Packages.paymentRequestArguments(pkg, bank, asset),
                { packageSlug: "paket-12-ay", paymentMethodId: "bank-transfer-eft", cryptoAssetId: "" });
    }

    // ---- premium popup -------------------------------------------------------------------

    function test_shouldShowPremiumPopup_data() {
        var none = { id: "u-1", status: "active", hasActiveSubscription: false };
        var rows = [];
        for (var screen of ["home", "live", "movies", "series", "series-detail"])
            rows.push({ tag: "covers " + screen, signedIn: true, user: none, screen: screen, shown: true });
        for (var account of ["packages", "payments", "contact", "profile", "settings"])
            rows.push({ tag: "leaves " + account, signedIn: true, user: none, screen: account, shown: false });
        return rows.concat([
            { tag: "signed out", signedIn: false, user: none, screen: "home", shown: false },
            { tag: "account not loaded", signedIn: true, user: {}, screen: "home", shown: false },
            { tag: "blocked", signedIn: true, user: { id: "u-1", status: "blocked" }, screen: "home", shown: false },
            { tag: "active subscription", signedIn: true, user: { id: "u-1", hasActiveSubscription: true }, screen: "home",
              shown: false },
            { tag: "flag missing", signedIn: true, user: { id: "u-1" }, screen: "live", shown: true },
            { tag: "only true counts", signedIn: true, user: { id: "u-1", hasActiveSubscription: "true" }, screen: "home",
              shown: true },
            { tag: "sign-in screens", signedIn: true, user: none, screen: "login", shown: false }
        ]);
    }
    function test_shouldShowPremiumPopup(data) {
        compare(Packages.shouldShowPremiumPopup(data.signedIn, data.user, data.screen), data.shown);
    }

    function test_trialRequestNote() {
        compare(Packages.trialRequestNote(false), "Desktop native cihazindan test talebi");
        compare(Packages.trialRequestNote(true), "MacBook native cihazindan test talebi");
    }

    // The service's texts stay as written; the state comes from its code, else from its words.
    function test_paymentRequestTexts_data() {
        return [
            { tag: "pending as written", request: { packageTitle: "12 Aylık", status: "Onay bekliyor", createdAt: "14.12.2026 12:00" },
              title: "12 Aylık", status: "Onay bekliyor", kind: "pending" },
            { tag: "approved by code, the service's own words", request: { status: "Ödeme tamam", statusCode: "approved" },
              title: "", status: "Ödeme tamam", kind: "approved" },
            { tag: "approved by text", request: { status: "Onaylandı" }, title: "", status: "Onaylandı", kind: "approved" },
            { tag: "rejected by text", request: { status: "Reddedildi" }, title: "", status: "Reddedildi", kind: "rejected" },
            { tag: "expired by code", request: { statusCode: "expired" }, title: "", status: "Süresi doldu", kind: "expired" },
            { tag: "expired in English", request: { status: "EXPIRED" }, title: "", status: "EXPIRED", kind: "expired" },
            { tag: "an unknown code reads the text", request: { statusCode: "weird", status: "Reddedildi" },
              title: "", status: "Reddedildi", kind: "rejected" },
            { tag: "nothing", request: null, title: "", status: "Onay bekliyor", kind: "pending" }
        ];
    }
    function test_paymentRequestTexts(data) {
        var texts = Packages.paymentRequestTexts(data.request);
        compare(texts.title, data.title);
        compare(texts.status, data.status);
        compare(texts.kind, data.kind);
        verify(texts.note.length > 0);
    }

    function test_subscriptionNews_data() {
        var user = function (active, pack) {
            return { id: "u-1", hasActiveSubscription: active, activePackage: pack || null };
        };
        var month = { title: "1 Aylık Paket", remainingDays: 30, expiresAt: "2027-02-03T12:00:00Z" };
        var later = { title: "1 Aylık Paket", remainingDays: 60, expiresAt: "2027-03-05T12:00:00Z" };
        var year = { title: "12 Aylık Paket", remainingDays: 360 };
        return [
            { tag: "first record after sign-in", before: null, after: user(true, month), changed: false, message: "", kind: "" },
            { tag: "not loaded", before: user(false), after: {}, changed: false, message: "", kind: "" },
            { tag: "same again", before: user(true, month), after: user(true, month), changed: false, message: "", kind: "" },
            { tag: "activated", before: user(false), after: user(true, month), changed: true,
              message: "Paketiniz aktif: 1 Aylık Paket. Tüm içerikler açıldı.", kind: "success" },
            { tag: "activated without a title", before: user(false), after: user(true, { remainingDays: 3 }), changed: true,
              message: "Paketiniz aktif: Premium Paket. Tüm içerikler açıldı.", kind: "success" },
            { tag: "ran out", before: user(true, month), after: user(false), changed: true,
              message: "Paketinizin süresi doldu.", kind: "info" },
            { tag: "extended by date", before: user(true, month), after: user(true, later), changed: true,
              message: "Paketiniz uzatıldı: 1 Aylık Paket.", kind: "success" },
            { tag: "another package", before: user(true, month), after: user(true, year), changed: true,
              message: "Paketiniz aktif: 12 Aylık Paket.", kind: "success" },
            { tag: "a day less", before: user(true, { title: "X", remainingDays: 30 }), after: user(true, { title: "X", remainingDays: 29 }),
              changed: true, message: "", kind: "" },
            { tag: "extended by days", before: user(true, { title: "X", remainingDays: 2 }), after: user(true, { title: "X", remainingDays: 32 }),
              changed: true, message: "Paketiniz uzatıldı: X.", kind: "success" }
        ];
    }
    function test_subscriptionNews(data) {
        var before = data.before ? Packages.subscriptionSnapshot(data.before) : null;
        var news = Packages.subscriptionNews(before, Packages.subscriptionSnapshot(data.after));
        compare(news.changed, data.changed);
        compare(news.message, data.message);
        compare(news.kind, data.kind);
    }
}
