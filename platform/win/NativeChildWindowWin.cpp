/*
 * Provides a bare Win32 child window that reports pointer activity and can let the mouse through
 * to what lies beneath. The window class is registered on first need, then the window is created
 * hidden and empty under the given parent, and show() gives it its place and size. The window
 * procedure is a free function and reaches the owner's callbacks through a pointer in the window's
 * user data, so the owning object must outlive the window.
 */
#include "platform/NativeChildWindow.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#ifndef WS_EX_NOREDIRECTIONBITMAP
#define WS_EX_NOREDIRECTIONBITMAP 0x00200000L
#endif

namespace corvale::platform {
namespace {

const wchar_t kClassName[] = L"CorvaleNativeVideoSurfaceWindow";
// Posted to the child itself so that pointer activity is reported after the window procedure returns.
const UINT kPointerActivityMessage = WM_APP + 0x31;

bool g_classRegistered = false;

LRESULT CALLBACK surfaceWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_NCCREATE below has stored it, hence the checks before each use.
    auto *callbacks = reinterpret_cast<NativeChildWindowCallbacks *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE: {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        if (create && create->lpCreateParams)
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        // DefWindowProcW must still answer this message: a result of 0 would cancel the creation.
        break;
    }
    case WM_NCHITTEST:
        // HTTRANSPARENT makes Windows continue the hit test with the windows beneath that belong
        // to the same thread.
        if (callbacks && callbacks->mousePassthrough && callbacks->mousePassthrough())
            return HTTRANSPARENT;
        break;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_MOUSEWHEEL:
        if (callbacks)
            PostMessageW(hwnd, kPointerActivityMessage, 0, 0);
        // The message still goes to DefWindowProcW, which passes an unused wheel turn up to the
        // parent.
        break;
    case kPointerActivityMessage:
        if (callbacks && callbacks->pointerActivity)
            callbacks->pointerActivity();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background is erased, so nothing is drawn between the old content and the
        // fill in WM_PAINT.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also marks the area as painted; without it Windows would keep sending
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
    // A class of that name that already exists counts as success. The error code is looked at only
    // after a result of 0, when it is meaningful.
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
        // m_callbacks alive.
        if (m_hwnd)
            DestroyWindow(m_hwnd);
    }

    bool createUnder(HWND parent)
    {
        // No WS_VISIBLE and a size of 0 by 0. The last argument comes back as lpCreateParams in
        // WM_NCCREATE; since the window keeps that address, this object must not be moved.
        m_hwnd = CreateWindowExW(WS_EX_NOREDIRECTIONBITMAP, kClassName, L"",
                                 WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                                 GetModuleHandleW(nullptr), &m_callbacks);
        return m_hwnd != nullptr;
    }

    std::uint64_t handle() const override { return reinterpret_cast<std::uintptr_t>(m_hwnd); }

    void show(int x, int y, int width, int height, bool onTop) override
    {
        // Neither call activates the window, so the keyboard focus stays where it is. The position
        // is relative to the parent's client area, and onTop orders it among its siblings.
        SetWindowPos(m_hwnd, onTop ? HWND_TOP : HWND_BOTTOM, x, y, width, height, SWP_NOACTIVATE);
        ShowWindow(m_hwnd, SW_SHOWNOACTIVATE);
    }

    void hide() override { ShowWindow(m_hwnd, SW_HIDE); }

    // The hit test asks the callbacks every time.
    void setMousePassthrough(bool) override {}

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
    // The child is dropped with a null m_hwnd, so its destructor has no window to destroy.
    if (!child->createUnder(parentHwnd))
        return nullptr;
    return child;
}

} // namespace corvale::platform
