#pragma once

// A player shell alone in a small window document of its own, with a recording
// controller handed in as "testController": the base of the shell tests. It
// reaches the shell's overlay window, its video area and the native surface host
// the shell hands to the controller, and collects the engine's warnings.

#include "tests/support/QuickDriver.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace corvale::test {

class ShellHarness : public QObject
{
protected:
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
    QQuickItem *shell = nullptr;
    QStringList warnings;

    // Loads the harness document with the controller and waits for its window. Call, then
    // return if QTest::currentTestFailed().
    void loadShell(const char *harness, QObject *controller)
    {
        warnings.clear();
        engine = std::make_unique<QQmlApplicationEngine>();
        QObject::connect(engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &list) {
            for (const QQmlError &e : list)
                warnings << e.toString();
        });
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("testController"), controller);
        engine->load(QUrl::fromLocalFile(QString::fromUtf8(harness)));
        QCOMPARE(engine->rootObjects().size(), 1);
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        QVERIFY(window);
        shell = window->findChild<QQuickItem *>(QStringLiteral("shell"));
        QVERIFY(shell);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        activate(window);
    }
    void unloadShell()
    {
        engine.reset();
        window = nullptr;
        shell = nullptr;
    }

    QQuickWindow *overlay() const { return qvariant_cast<QQuickWindow *>(shell->property("overlayWindow")); }
    QQuickItem *videoArea() const { return shell->findChild<QQuickItem *>(QStringLiteral("videoArea")); }
    QObject *host() const { return qvariant_cast<QObject *>(shell->property("surfaceHost")); }
    QQuickItem *chrome(const char *name) const
    {
        QQuickWindow *w = overlay();
        return w ? findItem(w->contentItem(), QString::fromLatin1(name)) : nullptr;
    }
    QRect videoAreaOnScreen() const
    {
        QQuickItem *area = videoArea();
        const QPointF origin = area->mapToGlobal(QPointF(0, 0));
        return QRect(qRound(origin.x()), qRound(origin.y()), qRound(area->width()), qRound(area->height()));
    }
    void activate(QWindow *w)
    {
        w->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(w->isActive(), 5000);
    }
};

} // namespace corvale::test
