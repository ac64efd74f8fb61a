#include "platform/HeapTrim.h"

#include <cstdlib>
#include <malloc.h>

namespace corvale::platform {

void limitArenas()
{
    // The user's own choice wins (glibc reads it at the first allocation).
    if (std::getenv("MALLOC_ARENA_MAX"))
        return;
    mallopt(M_ARENA_MAX, 2);
}

void releaseFreedMemory()
{
    malloc_trim(0);
}

} // namespace corvale::platform
