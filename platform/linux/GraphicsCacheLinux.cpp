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
    if (folder.empty())
        return ShaderCacheState::Ready;
    // Only an index Mesa made itself is looked after: a driver that keeps no cache here gets none.
    const std::string index = folder + "/index";
    const int fd = open(index.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? ShaderCacheState::Ready : (disableDiskCache(), ShaderCacheState::Disabled);
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        disableDiskCache();
        return ShaderCacheState::Disabled;
    }
    // Already allocated blocks cost nothing; the holes get their space now or the cache is off.
    int rc = 0;
    if (st.st_size > 0 && off_t(st.st_blocks) * 512 < st.st_size) {
        do {
            rc = posix_fallocate(fd, 0, st.st_size);
        } while (rc == EINTR);
    }
    close(fd);
    if (rc != 0) {
        disableDiskCache();
        return ShaderCacheState::Disabled;
    }
    return ShaderCacheState::Ready;
}

} // namespace corvale::platform
