#pragma once

// The graphics choice made before any Qt Quick window exists. Apart from the rest of the start-up
// so that the start-up benchmark's minimal window can make exactly the same choice.

#include <QByteArray>
#include <QString>

namespace corvale::startup {

// "opengl", "d3d11" or "software" from the raw CORVALE_GRAPHICS_BACKEND value.
// Where Direct3D does not exist (everything but Windows) the default is OpenGL.
QString chooseGraphicsBackend(const QByteArray &rawValue);

// Sets QSG_RHI_BACKEND, QT_OPENGL and CORVALE_GRAPHICS_BACKEND_EFFECTIVE; must run before the
// application object exists. Returns the chosen backend.
QString applyGraphicsBackendEnvironment();

// Picks the scene-graph API for the chosen backend (before any Qt Quick window exists).
void selectSceneGraphApi(const QString &backend);

} // namespace corvale::startup
