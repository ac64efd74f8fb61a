/*
 * Each fake exports its slots on one shared connection and claims a well-known bus name in
 * publish(). Its destructor gives both up again, so a later test in the same process starts
 * without it. Calls from the code under test arrive through the event loop and append lines to a
 * public log, which the test compares. The portal fake also exports a request object per Inhibit,
 * and that object's Close writes into the portal's log, so holds and releases stay in one
 * sequence.
 */
#pragma once

// Small stand-ins for the desktop's services, on a connection of their own to the test's bus
// (so calls really cross the bus): the screen saver (org.freedesktop.ScreenSaver) and the
// portal's Inhibit with its request objects. Each records what it was asked, in order.

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace corvale::test {

// Qt returns the existing connection when the name is already in use, so every caller shares one
// connection, separate from QDBusConnection::sessionBus().
inline QDBusConnection serviceConnection()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-desktop"));
}

class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // "inhibit <cookie> <application> <reason>" and "release <cookie>", in order.
    QStringList log;
    // Raised before use, so the first cookie handed out is 42.
    uint nextCookie = 41;

    bool publish()
    {
        QDBusConnection bus = serviceConnection();
        // The object goes up before the name: whoever sees the name appear finds something to
        // call. If the object cannot be registered, the name is not claimed.
        return bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this, QDBusConnection::ExportAllSlots) &&
               bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }
    ~FakeScreenSaver() override
    {
        QDBusConnection bus = serviceConnection();
        bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    }
    // Adds one per inhibit line and subtracts one for any other line: inhibit 42, release 42,
    // inhibit 43 gives 1. Cookies are not matched, so a double release would lower the count too.
    int held() const
    {
        int n = 0;
        for (const QString &line : log)
            n += line.startsWith(QLatin1String("inhibit")) ? 1 : -1;
        return n;
    }

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        const uint cookie = ++nextCookie;
        log << QStringLiteral("inhibit %1 %2 %3").arg(cookie).arg(application, reason);
        return cookie;
    }
    void UnInhibit(uint cookie) { log << QStringLiteral("release %1").arg(cookie); }
};

class FakePortalRequest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    // The log is borrowed from the portal, which is also the parent and deletes the request.
    FakePortalRequest(QStringList *log, const QString &path, QObject *parent)
        : QObject(parent), m_log(log), m_path(path) {}

public slots:
    void Close()
    {
        *m_log << QStringLiteral("close %1").arg(m_path);
        // Takes the path off the bus but keeps the object alive until the portal goes.
        serviceConnection().unregisterObject(m_path);
    }

private:
    QStringList *m_log;
    QString m_path;
};

class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

public:
    // "inhibit <handle> <flags> <reason>" and "close <handle>", in order.
    QStringList log;

    bool publish()
    {
        QDBusConnection bus = serviceConnection();
        return bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this, QDBusConnection::ExportAllSlots) &&
               bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    ~FakePortal() override
    {
        QDBusConnection bus = serviceConnection();
        bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    }

public slots:
    QDBusObjectPath Inhibit(const QString &window, uint flags, const QVariantMap &options)
    {
        Q_UNUSED(window);
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/fake/r%1").arg(++m_serial);
        auto *request = new FakePortalRequest(&log, path, this);
        // Exported before the handle is returned, so the caller can close it as soon as it has the
        // reply.
        serviceConnection().registerObject(path, request, QDBusConnection::ExportAllSlots);
        log << QStringLiteral("inhibit %1 %2 %3").arg(path).arg(flags).arg(options.value("reason").toString());
        return QDBusObjectPath(path);
    }

private:
    int m_serial = 0;
};

} // namespace corvale::test
