/*
 * Works out where a running instance of the app listens for this user and passes it one line of
 * text. The path from instanceChannelName() goes into askRunningInstance(), which connects, sends
 * the line and waits for a reply ending in a newline. The result tells a channel that could not be
 * reached (None) from a peer that gave no complete reply (Silent) and one that did (Answered). An
 * empty path ends as None.
 */
#include "platform/SingleInstance.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace corvale::platform {

namespace {

// A folder only this user can enter: a link, someone else's folder or one others may write to
// could let another account listen in our place.
bool privateFolder(const std::string &path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    // Mode 0750 fails, for example, because 0750 & 077 leaves 050.
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

std::string runtimeFolder()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        // Tests and minimal sessions may name a folder that does not exist yet.
        mkdir(runtime, 0700);
        if (privateFolder(runtime))
            return runtime;
    }
    const std::string fallback = "/tmp/corvale-" + std::to_string(geteuid());
    // The result is ignored because the folder often exists already; privateFolder() decides
    // whether it is usable.
    mkdir(fallback.c_str(), 0700);
    return privateFolder(fallback) ? fallback : std::string();
}

} // namespace

std::string instanceChannelName(const std::string &appKey)
{
    const std::string folder = runtimeFolder();
    if (folder.empty())
        return {};
    std::string path = folder + "/" + appKey + ".instance";
    // sun_path must also hold the closing NUL. On Linux it has 108 bytes, so the longest path is
    // 107.
    if (path.size() >= sizeof(sockaddr_un{}.sun_path))
        return {};
    return path;
}

InstanceAnswer askRunningInstance(const std::string &channel, const std::string &line, int timeoutMs)
{
    sockaddr_un address {};
    if (channel.empty() || channel.size() >= sizeof(address.sun_path))
        return InstanceAnswer::None;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, channel.c_str(), channel.size() + 1);

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return InstanceAnswer::None;
    // A socket file left by a killed client refuses (ECONNREFUSED); a missing one is ENOENT.
    if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        close(fd);
        return InstanceAnswer::None;
    }

    const std::string message = line + "\n";
    // Fixed once, so a reply arriving in pieces or an interrupted poll() does not restart the
    // waiting time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto remainingMs = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return left.count() > 0 ? int(left.count()) : 0;
    };
    // With MSG_NOSIGNAL, a peer that has already closed gives an error here instead of a SIGPIPE
    // that would end the process.
    if (send(fd, message.data(), message.size(), MSG_NOSIGNAL) != ssize_t(message.size())) {
        close(fd);
        return InstanceAnswer::Silent;
    }
    std::string reply;
    while (reply.find('\n') == std::string::npos) {
        pollfd p {fd, POLLIN, 0};
        const int ready = poll(&p, 1, remainingMs());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[64];
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n <= 0)
            break;
        reply.append(buffer, size_t(n));
    }
    close(fd);
    // Only the newline counts; what the reply says is not examined.
    return reply.find('\n') == std::string::npos ? InstanceAnswer::Silent : InstanceAnswer::Answered;
}

} // namespace corvale::platform
