#pragma once

// Calls into the client's D-Bus objects from the test's own connection. The objects answer on
// this thread, so a blocking call would wait for itself: the call is made asynchronously and the
// event loop runs until the reply is in.

#include "tests/desktop/FakeDesktopServices.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QTest>

namespace corvale::test {

inline QDBusMessage busCall(const QString &service, const QString &path, const QString &interface,
                            const QString &method, const QVariantList &args = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(args);
    QDBusPendingCall call = serviceConnection().asyncCall(message);
    if (!QTest::qWaitFor([&] { return call.isFinished(); }, 5000))
        return QDBusMessage::createError(QStringLiteral("test.Timeout"), method);
    return call.reply();
}

} // namespace corvale::test
