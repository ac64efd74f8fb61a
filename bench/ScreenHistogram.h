#pragma once

// Telling pictures apart as the screen shows them, for the benchmarks that watch from outside libVLC
// (a key or a click to the new picture): a colour histogram of a screen area and its distance to
// another.

#include "tests/support/ScreenGrab.h"

#include <QImage>
#include <QRect>
#include <QTest>

#include <array>
#include <cmath>

namespace corvale::bench {

// Share of the picture in each of 4x4x4 colour cells.
using Histogram = std::array<double, 64>;

inline Histogram histogramOf(const QImage &image)
{
    Histogram h{};
    int n = 0;
    for (int y = 1; y < image.height(); y += 4) {
        for (int x = 1; x < image.width(); x += 4) {
            const QRgb p = image.pixel(x, y);
            h[size_t((qRed(p) >> 6) * 16 + (qGreen(p) >> 6) * 4 + (qBlue(p) >> 6))] += 1;
            ++n;
        }
    }
    for (double &v : h)
        v = n ? v / n : 0;
    return h;
}

inline double distance(const Histogram &a, const Histogram &b)
{
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d += std::abs(a[i] - b[i]);
    return d; // 0 alike .. 2 nothing in common
}

// Nearer to `to` than to `from`, and near it in itself: the picture `to` is showing.
inline bool looksLike(const QImage &image, const Histogram &to, const Histogram &from)
{
    const Histogram h = histogramOf(image);
    const double d = distance(h, to);
    return d < 0.6 && d < distance(h, from);
}

// A picture's histogram: the mean of a few grabs of the area a fifth of a second apart.
inline Histogram calibrate(const QRect &area)
{
    Histogram sum{};
    constexpr int kGrabs = 5;
    for (int i = 0; i < kGrabs; ++i) {
        const Histogram h = histogramOf(corvale::test::grabScreen(area));
        for (size_t k = 0; k < sum.size(); ++k)
            sum[k] += h[k] / kGrabs;
        QTest::qWait(200);
    }
    return sum;
}

} // namespace corvale::bench
