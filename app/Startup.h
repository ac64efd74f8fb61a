#pragma once

#include "app/GraphicsBackend.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QUrl>

class QScreen;
class QSettings;

namespace corvale::startup {

// The desktop entry's base name, the icon's name and the AppStream id.
inline constexpr char kDesktopId[] = "tv.corvale.CorvalePro";
// The one-instance channel's key (platform/SingleInstance.h).
inline constexpr char kInstanceKey[] = "corvale-pro";

// Appends one line to the start-up trace. Silently drops the line when the file cannot be opened.
void appendStartupTrace(const QString &path, const QString &text);

// The folder of the start-up trace: the executable's own folder in a build or a portable copy; the
// user's application data folder when the client is installed (a bin/ folder with our desktop
// entry in share/applications/ beside it) or when the executable's folder is not writable.
QString traceFolder(const QString &appDir);

// The fixed main-window size for a screen's work area.
QSize initialWindowSizeForWorkArea(const QSize &workArea);
QSize initialWindowSize(const QScreen *screen);

// First non-empty of: CORVALE_API_BASE_URL, corvale.ini's "api/baseUrl" in appDir,
// the settings store's "api/baseUrl", the built-in default.
QString resolveApiBaseUrl(const QString &appDir, const QSettings &store);

// The whole start-up sequence and the event loop; returns the process exit code.
int run(int argc, char **argv, const QUrl &mainDocument);

} // namespace corvale::startup
