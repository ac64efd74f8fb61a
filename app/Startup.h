#pragma once

#include "app/GraphicsBackend.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QUrl>

class QScreen;
class QSettings;

namespace corvale::startup {

// Appends one line to the start-up trace. Silently drops the line when the file cannot be opened.
void appendStartupTrace(const QString &path, const QString &text);

// The fixed main-window size for a screen's work area.
QSize initialWindowSizeForWorkArea(const QSize &workArea);
QSize initialWindowSize(const QScreen *screen);

// First non-empty of: CORVALE_API_BASE_URL, corvale.ini's "api/baseUrl" in appDir,
// the settings store's "api/baseUrl", the built-in default.
QString resolveApiBaseUrl(const QString &appDir, const QSettings &store);

// The whole start-up sequence and the event loop; returns the process exit code.
int run(int argc, char **argv, const QUrl &mainDocument);

} // namespace corvale::startup
