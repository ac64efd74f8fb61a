.pragma library

// Keyboard focus helpers shared by the controls.

// Scrolls the nearest enclosing scroll view (anything with contentX, contentY and a
// contentItem) so that the item is inside it, with a small margin.
function reveal(item) {
    if (!item)
        return;
    for (var view = item.parent; view; view = view.parent) {
        if (view.contentItem === undefined || view.contentY === undefined || view.contentX === undefined)
            continue;
        // A list or grid keeps its current item in view itself.
        if (view.currentIndex !== undefined)
            return;
        var box = item.mapToItem(view.contentItem, 0, 0, item.width, item.height);
        var margin = 12;
        if (view.contentHeight > view.height) {
            if (box.y - margin < view.contentY)
                view.contentY = Math.max(view.originY, box.y - margin);
            else if (box.y + box.height + margin > view.contentY + view.height)
                view.contentY = Math.min(view.originY + view.contentHeight - view.height, box.y + box.height + margin - view.height);
        }
        if (view.contentWidth > view.width) {
            if (box.x - margin < view.contentX)
                view.contentX = Math.max(view.originX, box.x - margin);
            else if (box.x + box.width + margin > view.contentX + view.width)
                view.contentX = Math.min(view.originX + view.contentWidth - view.width, box.x + box.width + margin - view.width);
        }
        return;
    }
}

// Left/Right within a row of chips: the neighbour in Tab order when it sits in the same row.
function moveInRow(item, forward) {
    var next = item.nextItemInFocusChain(forward);
    if (next && next !== item && next.parent === item.parent && next.visible && next.enabled) {
        next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
        return true;
    }
    return false;
}

// Whether the item and every item above it are shown.
function shownInWindow(item) {
    for (var p = item; p; p = p.parent) {
        if (!p.visible || p.opacity <= 0)
            return false;
    }
    return true;
}
