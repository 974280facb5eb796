// SPDX-License-Identifier: MIT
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
    // The system's own clock, whatever source is installed.
    static int64_t SystemNowTicks();
    // A compact local time stamp for file names: "20261223-073825". Always the real wall
    // clock: names of kept files must sort with the files the player sees around them.
    static std::string Stamp();
};

// A manual clock for tests and the headless driver. Frames are counted, not summed as
// floating point: 60 frames are exactly one second, 457 frames exactly 76 166 667 ticks.
class ManualClock {
public:
    static constexpr int64_t FramesPerSecond = 60;
    explicit ManualClock(int64_t startTicks = 638'000'000'000'000'000LL / 1000) : base_(startTicks) {}
    void Install();
    void Advance(double seconds) { base_ += static_cast<int64_t>(seconds * TimeSpan::TicksPerSecond); }
    void AdvanceFrames(int64_t n) { frames_ += n; }
    // The start plus the frames to the nearest tick.
    int64_t Now() const {
        return base_ + (frames_ * TimeSpan::TicksPerSecond * 2 + FramesPerSecond) / (2 * FramesPerSecond);
    }
private:
    int64_t base_;
    int64_t frames_ = 0;
};

}  // namespace orv
