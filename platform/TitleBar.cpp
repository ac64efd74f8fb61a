/*
 * Passes a window's native handle to the Windows caption code.
 */
#include "platform/TitleBar.h"

#include <QWindow>

#ifdef Q_OS_WIN
#include "platform/win/DarkTitleBar.h"
#endif

namespace corvale::platform {

void applyDarkTitleBar(QWindow *window)
{
    if (!window)
        return;
    // winId() creates the native window when there is none yet.
    const WId handle = window->winId();
    if (handle == 0)
        return;
#ifdef Q_OS_WIN
    applyDarkTitleBarToHandle(reinterpret_cast<void *>(handle));
#endif
}

} // namespace corvale::platform
