#pragma once

// The window's waits (the QML singleton Timings, in milliseconds), read and set from C++ tests: they
// shorten them so that none waits out a product timer. Each engine starts with the product's values.

#include <QObject>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QVariant>

namespace corvale::test {

inline QObject *timingsOf(QQuickWindow *window)
{
    QQmlContext *context = qmlContext(window);
    if (!context)
        return nullptr;
    QQmlExpression expression(context, window, QStringLiteral("Timings"));
    return qvariant_cast<QObject *>(expression.evaluate());
}
inline bool setTiming(QQuickWindow *window, const char *name, const QVariant &value)
{
    QObject *timings = timingsOf(window);
    if (!timings || timings->property(name).isNull()) {
        qWarning("no wait named %s", name);
        return false;
    }
    return timings->setProperty(name, value);
}
inline QVariant timing(QQuickWindow *window, const char *name)
{
    QObject *timings = timingsOf(window);
    return timings ? timings->property(name) : QVariant();
}

} // namespace corvale::test
