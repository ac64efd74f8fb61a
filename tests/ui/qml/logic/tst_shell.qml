import QtQuick
import QtTest
import "qrc:/qml/logic/Shell.js" as Shell

TestCase {
    name: "Shell"

    function filters(overrides) {
        var s = { moviesSearchText: "", selectedMovieGroup: "", seriesSearchText: "", selectedSeriesGroup: "",
                  liveSearchText: "", selectedLiveGroup: "country:TR" };
        for (var k in overrides)
            s[k] = overrides[k];
        return s;
    }
    function test_homeFiltersNeedReset_data() {
        return [
            { tag: "defaults", state: filters({}), reset: false },
            { tag: "all channels (empty group)", state: filters({ selectedLiveGroup: "" }), reset: false },
            { tag: "blank search only", state: filters({ moviesSearchText: "   " }), reset: false },
            { tag: "movie search", state: filters({ moviesSearchText: "matrix" }), reset: true },
            { tag: "series group", state: filters({ selectedSeriesGroup: "Dram" }), reset: true },
            { tag: "live search", state: filters({ liveSearchText: "trt" }), reset: true },
            { tag: "other live country", state: filters({ selectedLiveGroup: "country:DE" }), reset: true }
        ];
    }
    function test_homeFiltersNeedReset(data) {
        compare(Shell.homeFiltersNeedReset(data.state), data.reset);
    }

    function escapeState(overrides) {
        var s = { videoFullscreen: false, movieFullscreen: false, seriesFullscreen: false, windowFullscreen: false,
                  exitConfirmOpen: false, isMacOS: false, currentScreen: "home" };
        for (var k in overrides)
            s[k] = overrides[k];
        return s;
    }
    function test_escapeAction_data() {
        return [
            { tag: "live full screen first", state: escapeState({ videoFullscreen: true, movieFullscreen: true, windowFullscreen: true }),
              action: "exit-video-fullscreen" },
            { tag: "movie full screen", state: escapeState({ movieFullscreen: true }), action: "exit-movie-fullscreen" },
            { tag: "series full screen", state: escapeState({ seriesFullscreen: true }), action: "exit-series-fullscreen" },
            { tag: "window full screen before confirmation", state: escapeState({ windowFullscreen: true, exitConfirmOpen: true }),
              action: "show-normal" },
            { tag: "confirmation open", state: escapeState({ exitConfirmOpen: true }), action: "close-exit-confirm" },
            { tag: "home asks", state: escapeState({}), action: "confirm-exit" },
            { tag: "live asks", state: escapeState({ currentScreen: "live" }), action: "confirm-exit" },
            { tag: "profile goes home", state: escapeState({ currentScreen: "profile" }), action: "open-home" },
            { tag: "series-detail goes home", state: escapeState({ currentScreen: "series-detail" }), action: "open-home" },
            { tag: "register asks", state: escapeState({ currentScreen: "register" }), action: "confirm-exit" },
            { tag: "macOS does nothing more", state: escapeState({ isMacOS: true, currentScreen: "profile" }), action: "none" }
        ];
    }
    function test_escapeAction(data) {
        compare(Shell.escapeAction(data.state), data.action);
    }

    function test_fullscreenToggleTarget() {
        compare(Shell.fullscreenToggleTarget({ liveVisible: true, movieVisible: true }), "video");
        compare(Shell.fullscreenToggleTarget({ movieVisible: true, episodeVisible: true }), "movie");
        compare(Shell.fullscreenToggleTarget({ episodeVisible: true }), "series");
        compare(Shell.fullscreenToggleTarget({}), "window");
    }

    function test_contactData_data() {
        var settings = { supportWhatsappUrl: " https://wa.me/1 ", supportTelegramUrl: "https://t.me/x" };
        return [
            { tag: "account contact wins", me: { contact: { whatsapp: "https://wa.me/2", telegram: "" } }, settings: settings,
              whatsapp: "https://wa.me/2", telegram: "" },
            { tag: "public settings otherwise", me: {}, settings: settings,
              whatsapp: "https://wa.me/1", telegram: "https://t.me/x" },
            { tag: "nothing known", me: null, settings: {}, whatsapp: "", telegram: "" }
        ];
    }
    function test_contactData(data) {
        var contact = Shell.contactData(data.me, data.settings);
        compare(Shell.trimmed(contact.whatsapp), data.whatsapp);
        compare(Shell.trimmed(contact.telegram), data.telegram);
    }

    function test_supportLinkFallsBackOnlyWhenEmpty() {
        compare(Shell.supportLink({ whatsapp: "  " }, "whatsapp", "https://wa.me/default"), "https://wa.me/default");
        compare(Shell.supportLink({ whatsapp: "https://wa.me/9" }, "whatsapp", "https://wa.me/default"), "https://wa.me/9");
        compare(Shell.supportLink({ telegram: "javascript:x" }, "telegram", "https://t.me/d"), "javascript:x");
        compare(Shell.supportLink(null, "telegram", "https://t.me/d"), "https://t.me/d");
    }

    function test_account_data() {
        return [
            { tag: "no account reply", authenticated: true, me: null, blocked: false, label: "Profil" },
            { tag: "user not an object", authenticated: true, me: { user: "x" }, blocked: false, label: "Profil" },
            { tag: "active", authenticated: true, me: { user: { id: "u1", status: "active", zizuzirizoCode: "K7Q2M9XA4TPR8VNC" } },
              blocked: false, label: "\u2022\u2022\u2022\u2022 \u2022\u2022\u2022\u2022 \u2022\u2022\u2022\u2022 \u2022\u2022\u2022\u2022",
              shownLabel: "K7Q2 M9XA 4TPR 8VNC" },
            { tag: "blocked", authenticated: true, me: { user: { id: "u1", status: "blocked" } }, blocked: true, label: "Profil" },
            { tag: "blocked but signed out", authenticated: false, me: { user: { id: "u1", status: "blocked" } },
              blocked: false, label: "Profil" },
            { tag: "blocked without an id", authenticated: true, me: { user: { id: " ", status: "blocked" } },
              blocked: false, label: "Profil" },
            { tag: "code padded", authenticated: true, me: { user: { id: "u1", zizuzirizoCode: "  AB12  " } },
              blocked: false, label: "\u2022\u2022\u2022\u2022", shownLabel: "AB12" },
            { tag: "short code", authenticated: true, me: { user: { id: "u1", zizuzirizoCode: "AB12C" } },
              blocked: false, label: "\u2022\u2022\u2022\u2022 \u2022", shownLabel: "AB12 C" }
        ];
    }
    function test_account(data) {
        var user = Shell.userRecord(data.me);
        compare(Shell.isBlocked(data.authenticated, user), data.blocked);
        compare(Shell.accountCodeLabel(user), data.label, "masked unless shown");
        compare(Shell.accountCodeLabel(user, true), data.shownLabel === undefined ? data.label : data.shownLabel);
    }
}
