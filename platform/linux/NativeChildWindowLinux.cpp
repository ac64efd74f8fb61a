#include "platform/NativeChildWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformwindow.h>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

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

xcb_connection_t *xcbConnection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The window's visual, when it is the common true-colour layout (8 bits each of red, green, blue).
bool isPlainTrueColour(xcb_connection_t *c, xcb_visualid_t visual)
{
    for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(xcb_get_setup(c)); s.rem; xcb_screen_next(&s)) {
        for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
            for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == visual)
                    return v.data->red_mask == 0xFF0000u && v.data->green_mask == 0xFF00u && v.data->blue_mask == 0xFFu;
            }
        }
    }
    return false;
}

// Reads the window through XCB, whose errors come back as replies: a window unmapped meanwhile is
// a failed read, not Xlib's fatal error handler.
bool captureWindow(xcb_window_t window, NativePicture &out)
{
    xcb_connection_t *c = xcbConnection();
    if (!c)
        return false;
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    const bool plain = attributes && isPlainTrueColour(c, attributes->visual)
                       && xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    const int width = geometry ? geometry->width : 0;
    const int height = geometry ? geometry->height : 0;
    std::free(attributes);
    std::free(geometry);
    if (!viewable || !plain || width < 1 || height < 1)
        return false;
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, std::uint16_t(width), std::uint16_t(height), ~0u),
        nullptr);
    if (!image)
        return false;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    const bool whole = std::size_t(xcb_get_image_data_length(image)) == count * 4;
    if (whole) {
        out.width = width;
        out.height = height;
        out.pixels.resize(count);
        std::memcpy(out.pixels.data(), xcb_get_image_data(image), count * 4);
        for (std::uint32_t &p : out.pixels)
            p |= 0xFF000000u;
    }
    std::free(image);
    return whole;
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

    bool capture(NativePicture &out) const override
    {
        out = {};
        if (!m_window || !m_window->isVisible())
            return false;
        if (Display *display = x11Display())
            XFlush(display);
        return captureWindow(static_cast<xcb_window_t>(m_window->winId()), out);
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
