#include "app/AccessibleStates.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQuick/private/qaccessiblequickitem_p.h>

namespace corvale {
namespace {

class StatefulQuickItem : public QAccessibleQuickItem
{
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        if (const QQuickItem *it = item(); it && !it->isEnabled()) {
            state.disabled = true;
            state.focusable = false;
        }
        return state;
    }
};

// An item is in the tree once it has the Accessible attached object (a child of the item),
// exactly the items Qt Quick's own factory answers for.
bool isAccessibleItem(const QQuickItem *item)
{
    const auto children = item->children();
    for (const QObject *child : children) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return true;
    }
    return false;
}

QAccessibleInterface *statefulItems(const QString &, QObject *object)
{
    if (!object || !object->isQuickItemType())
        return nullptr;
    auto *item = static_cast<QQuickItem *>(object);
    if (!isAccessibleItem(item))
        return nullptr;
    return new StatefulQuickItem(item);
}

} // namespace

void installAccessibleStates(QQmlEngine &engine)
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Qt Quick installs its factory when the module is first imported, and the factory
    // installed last is asked first: import it, then put ours after it.
    QQmlComponent warmUp(&engine);
    warmUp.setData("import QtQuick\nItem {}", QUrl());
    QAccessible::installFactory(statefulItems);
}

} // namespace corvale
