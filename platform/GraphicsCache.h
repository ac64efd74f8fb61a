#pragma once

// The graphics driver's on-disk shader cache made safe for a full disk.
//
// Linux: Mesa (the OpenGL of the window and of libVLC's video output) keeps the index of its
// shader cache in a memory-mapped file of fixed size that it creates sparse. Once the disk is
// full, the first write into a page of it that was never allocated kills the process with SIGBUS.
// Before any OpenGL starts, an index Mesa left with holes is given all its disk space; when there
// is no room even for that, Mesa's disk cache is switched off for this run.
// Windows: the drivers' caches are their own business; nothing to do.
// Qt-free on purpose: the Windows side compiles with a bare cross compiler.

namespace corvale::platform {

enum class ShaderCacheState {
    Ready,    // the index has all its space (or there is no disk cache to look after)
    Disabled, // no room: the driver compiles its shaders afresh this run
};

// Call before the first OpenGL context (before the application object exists).
ShaderCacheState secureShaderCacheForFullDisk();

} // namespace corvale::platform
