.pragma library

// Television habits of the live player: tuning by number, the channel banner's text and the
// reconnect notice. Pure functions; the page and the shell act on their results.

// Digits typed for a channel number; more than this many are not a channel on any list.
var maxNumberDigits = 4;

// The typed number after one more key: a digit appends (a leading zero is dropped, nothing
// beyond the longest number); anything else leaves it as it is.
function typedNumber(typed, digit) {
    var text = String(typed === undefined || typed === null ? "" : typed);
    var d = String(digit);
    if (!/^[0-9]$/.test(d))
        return text;
    if (text.length === 0 && d === "0")
        return text;
    if (text.length >= maxNumberDigits)
        return text;
    return text + d;
}

// The list row a channel number stands for (numbers are the list's own, from 1), or -1.
function rowForNumber(typed, count) {
    var n = parseInt(String(typed), 10);
    if (isNaN(n) || n < 1 || n > count)
        return -1;
    return n - 1;
}

// The first line of the banner: "12 · Kanal adı"; without a number only the name.
function bannerTitle(number, title) {
    var name = String(title === undefined || title === null ? "" : title).trim();
    return number > 0 ? number + " \u00B7 " + name : name;
}

function bannerGroup(group) {
    var text = String(group === undefined || group === null ? "" : group).trim();
    return text.length > 0 ? text : "Canlı TV";
}

// The states in which a player is busy with its channel: asking for it again would only start over.
function playerBusyWithChannel(state) {
    return state === "playing" || state === "buffering" || state === "opening" || state === "resolving";
}

// What the player shows about its connection: the reconnect notice while the controller
// reconnects, else its own message.
function reconnectText(attempt) {
    return "Bağlantı koptu, yeniden bağlanılıyor\u2026 (" + attempt + ")";
}

function countdownText(secondsLeft) {
    return secondsLeft > 0 ? "Yeni deneme " + secondsLeft + " sn sonra" : "Bağlanıyor\u2026";
}
