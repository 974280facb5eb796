// SPDX-License-Identifier: MIT
#include "platform/core/Clock.h"

#include <chrono>
#include <ctime>

namespace orv {
namespace {
// Gives time in 100-nanosecond ticks from a replaceable source kept in one static function object;
// while that is empty, the system clock answers.
std::function<int64_t()>& Source() { static std::function<int64_t()> f; return f; }
}

int64_t Clock::NowTicks() {
    if (Source()) return Source()();
    return SystemNowTicks();
}

int64_t Clock::SystemNowTicks() {
    auto d = std::chrono::system_clock::now().time_since_epoch();
    // Whole ticks only: 1,250 ns becomes 12.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count() / 100;
}

void Clock::SetSource(std::function<int64_t()> source) { Source() = std::move(source); }

std::string Clock::Stamp() {
    std::time_t t = static_cast<std::time_t>(SystemNowTicks() / TimeSpan::TicksPerSecond);
    char buf[32];
    std::tm local {};
    localtime_r(&t, &local);
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

void ManualClock::Install() {
    // The lambda holds a bare pointer to this clock, so replace the source before the clock is
    // destroyed.
    Clock::SetSource([this] { return Now(); });
}

}  // namespace orv
