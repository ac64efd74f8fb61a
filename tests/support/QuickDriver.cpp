/*
 * Finds items by object name and sends the window mouse and key events through Qt Test. Lookup,
 * clicks and typing all go through the window held by the driver, so it must be set before them.
 * Clicking does not scroll: an item outside its flickable's view needs scrollIntoView() first.
 */
#include "tests/support/QuickDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace corvale::test {

// Depth first over visual children, root included; with duplicate names the first one met wins.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Unlike findItem(), goes on below a match, so nested items of the same name are found too.
QList<QQuickItem *> findItems(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->objectName() == name)
        found.append(root);
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        found += findItems(child, name);
    return found;
}

// isVisible() already accounts for hidden ancestors, while opacity() is the item's own value.
bool shown(QQuickItem *item)
{
    return item && item->isVisible() && item->opacity() > 0;
}

QQuickItem *QuickDriver::item(const QString &name) const
{
    return findItem(m_window->contentItem(), name);
}

void QuickDriver::scrollIntoView(QQuickItem *item, int settleMs) const
{
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable"))
            continue;
        auto *content = p->property("contentItem").value<QQuickItem *>();
        // In content coordinates, comparable with contentY. With a view 400 high at contentY 0, an
        // item ending at 500 gives 500 - 400 + 8 = 108.
        const QRectF r = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        qreal y = p->property("contentY").toReal();
        if (r.top() < y)
            y = r.top() - 8;
        else if (r.bottom() > y + p->height())
            y = r.bottom() - p->height() + 8;
        // Content shorter than the view would give a negative limit, and clamp needs its upper
        // bound no lower than 0.
        const qreal maxY = std::max<qreal>(0, p->property("contentHeight").toReal() - p->height());
        p->setProperty("contentY", std::clamp<qreal>(y, 0, maxY));
        QTest::qWait(settleMs);
        return;
    }
}

void QuickDriver::clickCentre(QQuickItem *item) const
{
    // An item that has just become visible is placed by its positioner only at the next
    // polish: clicking before that frame lands on whatever sat there before.
    const QPointer<QQuickItem> alive(item);
    // An unexposed window draws no frame, so waiting would only use up the second.
    if (m_window->isExposed()) {
        QSignalSpy swapped(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        swapped.wait(1000);
    }
    // A view may have dropped a delegate meanwhile: no click then, the caller's wait tells.
    if (!alive)
        return;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void QuickDriver::typeText(const QString &text) const
{
    for (const QChar c : text) {
        const char latin = c.toLatin1();
        // Characters outside ASCII, such as "ü", are sent as text with an unknown key.
        if (c.unicode() < 128 && latin)
            QTest::keyClick(m_window, latin);
        else
            QTest::sendKeyEvent(QTest::Click, m_window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace corvale::test
