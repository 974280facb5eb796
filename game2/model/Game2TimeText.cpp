// SPDX-License-Identifier: MIT
#include "game2/model/Game2TimeText.h"

#include <cstdio>

namespace orv::game2 {

// Formats a tick count by taking its magnitude as unsigned, which also holds for the smallest
// int64_t, and then splitting it by division and remainder; the TimeSpan overload passes its ticks
// here.
std::string Game2TimeText(int64_t ticks) {
    // Like a custom time-span format: no sign, components of the magnitude.
    uint64_t t = ticks < 0 ? uint64_t{0} - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    // A tick is 100 ns, so a second has 10,000,000.
    constexpr uint64_t perHundredth = 100'000, perSecond = 10'000'000;
    const uint64_t hundredths = (t / perHundredth) % 100;
    const uint64_t totalSeconds = t / perSecond;
    // 90,061 s is 25 h 1 min 1 s, and the day is dropped: "01:01:01.00".
    const uint64_t seconds = totalSeconds % 60, minutes = totalSeconds / 60 % 60, hours = totalSeconds / 3600 % 24;
    // The text takes 11 characters and the terminator, 12 of the 16 bytes.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u.%02u", static_cast<unsigned>(hours), static_cast<unsigned>(minutes),
                  static_cast<unsigned>(seconds), static_cast<unsigned>(hundredths));
    return buf;
}

std::string Game2TimeText(orv::TimeSpan duration) { return Game2TimeText(duration.ticks); }

}  // namespace orv::game2
