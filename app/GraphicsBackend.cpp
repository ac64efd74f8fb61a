#include "app/GraphicsBackend.h"

#include <QQuickWindow>
#include <QtGlobal>

namespace corvale::startup {

QString chooseGraphicsBackend(const QByteArray &rawValue)
{
    const QString value = QString::fromLocal8Bit(rawValue).trimmed().toLower();
    if (value == QLatin1String("opengl") || value == QLatin1String("software"))
        return value;
#ifdef Q_OS_WIN
    return QStringLiteral("d3d11");
#else
    return QStringLiteral("opengl");
#endif
}

QString applyGraphicsBackendEnvironment()
{
    const QString backend = chooseGraphicsBackend(qgetenv("CORVALE_GRAPHICS_BACKEND"));
    qputenv("QSG_RHI_BACKEND", backend.toLatin1());
    if (backend == QLatin1String("software"))
        qputenv("QT_OPENGL", "software");
    qputenv("CORVALE_GRAPHICS_BACKEND_EFFECTIVE", backend.toLatin1());
    // The scene graph's texture atlas only takes small images here (logos, icons, channel
    // tiles decoded at the size shown). Qt's default of 2048 x 1024 is allocated and
    // cleared before the first frame, which a software renderer pays for visibly; larger
    // images get textures of their own anyway. A value the user set wins.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH"))
        qputenv("QSG_ATLAS_WIDTH", "512");
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT"))
        qputenv("QSG_ATLAS_HEIGHT", "512");
    return backend;
}

void selectSceneGraphApi(const QString &backend)
{
    if (backend == QLatin1String("software"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    else if (backend == QLatin1String("opengl"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    else
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Direct3D11);
}

} // namespace corvale::startup
