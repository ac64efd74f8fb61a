/*
 * Keeps the desktop from suspending or going idle by holding an inhibition over the D-Bus session
 * bus, asked of the screen-saver service first and of the desktop portal when that call fails.
 * What the caller wants (m_wanted) and what is really held (m_holder) are kept apart, and sync()
 * compares the two and sends the request or the release that brings them together. Requests are
 * asynchronous and run one at a time; the reply handler stores the grant and compares again, so a
 * wish that changed meanwhile is not lost. Destruction waits for a running request and then
 * releases with a blocking call.
 */
#include "platform/SleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace corvale::platform {

namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kScreenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// The portal's flags: 4 suspend, 8 idle.
constexpr uint kPortalSuspendAndIdle = 4 | 8;
// A blocking release is only made on the way out; a desktop that does not answer by then has
// lost our connection anyway, which ends the inhibition too.
constexpr int kExitReleaseTimeoutMs = 1000;

class DBusSleepInhibitor final : public SleepInhibitor
{
public:
    explicit DBusSleepInhibitor(const std::string &applicationName)
        : m_bus(QDBusConnection::sessionBus())
        , m_applicationName(QString::fromStdString(applicationName))
    {
    }

    ~DBusSleepInhibitor() override
    {
        m_wanted = false;
        if (m_pending) {
            // Waiting delivers the watcher's queued signal on the spot; its handler would ask
            // again or drop the watcher under us, so the answer is taken here alone.
            QDBusPendingCallWatcher *watcher = m_pending;
            m_pending = nullptr;
            QObject::disconnect(watcher, nullptr, &m_context, nullptr);
            watcher->waitForFinished();
            // The result is ignored because a portal retry is pointless here. A grant that arrives
            // this late still sets m_holder, so the release below gives it back.
            takeReply(*watcher);
            delete watcher;
        }
        release(QDBus::Block);
    }

    void setInhibited(bool inhibited, const std::string &reason) override
    {
        // Only the wish changes here. If true is followed by false before the reply is in, sync()
        // returns early both times after the first request; the handler then stores the grant,
        // calls sync(), and that releases it again.
        m_wanted = inhibited;
        if (inhibited)
            m_reason = QString::fromStdString(reason);
        sync();
    }

    // Reports the wish, not the grant: it is already true while the request is under way, and also
    // without a bus connection.
    bool inhibited() const override { return m_wanted; }

private:
    // Says who granted the inhibition, and so which proof release() has to hand back: the cookie
    // for ScreenSaver, the request object's path for Portal.
    enum class Holder { None, ScreenSaver, Portal };

    void sync()
    {
        // A second request now would overwrite m_pending and m_requestedVia, and the first answer
        // would be dropped by the handler, leaving an inhibition nobody can release.
        if (m_pending || !m_bus.isConnected())
            return;
        if (m_wanted && m_holder == Holder::None)
            request(m_screenSaverMissing ? Holder::Portal : Holder::ScreenSaver);
        else if (!m_wanted && m_holder != Holder::None)
            release(QDBus::NoBlock);
    }

    void request(Holder via)
    {
        QDBusMessage message;
        if (via == Holder::ScreenSaver) {
            message = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverInterface,
                                                     QStringLiteral("Inhibit"));
            message << m_applicationName << m_reason;
        } else {
            message = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface,
                                                     QStringLiteral("Inhibit"));
            // The C++ types decide the D-Bus signature, here s, u and a{sv}. The flags must stay
            // uint (4 | 8 = 12), since an int would be sent as i and not match the method.
            message << QString() << kPortalSuspendAndIdle << QVariantMap{{QStringLiteral("reason"), m_reason}};
        }
        // takeReply() reads this to know whether the answer carries a cookie or an object path.
        m_requestedVia = via;
        m_pending = new QDBusPendingCallWatcher(m_bus.asyncCall(message), &m_context);
        QObject::connect(m_pending, &QDBusPendingCallWatcher::finished, &m_context,
                         [this](QDBusPendingCallWatcher *watcher) {
                             if (watcher != m_pending)
                                 return;
                             // Cleared first, because sync() does nothing while it is set. The
                             // watcher is deleted later, not here, since this code runs inside its
                             // own signal.
                             m_pending = nullptr;
                             watcher->deleteLater();
                             const bool retryWithPortal = takeReply(*watcher);
                             // If the wish was withdrawn meanwhile, no portal request is made and
                             // sync() finds nothing held and nothing wanted.
                             if (retryWithPortal && m_wanted) {
                                 request(Holder::Portal);
                                 return;
                             }
                             sync();
                         });
    }

    // Stores what the reply granted; true when the screen-saver service is missing and the
    // portal is worth asking.
    bool takeReply(const QDBusPendingCall &call)
    {
        if (call.isError()) {
            if (m_requestedVia == Holder::ScreenSaver) {
                // Kept for the life of the object, so later requests go straight to the portal.
                m_screenSaverMissing = true;
                return true;
            }
            return false;
        }
        if (m_requestedVia == Holder::ScreenSaver) {
            QDBusPendingReply<uint> reply(call);
            m_cookie = reply.value();
        } else {
            QDBusPendingReply<QDBusObjectPath> reply(call);
            // The portal answers with a request object; the inhibition lasts until Close is called
            // on it, so its path must be kept.
            m_portalHandle = reply.value().path();
        }
        // Set only after a successful reply, so release() never sends a cookie or path that was
        // not granted.
        m_holder = m_requestedVia;
        return false;
    }

    void release(QDBus::CallMode mode)
    {
        if (m_holder == Holder::None)
            return;
        QDBusMessage message;
        if (m_holder == Holder::ScreenSaver) {
            message = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverInterface,
                                                     QStringLiteral("UnInhibit"));
            message << m_cookie;
        } else {
            message = QDBusMessage::createMethodCall(kPortalService, m_portalHandle, kRequestInterface,
                                                     QStringLiteral("Close"));
        }
        // Cleared without looking at the answer to the release, so the next sync() is free to ask
        // again.
        m_holder = Holder::None;
        if (mode == QDBus::Block)
            m_bus.call(message, QDBus::Block, kExitReleaseTimeoutMs);
        else
            m_bus.asyncCall(message);
    }

    QObject m_context; // owns the watchers; their handlers die with us
    QDBusConnection m_bus;
    QString m_applicationName;
    QString m_reason;
    bool m_wanted = false;
    bool m_screenSaverMissing = false;
    Holder m_holder = Holder::None;
    Holder m_requestedVia = Holder::None;
    uint m_cookie = 0;
    QString m_portalHandle;
    // Not null exactly while an answer is awaited.
    QDBusPendingCallWatcher *m_pending = nullptr;
};

} // namespace

std::unique_ptr<SleepInhibitor> SleepInhibitor::create(const std::string &applicationName)
{
    return std::make_unique<DBusSleepInhibitor>(applicationName);
}

} // namespace corvale::platform
