.pragma library

// Responsive metrics and grid arithmetic of the window.

function fontScaleForWidth(width) {
    if (width < 1280)
        return 0.9;
    if (width < 1920)
        return 1.0;
    if (width < 2560)
        return 1.1;
    return 1.2;
}

function authPanelWidth(width, compact, screen) {
    var preferred = screen === "register" ? (compact ? 520 : 560) : (compact ? 440 : 460);
    return Math.min(width - 32, preferred);
}

function restorePanelWidth(width, compact) {
    return Math.min(width - 32, compact ? 460 : 520);
}

function blockedPanelWidth(width, compact) {
    return Math.min(width - 32, compact ? 560 : 720);
}

function modalPanelWidth(width, compact) {
    return Math.min(width - 32, compact ? width - 32 : 740);
}

function premiumPanelWidth(width, compact) {
    return Math.min(width - 32, compact ? width - 32 : 700);
}

function posterCardWidth(compact, medium) {
    return compact ? 186 : (medium ? 204 : 222);
}

function pageWidth(containerWidth, shellPadding) {
    return Math.max(320, containerWidth - 2 * shellPadding);
}

function gridColumns(availableWidth, minCardWidth, maxColumns, cardGap) {
    return Math.max(1, Math.min(maxColumns, Math.floor((availableWidth + cardGap) / (minCardWidth + cardGap))));
}

function gridCardWidth(availableWidth, minCardWidth, maxColumns, cardGap) {
    var columns = gridColumns(availableWidth, minCardWidth, maxColumns, cardGap);
    return Math.floor((availableWidth - (columns - 1) * cardGap) / columns);
}

// Width of the live page's channel list beside the player: 40 % of the row,
// at least 360 and at most the preferred 500 (compact) or 600. The player takes
// the rest, so the pair fits any window from the minimum size up.
function liveChannelListWidth(rowWidth, compact) {
    var preferred = compact ? 500 : 600;
    return Math.round(Math.min(preferred, Math.max(360, 0.4 * rowWidth)));
}
