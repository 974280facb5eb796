// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/core/Clock.h"

using namespace orv;

// Checks that 60 single-frame advances add up to exactly 10'000'000 ticks, where summing a rounded
// 166'667 would give 10'000'020, and that file stamps ignore an installed ManualClock.
TEST(ClockTest, FramesAdvanceTheManualClockExactlyWithoutDrift) {
    struct Case { int64_t frames; int64_t ticks; };
    for (const Case& c : {Case{1, 166'667}, Case{60, 10'000'000}, Case{457, 76'166'667},
                          Case{3 * 60 * 60 * 60, 3LL * 60 * 60 * 10'000'000}}) {
        SCOPED_TRACE(c.frames);
        ManualClock clock(1000);
        for (int64_t i = 0; i < c.frames; ++i) clock.AdvanceFrames(1);
        EXPECT_EQ(clock.Now() - 1000, c.ticks);
    }
}

TEST(ClockTest, FileStampsUseTheRealWallClockEvenWhenTheClockIsReplaced) {
    ManualClock clock(0);  // 1970
    clock.Install();
    const std::string stamp = Clock::Stamp();
    Clock::SetSource(nullptr);
    // Comparing as strings works because both sides are four digits.
    EXPECT_GE(stamp.substr(0, 4), "2020");
}
