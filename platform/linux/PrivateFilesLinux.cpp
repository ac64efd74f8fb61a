// Linux: owner-only modes through the open file, so a name swapped for a link between the look
// and the change cannot redirect it.
#include "platform/PrivateFiles.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace corvale::platform {
namespace {

constexpr mode_t kOthers = S_IRWXG | S_IRWXO;
// A user's own folder nests a handful of levels; anything deeper is not ours to walk.
constexpr int kMaxDepth = 16;

// Drops the group and other bits of what fd refers to; the owner's bits (an installer's x) stay.
bool tighten(int fd, const struct stat &st)
{
    if (st.st_uid != geteuid())
        return false;
    if ((st.st_mode & kOthers) == 0)
        return true;
    return fchmod(fd, st.st_mode & 07700 & ~mode_t(S_ISUID | S_ISGID)) == 0;
}

bool tightenTree(int dirFd, int depth)
{
    if (depth > kMaxDepth)
        return false;
    const int listFd = dup(dirFd);
    if (listFd < 0)
        return false;
    DIR *dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return false;
    }
    bool ok = true;
    while (dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st{};
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode))
            continue;
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            continue; // sockets, pipes, devices: not something the client writes
        const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (S_ISDIR(st.st_mode) ? O_DIRECTORY : 0);
        const int fd = openat(dirFd, name.c_str(), flags);
        if (fd < 0)
            continue;
        struct stat opened{};
        if (fstat(fd, &opened) == 0 && opened.st_uid == geteuid()) {
            ok = tighten(fd, opened) && ok;
            if (S_ISDIR(opened.st_mode))
                ok = tightenTree(fd, depth + 1) && ok;
        }
        close(fd);
    }
    closedir(dir);
    return ok;
}

bool makePath(const std::string &path)
{
    if (path.empty())
        return false;
    struct stat st{};
    if (lstat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string::size_type slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makePath(path.substr(0, slash)))
        return false;
    return mkdir(path.c_str(), S_IRWXU) == 0 || errno == EEXIST;
}

} // namespace

void restrictNewFilesToUser()
{
    umask(kOthers);
}

bool makeFolderPrivate(const std::string &path, bool recursive)
{
    if (!makePath(path))
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st{};
    bool ok = fstat(fd, &st) == 0 && tighten(fd, st);
    if (ok && recursive)
        ok = tightenTree(fd, 0);
    close(fd);
    return ok;
}

bool makeFilePrivate(const std::string &path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st{};
    const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && tighten(fd, st);
    close(fd);
    return ok;
}

} // namespace corvale::platform
