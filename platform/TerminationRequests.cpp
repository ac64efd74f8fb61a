/*
 * Brings a termination notice onto context's thread: on Windows the handler posts a queued call
 * through two globals, on Linux a QSocketNotifier wakes when the signal handlers' descriptor
 * becomes readable.
 */
#include "platform/TerminationRequests.h"

#include <QObject>
#include <QPointer>

#ifdef Q_OS_WIN
#include "platform/win/TerminationEvents.h"
#else
#include "platform/linux/TerminationSignals.h"

#include <QSocketNotifier>
#endif

namespace corvale::platform {

#ifdef Q_OS_WIN

namespace {
QPointer<QObject> g_context;
std::function<void(int)> g_onRequest;
} // namespace

void watchTerminationRequests(QObject *context, std::function<void(int code)> onRequest)
{
    // Set before the handler is installed, since its captureless lambda reaches both only as
    // globals.
    g_context = context;
    g_onRequest = std::move(onRequest);
    // The console handler runs on a thread of its own: hand the request over.
    installTerminationEventHandler([](int code) {
        QMetaObject::invokeMethod(g_context.data(), [code] { g_onRequest(code); }, Qt::QueuedConnection);
    });
}

void terminationHandled()
{
    signalTerminationHandled();
}

#else

void watchTerminationRequests(QObject *context, std::function<void(int code)> onRequest)
{
    const int fd = installTerminationSignalHandlers();
    if (fd < 0)
        return;
    // Parented to context, so the watching ends when context is destroyed.
    auto *notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, fd, onRequest] {
        const int signal = readTerminationSignal(fd);
        // No signal number was read: the notifier stays enabled and the one request is not used
        // up.
        if (signal <= 0)
            return;
        notifier->setEnabled(false); // later signals end the process in the handler itself
        onRequest(signal);
    });
}

void terminationHandled() {}

#endif

} // namespace corvale::platform
