import QtQuick
import QtTest
import "qrc:/qml/logic/Account.js" as Account

// The account screens' labels, version comparison and the update banner's texts.
TestCase {
    name: "Account"

    function test_parseVersion_data() {
        return [
            { tag: "plain", version: "2.3.42", parts: [2, 3, 42] },
            { tag: "build suffix", version: "2.3.42+build.7", parts: [2, 3, 42] },
            { tag: "pre-release suffix", version: "2.3.42-beta", parts: [2, 3, 42] },
            { tag: "both, spaced", version: "  1.4-rc1+b2 ", parts: [1, 4] },
            { tag: "one part", version: "7", parts: [7] },
            { tag: "five parts", version: "1.2.3.4.5", parts: [1, 2, 3, 4, 5] },
            { tag: "six parts", version: "1.2.3.4.5.6", parts: null },
            { tag: "a letter", version: "v2", parts: null },
            { tag: "empty", version: "", parts: null },
            { tag: "missing", version: undefined, parts: null },
            { tag: "double dot", version: "1..2", parts: null }
        ];
    }
    function test_parseVersion(data) {
        compare(Account.parseVersionParts(data.version), data.parts);
    }

    function test_newer_data() {
        return [
            { tag: "minor up", current: "2.3.42", latest: "2.4.0", newer: true },
            { tag: "same with build", current: "2.3.42", latest: "2.3.42+build", newer: false },
            { tag: "same with pre-release", current: "2.3.42", latest: "2.3.42-beta", newer: false },
            { tag: "numbers, not text", current: "1.4.2", latest: "1.4.10", newer: true },
            { tag: "shorter, equal", current: "1.4.0", latest: "1.4", newer: false },
            { tag: "older", current: "1.4.2", latest: "1.4.0", newer: false },
            { tag: "older major", current: "2.0.0", latest: "1.9.9", newer: false },
            { tag: "unparsable and different", current: "2.3.42", latest: "v2", newer: true },
            { tag: "unparsable and same", current: "dev", latest: "dev", newer: false },
            { tag: "six parts fall back to text", current: "1.2.3.4.5.6", latest: "1.2.3.4.5.6", newer: false },
            { tag: "empty latest differs", current: "2.3.42", latest: "", newer: true }
        ];
    }
    function test_newer(data) {
        compare(Account.isUpdateNewerThanCurrent(data.current, data.latest), data.newer);
    }

    function test_bannerShown_data() {
        var offer = function (version) { return { updateAvailable: true, latestVersion: version }; };
        return [
            { tag: "newer offered", payload: offer("2.0.0"), dismissed: "", shown: true },
            { tag: "dismissed", payload: offer("2.0.0"), dismissed: "2.0.0", shown: false },
            { tag: "a later one after dismissing", payload: offer("2.0.1"), dismissed: "2.0.0", shown: true },
            { tag: "not newer", payload: offer("1.4.2"), dismissed: "", shown: false },
            { tag: "not available", payload: { updateAvailable: false, latestVersion: "9.0" }, dismissed: "", shown: false },
            { tag: "no version", payload: offer(""), dismissed: "", shown: false },
            { tag: "no payload", payload: null, dismissed: "", shown: false }
        ];
    }
    function test_bannerShown(data) {
        compare(Account.appUpdateVisible(data.payload, "1.4.2", data.dismissed), data.shown);
    }

    function test_bannerTexts() {
        var payload = { latestVersion: "2.0.0", notes: "" };
        var busy = Account.bannerTexts({ inProgress: true, progress: 0.426, error: "x", isMacOS: false, payload: payload });
        compare(busy.headline, "Güncelleme indiriliyor... %43");
        compare(busy.text, "Installer indiriliyor. Hazır olunca uygulama kapanıp yeni sürüm kurulumu başlayacak.");
        var failed = Account.bannerTexts({ inProgress: false, error: " İmza doğrulanamadı. ", isMacOS: false, payload: payload });
        compare(failed.headline, "Güncelleme başlatılamadı");
        compare(failed.text, "İmza doğrulanamadı.");
        var offered = Account.bannerTexts({ inProgress: false, error: "", isMacOS: false, payload: payload });
        compare(offered.headline, "Yeni sürüm hazır: v2.0.0");
        compare(offered.text, "Güncelleme uygulama içinden indirilebilir durumda.");
        compare(Account.idleText(true, {}), "Güncelleme imzalı DMG olarak indirilebilir durumda.");
        compare(Account.idleText(false, { notes: "Hata düzeltmeleri" }), "Hata düzeltmeleri");
        compare(Account.primaryActionLabel(false), "Güncelle ve Yeniden Başlat");
        compare(Account.primaryActionLabel(true), "DMG İndir ve Aç");
        compare(Account.progressPercent(1.7), 100);
        compare(Account.progressPercent(-1), 0);
        compare(Account.progressPercent(NaN), 0);
    }

    function test_subscriptionAndFacts() {
        var active = { hasActiveSubscription: true, activePackage: { title: "12 Ay", remainingDays: 200 },
                       zizuzirizoCode: "K7Q2M9XA4TPR8VNC", hasAssignedLink: true };
        compare(Account.subscriptionLabel(active), "12 Ay - 200 gün");
        compare(Account.subscriptionLabel({ hasActiveSubscription: false, activePackage: { title: "12 Ay" } }),
                "Paket aktif değil");
        compare(Account.subscriptionLabel({ hasActiveSubscription: true }), "Paket aktif değil");
        compare(Account.settingsFacts(active).map(function (f) { return f.value; }),
                ["K7Q2M9XA4TPR8VNC", "12 Ay", "Bagli", "12 Ay - 200 gün"]);
        compare(Account.settingsFacts({}).map(function (f) { return f.value; }),
                ["-", "Yok", "Admin atamasi bekleniyor", "Paket aktif değil"]);
    }

    function test_endDateFactOnlyWithADate() {
        var dated = { hasActiveSubscription: true, zizuzirizoCode: "K7Q2M9XA4TPR8VNC",
                      activePackage: { title: "1 Aylık Paket", remainingDays: 30, expiresAt: "2027-02-03T12:00:00Z" } };
        var facts = Account.settingsFacts(dated);
        compare(facts.map(function (f) { return f.label; }),
                ["Kullanıcı Kodu", "Aktif Paket", "Link Durumu", "Abonelik", "Bitiş Tarihi"]);
        compare(facts[4].value, "03.02.2027");
        compare(facts.map(function (f) { return f.code; }), [true, false, false, false, false]);
        dated.hasActiveSubscription = false;
        compare(Account.settingsFacts(dated).length, 4);
    }

    function test_codeShownMaskedOrGrouped_data() {
        return [
            { tag: "masked", code: "K7Q2M9XA4TPR8VNC", revealed: false, shown: "•••• •••• •••• ••••" },
            { tag: "revealed", code: "K7Q2M9XA4TPR8VNC", revealed: true, shown: "K7Q2 M9XA 4TPR 8VNC" },
            { tag: "short code masked to its length", code: "AB12CD", revealed: false, shown: "•••• ••" },
            { tag: "no code", code: "", revealed: true, shown: "-" },
            { tag: "only the dash", code: "-", revealed: false, shown: "-" }
        ];
    }
    function test_codeShownMaskedOrGrouped(data) {
        compare(Account.codeDisplay(data.code, data.revealed), data.shown);
    }

    // The clock: 4 January 2027, noon UTC.
    readonly property real now: Date.UTC(2027, 0, 4, 12, 0, 0)

    function test_standing_data() {
        var pack = function (fields) {
            var p = { title: "1 Aylık Paket" };
            for (var k in fields)
                p[k] = fields[k];
            return p;
        };
        return [
            { tag: "date and days", user: { hasActiveSubscription: true, zizuzirizoCode: "K7Q2M9XA4TPR8VNC",
                                             activePackage: pack({ remainingDays: 30, expiresAt: "2027-02-03T12:00:00Z" }) },
              title: "1 Aylık Paket", status: "Aktif", active: true, end: "03.02.2027 (30 gün kaldı)", code: "K7Q2M9XA4TPR8VNC" },
            { tag: "days only", user: { hasActiveSubscription: true, activePackage: pack({ remainingDays: 12 }) },
              title: "1 Aylık Paket", status: "Aktif", active: true, end: "12 gün kaldı", code: "" },
            { tag: "date only: days counted from it", user: { hasActiveSubscription: true, code: "AAAABBBBCCCCDDDD",
                                                             activePackage: pack({ endsAt: "2027-01-14T12:00:00Z" }) },
              title: "1 Aylık Paket", status: "Aktif", active: true, end: "14.01.2027 (10 gün kaldı)", code: "AAAABBBBCCCCDDDD" },
            { tag: "last day", user: { hasActiveSubscription: true, activePackage: pack({ remainingDays: 0 }) },
              title: "1 Aylık Paket", status: "Aktif", active: true, end: "Bugün sona eriyor", code: "" },
            { tag: "an unreadable date and days", user: { hasActiveSubscription: true,
                                                         activePackage: pack({ remainingDays: "x", expiresAt: "yarın" }) },
              title: "1 Aylık Paket", status: "Aktif", active: true, end: "", code: "" },
            { tag: "no package", user: { hasActiveSubscription: false, activePackage: null },
              title: "Paket aktif değil", status: "Aktif paket yok", active: false, end: "", code: "" },
            { tag: "blocked", user: { status: "blocked", hasActiveSubscription: true, activePackage: pack({ remainingDays: 3 }) },
              title: "1 Aylık Paket", status: "Hesap engelli", active: false, end: "3 gün kaldı", code: "" },
            { tag: "nothing at all", user: undefined,
              title: "Paket aktif değil", status: "Aktif paket yok", active: false, end: "", code: "" }
        ];
    }
    function test_standing(data) {
        var standing = Account.accountStanding(data.user, now);
        compare(standing.packageTitle, data.title);
        compare(standing.status, data.status);
        compare(standing.active, data.active);
        compare(standing.end, data.end);
        compare(standing.code, data.code);
    }
}
