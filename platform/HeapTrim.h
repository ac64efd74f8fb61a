#pragma once

// Keeps the C library's heap from holding on to memory the program has freed.
//   Linux:   glibc gives every thread that allocates under contention an arena of its own (up to
//            8 per core) and keeps freed pages in them. libVLC starts a set of threads for every
//            media it plays, so zapping leaves hundreds of megabytes parked in arenas nobody uses
//            any more. limitArenas() caps them at two (mallopt M_ARENA_MAX, unless the user set
//            MALLOC_ARENA_MAX); releaseFreedMemory() hands free pages of every arena back to the
//            system (malloc_trim).
//   Windows: the CRT allocates from the one process heap, which threads share (with its
//            low-fragmentation front end) instead of owning arenas; it decommits large free blocks
//            by itself. limitArenas() has nothing to do; releaseFreedMemory() asks the heap to
//            coalesce and decommit what is free (HeapCompact).
// Both are safe to call from any thread; releaseFreedMemory() may take some milliseconds on a
// large heap, so it is not meant for the GUI thread.
// Qt-free on purpose: the Windows side compiles with a bare cross compiler.

namespace corvale::platform {

// Call first thing in main(), before any thread is started.
void limitArenas();
void releaseFreedMemory();

} // namespace corvale::platform
