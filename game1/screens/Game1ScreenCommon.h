// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "game1/model/Game1Task.h"

namespace orv::game1 {

// The task of the play screen: the one chosen on the selection screen. A play screen
// opened without a choice (straight from a script or a benchmark) plays the first task
// of the catalogue rather than failing on a missing task.
std::shared_ptr<Game1Task> CurrentTask();

}  // namespace orv::game1
