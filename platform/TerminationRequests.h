#pragma once

#include <functional>

class QObject;

namespace corvale::platform {

// The system asking the process to end reaches onRequest once, on context's
// thread, so the application leaves through its normal exit path (players
// stopped, the session's state written) instead of vanishing mid-stream.
// Linux: SIGTERM, SIGINT and SIGHUP (`kill`, Ctrl+C, the session or terminal
// going away). Windows: the console's Ctrl+C, close, log-off and shutdown
// events; the end of a desktop session reaches a windowed application as
// QGuiApplication::aboutToQuit instead. A second request while the first is
// being handled ends the process at once. onRequest gets the signal (Linux)
// or event (Windows) number. Call once, from the GUI thread.
void watchTerminationRequests(QObject *context, std::function<void(int code)> onRequest);

// Tells the Windows console handler that the exit path has finished (it holds
// the process open until then, or a few seconds). Nothing to do on Linux.
void terminationHandled();

} // namespace corvale::platform
