.pragma library
.import "Items.js" as Items

// Rules of the account screens and the update banner: the subscription label,
// the settings facts, version comparison and the banner's texts.

// "<package> - <days> gün" with an active subscription and package, else
// "Paket aktif değil".
function subscriptionLabel(user) {
    var active = Items.fieldValue(user, "hasActiveSubscription", false) === true;
    var pack = Items.fieldValue(user, "activePackage", null);
    if (!active || !pack)
        return "Paket aktif değil";
    return Items.fieldText(pack, "title") + " - " + Items.textOf(Items.fieldValue(pack, "remainingDays", 0)) + " gün";
}

// The four facts of the settings screen, in order.
function settingsFacts(user) {
    var code = Items.fieldText(user, "zizuzirizoCode");
    var pack = Items.fieldValue(user, "activePackage", null);
    var packTitle = pack ? Items.fieldText(pack, "title") : "";
    return [
        { label: "Kullanıcı Kodu", value: code.length > 0 ? code : "-" },
        { label: "Aktif Paket", value: packTitle.length > 0 ? packTitle : "Yok" },
        { label: "Link Durumu",
          value: Items.fieldValue(user, "hasAssignedLink", false) === true ? "Bagli" : "Admin atamasi bekleniyor" },
        { label: "Abonelik", value: subscriptionLabel(user) }
    ];
}

// "2.3.42+build" → [2, 3, 42]; null unless one to five dot-separated runs of digits.
function parseVersionParts(version) {
    var text = Items.safeText(version);
    var plus = text.indexOf("+");
    if (plus >= 0)
        text = text.slice(0, plus);
    var dash = text.indexOf("-");
    if (dash >= 0)
        text = text.slice(0, dash);
    text = text.trim();
    if (!/^[0-9]+(\.[0-9]+){0,4}$/.test(text))
        return null;
    return text.split(".").map(function (part) { return parseInt(part, 10); });
}

function isUpdateNewerThanCurrent(current, latest) {
    var a = parseVersionParts(current);
    var b = parseVersionParts(latest);
    if (!a || !b)
        return Items.safeText(current) !== Items.safeText(latest);
    var length = Math.max(a.length, b.length);
    for (var i = 0; i < length; ++i) {
        var x = i < a.length ? a[i] : 0;
        var y = i < b.length ? b[i] : 0;
        if (y > x)
            return true;
        if (y < x)
            return false;
    }
    return false;
}

// Whether the payload announces a newer version the user has not put off.
function appUpdateVisible(payload, currentVersion, dismissedVersion) {
    if (!payload || Items.fieldValue(payload, "updateAvailable", false) !== true)
        return false;
    var latest = Items.fieldText(payload, "latestVersion");
    return latest.length > 0 && isUpdateNewerThanCurrent(currentVersion, latest) && latest !== dismissedVersion;
}

function progressPercent(progress) {
    var value = Math.round(100 * Number(progress));
    return isFinite(value) ? Math.max(0, Math.min(100, value)) : 0;
}

function primaryActionLabel(isMacOS) {
    return isMacOS ? "DMG İndir ve Aç" : "Güncelle ve Yeniden Başlat";
}

function progressText(isMacOS) {
    return isMacOS ? "İmzalı DMG indiriliyor. Hazır olduğunda Finder üzerinden açılacak."
                   : "Installer indiriliyor. Hazır olunca uygulama kapanıp yeni sürüm kurulumu başlayacak.";
}

function idleText(isMacOS, payload) {
    var notes = Items.fieldText(payload, "notes");
    if (notes.length > 0)
        return notes;
    return isMacOS ? "Güncelleme imzalı DMG olarak indirilebilir durumda."
                   : "Güncelleme uygulama içinden indirilebilir durumda.";
}

// The banner's headline and text for its three states: downloading, failed, offered.
function bannerTexts(state) {
    if (state.inProgress)
        return { headline: "Güncelleme indiriliyor... %" + progressPercent(state.progress),
                 text: progressText(state.isMacOS) };
    if (Items.safeText(state.error).length > 0)
        return { headline: "Güncelleme başlatılamadı", text: Items.safeText(state.error) };
    return { headline: "Yeni sürüm hazır: v" + Items.fieldText(state.payload, "latestVersion"),
             text: idleText(state.isMacOS, state.payload) };
}
