/*
 * Copies pixels of the X root window into a QImage and counts coarse colours in a rectangle of
 * such an image.
 */
#include "tests/support/ScreenGrab.h"

#include <QSet>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace corvale::test {

QImage grabScreen(const QRect &area)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    const QRect screen(0, 0, attributes.width, attributes.height);
    // An area wholly off the screen leaves `wanted` empty, so XGetImage is skipped and the result
    // is a null image.
    const QRect wanted = area.isEmpty() ? screen : area.intersected(screen);
    QImage out;
    XImage *image = wanted.isEmpty() ? nullptr
                                     : XGetImage(display, root, wanted.x(), wanted.y(), unsigned(wanted.width()),
                                                 unsigned(wanted.height()), AllPlanes, ZPixmap);
    if (image) {
        // Format_RGB32 expects 0xff in the top byte, hence the OR on each pixel.
        out = QImage(wanted.size(), QImage::Format_RGB32);
        for (int y = 0; y < wanted.height(); ++y)
            for (int x = 0; x < wanted.width(); ++x)
                out.setPixel(x, y, XGetPixel(image, x, y) | 0xff000000u);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return out;
}

int colourVariety(const QImage &image, const QRect &rect)
{
    QSet<QRgb> colours;
    // Keeping the top four bits per channel merges near shades: 0x123456 and 0x1f3f5f both count
    // as 0x103050.
    for (int y = rect.top() + 4; y < rect.bottom() - 4; y += 7)
        for (int x = rect.left() + 4; x < rect.right() - 4; x += 7)
            colours.insert(image.pixel(x, y) & 0xf0f0f0);
    return int(colours.size());
}

} // namespace corvale::test
