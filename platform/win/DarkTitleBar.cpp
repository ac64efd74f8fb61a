#include "platform/win/DarkTitleBar.h"

#include <windows.h>
#include <dwmapi.h>

namespace corvale::platform {

namespace {
// Older SDKs (mingw-w64 among them) lack these, so they are spelled out here.
constexpr DWORD kUseImmersiveDarkMode = 20;
constexpr DWORD kBorderColor = 34;
constexpr DWORD kCaptionColor = 35;
constexpr DWORD kTextColor = 36;

void setAttribute(HWND hwnd, DWORD attribute, DWORD value)
{
    DwmSetWindowAttribute(hwnd, attribute, &value, sizeof(value));
}
} // namespace

void applyDarkTitleBarToHandle(void *handle)
{
    HWND hwnd = static_cast<HWND>(handle);
    if (!hwnd)
        return;
    setAttribute(hwnd, kUseImmersiveDarkMode, 1);
    setAttribute(hwnd, kCaptionColor, 0x000B0705); // #05070B as COLORREF (0x00BBGGRR)
    setAttribute(hwnd, kBorderColor, 0x001B120F);  // #0F121B
    setAttribute(hwnd, kTextColor, 0x00FBF8F7);    // #F7F8FB
}

} // namespace corvale::platform
