#pragma once

namespace corvale::platform {

// Handlers for SIGTERM, SIGINT and SIGHUP that write the signal's number into
// a pipe (the only safe thing to do inside a handler); the returned read end
// is watched by the event loop. A signal after the first ends the process at
// once with 128 + the signal. -1 when the pipe cannot be made.
int installTerminationSignalHandlers();

// The next signal number waiting in the pipe, or -1.
int readTerminationSignal(int fd);

} // namespace corvale::platform
