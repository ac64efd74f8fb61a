#pragma once

// C++ type registered for QML (singleton A11y).
//
// What the window needs for keyboard and screen-reader users that QML alone cannot do:
// - focusVisible: whether the last input came from the keyboard. Focus rings show only then,
//   so a mouse user's screens look exactly as without them.
// - announce(): a message a screen reader speaks at once (toasts, the player's state).
// - stateChanged(): tells assistive technology that an item's enabled state changed (Qt 6.4's
//   Qt Quick items report no disabled state of their own; installAccessibleStates() adds it).
// - freeSpot(): the first of several places where no control lies, for messages that must not
//   cover a button.
// - videoCovered: a panel over the whole window is open. Native video windows (and the player
//   controls' overlay windows) sit above anything the window draws, so they hide meanwhile.
// - quitting: the application is ending (a quit was asked for in code, a signal, the installer):
//   the window's close question must not hold that up, only a user's close request.

#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QQuickItem>

class A11y : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool focusVisible READ focusVisible NOTIFY focusVisibleChanged)
    Q_PROPERTY(bool quitting READ quitting NOTIFY quittingChanged)
    Q_PROPERTY(bool videoCovered READ videoCovered NOTIFY videoCoveredChanged)

public:
    explicit A11y(QObject *parent = nullptr);
    ~A11y() override;

    bool focusVisible() const { return m_focusVisible; }
    bool quitting() const { return m_quitting; }
    bool videoCovered() const { return m_covering > 0; }
    // A panel over the whole window opens (true) or closes (false); calls pair up.
    Q_INVOKABLE void cover(bool covering);

    Q_INVOKABLE void announce(QQuickItem *item, const QString &text);
    Q_INVOKABLE void stateChanged(QQuickItem *item);
    // Index of the first rectangle (in root's coordinates) that no visible, enabled control
    // below root overlaps, leaving out the subtree of `ignore`; 0 when every one is taken.
    Q_INVOKABLE int freeSpot(QQuickItem *root, const QVariantList &rects, QQuickItem *ignore = nullptr) const;

    // Whether the item is something a user presses, types into or picks (a control).
    static bool isControl(const QQuickItem *item);

signals:
    void focusVisibleChanged();
    void quittingChanged();
    void videoCoveredChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setFocusVisible(bool visible);
    bool m_focusVisible = false;
    bool m_quitting = false;
    int m_covering = 0;
};
