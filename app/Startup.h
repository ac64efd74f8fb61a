#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QUrl>

class QScreen;
class QSettings;

namespace corvale::startup {

// Appends one line to the start-up trace. Silently drops the line when the file cannot be opened.
void appendStartupTrace(const QString &path, const QString &text);

// "opengl", "d3d11" or "software" from the raw CORVALE_GRAPHICS_BACKEND value.
// Where Direct3D does not exist (everything but Windows) the default is OpenGL.
QString chooseGraphicsBackend(const QByteArray &rawValue);

// Sets QSG_RHI_BACKEND, QT_OPENGL and CORVALE_GRAPHICS_BACKEND_EFFECTIVE; must run before the
// application object exists. Returns the chosen backend.
QString applyGraphicsBackendEnvironment();

// Picks the scene-graph API for the chosen backend (before any Qt Quick window exists).
void selectSceneGraphApi(const QString &backend);

// The fixed main-window size for a screen's work area.
QSize initialWindowSizeForWorkArea(const QSize &workArea);
QSize initialWindowSize(const QScreen *screen);

// First non-empty of: CORVALE_API_BASE_URL, corvale.ini's "api/baseUrl" in appDir,
// the settings store's "api/baseUrl", the built-in default.
QString resolveApiBaseUrl(const QString &appDir, const QSettings &store);

// The whole start-up sequence and the event loop; returns the process exit code.
int run(int argc, char **argv, const QUrl &mainDocument);

} // namespace corvale::startup
