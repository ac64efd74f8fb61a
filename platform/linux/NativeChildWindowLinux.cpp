#include "platform/NativeChildWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformwindow.h>

#include <X11/Xlib.h>

namespace corvale::platform {
namespace {

// A plain child QWindow: an X11 window inside the Qt window that libVLC draws into. It has no backing store;
// the X server paints its background colour wherever nothing else is drawn.
class VideoChildQWindow final : public QWindow
{
public:
    VideoChildQWindow(QWindow *parent, NativeChildWindowCallbacks callbacks)
        : QWindow(parent)
        , m_callbacks(std::move(callbacks))
    {
    }

protected:
    bool event(QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::Enter:
            reportPointerActivity();
            break;
        default:
            break;
        }
        return QWindow::event(e);
    }

private:
    void reportPointerActivity()
    {
        if (m_callbacks.mousePassthrough && m_callbacks.mousePassthrough())
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_callbacks.pointerActivity)
                    m_callbacks.pointerActivity();
            },
            Qt::QueuedConnection);
    }

    NativeChildWindowCallbacks m_callbacks;
};

Display *x11Display()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

class X11ChildWindow final : public NativeChildWindow
{
public:
    X11ChildWindow(QWindow *parent, NativeChildWindowCallbacks callbacks)
    {
        const bool passthrough = callbacks.mousePassthrough && callbacks.mousePassthrough();
        m_window = new VideoChildQWindow(parent, std::move(callbacks));
        m_window->setFlags(Qt::Widget | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                           | (passthrough ? Qt::WindowTransparentForInput : Qt::WindowFlags()));
        // An explicit position; otherwise Qt leaves placing the window to the system and only resizes it.
        m_window->setGeometry(0, 0, 1, 1);
        m_window->create();
        paintBackground();
    }

    ~X11ChildWindow() override
    {
        // The parent window deletes its children when it goes first.
        delete m_window.data();
    }

    bool isValid() const { return m_window && m_window->handle(); }

    std::uint64_t handle() const override { return m_window ? m_window->winId() : 0; }

    void show(int x, int y, int width, int height, bool onTop) override
    {
        if (!m_window)
            return;
        const QRect nativeRect(x, y, width, height);
        QPlatformWindow *platformWindow = m_window->handle();
        if (platformWindow && platformWindow->geometry() != nativeRect)
            platformWindow->setGeometry(nativeRect); // device pixels, unlike QWindow::setGeometry
        if (onTop)
            m_window->raise();
        else
            m_window->lower();
        if (!m_window->isVisible())
            m_window->setVisible(true);
        flush();
    }

    void hide() override
    {
        if (m_window && m_window->isVisible()) {
            m_window->setVisible(false);
            flush();
        }
    }

    void setMousePassthrough(bool passthrough) override
    {
        if (!m_window)
            return;
        m_window->setFlag(Qt::WindowTransparentForInput, passthrough);
        flush();
    }

private:
    // RGB(8, 10, 16) as the window's X background, so the colour covers every device pixel of the window
    // before and around libVLC's picture without a backing store of ours.
    void paintBackground()
    {
        Display *display = x11Display();
        if (!display || !m_window)
            return;
        const Window xid = static_cast<Window>(m_window->winId());
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, xid, &attributes))
            return;
        unsigned long pixel = 0x080A10UL;
        if (attributes.depth == 32)
            pixel |= 0xFF000000UL;
        XSetWindowBackground(display, xid, pixel);
        XClearWindow(display, xid);
        XFlush(display);
    }

    // Stacking and mapping reach the X server at once rather than at the next event-loop turn.
    void flush()
    {
        if (Display *display = x11Display())
            XFlush(display);
    }

    QPointer<VideoChildQWindow> m_window;
};

} // namespace

bool NativeChildWindow::requiresVisibleParent()
{
    return true;
}

std::unique_ptr<NativeChildWindow> NativeChildWindow::create(const NativeParentWindow &parent,
                                                             NativeChildWindowCallbacks callbacks)
{
    auto *parentWindow = static_cast<QWindow *>(parent.qtWindow);
    if (!parentWindow || !parentWindow->handle())
        return nullptr;
    auto child = std::make_unique<X11ChildWindow>(parentWindow, std::move(callbacks));
    if (!child->isValid())
        return nullptr;
    return child;
}

} // namespace corvale::platform
