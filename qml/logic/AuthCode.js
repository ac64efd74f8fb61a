.pragma library
.import "Items.js" as Items

// Access codes: sanitising, grouping, the code field's cursor rules and the
// staged reveal of a newly issued code. Pure functions; the window holds the state.

var codeLength = 16;
var groupSize = 4;
var emptyDisplay = "---- ---- ---- ----";
// Placeholder characters of the reveal: no I, O, 0 or 1, which read alike.
var scrambleAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
var initialRevealInterval = 132;
var warmupTickCount = 8;

// Only ASCII letters and digits survive, upper-cased, at most 16 of them.
function sanitizeCode(value) {
    return Items.textOf(value).replace(/[^A-Za-z0-9]/g, "").toUpperCase().slice(0, codeLength);
}

function formatEditableCode(value) {
    var code = sanitizeCode(value);
    var groups = [];
    for (var i = 0; i < code.length; i += groupSize)
        groups.push(code.slice(i, i + groupSize));
    return groups.join(" ");
}

function formatCode(value) {
    var text = formatEditableCode(value);
    return text.length > 0 ? text : emptyDisplay;
}

// What the code field shows for a code: grouped while shown, plain while masked.
function fieldDisplayText(code, shown) {
    return shown ? formatEditableCode(code) : sanitizeCode(code);
}

function clampRawCount(rawCount) {
    var n = Number(rawCount);
    if (typeof rawCount === "boolean" || rawCount === null || rawCount === undefined || !isFinite(n))
        n = 0;
    n = Math.floor(n);
    return Math.max(0, Math.min(codeLength, n));
}

// Field cursor position after the n-th code character: the spaces of the
// grouped form before it count too.
function authCursorPositionForRawCount(rawCount, shown) {
    var n = clampRawCount(rawCount);
    if (!shown)
        return n;
    return n === 0 ? 0 : n + Math.floor((n - 1) / groupSize);
}

// One user edit of the code field. The characters left of the cursor are the
// ones just typed or pasted; when the code would grow past 16, those are the
// ones dropped, so the code after the cursor is never pushed out.
// Returns { code, text, cursor }.
function applyCodeEdit(fieldText, cursorPosition, shown) {
    var text = Items.textOf(fieldText);
    var cursor = Math.max(0, Math.min(text.length, Math.floor(Number(cursorPosition) || 0)));
    var left = text.slice(0, cursor).replace(/[^A-Za-z0-9]/g, "").toUpperCase();
    var right = text.slice(cursor).replace(/[^A-Za-z0-9]/g, "").toUpperCase().slice(0, codeLength);
    left = left.slice(0, Math.max(0, codeLength - right.length));
    var code = left + right;
    var display = fieldDisplayText(code, shown);
    var target = authCursorPositionForRawCount(left.length, shown);
    return { code: code, text: display, cursor: Math.min(target, display.length) };
}

// Filled bars of the four-bar progress under the code field.
function progressSegments(code) {
    return Math.min(Math.ceil(sanitizeCode(code).length / groupSize), 4);
}

// ---- reveal of an issued code ------------------------------------------------

function animatedIssuedBuffer(code, revealedCount, scrambleSeed) {
    var text = Items.textOf(code);
    if (text.length === 0)
        return "****************";
    var seed = Math.floor(Number(scrambleSeed) || 0);
    var out = "";
    for (var k = 0; k < codeLength; ++k) {
        if (k < text.length && k < revealedCount)
            out += text.charAt(k);
        else if (k < text.length)
            out += scrambleAlphabet.charAt((((seed + 11 * k) % 32) + 32) % 32);
        else
            out += "*";
    }
    return out;
}

function issuedSegmentText(buffer, index) {
    var slice = Items.textOf(buffer).slice(4 * index, 4 * index + 4);
    if (slice.length === 0)
        slice = "****";
    return slice.split("").join(" ");
}

function issuedSegmentRevealCount(revealedCount, index) {
    return Math.max(0, Math.min(4, (Number(revealedCount) || 0) - 4 * index));
}

function issuedSegmentRevealProgress(revealedCount, index) {
    return issuedSegmentRevealCount(revealedCount, index) / 4;
}

function registerRevealProgress(code, revealedCount) {
    var length = Items.textOf(code).length;
    if (length === 0)
        return 0;
    return Math.min(1, revealedCount / length);
}

function registerRevealComplete(code, revealedCount) {
    var length = Items.textOf(code).length;
    return length > 0 && revealedCount >= length;
}

function registerRevealBusy(code, revealedCount) {
    return Items.textOf(code).length > 0 && !registerRevealComplete(code, revealedCount);
}

function issuedSegmentActive(code, revealedCount, index) {
    var count = issuedSegmentRevealCount(revealedCount, index);
    return registerRevealBusy(code, revealedCount) && count > 0 && count < 4;
}

// One expiry of the reveal timer. state: { code, revealedCount, scrambleSeed,
// revealWarmupTicks, interval }. Returns the next state plus `stop` (the timer
// must stop) — the input is not changed.
function revealTick(state) {
    var next = {
        code: Items.textOf(state.code),
        revealedCount: state.revealedCount,
        scrambleSeed: state.scrambleSeed,
        revealWarmupTicks: state.revealWarmupTicks,
        interval: state.interval,
        stop: false
    };
    if (next.code.length === 0) {
        next.stop = true;
        return next;
    }
    next.scrambleSeed += next.revealedCount < 4 ? 5 : (next.revealedCount < 10 ? 7 : 9);
    if (next.revealWarmupTicks > 0) {
        next.revealWarmupTicks -= 1;
        next.interval = Math.max(108, next.interval - 3);
        return next;
    }
    if (next.revealedCount >= next.code.length) {
        next.stop = true;
        return next;
    }
    if (next.revealedCount < 4)
        next.interval = 138;
    else if (next.revealedCount < 8)
        next.interval = 154;
    else if (next.revealedCount < 12)
        next.interval = 170;
    else
        next.interval = 184;
    next.revealedCount += 1;
    return next;
}

// The state right after a code is issued.
function revealStart(code) {
    return { code: sanitizeCode(code), revealedCount: 0, scrambleSeed: 0,
             revealWarmupTicks: warmupTickCount, interval: initialRevealInterval, stop: false };
}

// The gaps between consecutive timer expiries of a whole reveal, from the
// start to the tick that stops the timer.
function revealSchedule(code) {
    var state = revealStart(code);
    var gaps = [];
    for (var guard = 0; guard < 100; ++guard) {
        gaps.push(state.interval);
        state = revealTick(state);
        if (state.stop)
            break;
    }
    return gaps;
}

// The text file offered by "Kaydet" for a newly issued code.
function issuedCodeFileText(code) {
    return "Corvale Pro Hesap Numarası\n"
            + "Kod: " + formatCode(code) + "\n"
            + "Tam kod: " + code + "\n";
}
