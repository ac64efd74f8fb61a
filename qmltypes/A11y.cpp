// C++ type registered for QML: keyboard focus visibility and screen-reader messages (see the header).
#include "qmltypes/A11y.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QtGlobal>

#include <algorithm>

A11y::A11y(QObject *parent)
    : QObject(parent)
{
    if (qApp)
        qApp->installEventFilter(this);
}

A11y::~A11y()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void A11y::setFocusVisible(bool visible)
{
    if (m_focusVisible == visible)
        return;
    m_focusVisible = visible;
    emit focusVisibleChanged();
}

bool A11y::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Quit:
        if (watched == qApp && !m_quitting) {
            m_quitting = true;
            emit quittingChanged();
        }
        break;
    case QEvent::KeyPress: {
        // Keys that move or use the focus show it; a modifier alone or typing into a field
        // that the pointer chose does not change how the screen looks.
        const int key = static_cast<QKeyEvent *>(event)->key();
        switch (key) {
        case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Up: case Qt::Key_Down:
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Home: case Qt::Key_End:
        case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Return: case Qt::Key_Enter:
        case Qt::Key_Space: case Qt::Key_Escape: case Qt::Key_F1:
            setFocusVisible(true);
            break;
        default:
            break;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        setFocusVisible(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void A11y::cover(bool covering)
{
    const bool before = videoCovered();
    m_covering = std::max(0, m_covering + (covering ? 1 : -1));
    if (videoCovered() != before)
        emit videoCoveredChanged();
}

void A11y::announce(QQuickItem *item, const QString &text)
{
    if (!item || text.trimmed().isEmpty() || !QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(item, text);
    QAccessible::updateAccessibility(&event);
#else
    // Before Qt 6.8 there is no announcement: the item is an alert or a status whose
    // name is the text, and a screen reader reads a changed name of one at once.
    QAccessibleEvent event(item, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
#endif
}

void A11y::stateChanged(QQuickItem *item)
{
    if (!item || !QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.disabled = true;
    changed.focusable = true;
    QAccessibleStateChangeEvent event(item, changed);
    QAccessible::updateAccessibility(&event);
}

bool A11y::isControl(const QQuickItem *item)
{
    if (!item || !item->isEnabled())
        return false;
    // Scroll views and the pointer areas behind panels and over video take the pointer
    // without being controls.
    // Scroll bars follow the focus (a control that takes the keys is scrolled into view).
    if (item->inherits("QQuickFlickable") || item->inherits("QQuickScrollBar") || item->property("backdrop").toBool())
        return false;
    return item->acceptedMouseButtons() != Qt::NoButton || item->activeFocusOnTab();
}

static bool effectivelyShown(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (!p->isVisible() || qFuzzyIsNull(p->opacity()))
            return false;
    }
    return true;
}

static bool overlapsControl(QQuickItem *item, QQuickItem *root, const QRectF &rect, QQuickItem *ignore)
{
    if (item == ignore || !item->isVisible() || qFuzzyIsNull(item->opacity()))
        return false;
    if (item != root && A11y::isControl(item) && effectivelyShown(item)) {
        const QRectF box = item->mapRectToItem(root, QRectF(0, 0, item->width(), item->height()));
        if (box.intersects(rect))
            return true;
    }
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (overlapsControl(child, root, rect, ignore))
            return true;
    }
    return false;
}

int A11y::freeSpot(QQuickItem *root, const QVariantList &rects, QQuickItem *ignore) const
{
    if (!root)
        return 0;
    for (int i = 0; i < rects.size(); ++i) {
        const QRectF rect = rects.at(i).toRectF();
        if (!rect.isEmpty() && !overlapsControl(root, root, rect, ignore))
            return i;
    }
    return 0;
}
