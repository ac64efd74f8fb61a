#pragma once

// The window's JavaScript libraries (qml/logic/*.js) loaded as the window loads them: a QML engine
// imports the real files, directives and imports included, and calls go through their namespaces.
// A JavaScript exception is a finding like a crash.

#include "FuzzSupport.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>

namespace fuzz {

class JsLogic
{
public:
    // libraries: file names in qml/logic, imported under their base names.
    explicit JsLogic(const QStringList &libraries)
    {
        QString document = QStringLiteral("import QtQml\n");
        QString table;
        for (const QString &file : libraries) {
            const QString name = file.section(QLatin1Char('.'), 0, 0);
            document += QStringLiteral("import \"file://%1/qml/logic/%2\" as %3\n")
                            .arg(QStringLiteral(CORVALE_SOURCE_DIR), file, name);
            table += QStringLiteral("%1: %1, ").arg(name);
        }
        document += QStringLiteral("QtObject { function libraries() { return ({ %1 }) } }\n").arg(table);
        QQmlComponent component(&m_engine);
        component.setData(document.toUtf8(), QUrl(QStringLiteral("file:///fuzz/Logic.qml")));
        m_object = component.create();
        if (!m_object)
            fail("the logic libraries load", component.errorString());
        const QJSValue object = m_engine.newQObject(m_object);
        m_libraries = object.property(QStringLiteral("libraries")).callWithInstance(object);
        if (!m_libraries.isObject())
            fail("the logic libraries load", m_libraries.toString());
    }

    QJSEngine &engine() { return m_engine; }

    QJSValue call(const QString &library, const QString &function, const QJSValueList &args)
    {
        QJSValue fn = m_libraries.property(library).property(function);
        if (!fn.isCallable())
            fail("function exists", library + QLatin1Char('.') + function);
        const QJSValue result = fn.call(args);
        if (result.isError())
            fail("no JavaScript exception",
                 QStringLiteral("%1.%2: %3").arg(library, function, result.toString()));
        return result;
    }

private:
    // The application object must exist before the engine is made.
    struct AppFirst {
        AppFirst() { ensureApp(); }
    } m_appFirst;
    QQmlEngine m_engine;
    QObject *m_object = nullptr;
    QJSValue m_libraries;
};

} // namespace fuzz
