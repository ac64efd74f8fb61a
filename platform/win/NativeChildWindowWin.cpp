/*
 * Places a Win32 child window under a parent HWND for libVLC to draw into, and copies its picture
 * out on request. The factory registers the window class first, then builds the wrapper object and
 * hands it over only once its HWND exists. The window procedure finds the callbacks through a
 * pointer in the window's user data, which leads into the wrapper, so the wrapper must stay at one
 * address and outlive the window. Creation, messages and destruction belong to one thread, because
 * Windows delivers a window's messages to its creating thread and lets only that thread destroy
 * it.
 */
#include "platform/NativeChildWindow.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>

#ifndef WS_EX_NOREDIRECTIONBITMAP
#define WS_EX_NOREDIRECTIONBITMAP 0x00200000L
#endif
#ifndef PW_RENDERFULLCONTENT
#define PW_RENDERFULLCONTENT 0x00000002
#endif

namespace corvale::platform {
namespace {

const wchar_t kClassName[] = L"CorvaleNativeVideoSurfaceWindow";
// Posted to the child itself so that pointer activity is reported after the window procedure returns.
const UINT kPointerActivityMessage = WM_APP + 0x31;

bool g_classRegistered = false;

LRESULT CALLBACK surfaceWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_NCCREATE has stored the pointer, and still null while that message is handled,
    // hence the check before each use.
    auto *callbacks = reinterpret_cast<NativeChildWindowCallbacks *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE: {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        if (create && create->lpCreateParams)
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        // DefWindowProcW must answer this one: a zero result from WM_NCCREATE would make
        // CreateWindowExW fail.
        break;
    }
    case WM_NCHITTEST:
        // HTTRANSPARENT hands the mouse on to the window underneath, but only among windows of the
        // same thread.
        if (callbacks && callbacks->mousePassthrough && callbacks->mousePassthrough())
            return HTTRANSPARENT;
        break;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_MOUSEWHEEL:
        if (callbacks)
            PostMessageW(hwnd, kPointerActivityMessage, 0, 0);
        // The message still goes to DefWindowProcW, which passes an unhandled wheel turn up to the
        // parent.
        break;
    case kPointerActivityMessage:
        if (callbacks && callbacks->pointerActivity)
            callbacks->pointerActivity();
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase as done, since WM_PAINT fills the whole client area; erasing first
        // could flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) {
            RECT rect;
            GetClientRect(hwnd, &rect);
            HBRUSH brush = CreateSolidBrush(RGB(8, 10, 16));
            FillRect(dc, &rect, brush);
            DeleteObject(brush);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The window's picture as the desktop composes it. The child has no redirection bitmap (libVLC's
// swap chain presents straight to the compositor), so PrintWindow asks DWM for the full content;
// where that fails (before Windows 8.1) the screen itself is read over the window's rectangle.
bool captureWindow(HWND hwnd, NativePicture &out)
{
    RECT rect;
    if (!hwnd || !IsWindowVisible(hwnd) || !GetClientRect(hwnd, &rect))
        return false;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width < 1 || height < 1)
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    // At four bytes a pixel the rows need no padding, so a single memcpy can take them all: 640 x
    // 360 gives 230,400 pixels and 921,600 bytes.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
    HBITMAP bitmap = memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    bool ok = false;
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = PrintWindow(hwnd, memory, PW_CLIENTONLY | PW_RENDERFULLCONTENT) != FALSE;
        if (!ok) {
            POINT origin = {0, 0};
            // The screen DC counts from the desktop's origin, so the client corner is converted
            // first. This path also picks up whatever covers the window.
            ClientToScreen(hwnd, &origin);
            ok = BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY) != FALSE;
        }
        // GDI may batch its drawing; it has to be finished before the bitmap's memory is read
        // directly.
        GdiFlush();
        if (ok) {
            out.width = width;
            out.height = height;
            out.pixels.resize(std::size_t(width) * std::size_t(height));
            std::memcpy(out.pixels.data(), bits, out.pixels.size() * 4);
            // For example 0x00080A10 becomes the opaque 0xFF080A10.
            for (std::uint32_t &p : out.pixels)
                p |= 0xFF000000u; // BI_RGB leaves the alpha byte undefined
        }
        // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
        SelectObject(memory, old);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    if (screen)
        ReleaseDC(nullptr, screen);
    return ok;
}

// Registered once per process; a failed registration is tried again on the next need.
bool ensureWindowClass()
{
    if (g_classRegistered)
        return true;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = 0;
    wc.lpfnWndProc = surfaceWindowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = nullptr;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = nullptr;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = kClassName;
    // GetLastError is consulted only after a failed registration; a class already present under
    // this name counts as success.
    g_classRegistered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return g_classRegistered;
}

class Win32ChildWindow final : public NativeChildWindow
{
public:
    explicit Win32ChildWindow(NativeChildWindowCallbacks callbacks)
        : m_callbacks(std::move(callbacks))
    {
    }

    ~Win32ChildWindow() override
    {
        // Runs before the members are destroyed, so messages sent during DestroyWindow still find
        // live callbacks.
        if (m_hwnd)
            DestroyWindow(m_hwnd);
    }

    bool createUnder(HWND parent)
    {
        // Without WS_VISIBLE and with zero size, the window stays unseen until show(). The last
        // argument reaches WM_NCCREATE as lpCreateParams.
        m_hwnd = CreateWindowExW(WS_EX_NOREDIRECTIONBITMAP, kClassName, L"",
                                 WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                                 GetModuleHandleW(nullptr), &m_callbacks);
        return m_hwnd != nullptr;
    }

    std::uint64_t handle() const override { return reinterpret_cast<std::uintptr_t>(m_hwnd); }

    void show(int x, int y, int width, int height, bool onTop) override
    {
        // Coordinates are relative to the parent's client area. Moving and stacking come before
        // showing, so the window does not appear at its old place; neither call takes activation.
        SetWindowPos(m_hwnd, onTop ? HWND_TOP : HWND_BOTTOM, x, y, width, height, SWP_NOACTIVATE);
        ShowWindow(m_hwnd, SW_SHOWNOACTIVATE);
    }

    void hide() override { ShowWindow(m_hwnd, SW_HIDE); }

    // The hit test asks the callbacks every time.
    void setMousePassthrough(bool) override {}

    bool capture(NativePicture &out) const override
    {
        // Cleared up front, so a failed capture never leaves an earlier picture behind.
        out = {};
        return captureWindow(m_hwnd, out);
    }

private:
    NativeChildWindowCallbacks m_callbacks; // the window's user data points here
    HWND m_hwnd = nullptr;
};

} // namespace

bool NativeChildWindow::requiresVisibleParent()
{
    return false;
}

std::unique_ptr<NativeChildWindow> NativeChildWindow::create(const NativeParentWindow &parent,
                                                             NativeChildWindowCallbacks callbacks)
{
    const HWND parentHwnd = reinterpret_cast<HWND>(parent.nativeHandle);
    if (!parentHwnd || !ensureWindowClass())
        return nullptr;
    auto child = std::make_unique<Win32ChildWindow>(std::move(callbacks));
    // On failure the wrapper is deleted with a null m_hwnd, and its destructor skips
    // DestroyWindow.
    if (!child->createUnder(parentHwnd))
        return nullptr;
    return child;
}

} // namespace corvale::platform
