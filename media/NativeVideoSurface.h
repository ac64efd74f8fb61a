#pragma once

#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickPaintedItem>

#include <memory>

namespace corvale::platform {
class NativeChildWindow;
}

// The Qt Quick item that owns a native child window for libVLC to render into. The child is kept over the
// item's rectangle in the scene (in device pixels), shown only while the item is visible and at least
// 2 x 2 pixels, above or below its sibling native windows, and its handle is published as surfaceHandle
// for the playback controllers. The painted placeholder shows only where the child is hidden. While
// holdPicture is set (a live stream that dropped), the child is hidden and the picture it showed at that
// moment is painted in its place, dimmed.
class NativeVideoSurface : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(qulonglong surfaceHandle READ surfaceHandle NOTIFY surfaceHandleChanged)
    Q_PROPERTY(bool mousePassthrough READ mousePassthrough WRITE setMousePassthrough NOTIFY mousePassthroughChanged)
    Q_PROPERTY(bool frontSurface READ frontSurface WRITE setFrontSurface NOTIFY frontSurfaceChanged)
    Q_PROPERTY(bool holdPicture READ holdPicture WRITE setHoldPicture NOTIFY holdPictureChanged)
    Q_PROPERTY(bool showsHeldPicture READ showsHeldPicture NOTIFY showsHeldPictureChanged)

public:
    explicit NativeVideoSurface(QQuickItem *parent = nullptr);
    ~NativeVideoSurface() override;

    qulonglong surfaceHandle() const { return m_surfaceHandle; }
    bool mousePassthrough() const { return m_mousePassthrough; }
    bool frontSurface() const { return m_frontSurface; }
    void setMousePassthrough(bool passthrough);
    void setFrontSurface(bool front);
    bool holdPicture() const { return m_holdPicture; }
    void setHoldPicture(bool hold);
    bool showsHeldPicture() const { return !m_heldPicture.isNull(); }

    void paint(QPainter *painter) override;

signals:
    void surfaceHandleChanged();
    void mousePassthroughChanged();
    void frontSurfaceChanged();
    void holdPictureChanged();
    void showsHeldPictureChanged();
    void pointerActivity();

private:
    void ensureNativeWindow();
    void syncGeometry();
    void onGeometryInputChanged();
    void watchWindow();
    void trackAncestors();

    std::unique_ptr<corvale::platform::NativeChildWindow> m_child;
    qulonglong m_surfaceHandle = 0;
    bool m_mousePassthrough = true;
    bool m_frontSurface = true;
    bool m_holdPicture = false;
    QImage m_heldPicture;
    QPointer<QQuickWindow> m_watchedWindow;
    QList<QMetaObject::Connection> m_windowConnections;
    QList<QMetaObject::Connection> m_ancestorConnections;
};

// Registers NativeVideoSurface for QML as module "Corvale.Native" 1.0; call before loading any document.
void registerNativeVideoSurface();
