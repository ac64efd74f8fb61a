// Linux: Mesa's shader cache index ("<cache>/mesa_shader_cache/index") fully allocated, so that
// a full disk can never leave a page of the mapped file without backing store.
#include "platform/GraphicsCache.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace corvale::platform {
namespace {

// Mesa's index: a 64-bit size followed by 65,536 keys of 20 bytes.
constexpr off_t kIndexBytes = 8 + 65536 * 20;

bool envSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value && std::string(value) != "0" && std::string(value) != "false";
}

// Where Mesa puts its cache: the same order of settings Mesa reads.
std::string cacheFolder()
{
    for (const char *name : {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR"}) {
        if (const char *dir = std::getenv(name); dir && *dir)
            return std::string(dir) + "/mesa_shader_cache";
    }
    if (const char *xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::string(xdg) + "/mesa_shader_cache";
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/mesa_shader_cache";
    return {};
}

bool makeFolders(const std::string &path)
{
    struct stat st{};
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash)))
        return false;
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

void disableDiskCache()
{
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    setenv("MESA_GLSL_CACHE_DISABLE", "true", 1); // older Mesa
}

} // namespace

ShaderCacheState secureShaderCacheForFullDisk()
{
    if (envSet("MESA_SHADER_CACHE_DISABLE") || envSet("MESA_GLSL_CACHE_DISABLE"))
        return ShaderCacheState::Ready;
    const std::string folder = cacheFolder();
    if (folder.empty() || !makeFolders(folder)) {
        disableDiskCache();
        return ShaderCacheState::Disabled;
    }
    const std::string index = folder + "/index";
    const int fd = open(index.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat st{};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        disableDiskCache();
        return ShaderCacheState::Disabled;
    }
    // An index of another Mesa's size is allocated as it is; a new one gets the size Mesa expects.
    const off_t length = st.st_size > 0 ? st.st_size : kIndexBytes;
    int rc;
    do {
        rc = posix_fallocate(fd, 0, length);
    } while (rc == EINTR);
    close(fd);
    if (rc != 0) {
        // A file Mesa would map with holes in it is worse than no cache at all.
        if (st.st_size == 0)
            unlink(index.c_str());
        disableDiskCache();
        return ShaderCacheState::Disabled;
    }
    return ShaderCacheState::Ready;
}

} // namespace corvale::platform
