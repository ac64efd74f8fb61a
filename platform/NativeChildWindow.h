#pragma once

// A borderless native child window of the application's top-level window: the target libVLC renders into.
// Windows: a Win32 child window of our own class. Linux: a child QWindow (an X11 window) of the Qt window.
// Plain C++ so the Windows implementation builds without Qt.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace corvale::platform {

struct NativeParentWindow {
    std::uintptr_t nativeHandle = 0; // HWND on Windows, X11 window id on Linux
    void *qtWindow = nullptr;        // the parent's QWindow*, for implementations built on Qt windows
};

struct NativeChildWindowCallbacks {
    // Asked whenever input arrives: true lets mouse input fall through to the parent window.
    std::function<bool()> mousePassthrough;
    // Pointer moved or wheel turned over the child; always called later from the event loop, never from
    // inside the window's own input handling.
    std::function<void()> pointerActivity;
};

// Pixels as 0xAARRGGBB, rows from the top.
struct NativePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

class NativeChildWindow
{
public:
    // True where a child created before its parent is shown would never appear (X11); the caller then
    // waits until the parent is visible and has room for the child.
    static bool requiresVisibleParent();

    // Null when the native window cannot be created. The child starts hidden at 0, 0.
    static std::unique_ptr<NativeChildWindow> create(const NativeParentWindow &parent,
                                                     NativeChildWindowCallbacks callbacks);

    virtual ~NativeChildWindow() = default; // destroys the native window

    virtual std::uint64_t handle() const = 0;

    // Position in the parent's client area and size, in device pixels; the child goes to the top of its
    // siblings (or the bottom) and is shown without taking activation.
    virtual void show(int x, int y, int width, int height, bool onTop) = 0;
    virtual void hide() = 0;

    // For systems that decide input routing per window rather than per hit test.
    virtual void setMousePassthrough(bool passthrough) = 0;

    // What the shown window holds on screen now, libVLC's picture included. False (and `out` left
    // empty) while it is hidden or where the system cannot read it.
    virtual bool capture(NativePicture &out) const = 0;
};

} // namespace corvale::platform
