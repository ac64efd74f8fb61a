// The yardsticks for the client's start-up: the least a Qt Quick window costs here. Same graphics
// choice as the client's start-up, a window of the size the client's first frame had, the client's
// background colour, and the same first-frame report.
//
// With --draw the window also draws one item of each kind the sign-in screen's first frame draws
// (a gradient backdrop, a translucent card with a border, a rounded gradient button, a line of
// regular and a line of bold text), each small. A software renderer pays for the first use of each
// kind of item, whatever its size; this is the least any real first screen costs.
//
// Usage: startup_minimal [--draw] [<width>x<height>]   (1600x900 without a size)

#include "app/FirstFrame.h"
#include "app/GraphicsBackend.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSize>

using namespace corvale::startup;

namespace {

const char kDrawnItems[] = R"(
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#090c15" }
            GradientStop { position: 1.0; color: "#020307" }
        }
    }
    Rectangle {
        x: 40; y: 40; width: 160; height: 120; radius: 28
        color: "#cc0d121c"; border.width: 1; border.color: "#1affffff"
        Rectangle {
            x: 20; y: 70; width: 120; height: 36; radius: 12
            border.width: 1; border.color: "#e50914"
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#dc2626" }
                GradientStop { position: 1.0; color: "#b91c1c" }
            }
        }
        Text { x: 20; y: 16; text: "Güvenli Erişim"; color: "#ffffff"; font.pixelSize: 16; font.bold: true }
        Text { x: 20; y: 42; text: "Erişim kodunuz"; color: "#9aa4b2"; font.pixelSize: 13 }
    }
)";

} // namespace

int main(int argc, char **argv)
{
    const qint64 enteredNs = steadyClockNs();
    const QString backend = applyGraphicsBackendEnvironment();
    QGuiApplication app(argc, argv);
    selectSceneGraphApi(backend);

    QSize size(1600, 900);
    bool draw = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--draw")) {
            draw = true;
            continue;
        }
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(argument);
        if (!m.hasMatch())
            return 2;
        size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }

    QQmlApplicationEngine engine;
    engine.loadData(QStringLiteral("import QtQuick\nWindow { visible: true; color: \"#05070b\"; width: %1; height: %2\n%3}\n")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(draw ? QString::fromUtf8(kDrawnItems) : QString())
                        .toUtf8());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    watchFirstFrame(window, enteredNs);
    return app.exec();
}
