/*
 * Turns termination signals into bytes in a pipe, so that the event loop can act on them outside
 * the handler. The pipe is made once and shared through g_pipe; later install calls return the
 * same read end.
 */
#include "platform/linux/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace corvale::platform {

namespace {

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_requested = 0;

void onTerminationSignal(int signal)
{
    if (g_requested)
        _exit(128 + signal); // asked again while shutting down: the user means it
    g_requested = 1;
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

int installTerminationSignalHandlers()
{
    if (g_pipe[0] >= 0)
        return g_pipe[0];
    // Made before the handlers are set, as they write to it. Non-blocking, so a full pipe cannot
    // hang the handler and an empty one reads as -1.
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    return g_pipe[0];
}

int readTerminationSignal(int fd)
{
    unsigned char byte = 0;
    return read(fd, &byte, 1) == 1 ? int(byte) : -1;
}

} // namespace corvale::platform
