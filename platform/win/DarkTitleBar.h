#pragma once

namespace corvale::platform {

// hwnd is the top-level window's HWND. Every attribute call is best effort:
// Windows versions that do not know an attribute just refuse it.
void applyDarkTitleBarToHandle(void *hwnd);

} // namespace corvale::platform
