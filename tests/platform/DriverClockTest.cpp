// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "EngineTestScene.h"
#include "platform/automation/SceneDriver.h"
#include "platform/core/Clock.h"

using namespace orv;

// The wall clock the screens read moves by exactly 1/60 s a frame, however long the run.
TEST(DriverClockTest, FramesAndWaitsMoveTheWallClockInWholeFrames) {
    SceneDriver::SetAppSetup(&RegisterEngineTestScene);
    SceneDriver d;
    d.LoadScene("EngineTestScene");
    struct Case { const char* what; std::function<void()> step; int64_t ticks; };
    for (const Case& c : {Case{"457 frames", [&] { d.Frames(457); }, 76'166'667},
                          Case{"a wait of 2.5 s", [&] { d.Wait(2.5); }, 25'000'000},
                          Case{"60 single frames", [&] { for (int i = 0; i < 60; ++i) d.Frames(1); }, 10'000'000}}) {
        SCOPED_TRACE(c.what);
        const int64_t before = Clock::NowTicks();
        c.step();
        // Rounding to the nearest tick may move one frame's share by one tick, never more.
        EXPECT_NEAR(static_cast<double>(Clock::NowTicks() - before), static_cast<double>(c.ticks), 1.0);
    }
    const int64_t start = Clock::NowTicks();
    d.Frames(457);
    d.Frames(457);
    EXPECT_NEAR(static_cast<double>(Clock::NowTicks() - start), 152'333'333.0, 1.0) << "no drift across calls";
}

TEST(DriverClockTest, WaitsOutsideTheirRangeAreRefused) {
    SceneDriver::SetAppSetup(&RegisterEngineTestScene);
    SceneDriver d;
    for (double s : {-1.0, 1e9, std::nan(""), HUGE_VAL}) EXPECT_THROW(d.Wait(s), std::invalid_argument) << s;
    for (int n : {-1, SceneDriver::kMaxFrames + 1}) EXPECT_THROW(d.Frames(n), std::invalid_argument) << n;
}
