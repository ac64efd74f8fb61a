/*
 * Sends synthetic input over a display connection of its own, separate from Qt's. open() fills the
 * function pointers that key() and click() call, so it must have returned true before anything is
 * sent; tap() and type() build on key().
 */
#pragma once

// Keys and clicks through the X server, as a user's reach the client: XTest, loaded at run time.
// Include it after Qt's headers: X11's macros (Bool, None) would break them.

#include <QPoint>
#include <QString>
#include <QTest>

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace corvale::bench {

class XInput
{
public:
    bool open()
    {
        m_display = XOpenDisplay(nullptr);
        void *lib = dlopen("libXtst.so.6", RTLD_NOW);
        if (!m_display || !lib)
            return false;
        m_key = reinterpret_cast<KeyFn>(dlsym(lib, "XTestFakeKeyEvent"));
        m_button = reinterpret_cast<ButtonFn>(dlsym(lib, "XTestFakeButtonEvent"));
        m_motion = reinterpret_cast<MotionFn>(dlsym(lib, "XTestFakeMotionEvent"));
        return m_key && m_button && m_motion;
    }
    ~XInput()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    void key(KeySym sym, bool press)
    {
        // XTest takes keycodes, not symbols, so the symbol is looked up in the current keyboard
        // mapping.
        m_key(m_display, XKeysymToKeycode(m_display, sym), press, 0);
        XFlush(m_display);
    }
    void tap(KeySym sym)
    {
        key(sym, true);
        key(sym, false);
    }
    void click(const QPoint &at)
    {
        // Screen -1 means the one the pointer is on; the position is in root-window pixels.
        m_motion(m_display, -1, at.x(), at.y(), 0);
        m_button(m_display, 1, True, 0);
        m_button(m_display, 1, False, 0);
        XFlush(m_display);
    }
    void type(const QString &text)
    {
        for (const QChar c : text) {
            tap(XStringToKeysym(QString(c).toLatin1().constData()));
            // Runs the event loop so that a window in this process can handle each character; ten
            // characters take at least 150 ms.
            QTest::qWait(15);
        }
    }

private:
    using KeyFn = int (*)(Display *, unsigned int, Bool, unsigned long);
    using ButtonFn = int (*)(Display *, unsigned int, Bool, unsigned long);
    using MotionFn = int (*)(Display *, int, int, int, unsigned long);
    Display *m_display = nullptr;
    KeyFn m_key = nullptr;
    ButtonFn m_button = nullptr;
    MotionFn m_motion = nullptr;
};

} // namespace corvale::bench
