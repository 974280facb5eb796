// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <functional>

namespace orv {

// Runs fn(0) ... fn(count - 1) side by side on a few helper threads, the calling thread
// taking part, and returns when all are done; the helpers take the pieces in order (put
// the longest first). For independent pieces of pure work only (rasterising pictures):
// the pieces must not touch the engine, the scene or a renderer. An exception thrown by
// a piece is rethrown here once all have ended. Without threads (the browser build) the
// pieces run one after another on the caller.
void ParallelFor(size_t count, const std::function<void(size_t)>& fn);
// The same, and the calling thread takes its pieces from the end (the shortest) and runs
// `between` after each piece it ends and, once every piece is taken, each time another
// thread ends one, then once more when all are done: work that must stay on the caller's
// thread (making textures) goes on beside the helpers' pieces. `between` must not throw.
void ParallelFor(size_t count, const std::function<void(size_t)>& fn, const std::function<void()>& between);

// Threads that work on a ParallelFor, the caller included (1: no helpers): one for each
// processor the program may run on, at most eight.
size_t WorkerThreads();

// Run by each helper thread after its share of a ParallelFor: a library that keeps
// per-thread state for threads it did not start (SDL's error text) frees it there.
void SetHelperCleanup(void (*cleanup)());

}  // namespace orv
