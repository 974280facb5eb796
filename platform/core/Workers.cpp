// SPDX-License-Identifier: MIT
#include "platform/core/Workers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <utility>
#include <mutex>

#if !defined(__EMSCRIPTEN__)
#if defined(__linux__)
#include <sched.h>
#endif
#include <condition_variable>
#include <thread>
#include <vector>
#if defined(__unix__)
#include <pthread.h>
#endif
#endif

namespace orv {

namespace {
std::atomic<void (*)()> g_cleanup{nullptr};
}  // namespace

void SetHelperCleanup(void (*cleanup)()) { g_cleanup.store(cleanup); }

#if defined(__EMSCRIPTEN__)

void ParallelFor(size_t count, const std::function<void(size_t)>& fn) {
    for (size_t i = 0; i < count; ++i) fn(i);
}

void ParallelFor(size_t count, const std::function<void(size_t)>& fn, const std::function<void()>& between) {
    std::exception_ptr error;
    for (size_t i = 0; i < count; ++i) {
        try {
            fn(i);
        } catch (...) {
            if (!error) error = std::current_exception();
        }
        between();
    }
    between();
    if (error) std::rethrow_exception(error);
}

size_t WorkerThreads() { return 1; }

#else

namespace {

// A handful of threads kept for the run: starting threads for every frame that needs
// pictures would cost more than some of the pictures.
// Processors the program may run on (a `taskset` narrows them), not those of the machine.
unsigned Processors() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::thread::hardware_concurrency();
}

class Pool;
Pool& ThePool();

class Pool {
public:
    Pool() {
        unsigned hw = Processors();
        size_t helpers = hw > 1 ? std::min<size_t>(hw - 1, 7) : 0;
        for (size_t i = 0; i < helpers; ++i) threads_.emplace_back([this] { Loop(); });
#if defined(__unix__)
        // A fork while a helper is busy (even freeing its per-thread state after a batch)
        // can leave the child's allocator locked for good by a thread the child does not
        // have: the fork waits until every helper sleeps. In the child the caller does
        // every piece itself.
        pthread_atfork([] { ThePool().HoldIdle(); }, [] { ThePool().Release(); }, [] { ThePool().Release(); });
#endif
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    size_t threads() const { return threads_.size() + 1; }

    void HoldIdle() {
        std::unique_lock<std::mutex> lock(m_);
        idle_.wait(lock, [this] { return sleeping_ == threads_.size(); });
        lock.release();
    }
    void Release() { m_.unlock(); }

    void Run(size_t count, const std::function<void(size_t)>& fn, const std::function<void()>* between = nullptr) {
        std::lock_guard<std::mutex> one(run_);  // one batch at a time
        {
            std::lock_guard<std::mutex> lock(m_);
            fn_ = &fn;
            next_ = 0;
            end_ = count;
            left_ = count;
            ended_ = 0;
            error_ = nullptr;
            everyEnd_ = between != nullptr;
            ++batch_;
        }
        wake_.notify_all();
        Work(between);
        std::unique_lock<std::mutex> lock(m_);
        if (between) {
            // Woken by each piece another thread ends.
            for (size_t seen = ended_; left_ > 0;) {
                done_.wait(lock, [&] { return left_ == 0 || ended_ != seen; });
                seen = ended_;
                lock.unlock();
                (*between)();
                lock.lock();
            }
        }
        done_.wait(lock, [this] { return left_ == 0; });
        fn_ = nullptr;
        everyEnd_ = false;
        lock.unlock();
        if (between) (*between)();
        lock.lock();
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    }

private:
    void Loop() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_);
                if (++sleeping_ == threads_.size()) idle_.notify_all();
                wake_.wait(lock, [&] { return stop_ || batch_ != seen; });
                --sleeping_;
                if (stop_) return;
                seen = batch_;
            }
            Work(nullptr);
            if (auto cleanup = g_cleanup.load()) cleanup();
        }
    }
    // Takes pieces until none is left; the caller runs `between` after each of its own.
    void Work(const std::function<void()>* between) {
        for (;;) {
            const std::function<void(size_t)>* fn;
            size_t i;
            {
                // The piece and its batch are taken together: a late helper never
                // runs a finished batch's function on the next batch's index.
                // A caller with work of its own takes the smallest pieces, from the end,
                // so that it is soon free again for that work.
                std::lock_guard<std::mutex> lock(m_);
                if (!fn_ || next_ >= end_) return;
                fn = fn_;
                i = between ? --end_ : next_++;
            }
            try {
                (*fn)(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(m_);
                if (!error_) error_ = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> lock(m_);
                ++ended_;
                if (--left_ == 0 || everyEnd_) done_.notify_one();
            }
            if (between) (*between)();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex run_, m_;
    std::condition_variable wake_, done_, idle_;
    size_t sleeping_ = 0;  // helpers waiting for a batch, caught up with the last one
    const std::function<void(size_t)>* fn_ = nullptr;
    size_t next_ = 0;
    size_t end_ = 0;  // pieces [next_, end_) are still to take
    size_t left_ = 0;
    size_t ended_ = 0;
    bool everyEnd_ = false;  // the caller hears of every piece ended
    uint64_t batch_ = 0;
    std::exception_ptr error_;
    bool stop_ = false;
};

}  // namespace

namespace {
Pool& ThePool() {
    static Pool pool;
    return pool;
}
}  // namespace

void ParallelFor(size_t count, const std::function<void(size_t)>& fn) {
    if (count == 0) return;
    if (count == 1) {
        fn(0);
        return;
    }
    ThePool().Run(count, fn);
}

void ParallelFor(size_t count, const std::function<void(size_t)>& fn, const std::function<void()>& between) {
    if (count == 0) {
        between();
        return;
    }
    ThePool().Run(count, fn, &between);
}

size_t WorkerThreads() { return ThePool().threads(); }

#endif

}  // namespace orv
