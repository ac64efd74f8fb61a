#pragma once

// Small pieces the benchmarks share: a throw-away home, the median of the runs,
// an event loop run until a condition holds, the longest stall of this thread's
// event loop, and the resident memory.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvale::bench {

// Settings, keys and the session store go to `home`, never the user's (call before the application).
inline void useThrowawayHome(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
}

// The same, and audio that goes nowhere: an ALSA default of the null device and no PulseAudio, so
// that libVLC plays in silence.
inline void useQuietThrowawayHome(const QTemporaryDir &home)
{
    useThrowawayHome(home);
    QFile asound(home.filePath(QStringLiteral(".asoundrc")));
    if (asound.open(QIODevice::WriteOnly))
        asound.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
    qputenv("PULSE_SERVER", "none");
}

// The set-up of a benchmark that runs the real window on the demo backend: the quiet throw-away
// home above, the demo backend built beside it unless one is named, and the threaded render loop
// the application gets on a desktop unless another is asked for. Before the application object.
inline void prepareWindowBench(const QTemporaryDir &home, const char *devserverPath)
{
    useQuietThrowawayHome(home);
    if (qEnvironmentVariableIsEmpty("CORVALE_DEVSERVER"))
        qputenv("CORVALE_DEVSERVER", devserverPath);
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "threaded");
}

// A whole number among a benchmark's arguments is its count of runs (or rounds), left in `runs`;
// the rest are QtTest's.
inline QStringList takeRunCount(const QStringList &arguments, int &runs)
{
    QStringList rest;
    for (const QString &argument : arguments) {
        bool number = false;
        const int n = argument.toInt(&number);
        if (number && n > 0)
            runs = n;
        else
            rest << argument;
    }
    return rest;
}

// The longest gap between two ticks of a 1 ms timer on this thread's event loop from start() to
// stop() (the gap up to stop() included): the longest time the thread could not react.
class StallClock
{
public:
    StallClock()
    {
        m_ticker.setInterval(1);
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_last = m_worst = 0;
        m_ticker.start();
        m_clock.start();
    }
    // Returns the longest gap in milliseconds.
    double stop()
    {
        tick();
        m_ticker.stop();
        return double(m_worst) / 1e6;
    }
    double elapsedMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_worst = std::max(m_worst, now - m_last);
        m_last = now;
    }
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

// The middle value (the mean of the two middle ones for an even count); 0 for no values.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Runs this thread's event loop until the condition holds; false after the
// time-out. It sleeps between events (a short timer wakes it for conditions
// that other threads change), so it takes no CPU from the work it waits for.
inline bool spinUntil(const std::function<bool()> &done, int timeoutMs = 30000)
{
    QTimer wake;
    wake.start(5);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Resident memory of this process in kB (-1 when unknown), after handing
// freed heap memory back to the system so that only what is live counts.
inline long residentKb()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace corvale::bench
