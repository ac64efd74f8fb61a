import QtQuick
import QtTest
import "qrc:/qml/logic/AuthCode.js" as AuthCode

TestCase {
    name: "AuthCode"

    function test_sanitizeCode_data() {
        return [
            { tag: "lower case and dashes", value: "ab12-cd34-ef56-gh78", expected: "AB12CD34EF56GH78" },
            { tag: "spaces and accents dropped", value: " çöğ ab ş1 ", expected: "AB1" },
            { tag: "dotless and dotted i dropped", value: "ıİi", expected: "I" },
            { tag: "cut at 16", value: "ABCDEFGHJKLMNPQRSTUV", expected: "ABCDEFGHJKLMNPQR" },
            { tag: "undefined", value: undefined, expected: "" },
            { tag: "null", value: null, expected: "" },
            { tag: "number", value: 1234, expected: "1234" }
        ];
    }
    function test_sanitizeCode(data) {
        compare(AuthCode.sanitizeCode(data.value), data.expected);
    }

    function test_formatCode_data() {
        return [
            { tag: "full", value: "abcd efgh jkmn pq23", formatted: "ABCD EFGH JKMN PQ23", editable: "ABCD EFGH JKMN PQ23" },
            { tag: "partial group", value: "ABCDE", formatted: "ABCD E", editable: "ABCD E" },
            { tag: "exactly one group", value: "ABCD", formatted: "ABCD", editable: "ABCD" },
            { tag: "empty", value: "", formatted: "---- ---- ---- ----", editable: "" },
            { tag: "only separators", value: "- -", formatted: "---- ---- ---- ----", editable: "" }
        ];
    }
    function test_formatCode(data) {
        compare(AuthCode.formatCode(data.value), data.formatted);
        compare(AuthCode.formatEditableCode(data.value), data.editable);
    }

    function test_authCursorPositionForRawCount_data() {
        return [
            { tag: "shown after 5th", raw: 5, shown: true, expected: 6 },
            { tag: "shown after 4th", raw: 4, shown: true, expected: 4 },
            { tag: "shown after 9th", raw: 9, shown: true, expected: 11 },
            { tag: "shown after 16th", raw: 16, shown: true, expected: 19 },
            { tag: "shown zero", raw: 0, shown: true, expected: 0 },
            { tag: "shown above 16 clamps", raw: 40, shown: true, expected: 19 },
            { tag: "masked equals count", raw: 5, shown: false, expected: 5 },
            { tag: "masked negative clamps", raw: -3, shown: false, expected: 0 },
            { tag: "not a number", raw: "abc", shown: true, expected: 0 },
            { tag: "undefined", raw: undefined, shown: true, expected: 0 },
            { tag: "numeric text", raw: "8", shown: true, expected: 9 }
        ];
    }
    function test_authCursorPositionForRawCount(data) {
        compare(AuthCode.authCursorPositionForRawCount(data.raw, data.shown), data.expected);
    }

    // One edit of the field: the text after the edit and where the cursor was left.
    function test_applyCodeEdit_data() {
        return [
            { tag: "typing at the end, shown", text: "ABCD EFGHx", cursor: 10, shown: true,
              code: "ABCDEFGHX", display: "ABCD EFGH X", caret: 11 },
            { tag: "typing in the middle, shown", text: "ABCD EXFGH", cursor: 7, shown: true,
              code: "ABCDEXFGH", display: "ABCD EXFG H", caret: 7 },
            { tag: "deleting a space keeps the code", text: "ABCDEFGH", cursor: 4, shown: true,
              code: "ABCDEFGH", display: "ABCD EFGH", caret: 4 },
            { tag: "masked typing", text: "abcDe", cursor: 5, shown: false,
              code: "ABCDE", display: "ABCDE", caret: 5 },
            { tag: "17th typed at the end is dropped", text: "ABCDEFGHJKMNPQRSX", cursor: 17, shown: false,
              code: "ABCDEFGHJKMNPQRS", display: "ABCDEFGHJKMNPQRS", caret: 16 },
            { tag: "17th typed in the middle is dropped", text: "ABCXDEFGHJKMNPQRS", cursor: 4, shown: false,
              code: "ABCDEFGHJKMNPQRS", display: "ABCDEFGHJKMNPQRS", caret: 3 },
            { tag: "paste of 20 keeps the first 16", text: "K7Q2M9XA4TPR8VNCZZZZ", cursor: 20, shown: true,
              code: "K7Q2M9XA4TPR8VNC", display: "K7Q2 M9XA 4TPR 8VNC", caret: 19 },
            { tag: "paste in grouped form, masked", text: "k7q2 m9xa 4tpr 8vnc", cursor: 19, shown: false,
              code: "K7Q2M9XA4TPR8VNC", display: "K7Q2M9XA4TPR8VNC", caret: 16 },
            { tag: "everything deleted", text: "", cursor: 0, shown: true,
              code: "", display: "", caret: 0 }
        ];
    }
    function test_applyCodeEdit(data) {
        var edit = AuthCode.applyCodeEdit(data.text, data.cursor, data.shown);
        compare(edit.code, data.code);
        compare(edit.text, data.display);
        compare(edit.cursor, data.caret);
    }

    function test_progressSegments_data() {
        return [
            { tag: "empty", code: "", expected: 0 },
            { tag: "one character", code: "A", expected: 1 },
            { tag: "four", code: "ABCD", expected: 1 },
            { tag: "five", code: "ABCDE", expected: 2 },
            { tag: "fifteen", code: "ABCDEFGHJKMNPQR", expected: 4 },
            { tag: "grouped text counts code characters only", code: "AB CD-EF", expected: 2 }
        ];
    }
    function test_progressSegments(data) {
        compare(AuthCode.progressSegments(data.code), data.expected);
    }

    function test_animatedIssuedBuffer_data() {
        return [
            { tag: "no code", code: "", revealed: 0, seed: 0, expected: "****************" },
            // Placeholders: alphabet[(seed + 11k) mod 32].
            { tag: "nothing revealed, seed 0", code: "ABCDEFGHJKMNPQ23", revealed: 0, seed: 0,
              expected: "AMYBNZCP2DQ3ER4F" },
            { tag: "three revealed, seed 5", code: "ZZZZZZZZZZZZZZZZ", revealed: 3, seed: 5,
              expected: "ZZZGT6HU7JV8KW9L" },
            { tag: "short code pads with stars", code: "AB12CD", revealed: 6, seed: 40,
              expected: "AB12CD**********" },
            { tag: "short code, partly revealed", code: "AB12CD", revealed: 2, seed: 0,
              expected: "ABYBNZ**********" }
        ];
    }
    function test_animatedIssuedBuffer(data) {
        compare(AuthCode.animatedIssuedBuffer(data.code, data.revealed, data.seed), data.expected);
    }

    function test_issuedSegments_data() {
        return [
            { tag: "first group", buffer: "ABCDEFGHJKMNPQ23", index: 0, text: "A B C D" },
            { tag: "last group", buffer: "ABCDEFGHJKMNPQ23", index: 3, text: "P Q 2 3" },
            { tag: "past the buffer", buffer: "ABCD", index: 2, text: "* * * *" }
        ];
    }
    function test_issuedSegments(data) {
        compare(AuthCode.issuedSegmentText(data.buffer, data.index), data.text);
    }

    function test_segmentReveal_data() {
        return [
            { tag: "nothing yet", code: "ABCDEFGHJKMNPQ23", revealed: 0, index: 0, count: 0, progress: 0, active: false },
            { tag: "group 0 half", code: "ABCDEFGHJKMNPQ23", revealed: 2, index: 0, count: 2, progress: 0.5, active: true },
            { tag: "group 0 done", code: "ABCDEFGHJKMNPQ23", revealed: 5, index: 0, count: 4, progress: 1, active: false },
            { tag: "group 1 started", code: "ABCDEFGHJKMNPQ23", revealed: 5, index: 1, count: 1, progress: 0.25, active: true },
            { tag: "group 3 not yet", code: "ABCDEFGHJKMNPQ23", revealed: 5, index: 3, count: 0, progress: 0, active: false },
            { tag: "short code complete", code: "AB12CD", revealed: 6, index: 1, count: 2, progress: 0.5, active: false }
        ];
    }
    function test_segmentReveal(data) {
        compare(AuthCode.issuedSegmentRevealCount(data.revealed, data.index), data.count);
        compare(AuthCode.issuedSegmentRevealProgress(data.revealed, data.index), data.progress);
        compare(AuthCode.issuedSegmentActive(data.code, data.revealed, data.index), data.active);
    }

    function test_revealProgress_data() {
        return [
            { tag: "no code", code: "", revealed: 0, progress: 0, complete: false, busy: false },
            { tag: "started", code: "ABCDEFGHJKMNPQ23", revealed: 4, progress: 0.25, complete: false, busy: true },
            { tag: "done", code: "ABCDEFGHJKMNPQ23", revealed: 16, progress: 1, complete: true, busy: false },
            { tag: "short code done at its length", code: "AB12CD", revealed: 6, progress: 1, complete: true, busy: false },
            { tag: "short code halfway", code: "AB12CD", revealed: 3, progress: 0.5, complete: false, busy: true }
        ];
    }
    function test_revealProgress(data) {
        compare(AuthCode.registerRevealProgress(data.code, data.revealed), data.progress);
        compare(AuthCode.registerRevealComplete(data.code, data.revealed), data.complete);
        compare(AuthCode.registerRevealBusy(data.code, data.revealed), data.busy);
    }

    // The gaps between timer expiries: eight warm-ups, 108, then the per-group gaps.
    function test_revealSchedule_data() {
        var full = [132, 129, 126, 123, 120, 117, 114, 111, 108,
                    138, 138, 138, 138, 154, 154, 154, 154, 170, 170, 170, 170, 184, 184, 184, 184];
        return [
            { tag: "16 characters", code: "ABCDEFGHJKMNPQ23", gaps: full },
            { tag: "6 characters", code: "AB12CD", gaps: [132, 129, 126, 123, 120, 117, 114, 111, 108, 138, 138, 138, 138, 154, 154] },
            { tag: "no code stops at once", code: "", gaps: [132] }
        ];
    }
    function test_revealSchedule(data) {
        compare(AuthCode.revealSchedule(data.code), data.gaps);
    }

    function test_revealTickSeeds() {
        var state = AuthCode.revealStart("ABCDEFGHJKMNPQ23");
        var seeds = [];
        var revealed = [];
        while (!state.stop) {
            state = AuthCode.revealTick(state);
            seeds.push(state.scrambleSeed);
            revealed.push(state.revealedCount);
        }
        // +5 while fewer than 4 are revealed (warm-up included), +7 below 10, then +9.
        compare(seeds.slice(0, 9), [5, 10, 15, 20, 25, 30, 35, 40, 45]);
        compare(seeds[11] - seeds[10], 5);   // 3 revealed before this tick
        compare(seeds[12] - seeds[11], 7);   // 4 revealed
        compare(seeds[17] - seeds[16], 7);   // 9 revealed
        compare(seeds[18] - seeds[17], 9);   // 10 revealed
        compare(revealed[7], 0);
        compare(revealed[8], 1);
        compare(revealed[revealed.length - 1], 16);
        compare(seeds.length, 25);
    }
}
