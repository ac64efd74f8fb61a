// NativeVideoSurface on a real X server (Xvfb): what the server reports about the child window (parent,
// place, size, mapping, stacking, colour on screen) and where real pointer input ends up (xdotool).
// Run twice by CTest: at scale 1 and with QT_SCALE_FACTOR=1.5, where the child must cover the item's
// area in device pixels.

#include "media/NativeVideoSurface.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <memory>

namespace {

// The window starts hidden, because a QML Window is not visible unless told to be, so each test
// decides when show() happens. The MouseArea lies beneath both surfaces and counts the clicks that
// get past them. Surface a has half coordinates to exercise rounding, and b overlaps its lower
// right part: a ends at 110.5, 56.5 while b starts at 60, 40.
const char kScene[] = R"(
import QtQuick
import Corvale.Native 1.0

Window {
    width: 400; height: 300
    color: "#336699"
    property int clicks: 0
    MouseArea { anchors.fill: parent; onClicked: clicks++ }
    Item {
        objectName: "holder"
        width: 400; height: 300
        NativeVideoSurface { objectName: "a"; x: 10.5; y: -3.5; width: 100; height: 60 }
        NativeVideoSurface { objectName: "b"; x: 60; y: 40; width: 120; height: 90 }
    }
}
)";

// What the server says about one child window. The defaults double as the answer for a window that
// is not a child of the given parent, so a caller checks exists or viewable before trusting the
// geometry.
struct ChildInfo {
    bool exists = false;
    Window parent = 0;
    int x = 0, y = 0, width = 0, height = 0;
    // True only for IsViewable, which needs the window and all its ancestors to be mapped. A child
    // inside a Qt window that is not shown therefore counts as not viewable.
    bool viewable = false;
};

// Our own connection to the X server: what it reports is the truth, whatever Qt believes.
class X11Probe
{
public:
    // Opens the display named by DISPLAY and gets null if that fails. initTestCase() checks
    // isValid() first, and a failure there keeps the tests, and so the queries below, from
    // running.
    X11Probe() : m_display(XOpenDisplay(nullptr)) {}
    ~X11Probe()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isValid() const { return m_display; }

    // Everything Qt has sent so far reaches the server before we ask; no Qt event is processed.
    static void syncQt()
    {
        // Requests on two connections have no fixed order between them, so without this round trip
        // a query could overtake a move or map that Qt has just sent. False keeps the events
        // already queued for Qt.
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            XSync(x11->display(), False);
    }

    QList<Window> children(Window parent)
    {
        syncQt();
        Window root = 0, par = 0, *kids = nullptr;
        unsigned count = 0;
        QList<Window> out;
        if (XQueryTree(m_display, parent, &root, &par, &kids, &count)) {
            for (unsigned i = 0; i < count; ++i)
                out << kids[i]; // bottom to top
            XFree(kids);
        }
        return out;
    }

    // Geometry is relative to the parent and in device pixels, as X knows nothing of Qt's scale
    // factor.
    ChildInfo child(Window parent, Window window)
    {
        ChildInfo info;
        // The list is checked before the attributes are asked for: a query on a destroyed window
        // raises BadWindow, and Xlib's default error handler ends the process. It also proves that
        // the window is a direct child, and handle 0 ends here with exists false.
        if (!children(parent).contains(window))
            return info;
        XWindowAttributes a;
        if (!XGetWindowAttributes(m_display, window, &a))
            return info;
        info.exists = true;
        info.parent = parent;
        info.x = a.x;
        info.y = a.y;
        info.width = a.width;
        info.height = a.height;
        info.viewable = a.map_state == IsViewable;
        return info;
    }

    // Root coordinates of a point given relative to a window.
    QPoint toRoot(Window window, int x, int y)
    {
        syncQt();
        int rx = 0, ry = 0;
        Window ignored;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), x, y, &rx, &ry, &ignored);
        return {rx, ry};
    }

    // The colour shown on screen at a root position.
    QColor screenColor(QPoint p)
    {
        syncQt();
        // Reads from the root window, so the pixel is what is visible there after stacking,
        // whichever window drew it.
        XImage *image = XGetImage(m_display, DefaultRootWindow(m_display), p.x(), p.y(), 1, 1, AllPlanes, ZPixmap);
        // An invalid QColor equals no expected colour, so a failed read fails the comparison in
        // the test.
        if (!image)
            return {};
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        // Assumes 8 bits per channel with red highest: pixel 0x080a10 becomes 8, 10, 16, which is
        // kChildColor.
        return QColor(int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff));
    }

private:
    Display *m_display;
};

// Blocks until xdotool has exited. A missing program, a crash and a non-zero exit code all give
// false. The input it caused reaches Qt only once events are processed, so callers poll for the
// effect.
bool xdotool(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

const QColor kChildColor(8, 10, 16);

} // namespace

// Each test function and each data row gets a new engine and scene from init(). The tests change
// items through the Qt API and then ask x11 for the result, mostly without running the event loop
// in between, so they also require the surface to pass changes on at once.
class NativeSurfaceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    // Declared after the engine so that it is destroyed first; the QML objects in it must not
    // outlive their engine.
    std::unique_ptr<QQuickWindow> window;
    X11Probe x11;
    qreal ratio = 1;

    NativeVideoSurface *surface(const char *name) { return window->findChild<NativeVideoSurface *>(name); }
    QQuickItem *holder() { return window->findChild<QQuickItem *>("holder"); }
    // winId() creates the native window if there is none yet. The tests call this only after
    // show(), so it does not disturb the checks of what exists before.
    Window parentWid() { return static_cast<Window>(window->winId()); }
    ChildInfo info(NativeVideoSurface *s) { return x11.child(parentWid(), static_cast<Window>(s->surfaceHandle())); }
    // lround rounds halves away from zero: 52.5 gives 53 at scale 1, and 78.75 gives 79 at scale
    // 1.5.
    int device(qreal logical) { return int(std::lround(logical * ratio)); }

private slots:
    void initTestCase()
    {
        QVERIFY2(x11.isValid(), "needs an X display");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // Has to be set before the first QQuickWindow exists; later calls have no effect on the
        // scene graph. Software rendering needs no OpenGL from the X server.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Has to precede init(), whose scene imports Corvale.Native.
        registerNativeVideoSurface();
    }

    void init()
    {
        engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine.get());
        component.setData(kScene, QUrl());
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        // Null both when the QML fails to load and when its root is not a window; the component's
        // error text explains the first case.
        QVERIFY2(window, qPrintable(component.errorString()));
        ratio = window->devicePixelRatio();
    }

    void cleanup()
    {
        window.reset();
        engine.reset();
    }

    // On X11 the child waits for the window to be shown; it then appears inside the Qt window.
    void childAppearsOnceTheWindowIsShown()
    {
        NativeVideoSurface *a = surface("a");
        // Created before show(), so that the count of 1 below covers the whole change from 0 to
        // the new handle.
        QSignalSpy handleSpy(a, &NativeVideoSurface::surfaceHandleChanged);
        QCOMPARE(a->surfaceHandle(), 0ull);

        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(handleSpy.count(), 1);
        QVERIFY(a->surfaceHandle() != 0);
        QVERIFY(surface("b")->surfaceHandle() != 0);
        QVERIFY(a->surfaceHandle() != surface("b")->surfaceHandle());
        const ChildInfo child = info(a);
        QVERIFY(child.exists);
        QVERIFY(child.viewable);

        // Its own colour is on screen over the item's area (and not the placeholder or the scene).
        QTest::qWait(100);
        // The middle of a's area, 60.5, 26.5 in the scene. It lies above b, which starts at y 40,
        // so b cannot supply the colour.
        const QPoint inside = x11.toRoot(parentWid(), device(10.5 + 50), device(-3.5 + 30));
        QCOMPARE(x11.screenColor(inside), kChildColor);
    }

    // Scene position and size in device pixels, rounded half away from zero.
    void placement_data()
    {
        QTest::addColumn<QRectF>("item");
        QTest::addColumn<qreal>("forRatio");
        QTest::addColumn<QRect>("expected");
        const auto row = [](const char *name, QRectF item, qreal forRatio, QRect expected) {
            // Qt Test calls the data function before init(), when there is no window, so the ratio
            // comes from the application. Only rows for the current scale are added: two at 1,
            // three at 1.5.
            if (qFuzzyCompare(forRatio, qGuiApp->devicePixelRatio()))
                QTest::newRow(name) << item << forRatio << expected;
        };
        // Position and size are rounded separately. The bottom edge at 56.5 would round to 57 and
        // give a height of 61 from -4, but 60 is expected.
        row("halves at 1", QRectF(10.5, -3.5, 100, 60), 1.0, QRect(11, -4, 100, 60));
        row("fractions at 1", QRectF(20.4, 7.6, 80.5, 40.49), 1.0, QRect(20, 8, 81, 40));
        row("halves at 1.5", QRectF(10.5, -3.5, 100, 60), 1.5, QRect(16, -5, 150, 90));
        row("whole at 1.5", QRectF(20, 30, 101, 61), 1.5, QRect(30, 45, 152, 92));
        // Below 2 in logical units, yet 2.25 device pixels, which round to 2: the child has to be
        // shown.
        row("1.5 pixels at 1.5", QRectF(20, 30, 1.5, 1.5), 1.5, QRect(30, 45, 2, 2));
    }

    void placement()
    {
        QFETCH(QRectF, item);
        QFETCH(qreal, forRatio);
        QFETCH(QRect, expected);
        QCOMPARE(ratio, forRatio);

        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        NativeVideoSurface *a = surface("a");
        a->setPosition(item.topLeft());
        a->setSize(item.size());
        // No event loop runs between the setters and this query, so a surface that put off its
        // geometry until the next frame would fail here.
        const ChildInfo child = info(a);
        QVERIFY(child.viewable);
        QCOMPARE(QRect(child.x, child.y, child.width, child.height), expected);
        QCOMPARE(child.parent, parentWid());

        // The child covers the item's whole area on screen, up to its last device pixel.
        QTest::qWait(100);
        // QRect::right() and bottom() are inclusive: x 11 with width 100 gives 110, the last
        // covered column.
        const QPoint lastPixel = x11.toRoot(parentWid(), expected.right(), expected.bottom());
        QCOMPARE(x11.screenColor(lastPixel), kChildColor);
    }

    void hiddenBelowTwoPixelsOrInvisible_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("holderVisible");
        // At scale 1.5 this is 1.5 device pixels and must stay hidden, although it rounds to 2
        // just like the 2.25 of the placement row that is shown. The limit therefore cannot be
        // tested on the rounded size.
        QTest::newRow("1 pixel wide") << 1.0 << 60.0 << true << true;
        QTest::newRow("1 pixel high") << 100.0 << 1.0 << true << true;
        QTest::newRow("zero") << 0.0 << 0.0 << true << true;
        QTest::newRow("negative") << -5.0 << 40.0 << true << true;
        QTest::newRow("invisible") << 100.0 << 60.0 << false << true;
        QTest::newRow("invisible ancestor") << 100.0 << 60.0 << true << false;
    }

    void hiddenBelowTwoPixelsOrInvisible()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, height);
        QFETCH(bool, visible);
        QFETCH(bool, holderVisible);

        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        NativeVideoSurface *a = surface("a");
        QVERIFY(info(a).viewable);

        a->setSize(QSizeF(width, height));
        a->setVisible(visible);
        holder()->setVisible(holderVisible);
        // Hiding only unmaps: the child stays in the parent's list, unlike in
        // leavingTheWindowDestroysTheChild().
        QVERIFY(info(a).exists);
        QVERIFY(!info(a).viewable);

        // Back to 2 x 2 and visible: shown at the item's scene position.
        holder()->setVisible(true);
        a->setVisible(true);
        a->setPosition(QPointF(30, 20));
        a->setSize(QSizeF(2, 2));
        const ChildInfo child = info(a);
        QVERIFY(child.viewable);
        QCOMPARE(QRect(child.x, child.y, child.width, child.height), QRect(device(30), device(20), device(2), device(2)));
    }

    void sizedOnlyLaterGetsItsChildThen()
    {
        NativeVideoSurface *a = surface("a");
        a->setSize(QSizeF(0, 0));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // An exposed window is not enough; without a usable size no child is created. One that
        // already exists survives shrinking to zero, as the test above shows.
        QCOMPARE(a->surfaceHandle(), 0ull);
        QSignalSpy handleSpy(a, &NativeVideoSurface::surfaceHandleChanged);
        a->setSize(QSizeF(90, 50));
        QCOMPARE(handleSpy.count(), 1);
        QVERIFY(info(a).viewable);
    }

    void frontSurfaceOrdersSiblingsAtOnce()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        NativeVideoSurface *a = surface("a");
        NativeVideoSurface *b = surface("b");
        const Window wa = a->surfaceHandle(), wb = b->surfaceHandle();

        QSignalSpy frontSpy(a, &NativeVideoSurface::frontSurfaceChanged);
        // True is the default, so this also pins the initial value.
        a->setFrontSurface(true); // unchanged: nothing happens
        QCOMPARE(frontSpy.count(), 0);
        QList<Window> order = x11.children(parentWid());
        QVERIFY(order.indexOf(wa) < order.indexOf(wb)); // b was laid out last, so it is on top

        // Raising a goes through a hide/show-free restack, without waiting for the event loop.
        b->setFrontSurface(false);
        order = x11.children(parentWid());
        QVERIFY2(order.indexOf(wb) < order.indexOf(wa), "b below a");
        // Index 0 is the bottom of the stack. It also rules out -1, which indexOf gives for a
        // missing window and which would pass the comparison above.
        QCOMPARE(order.indexOf(wb), 0);

        b->setFrontSurface(true);
        a->setFrontSurface(false);
        QCOMPARE(frontSpy.count(), 1);
        order = x11.children(parentWid());
        QCOMPARE(order.indexOf(wa), 0);
        QVERIFY(order.indexOf(wb) > order.indexOf(wa));

        // The overlapping corner shows b's child on top (b's area starts at 60, 40).
        QTest::qWait(100);
        QCOMPARE(x11.screenColor(x11.toRoot(parentWid(), device(65), device(45))), kChildColor);
    }

    void pointerInputPassesThroughOrIsReported()
    {
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        NativeVideoSurface *a = surface("a");
        QSignalSpy activity(a, &NativeVideoSurface::pointerActivity);
        QVERIFY(a->mousePassthrough());

        const QPoint centre = x11.toRoot(static_cast<Window>(a->surfaceHandle()), device(50), device(30));
        const QPoint elsewhere = x11.toRoot(parentWid(), device(300), device(250));
        // Parks the pointer away from both surfaces, so that the next call really moves it into a.
        QVERIFY(xdotool({"mousemove", QString::number(elsewhere.x()), QString::number(elsewhere.y())}));
        QVERIFY(xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"}));
        QTRY_COMPARE(window->property("clicks").toInt(), 1);
        // That something does not happen cannot be polled for, so late reports get 150 ms to
        // arrive before the count is checked.
        QTest::qWait(150);
        QCOMPARE(activity.count(), 0);

        // Without passthrough the child keeps the input and reports movement instead.
        QSignalSpy passthroughSpy(a, &NativeVideoSurface::mousePassthroughChanged);
        a->setMousePassthrough(false);
        QCOMPARE(passthroughSpy.count(), 1);
        // The offset matters: the pointer already rests at centre, and moving it to the same place
        // would produce no motion to report.
        QVERIFY(xdotool({"mousemove", QString::number(centre.x() + 5), QString::number(centre.y() + 3), "click", "1"}));
        QTRY_VERIFY(activity.count() > 0);
        QTest::qWait(150);
        QCOMPARE(window->property("clicks").toInt(), 1);

        // And back: the next click falls through again.
        a->setMousePassthrough(true);
        // One movement may give several reports, so the later check compares with this count
        // instead of a fixed number.
        const int before = activity.count();
        QVERIFY(xdotool({"mousemove", QString::number(centre.x() - 5), QString::number(centre.y()), "click", "1"}));
        QTRY_COMPARE(window->property("clicks").toInt(), 2);
        QTest::qWait(150);
        QCOMPARE(activity.count(), before);
    }

    void followsAncestorMoves()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        NativeVideoSurface *b = surface("b");
        holder()->setPosition(QPointF(25, 12.5));
        ChildInfo child = info(b);
        // b's own 60, 40 plus the holder's 25, 12.5.
        QCOMPARE(QPoint(child.x, child.y), QPoint(device(85), device(52.5)));

        // Also after the item moves to another parent in the same window.
        auto *other = new QQuickItem(window->contentItem());
        other->setPosition(QPointF(100, 100));
        // Changes only the visual parent; the QObject owner stays as it was. b keeps its own 60,
        // 40, so inside other it lands at 160, 140.
        b->setParentItem(other);
        child = info(b);
        QCOMPARE(QPoint(child.x, child.y), QPoint(device(160), device(140)));
        // Moves the new parent after the change, which shows that b follows its current ancestors
        // and not just those it was created with.
        other->setX(110);
        child = info(b);
        QCOMPARE(child.x, device(170));
    }

    void leavingTheWindowDestroysTheChild()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        NativeVideoSurface *a = surface("a");
        // Kept because surfaceHandle() returns 0 once the item has left, and the server still has
        // to be asked about this id.
        const Window old = a->surfaceHandle();
        QVERIFY(info(a).exists);
        QSignalSpy handleSpy(a, &NativeVideoSurface::surfaceHandleChanged);

        a->setParentItem(nullptr);
        QCOMPARE(handleSpy.count(), 1);
        QCOMPARE(a->surfaceHandle(), 0ull);
        QVERIFY(!x11.children(parentWid()).contains(old));

        // Back in the window: a fresh child.
        a->setParentItem(window->contentItem());
        QCOMPARE(handleSpy.count(), 2);
        QVERIFY(a->surfaceHandle() != 0);
        QVERIFY(info(a).viewable);
    }

    void destroyingTheItemDestroysTheChild()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        NativeVideoSurface *b = surface("b");
        const Window old = b->surfaceHandle();
        QVERIFY(x11.children(parentWid()).contains(old));
        // Safe for the later cleanup(), since a deleted QObject removes itself from its owner. The
        // old id is then looked up through the parent, as b can no longer be asked.
        delete b;
        QVERIFY(!x11.children(parentWid()).contains(old));
    }
};

QTEST_MAIN(NativeSurfaceTest)
#include "media_native_surface_test.moc"
