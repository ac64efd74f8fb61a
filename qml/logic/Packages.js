.pragma library
.import "Items.js" as Items

// Rules of the packages screen, the payment modal, the payment list and the
// premium popup: package order and texts, which payment methods and crypto
// assets can be used, what stays selected when the choice changes, the
// instruction rows with their values, and when the popup covers the shell.
// Every record comes from the service and is read tolerantly.

var bankTransferId = "bank-transfer-eft";
var cryptoId = "crypto";

// ---- packages ------------------------------------------------------------------

// The duration as a number; 0 when it is missing or not a finite number.
function durationMonths(p) {
    var raw = Items.fieldValue(p, "durationMonths", null);
    if (raw === null || typeof raw === "boolean" || (typeof raw === "string" && raw.trim().length === 0))
        return 0;
    var months = Number(raw);
    return isFinite(months) ? months : 0;
}

// A copy sorted by duration, shortest first; equal durations keep their order
// (a package without a duration counts as 0 and so comes first).
function orderedPackages(packages) {
    var list = packages || [];
    var decorated = [];
    for (var i = 0; i < list.length; ++i)
        decorated.push({ months: durationMonths(list[i]), index: i, item: list[i] });
    decorated.sort(function (a, b) { return a.months - b.months || a.index - b.index; });
    return decorated.map(function (d) { return d.item; });
}

function displayTitle(p) {
    var months = durationMonths(p);
    if (months > 0)
        return months + " Aylık";
    var title = Items.fieldText(p, "title");
    return title.length > 0 ? title : "Premium Paket";
}

// A price that names its currency (a letter or a currency sign) is shown as
// written; bare digits are Turkish lira.
function priceNamesCurrency(text) {
    return /[A-Za-z₺$€£]/.test(text);
}
function withCurrency(text) {
    return priceNamesCurrency(text) ? text : text + " TL";
}

function displayPrice(p) {
    var label = Items.fieldText(p, "priceLabel");
    return label.length > 0 ? withCurrency(label) : "Destek ile iletişime geçin";
}

// The amount on a payment instruction follows the card's rule, so a price in
// another currency is never relabelled as lira.
function amountLabel(p) {
    var label = Items.fieldText(p, "priceLabel");
    return label.length > 0 ? withCurrency(label) : "-";
}

function featureList(p) {
    var byDuration = { 1: "Kısa süreli hızlı başlangıç", 3: "Dengeli premium kullanım",
                       6: "Uzun süre rahat erişim", 12: "En avantajlı uzun dönem paket" };
    var months = durationMonths(p);
    var last = byDuration.hasOwnProperty(months) ? byDuration[months] : "Premium katalog erişimi";
    return ["Tüm film, dizi ve canlı TV içerikleri", "Paket aktif olduğunda tam katalog erişimi", last];
}

function isRecommended(p) {
    return durationMonths(p) === 12;
}

// The modal's title names the package by its own title, by its duration
// when it has none.
function modalTitle(p) {
    var title = Items.fieldText(p, "title");
    return (title.length > 0 ? title : displayTitle(p)) + " paketi için ödeme yöntemi seçin";
}

// ---- payment methods and crypto assets ---------------------------------------------

function isEnabled(method) {
    return Items.fieldValue(method, "enabled", false) === true;
}

function enabledMethods(methods) {
    var list = methods || [];
    var kept = [];
    for (var i = 0; i < list.length; ++i) {
        if (isEnabled(list[i]))
            kept.push(list[i]);
    }
    return kept;
}

function methodId(method) {
    return Items.fieldText(method, "id");
}

// The enabled method with this id, else null.
function findMethod(methods, id) {
    var wanted = Items.safeText(id);
    if (wanted.length === 0)
        return null;
    var list = enabledMethods(methods);
    for (var i = 0; i < list.length; ++i) {
        if (methodId(list[i]) === wanted)
            return list[i];
    }
    return null;
}

function assetId(asset) {
    return Items.fieldText(asset, "id");
}

function walletOf(asset) {
    return Items.fieldText(asset, "walletAddress");
}

// The crypto method's assets that have a wallet to pay into; none for any
// other method.
function usableAssets(method) {
    if (!method || methodId(method) !== cryptoId)
        return [];
    var list = Items.fieldList(method, "cryptoAssets");
    var kept = [];
    for (var i = 0; i < list.length; ++i) {
        if (walletOf(list[i]).length > 0)
            kept.push(list[i]);
    }
    return kept;
}

// The usable asset with this id, else the first usable one, else null.
function selectedAsset(assets, assetId) {
    var list = assets || [];
    var wanted = Items.safeText(assetId);
    for (var i = 0; i < list.length; ++i) {
        if (wanted.length > 0 && Items.fieldText(list[i], "id") === wanted)
            return list[i];
    }
    return list.length > 0 ? list[0] : null;
}

// The selection after the user picks a method: { methodId, assetId }. Crypto
// keeps the chosen asset while it is still usable and otherwise takes the
// first usable one; every other method clears the asset.
function selectionForMethod(methods, id, currentAssetId) {
    var chosen = Items.safeText(id);
    if (chosen !== cryptoId)
        return { methodId: chosen, assetId: "" };
    var assets = usableAssets(findMethod(methods, chosen));
    if (assets.length === 0)
        return { methodId: chosen, assetId: "" };
    var current = Items.safeText(currentAssetId);
    for (var i = 0; i < assets.length; ++i) {
        if (current.length > 0 && Items.fieldText(assets[i], "id") === current)
            return { methodId: chosen, assetId: current };
    }
    return { methodId: chosen, assetId: Items.fieldText(assets[0], "id") };
}

function methodTitle(method) {
    var label = Items.fieldText(method, "label");
    return label.length > 0 ? label : methodId(method);
}

function methodDetails(method) {
    var details = Items.fieldText(method, "details");
    return details.length > 0 ? details : "Ödeme onayı destek ekibi tarafından tamamlanır.";
}

function detailsHeading(method) {
    var id = methodId(method);
    if (id === bankTransferId)
        return "Banka transfer bilgileri";
    if (id === cryptoId)
        return "Kripto ödeme bilgileri";
    return "Ödeme detayları";
}

// Our own look for the assets we know: symbol, accent, selected fill and a
// drawn badge (a coloured disc with the symbol).
var knownAssets = {
    "usdt-trc20": { symbol: "USDT", accent: "#22c55e", fill: "#10251a", logo: "qrc:/icons/crypto/usdt.svg" },
    "tron": { symbol: "TRX", accent: "#ef4444", fill: "#261112", logo: "qrc:/icons/crypto/trx.svg" },
    "sol": { symbol: "SOL", accent: "#8b5cf6", fill: "#181327", logo: "qrc:/icons/crypto/sol.svg" },
    "btc": { symbol: "BTC", accent: "#f59e0b", fill: "#25180f", logo: "qrc:/icons/crypto/btc.svg" },
    "usdc": { symbol: "USDC", accent: "#2563eb", fill: "#101a2d", logo: "qrc:/icons/crypto/usdc.svg" }
};

function knownAsset(id) {
    var key = Items.safeText(id);
    return Object.prototype.hasOwnProperty.call(knownAssets, key) ? knownAssets[key] : null;
}

function assetAccent(id) {
    var known = knownAsset(id);
    return known ? known.accent : "#f4f6fb";
}

function assetFill(id) {
    var known = knownAsset(id);
    return known ? known.fill : "#131923";
}

function assetSymbol(asset) {
    var known = knownAsset(Items.fieldText(asset, "id"));
    if (known)
        return known.symbol;
    var symbol = Items.fieldText(asset, "symbol");
    return symbol.length > 0 ? symbol : "COIN";
}

// Only our own drawings: an address the service sends is never loaded.
function assetLogo(asset) {
    var known = knownAsset(Items.fieldText(asset, "id"));
    return known ? known.logo : "";
}

function assetTitle(asset) {
    var label = Items.fieldText(asset, "label");
    if (label.length > 0)
        return label;
    var symbol = Items.fieldText(asset, "symbol");
    return symbol.length > 0 ? symbol : "Kripto";
}

// ---- payment instructions ------------------------------------------------------------

function accountCode(user) {
    var keys = ["zizuzirizoCode", "code", "id"];
    for (var i = 0; i < keys.length; ++i) {
        var value = Items.fieldText(user, keys[i]);
        if (value.length > 0)
            return value;
    }
    return "-";
}

function orDash(text) {
    return text.length > 0 ? text : "-";
}

// A placeholder dash is shown but there is nothing to copy.
function row(key, label, value) {
    return { key: key, label: label, value: value, copyable: value !== "-" };
}

// The rows of (key, label, value) the user pays by, for the chosen method
// (and asset), the package being paid and the signed-in user.
function instructionRows(method, asset, pkg, user) {
    if (!method)
        return [];
    var id = methodId(method);
    var rows = [];
    if (id === bankTransferId) {
        var bank = Items.fieldValue(method, "bankTransfer", null) || {};
        rows.push(row("recipient", "Hesap Adi", orDash(Items.fieldText(bank, "recipientName"))));
        var bankName = Items.fieldText(bank, "bankName");
        if (bankName.length > 0)
            rows.push(row("bank-name", "Banka", bankName));
        rows.push(row("iban", "IBAN", orDash(Items.fieldText(bank, "iban"))));
    } else if (id === cryptoId) {
        var wallet = walletOf(asset);
        if (wallet.length > 0) {
            var assetId = Items.fieldText(asset, "id");
            var name = Items.fieldText(asset, "label") || Items.fieldText(asset, "symbol") || "Cüzdan";
            rows.push(row(assetId.length > 0 ? assetId : "crypto-wallet", name + " Cüzdan Adresi", wallet));
        }
    } else {
        return [];
    }
    rows.push(row("amount", "Ödenecek Tutar", amountLabel(pkg)));
    rows.push(row("user-code", "Kullanıcı Hesap Numarası", accountCode(user)));
    return rows;
}

// A report needs a package the service can name, a method, an asset for
// crypto, and no request in flight.
function canReportPayment(pkg, method, asset, busy) {
    if (busy || !method || Items.fieldText(pkg, "slug").length === 0)
        return false;
    return methodId(method) !== cryptoId || (!!asset && walletOf(asset).length > 0);
}

// The arguments of the payment request: the asset only for crypto.
function paymentRequestArguments(pkg, method, asset) {
    var id = methodId(method);
    return { packageSlug: Items.fieldText(pkg, "slug"), paymentMethodId: id,
             cryptoAssetId: id === cryptoId ? Items.fieldText(asset, "id") : "" };
}

// ---- payment list ---------------------------------------------------------------------

// A payment report's state: "approved", "rejected", "expired" or "pending", from the service's
// state code when it sends one, else from the words of its status text.
var statusLabels = { approved: "Onaylandı", rejected: "Reddedildi", expired: "Süresi doldu", pending: "Onay bekliyor" };
var statusNotes = {
    approved: "Ödemeniz onaylandı, paketiniz aktif.",
    rejected: "Ödemeniz onaylanmadı. Ayrıntılar için destek ekibiyle iletişime geçin.",
    expired: "Bu bildirimin süresi doldu. Ödeme yaptıysanız destek ekibiyle iletişime geçin ya da yeni bir bildirim oluşturun.",
    pending: "Ödemeniz destek ekibinin onayını bekliyor."
};
function paymentStatusKind(request) {
    var code = Items.fieldText(request, "statusCode").toLowerCase();
    if (Object.prototype.hasOwnProperty.call(statusLabels, code))
        return code;
    var text = Items.fieldText(request, "status").toLowerCase();
    if (/onaylandı|onaylandi|approved|aktif edildi/.test(text))
        return "approved";
    if (/reddedildi|red edildi|rejected|declined|onaylanmadı/.test(text))
        return "rejected";
    if (/süresi doldu|suresi doldu|zaman aşımı|expired/.test(text))
        return "expired";
    return "pending";
}

// The texts of one payment report: package and date as the service wrote them, its status text
// (ours only when it sent none), the state and a line saying what the state means.
function paymentRequestTexts(request) {
    var kind = paymentStatusKind(request);
    var status = Items.fieldText(request, "status");
    return { title: Items.fieldText(request, "packageTitle"), status: status.length > 0 ? status : statusLabels[kind],
             createdAt: Items.fieldText(request, "createdAt"), kind: kind, note: statusNotes[kind] };
}

// ---- the account's subscription as it changes ------------------------------------------------

// What of the account's subscription the window follows; `loaded` is false until an account
// record has come.
function subscriptionSnapshot(user) {
    var pack = Items.fieldValue(user, "activePackage", null);
    var endText = pack ? (Items.fieldText(pack, "expiresAt") || Items.fieldText(pack, "endsAt")
                          || Items.fieldText(pack, "endDate")) : "";
    var end = endText.length > 0 ? new Date(endText).getTime() : NaN;
    var days = pack ? Number(Items.fieldValue(pack, "remainingDays", NaN)) : NaN;
    return { loaded: accountLoaded(user), active: hasActiveSubscription(user),
             title: pack ? (Items.fieldText(pack, "title") || Items.fieldText(pack, "slug")) : "",
             end: isFinite(end) ? end : null, days: isFinite(days) ? days : null };
}

// What a new account record means against the one before: whether the subscription changed
// (the payment list is then asked for again), and the toast to show with its kind
// ("success" or "info"; no message for the first record after a sign-in, or for days that only
// count down).
function subscriptionNews(before, after) {
    var none = { changed: false, message: "", kind: "" };
    if (!after || !after.loaded || !before || !before.loaded)
        return none;
    var changed = before.active !== after.active || before.title !== after.title || before.end !== after.end
                  || before.days !== after.days;
    if (!changed)
        return none;
    var name = after.title.length > 0 ? after.title : "Premium Paket";
    if (after.active && !before.active)
        return { changed: true, message: "Paketiniz aktif: " + name + ". Tüm içerikler açıldı.", kind: "success" };
    if (!after.active && before.active)
        return { changed: true, message: "Paketinizin süresi doldu.", kind: "info" };
    if (after.active && before.title !== after.title)
        return { changed: true, message: "Paketiniz aktif: " + name + ".", kind: "success" };
    var extended = (after.end !== null && before.end !== null && after.end > before.end)
                   || (after.end === null && after.days !== null && before.days !== null && after.days > before.days);
    if (after.active && extended)
        return { changed: true, message: "Paketiniz uzatıldı: " + name + ".", kind: "success" };
    return { changed: true, message: "", kind: "" };
}

// ---- premium popup -------------------------------------------------------------------

// The content screens the popup covers. The account screens its own buttons
// open stay reachable, or the user could never get to a package.
var premiumScreens = ["home", "live", "movies", "series", "series-detail"];

function accountLoaded(user) {
    return Items.fieldText(user, "id").length > 0;
}

// Only an explicit true counts as a subscription.
function hasActiveSubscription(user) {
    return Items.fieldValue(user, "hasActiveSubscription", false) === true;
}

// Signed in, the account loaded and not blocked, no active subscription, and
// a content screen showing.
function shouldShowPremiumPopup(authenticated, user, screen) {
    if (!authenticated || !accountLoaded(user))
        return false;
    if (Items.fieldText(user, "status") === "blocked" || hasActiveSubscription(user))
        return false;
    return premiumScreens.indexOf(String(screen)) >= 0;
}

function trialRequestNote(isMacOS) {
    return isMacOS ? "MacBook native cihazindan test talebi" : "Desktop native cihazindan test talebi";
}
