.pragma library
.import "Items.js" as Items
.import "LiveFilters.js" as LiveFilters

// Screen model, shortcut decisions and small rules of the window shell.

function isSignedOutScreen(screen) {
    return screen === "login" || screen === "register";
}

function trimmed(value) {
    return (value === undefined || value === null) ? "" : String(value).trim();
}

// Opening "home" resets the catalogue filters only when one of them is in use;
// the all-channels live filter (empty) counts as unset like the default.
function homeFiltersNeedReset(s) {
    if (trimmed(s.moviesSearchText).length > 0 || trimmed(s.selectedMovieGroup).length > 0
            || trimmed(s.seriesSearchText).length > 0 || trimmed(s.selectedSeriesGroup).length > 0
            || trimmed(s.liveSearchText).length > 0)
        return true;
    var group = s.selectedLiveGroup === undefined || s.selectedLiveGroup === null ? "" : String(s.selectedLiveGroup);
    return group.length > 0 && group !== LiveFilters.defaultLiveGroup;
}

// What Escape does, first rule that applies. s: { videoFullscreen, movieFullscreen,
// seriesFullscreen, windowFullscreen, exitConfirmOpen, isMacOS, currentScreen }.
function escapeAction(s) {
    if (s.videoFullscreen)
        return "exit-video-fullscreen";
    if (s.movieFullscreen)
        return "exit-movie-fullscreen";
    if (s.seriesFullscreen)
        return "exit-series-fullscreen";
    if (s.windowFullscreen)
        return "show-normal";
    if (s.exitConfirmOpen)
        return "close-exit-confirm";
    if (s.isMacOS)
        return "none";
    if (isSignedOutScreen(s.currentScreen))
        return "confirm-exit";
    var screen = s.currentScreen;
    if (screen === "home" || screen === "movies" || screen === "series" || screen === "live")
        return "confirm-exit";
    return "open-home";
}

// What F11 toggles. s: { liveVisible, movieVisible, episodeVisible }.
function fullscreenToggleTarget(s) {
    if (s.liveVisible)
        return "video";
    if (s.movieVisible)
        return "movie";
    if (s.episodeVisible)
        return "series";
    return "window";
}

function toastText(message) {
    return trimmed(message);
}

// Support links: the account's own contact object wins, else the public settings.
function contactData(me, publicSettings) {
    var contact = me ? me.contact : undefined;
    if (contact !== undefined && contact !== null && typeof contact === "object")
        return contact;
    var settings = publicSettings || {};
    return {
        whatsapp: trimmed(settings.supportWhatsappUrl),
        telegram: trimmed(settings.supportTelegramUrl)
    };
}

function supportLink(contact, service, fallbackUrl) {
    var value = contact ? trimmed(contact[service]) : "";
    return value.length > 0 ? value : trimmed(fallbackUrl);
}

// The signed-in user's record from the account reply, an empty object when
// there is none.
function userRecord(me) {
    var user = me ? me.user : undefined;
    return (user !== undefined && user !== null && typeof user === "object") ? user : ({});
}

// A loaded account whose status is "blocked" sees only the blocked panel.
function isBlocked(authenticated, user) {
    if (!authenticated || !user)
        return false;
    return Items.fieldText(user, "id").length > 0 && Items.fieldText(user, "status") === "blocked";
}

// The header's account pill: the account code, "Profil" until it is known.
// The code is the account's only key: masked like the sign-in field unless
// `shown`, and grouped by four when shown.
function accountCodeLabel(user, shown) {
    var code = Items.fieldText(user, "zizuzirizoCode").replace(/\s+/g, "");
    if (code.length === 0)
        return "Profil";
    var groups = [];
    for (var i = 0; i < code.length; i += 4)
        groups.push(shown ? code.slice(i, i + 4) : "\u2022\u2022\u2022\u2022".slice(0, Math.min(4, code.length - i)));
    return groups.join(" ");
}
function hasAccountCode(user) {
    return Items.fieldText(user, "zizuzirizoCode").length > 0;
}
