/*
 * Measures the time until a window's first frame is swapped and reports it as one line.
 * watchFirstFrame takes its starting time from the launcher's stamp or else from the caller, then
 * hooks two window signals: the sync notes the size, the swap reads the clock and queues the
 * report. Both callbacks hold the same FrameWatch through a shared_ptr, so it outlives the
 * function that made it.
 */
#include "app/FirstFrame.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSize>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

namespace corvale::startup {

qint64 steadyClockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::optional<qint64> parseLaunchStamp(const QByteArray &raw, qint64 nowNs)
{
    const QByteArray text = raw.trimmed();
    // Only ASCII digits pass, which turns away signs such as "+5" that toLongLong would accept.
    // Empty text needs its own test because all_of is true for an empty range.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 stamp = text.toLongLong(&ok);
    // ok is false when the digits do not fit in a qint64.
    if (!ok || stamp > nowNs)
        return std::nullopt;
    return stamp;
}

namespace {

struct FrameWatch
{
    std::atomic<bool> seen{false};
    QSize syncedSize; // written and read on the render thread only
    QMetaObject::Connection syncConnection;
    QMetaObject::Connection swapConnection;
};

} // namespace

void watchFirstFrame(QQuickWindow *window, qint64 enteredNs, const std::function<void(const QString &)> &trace)
{
    const std::optional<qint64> launchNs = parseLaunchStamp(qgetenv(kLaunchStampVariable), steadyClockNs());
    const bool quitAfterReport = qgetenv(kProbeVariable) == "1";
    const qint64 originNs = launchNs.value_or(enteredNs);
    auto watch = std::make_shared<FrameWatch>();

    // Both signals come from the render thread under the threaded loop. The size is read while the
    // GUI thread waits for the sync, the clock the moment the frame is swapped; the report itself
    // goes back to the window's thread.
    watch->syncConnection = QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window, [watch, window] { watch->syncedSize = window->size(); },
        Qt::DirectConnection);
    watch->swapConnection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [=] {
            const qint64 swappedNs = steadyClockNs();
            // More frames can be swapped before the queued report disconnects the signals; the
            // exchange lets only the first one through.
            if (watch->seen.exchange(true))
                return;
            // Copied here, on the thread that writes it, so the queued report never reads
            // syncedSize.
            const QSize size = watch->syncedSize;
            QMetaObject::invokeMethod(
                window,
                [=] {
                    QObject::disconnect(watch->syncConnection);
                    QObject::disconnect(watch->swapConnection);
                    // A difference of 234,560,000 ns is written as ms=234.6.
                    const QString line = QStringLiteral("startup: first-frame ms=%1 since=%2 size=%3x%4")
                                             .arg(double(swappedNs - originNs) / 1e6, 0, 'f', 1)
                                             .arg(launchNs ? QStringLiteral("launch") : QStringLiteral("main"))
                                             .arg(size.width())
                                             .arg(size.height());
                    if (trace)
                        trace(line);
                    if (launchNs) {
                        std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
                        // Output to a pipe is normally buffered, so the flush hands the line to
                        // the launcher at once, before any quit.
                        std::fflush(stdout);
                    }
                    if (quitAfterReport)
                        QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

} // namespace corvale::startup
