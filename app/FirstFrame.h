#pragma once

// When the main window's first frame went to the screen, and how long that took. Written to the
// start-up trace for diagnostics. A launcher that times us from outside (the start-up benchmark)
// hands over its own monotonic stamp, so that the time covers process creation and library
// loading too; without one it runs from entering the start-up sequence.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QQuickWindow;

namespace corvale::startup {

// Steady-clock nanoseconds the launcher read just before starting this process.
inline constexpr char kLaunchStampVariable[] = "CORVALE_STARTUP_LAUNCH_NS";
// "1": quit as soon as the first frame has been reported; a benchmark run ends there.
inline constexpr char kProbeVariable[] = "CORVALE_STARTUP_PROBE";

// The clock the launcher stamps with: monotonic and shared by all processes of the machine.
qint64 steadyClockNs();

// The launcher's stamp, when `raw` is a plain decimal count not later than `nowNs`; anything
// else (another clock, a stale copy of the variable) would give a meaningless time.
std::optional<qint64> parseLaunchStamp(const QByteArray &raw, qint64 nowNs);

// Watches `window` for its first frame, then on the window's thread hands
// "startup: first-frame ms=<t> since=launch|main size=<w>x<h>" to `trace` (when given), prints the
// same line to stdout when a launcher left its stamp, and quits the application when the probe
// variable asks for it. Call before the event loop runs, so the first frame cannot be missed.
void watchFirstFrame(QQuickWindow *window, qint64 enteredNs,
                     const std::function<void(const QString &)> &trace = {});

} // namespace corvale::startup
