#include "media/NativeVideoSurface.h"

#include "platform/NativeChildWindow.h"

#include <QPainter>
#include <QQuickWindow>
#include <QtQml/qqml.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using corvale::platform::NativeChildWindow;

namespace {

// Nearest integer, halves away from zero.
int roundAway(qreal value)
{
    // 2.5 gives 3 and -2.5 gives -3, where a plain cast would give 2 and -2.
    return static_cast<int>(std::lround(value));
}

} // namespace

NativeVideoSurface::NativeVideoSurface(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
    // paint() fills the whole item, so nothing behind it needs blending.
    setOpaquePainting(true);
    connect(this, &QQuickItem::windowChanged, this, &NativeVideoSurface::ensureNativeWindow);
    connect(this, &QQuickItem::xChanged, this, &NativeVideoSurface::onGeometryInputChanged);
    connect(this, &QQuickItem::yChanged, this, &NativeVideoSurface::onGeometryInputChanged);
    connect(this, &QQuickItem::widthChanged, this, &NativeVideoSurface::onGeometryInputChanged);
    connect(this, &QQuickItem::heightChanged, this, &NativeVideoSurface::onGeometryInputChanged);
    connect(this, &QQuickItem::visibleChanged, this, &NativeVideoSurface::onGeometryInputChanged);
    // The child follows the item's place in the scene, so it also follows moves of the item's ancestors.
    connect(this, &QQuickItem::parentChanged, this, [this] {
        trackAncestors();
        syncGeometry();
    });
    trackAncestors();
}

NativeVideoSurface::~NativeVideoSurface()
{
    // QQuickItem's destructor still leaves the window and the parent; nothing of ours may react to that.
    disconnect(this, nullptr, this, nullptr);
    // The call above covers only signals sent by this item; these connections have the window or
    // an ancestor as sender.
    for (const QMetaObject::Connection &c : std::as_const(m_windowConnections))
        disconnect(c);
    for (const QMetaObject::Connection &c : std::as_const(m_ancestorConnections))
        disconnect(c);
    m_child.reset();
}

void NativeVideoSurface::setMousePassthrough(bool passthrough)
{
    if (m_mousePassthrough == passthrough)
        return;
    m_mousePassthrough = passthrough;
    // A child created later needs no update, since it asks for the value through its callback.
    if (m_child)
        m_child->setMousePassthrough(passthrough);
    emit mousePassthroughChanged();
}

void NativeVideoSurface::setFrontSurface(bool front)
{
    if (m_frontSurface == front)
        return;
    m_frontSurface = front;
    emit frontSurfaceChanged();
    // The flag reaches the child only through show(), so a hidden child gets it when it is next
    // shown.
    syncGeometry();
}

void NativeVideoSurface::setHoldPicture(bool hold)
{
    if (m_holdPicture == hold)
        return;
    const bool hadPicture = showsHeldPicture();
    m_heldPicture = QImage();
    // Read before the child is hidden: the dropped stream's last frame is still on it.
    corvale::platform::NativePicture picture;
    if (hold && m_child && m_child->capture(picture)) {
        m_heldPicture = QImage(picture.width, picture.height, QImage::Format_RGB32);
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(m_heldPicture.scanLine(y), picture.pixels.data() + std::size_t(y) * picture.width,
                        std::size_t(picture.width) * 4);
    }
    m_holdPicture = hold;
    syncGeometry();
    update();
    emit holdPictureChanged();
    if (hadPicture != showsHeldPicture())
        emit showsHeldPictureChanged();
}

void NativeVideoSurface::paint(QPainter *painter)
{
    const QRectF bounds = boundingRect();
    if (m_holdPicture) {
        // The surface's own background colour, then the frame dimmed well below the notice over it.
        painter->fillRect(bounds, QColor(8, 10, 16));
        if (!m_heldPicture.isNull()) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(bounds, m_heldPicture);
            painter->fillRect(bounds, QColor(0, 0, 0, 150));
        }
        return;
    }
    painter->fillRect(bounds, QColor(QStringLiteral("#121212")));
    painter->setPen(QColor(QStringLiteral("#e6e6e6")));
    painter->drawText(bounds.adjusted(24, 24, -24, -24), Qt::AlignCenter,
                      QStringLiteral("Native libVLC playback surface"));
}

// May be called repeatedly: it creates a child only if there is none and emits only if the handle
// really changed.
void NativeVideoSurface::ensureNativeWindow()
{
    QQuickWindow *win = window();
    watchWindow();

    if (win && !m_child) {
        // On X11 a child made before the window is shown stays unmapped for good.
        const bool ready = !NativeChildWindow::requiresVisibleParent()
                           || (win->isVisible() && width() > 0 && height() > 0);
        // If not ready, the next geometry change or the window becoming visible tries again.
        if (ready) {
            corvale::platform::NativeParentWindow parent;
            // winId() makes Qt create the native window if it does not exist yet.
            parent.nativeHandle = static_cast<std::uintptr_t>(win->winId());
            parent.qtWindow = win;
            if (parent.nativeHandle) {
                // A guarded pointer turns the callbacks into no-ops once the item is gone.
                QPointer<NativeVideoSurface> self(this);
                corvale::platform::NativeChildWindowCallbacks callbacks;
                callbacks.mousePassthrough = [self] { return self && self->m_mousePassthrough; };
                callbacks.pointerActivity = [self] {
                    if (self)
                        emit self->pointerActivity();
                };
                m_child = NativeChildWindow::create(parent, std::move(callbacks));
            }
        }
    } else if (!win && m_child) {
        m_child.reset();
    }

    const qulonglong handle = m_child ? static_cast<qulonglong>(m_child->handle()) : 0;
    if (handle != m_surfaceHandle) {
        // Stored before the signal, so that its receivers already read the new handle. 0 means
        // that there is no child.
        m_surfaceHandle = handle;
        emit surfaceHandleChanged();
        update();
    }
    syncGeometry();
}

void NativeVideoSurface::onGeometryInputChanged()
{
    // Both branches end in syncGeometry(), the first one through ensureNativeWindow().
    if (!m_child && window())
        ensureNativeWindow(); // a child that waited for a real size
    else
        syncGeometry();
}

void NativeVideoSurface::syncGeometry()
{
    QQuickWindow *win = window();
    if (!m_child || !win)
        return;
    // Whether to show is decided on the item's own size; the native child itself lives in device pixels
    // (scene geometry times the window's scale), or it would cover only part of the item on a scaled display.
    const bool bigEnough = roundAway(width()) >= 2 && roundAway(height()) >= 2;
    if (!isVisible() || !bigEnough || m_holdPicture) {
        m_child->hide();
        return;
    }
    const qreal ratio = win->devicePixelRatio();
    const QPointF scenePos = mapToScene(QPointF(0, 0));
    m_child->show(roundAway(scenePos.x() * ratio), roundAway(scenePos.y() * ratio),
                  std::max(0, roundAway(width() * ratio)), std::max(0, roundAway(height() * ratio)),
                  m_frontSurface);
}

void NativeVideoSurface::watchWindow()
{
    QQuickWindow *win = window();
    // Without this check each repeated call would add another set of connections to the same
    // window.
    if (m_watchedWindow == win)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_windowConnections))
        disconnect(c);
    m_windowConnections.clear();
    m_watchedWindow = win;
    if (!win)
        return;
    // On X11 the window's visibility can be the last condition the child was waiting for.
    m_windowConnections << connect(win, &QWindow::visibleChanged, this, [this] {
        if (!m_child)
            ensureNativeWindow();
    });
    // A screen with another scale factor changes the device-pixel geometry.
    m_windowConnections << connect(win, &QWindow::screenChanged, this, &NativeVideoSurface::syncGeometry);
}

// Rebuilds the connections for the whole parent chain, dropping the old ones first so that former
// ancestors no longer trigger updates.
void NativeVideoSurface::trackAncestors()
{
    for (const QMetaObject::Connection &c : std::as_const(m_ancestorConnections))
        disconnect(c);
    m_ancestorConnections.clear();
    for (QQuickItem *ancestor = parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        m_ancestorConnections << connect(ancestor, &QQuickItem::xChanged, this, &NativeVideoSurface::syncGeometry);
        m_ancestorConnections << connect(ancestor, &QQuickItem::yChanged, this, &NativeVideoSurface::syncGeometry);
        // Reparenting anywhere above changes the chain itself, so repositioning alone would not be
        // enough.
        m_ancestorConnections << connect(ancestor, &QQuickItem::parentChanged, this, [this] {
            trackAncestors();
            syncGeometry();
        });
    }
}

// Must run before QML that imports Corvale.Native 1.0 is loaded, or the type is unknown there.
void registerNativeVideoSurface()
{
    qmlRegisterType<NativeVideoSurface>("Corvale.Native", 1, 0, "NativeVideoSurface");
}
