// SPDX-License-Identifier: MIT
#include "platform/core/Workers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <utility>
#include <mutex>

#if !defined(__EMSCRIPTEN__)
#include <condition_variable>
#include <thread>
#include <vector>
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

size_t WorkerThreads() { return 1; }

#else

namespace {

// A handful of threads kept for the run: starting threads for every frame that needs
// pictures would cost more than some of the pictures.
class Pool {
public:
    Pool() {
        unsigned hw = std::thread::hardware_concurrency();
        size_t helpers = hw > 1 ? std::min<size_t>(hw - 1, 3) : 0;
        for (size_t i = 0; i < helpers; ++i) threads_.emplace_back([this] { Loop(); });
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

    void Run(size_t count, const std::function<void(size_t)>& fn) {
        std::lock_guard<std::mutex> one(run_);  // one batch at a time
        {
            std::lock_guard<std::mutex> lock(m_);
            fn_ = &fn;
            count_ = count;
            next_ = 0;
            left_ = count;
            error_ = nullptr;
            ++batch_;
        }
        wake_.notify_all();
        Work();
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [this] { return left_ == 0; });
        fn_ = nullptr;
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    }

private:
    void Loop() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_);
                wake_.wait(lock, [&] { return stop_ || batch_ != seen; });
                if (stop_) return;
                seen = batch_;
            }
            Work();
            if (auto cleanup = g_cleanup.load()) cleanup();
        }
    }
    // Takes pieces until none is left.
    void Work() {
        for (;;) {
            const std::function<void(size_t)>* fn;
            size_t i;
            {
                // The piece and its batch are taken together: a late helper never
                // runs a finished batch's function on the next batch's index.
                std::lock_guard<std::mutex> lock(m_);
                if (!fn_ || next_ >= count_) return;
                fn = fn_;
                i = next_++;
            }
            try {
                (*fn)(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(m_);
                if (!error_) error_ = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(m_);
            if (--left_ == 0) done_.notify_one();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex run_, m_;
    std::condition_variable wake_, done_;
    const std::function<void(size_t)>* fn_ = nullptr;
    size_t count_ = 0;
    size_t next_ = 0;
    size_t left_ = 0;
    uint64_t batch_ = 0;
    std::exception_ptr error_;
    bool stop_ = false;
};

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

size_t WorkerThreads() { return ThePool().threads(); }

#endif

}  // namespace orv
