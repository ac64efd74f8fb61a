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
