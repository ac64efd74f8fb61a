.pragma library
.import "Items.js" as Items
.import "AuthCode.js" as AuthCode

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

// The settings screen's facts, in order: the code (shown masked, with reveal and copy), the
// package, the link state, the subscription, and where the backend tells it the end of the
// package.
function settingsFacts(user) {
    var pack = Items.fieldValue(user, "activePackage", null);
    var packTitle = pack ? Items.fieldText(pack, "title") : "";
    var code = accountCode(user);
    var facts = [
        { label: "Kullanıcı Kodu", value: code.length > 0 ? code : "-", code: true },
        { label: "Aktif Paket", value: packTitle.length > 0 ? packTitle : "Yok", code: false },
        { label: "Link Durumu", code: false,
          value: Items.fieldValue(user, "hasAssignedLink", false) === true ? "Bagli" : "Admin atamasi bekleniyor" },
        { label: "Abonelik", value: subscriptionLabel(user), code: false }
    ];
    // The days left are in the subscription's own line already.
    var end = Items.fieldValue(user, "hasActiveSubscription", false) === true ? packageEnd(user) : null;
    if (end)
        facts.push({ label: "Bitiş Tarihi", value: formatDate(end), code: false });
    return facts;
}

// ---- where the account stands ------------------------------------------------------------

// The account's own code as the service names it; empty when it sent none.
function accountCode(user) {
    var code = Items.fieldText(user, "zizuzirizoCode");
    return code.length > 0 ? code : Items.fieldText(user, "code");
}

// One dot per code character, in the groups of four the code is shown in.
function maskedCode(code) {
    var clean = AuthCode.sanitizeCode(code);
    if (clean.length === 0)
        return "-";
    return AuthCode.formatEditableCode(clean.replace(/./g, "A")).replace(/A/g, "\u2022");
}

// The code as shown: grouped when revealed, dots otherwise; "-" without one.
function codeDisplay(code, revealed) {
    if (AuthCode.sanitizeCode(code).length === 0)
        return "-";
    return revealed ? AuthCode.formatCode(code) : maskedCode(code);
}

// The end of the active package as a date, when the service sends one under one of the names
// services use for it; null otherwise.
function packageEnd(user) {
    var pack = Items.fieldValue(user, "activePackage", null);
    var candidates = [[pack, "expiresAt"], [pack, "endsAt"], [pack, "endDate"], [user, "subscriptionEndsAt"]];
    for (var i = 0; i < candidates.length; ++i) {
        var text = candidates[i][0] ? Items.fieldText(candidates[i][0], candidates[i][1]) : "";
        if (text.length === 0)
            continue;
        var date = new Date(text);
        if (isFinite(date.getTime()))
            return date;
    }
    return null;
}

function twoDigits(n) {
    return (n < 10 ? "0" : "") + n;
}

// "03.02.2027", in the user's own time zone.
function formatDate(date) {
    return twoDigits(date.getDate()) + "." + twoDigits(date.getMonth() + 1) + "." + date.getFullYear();
}

// Whole days left of the active package: the service's count, else counted from its end date;
// null when neither is known or there is no active package.
function daysLeft(user, now) {
    if (Items.fieldValue(user, "hasActiveSubscription", false) !== true)
        return null;
    var pack = Items.fieldValue(user, "activePackage", null);
    var raw = pack ? Items.fieldValue(pack, "remainingDays", null) : null;
    if (raw !== null && typeof raw !== "boolean" && String(raw).trim().length > 0 && isFinite(Number(raw)))
        return Math.max(0, Math.floor(Number(raw)));
    var end = packageEnd(user);
    if (!end)
        return null;
    return Math.max(0, Math.ceil((end.getTime() - Number(now)) / 86400000));
}

// "03.02.2027 (30 gün kaldı)", "30 gün kaldı" or "03.02.2027", by what the service sends; empty
// without an active package or with neither.
function packageEndText(user, now) {
    if (Items.fieldValue(user, "hasActiveSubscription", false) !== true)
        return "";
    var end = packageEnd(user);
    var days = daysLeft(user, now);
    var daysText = days === null ? "" : (days === 0 ? "Bugün sona eriyor" : days + " gün kaldı");
    if (!end)
        return daysText;
    return daysText.length > 0 ? formatDate(end) + " (" + daysText + ")" : formatDate(end);
}

// The subscription's state in a word or two.
function subscriptionStatus(user) {
    if (Items.fieldText(user, "status") === "blocked")
        return "Hesap engelli";
    return Items.fieldValue(user, "hasActiveSubscription", false) === true ? "Aktif" : "Aktif paket yok";
}

// The facts of the profile's account card: package, state, end (empty when unknown) and code.
function accountStanding(user, now) {
    var active = Items.fieldValue(user, "hasActiveSubscription", false) === true;
    var pack = Items.fieldValue(user, "activePackage", null);
    var title = pack ? Items.fieldText(pack, "title") : "";
    return {
        packageTitle: active && title.length > 0 ? title : (active ? "Premium Paket" : "Paket aktif değil"),
        status: subscriptionStatus(user),
        active: active && Items.fieldText(user, "status") !== "blocked",
        end: packageEndText(user, now),
        code: accountCode(user)
    };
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
