#pragma once

// What the X screen shows, for tests that look at native windows (libVLC's video, the player
// overlays): a Qt Quick window grab sees only its own scene.

#include <QImage>
#include <QRect>

namespace corvale::test {

// The X screen's pixels inside `area` (the whole screen when `area` is empty), native windows
// included; a null image without a display.
QImage grabScreen(const QRect &area = QRect());

// Distinct colours sampled on a grid over the rectangle: a picture, not a plain fill.
int colourVariety(const QImage &image, const QRect &rect);

} // namespace corvale::test
