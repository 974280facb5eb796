#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace orv {

// A span of time in 100-nanosecond ticks.
struct TimeSpan {
    int64_t ticks = 0;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * TicksPerSecond)}; }
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
    TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
    bool operator<(TimeSpan o) const { return ticks < o.ticks; }
    bool operator==(const TimeSpan&) const = default;
};

// The wall clock, injectable so tests control it.
class Clock {
public:
    // Ticks since the Unix epoch (UTC).
    static int64_t NowTicks();
    static TimeSpan Now() { return {NowTicks()}; }
    // Replace the source of time; an empty function restores the system clock.
    static void SetSource(std::function<int64_t()> source);
    // A compact local time stamp for file names: "20261223-073825".
    static std::string Stamp();
};

// A manual clock for tests and the headless driver.
class ManualClock {
public:
    explicit ManualClock(int64_t startTicks = 638'000'000'000'000'000LL / 1000) : now_(startTicks) {}
    void Install();
    void Advance(double seconds) { now_ += static_cast<int64_t>(seconds * TimeSpan::TicksPerSecond); }
    int64_t Now() const { return now_; }
private:
    int64_t now_;
};

}  // namespace orv
