.pragma library

// The keyboard's place among controls that cannot take the focus themselves (a player's
// controls drawn in an overlay window that never takes the focus).

// The control after (or before) `current` among `controls` (the reachable ones, in reading
// order): the first or last one when `current` is not among them, null past either end.
function step(controls, current, forward) {
    if (!controls || controls.length === 0)
        return null;
    var index = controls.indexOf(current);
    if (index < 0)
        return forward ? controls[0] : controls[controls.length - 1];
    index += forward ? 1 : -1;
    return index >= 0 && index < controls.length ? controls[index] : null;
}

// A list's keyboard row moved by `delta`, kept within its `count` rows (-1 when empty).
function moveRow(count, row, delta) {
    if (count <= 0)
        return -1;
    var next = (row < 0 ? 0 : row) + delta;
    return Math.max(0, Math.min(count - 1, next));
}

// The row of the entry with `selectedId` among `entries` ({ id }), else the first.
function rowOf(entries, selectedId) {
    if (!entries || entries.length === 0)
        return -1;
    for (var i = 0; i < entries.length; ++i) {
        if (entries[i] && String(entries[i].id) === String(selectedId))
            return i;
    }
    return 0;
}

// Presses a control as its click would (a button's click signal); a slider has no press.
function click(item) {
    if (item && typeof item.clicked === "function")
        item.clicked();
}
