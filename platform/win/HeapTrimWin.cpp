#include "platform/HeapTrim.h"

#include <windows.h>

namespace corvale::platform {

void limitArenas()
{
    // One process heap shared by every thread: there are no per-thread arenas to cap.
}

void releaseFreedMemory()
{
    HeapCompact(GetProcessHeap(), 0);
}

} // namespace corvale::platform
