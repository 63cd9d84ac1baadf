// A small pool of drawing threads that share out numbered pieces of work.
//
// VL_RunParallel(items, fn) calls fn(item, worker) once for every item in
// 0..items-1, spread over the pool; the calling thread takes part as worker
// 0 and the call returns when every item is done. Workers are numbered
// 0..VL_DrawThreads()-1, so a caller can keep one scratch area per worker.
// Which worker takes which item varies from call to call: work split this
// way must give the same result whatever the split, each item writing only
// its own part of the output.
#pragma once

#include <cstdint>
#include <type_traits>

// Threads used for drawing (the calling thread included). 0 chooses the
// default: the cores this process may run on, at most 8. The environment
// variable TOLVANE_DRAW_THREADS, when set to a number, is the default.
void VL_SetDrawThreads(int count);
int VL_DrawThreads();

using ParallelWork = void (*)(void* context, int item, int worker);
void VL_RunParallelRaw(int items, ParallelWork work, void* context);

template <class Fn>
void VL_RunParallel(int items, Fn&& fn) {
    using Callable = std::remove_reference_t<Fn>;
    VL_RunParallelRaw(
        items,
        [](void* context, int item, int worker) {
            (*static_cast<Callable*>(context))(item, worker);
        },
        const_cast<void*>(static_cast<const void*>(&fn)));
}

// Work on fewer than this many pixels is done on the calling thread: waking
// the pool costs more than sharing it out saves.
inline constexpr int64_t parallelMinPixels = 512 * 1024;

// VL_RunParallel for work on `pixels` pixels: on the calling thread alone
// (as worker 0) when it is small.
template <class Fn>
void VL_RunParallelFor(int64_t pixels, int items, Fn&& fn) {
    if (pixels < parallelMinPixels) {
        for (int i = 0; i < items; ++i) fn(i, 0);
        return;
    }
    VL_RunParallel(items, fn);
}
