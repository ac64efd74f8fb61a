// The yardstick for the client's start-up: the least a Qt Quick window costs here. Same graphics
// choice as the client's start-up, a window of the size the client's first frame had, the client's
// background colour, and the same first-frame report.
//
// Usage: startup_minimal [<width>x<height>]   (1600x900 without an argument)

#include "app/FirstFrame.h"
#include "app/GraphicsBackend.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSize>

using namespace corvale::startup;

int main(int argc, char **argv)
{
    const qint64 enteredNs = steadyClockNs();
    const QString backend = applyGraphicsBackendEnvironment();
    QGuiApplication app(argc, argv);
    selectSceneGraphApi(backend);

    QSize size(1600, 900);
    if (argc > 1) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(QString::fromLocal8Bit(argv[1]));
        if (!m.hasMatch())
            return 2;
        size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }

    QQmlApplicationEngine engine;
    engine.loadData(QStringLiteral("import QtQuick\nWindow { visible: true; color: \"#05070b\"; width: %1; height: %2 }\n")
                        .arg(size.width())
                        .arg(size.height())
                        .toUtf8());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    watchFirstFrame(window, enteredNs);
    return app.exec();
}
