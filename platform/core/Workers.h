// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <functional>

namespace orv {

// Runs fn(0) ... fn(count - 1) side by side on a few helper threads, the calling thread
// taking part, and returns when all are done. For independent pieces of pure work only
// (rasterising pictures): the pieces must not touch the engine, the scene or a
// renderer. An exception thrown by a piece is rethrown here once all have ended.
// Without threads (the browser build) the pieces run one after another on the caller.
void ParallelFor(size_t count, const std::function<void(size_t)>& fn);

// Threads that work on a ParallelFor, the caller included (1: no helpers).
size_t WorkerThreads();

// Run by each helper thread after its share of a ParallelFor: a library that keeps
// per-thread state for threads it did not start (SDL's error text) frees it there.
void SetHelperCleanup(void (*cleanup)());

}  // namespace orv
