#pragma once

// The movie player's controls as a user reaches them in the end-to-end tests: they live in an
// overlay window of their own above the native video, shaped to what they draw, and come up when
// the pointer moves over the video.

#include "tests/support/QuickDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>
#include <QTest>

namespace corvale::test {

inline QPoint centreIn(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

inline QRect onScreen(QQuickItem *item)
{
    const QPointF origin = item->mapToGlobal(QPointF(0, 0));
    return QRect(qRound(origin.x()), qRound(origin.y()), qRound(item->width()), qRound(item->height()));
}

inline QQuickWindow *overlayOf(QQuickItem *shell)
{
    return shell ? qvariant_cast<QQuickWindow *>(shell->property("overlayWindow")) : nullptr;
}

// A part of the player's chrome by its object name, or null.
inline QQuickItem *chrome(QQuickItem *shell, const QString &name)
{
    QQuickWindow *overlay = overlayOf(shell);
    return overlay ? findItem(overlay->contentItem(), name) : nullptr;
}

// Pointer movement over the video brings the controls up (alternating places: a move to where
// the pointer already is reports nothing).
inline void wakeControls(QQuickWindow *window, QPoint &pointer, QQuickItem *shell)
{
    QQuickItem *area = findItem(shell, QStringLiteral("videoArea"));
    const QPoint a = area->mapToScene(QPointF(area->width() / 2, area->height() / 3)).toPoint();
    pointer = pointer == a ? a + QPoint(9, 5) : a;
    QTest::mouseMove(window, pointer);
    QTRY_VERIFY(shell->property("controlsVisible").toBool());
}

// A click on a part of the chrome, inside the shaped overlay window: the controls brought up
// first, the part drawn and inside the window's shape.
inline void clickChrome(QQuickWindow *window, QPoint &pointer, QQuickItem *shell, const QString &name)
{
    wakeControls(window, pointer, shell);
    QQuickWindow *overlay = overlayOf(shell);
    QTRY_VERIFY_WITH_TIMEOUT(overlay && overlay->isVisible(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(overlay->geometry(), onScreen(findItem(shell, QStringLiteral("videoArea"))), 3000);
    QQuickItem *target = nullptr;
    QTRY_VERIFY((target = chrome(shell, name)) && target->isVisible());
    QTRY_VERIFY(overlay->mask().contains(centreIn(target)));
    QTest::mouseClick(overlay, Qt::LeftButton, {}, centreIn(target));
}

} // namespace corvale::test
