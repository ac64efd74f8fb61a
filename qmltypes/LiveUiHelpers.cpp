// C++ type registered for QML: the live page's services (see the header).
#include "qmltypes/LiveUiHelpers.h"

#include <QCollator>
#include <QLocale>
#include <QRect>
#include <QRegion>
#include <QVariantMap>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

QRegion roundedRegion(const QRect &rect, int radius)
{
    radius = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    if (radius <= 0)
        return QRegion(rect);
    const int d = 2 * radius;
    QRegion region(rect.adjusted(radius, 0, -radius, 0));
    region += QRegion(rect.adjusted(0, radius, 0, -radius));
    region += QRegion(rect.left(), rect.top(), d, d, QRegion::Ellipse);
    region += QRegion(rect.right() - d + 1, rect.top(), d, d, QRegion::Ellipse);
    region += QRegion(rect.left(), rect.bottom() - d + 1, d, d, QRegion::Ellipse);
    region += QRegion(rect.right() - d + 1, rect.bottom() - d + 1, d, d, QRegion::Ellipse);
    return region;
}

} // namespace

LiveUiHelpers::LiveUiHelpers(QObject *parent)
    : QObject(parent)
{
}

int LiveUiHelpers::compareText(const QString &a, const QString &b)
{
    // QCollator is not thread-safe; the UI calls this on the GUI thread only,
    // but a per-thread instance keeps it safe for tests and tools as well.
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Turkish, QLocale::Turkey));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(a, b);
}

void LiveUiHelpers::setWindowMask(QWindow *window, const QVariantList &rects)
{
    if (!window)
        return;
    QRegion region;
    for (const QVariant &value : rects) {
        const QVariantMap r = value.toMap();
        const int x = int(std::floor(r.value(QStringLiteral("x")).toDouble()));
        const int y = int(std::floor(r.value(QStringLiteral("y")).toDouble()));
        const int w = int(std::ceil(r.value(QStringLiteral("width")).toDouble()));
        const int h = int(std::ceil(r.value(QStringLiteral("height")).toDouble()));
        if (w <= 0 || h <= 0)
            continue;
        region += roundedRegion(QRect(x, y, w, h), int(std::round(r.value(QStringLiteral("radius")).toDouble())));
    }
    // An empty region would mean "no shape" (all of the window); one pixel
    // outside the window leaves nothing visible instead.
    if (region.isEmpty())
        region = QRegion(-2, -2, 1, 1);
    if (window->mask() != region)
        window->setMask(region);
}
