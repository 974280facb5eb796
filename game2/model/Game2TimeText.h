// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Clock.h"

namespace orv::game2 {

// The time text of game 2, "hh:mm:ss.ff": hours of the day part only (days are not
// shown), hundredths truncated. 83.456 s gives "00:01:23.45".
std::string Game2TimeText(orv::TimeSpan duration);
std::string Game2TimeText(int64_t ticks);

}  // namespace orv::game2
