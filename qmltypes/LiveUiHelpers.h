#pragma once

// C++ type registered for QML (singleton LiveUiHelpers).
//
// Services of the live page that QML cannot do itself: ordering chips by
// Turkish collation (Ç after C, ı before i, Ö after O), and shaping a player's
// overlay window to its visible controls.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class LiveUiHelpers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LiveUiHelpers(QObject *parent = nullptr);

    // Negative, zero or positive as a sorts before, with or after b in Turkish.
    Q_INVOKABLE static int compareText(const QString &a, const QString &b);

    // Limits the window's visible and clickable part to these rectangles
    // (maps with x, y, width, height and an optional corner radius, in window
    // coordinates); an empty list leaves nothing of it. Without a compositor a
    // transparent window is drawn black, so an overlay over video must be
    // shaped to what it really shows; with one the shape changes nothing.
    Q_INVOKABLE static void setWindowMask(QWindow *window, const QVariantList &rects);
};
