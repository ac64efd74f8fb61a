#pragma once

// Drives a real Qt Quick window as a user would: items found by objectName in the item tree,
// scrolled into their view, clicked at their centre, text typed as key presses.

#include <QList>
#include <QString>

class QQuickItem;
class QQuickWindow;

namespace corvale::test {

// The item named `name` at or below root (items made by a Repeater have no QObject parent to
// be found by, so this walks the item tree), or null.
QQuickItem *findItem(QQuickItem *root, const QString &name);
// Every item named `name` at or below root, in the item tree's order.
QList<QQuickItem *> findItems(QQuickItem *root, const QString &name);

// Whether the item is visible (with all its ancestors) and not transparent.
bool shown(QQuickItem *item);

class QuickDriver
{
public:
    explicit QuickDriver(QQuickWindow *window = nullptr) : m_window(window) {}

    void setWindow(QQuickWindow *window) { m_window = window; }
    QQuickWindow *window() const { return m_window; }

    // In the window's content item.
    QQuickItem *item(const QString &name) const;

    // Scrolls the nearest enclosing Flickable so the item is inside it, then waits settleMs.
    void scrollIntoView(QQuickItem *item, int settleMs) const;

    // A left click at the item's centre once the window has laid out and drawn a frame
    // (no scrolling, no wait afterwards).
    void clickCentre(QQuickItem *item) const;

    // Key presses for each character: ASCII as key clicks, anything else as text events.
    void typeText(const QString &text) const;

private:
    QQuickWindow *m_window = nullptr;
};

} // namespace corvale::test
