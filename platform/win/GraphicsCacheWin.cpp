// Windows: the graphics drivers keep their shader caches themselves; nothing maps a file of ours.
#include "platform/GraphicsCache.h"

namespace corvale::platform {

ShaderCacheState secureShaderCacheForFullDisk()
{
    return ShaderCacheState::Ready;
}

} // namespace corvale::platform
