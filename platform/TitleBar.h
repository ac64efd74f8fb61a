#pragma once

class QWindow;

namespace corvale::platform {

// Gives the main window a dark caption and border where the desktop draws one
// (DWM on Windows). Does nothing for an absent window, one without a native
// handle yet, or on systems whose title bar we cannot colour.
void applyDarkTitleBar(QWindow *window);

} // namespace corvale::platform
