#pragma once

namespace corvale::platform {

// Console control events (Ctrl+C, Ctrl+Break, close, log-off, shutdown) reach
// notify once, on the handler's own thread, with the event's number. A second
// event while the first is handled ends the process at once. For close,
// log-off and shutdown Windows ends the process as soon as the handler returns,
// so the handler waits (a few seconds at most) for signalTerminationHandled().
void installTerminationEventHandler(void (*notify)(int code));
void signalTerminationHandled();

} // namespace corvale::platform
