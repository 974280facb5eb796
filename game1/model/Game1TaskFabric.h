// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "game1/model/Game1Task.h"

namespace orv::game1 {

// The built-in catalogue of game 1. Every call builds new objects, so callers may keep
// or change what they get. The order and the task names must never change: the names
// are the keys of the progress file and the order drives the unlocking.
class Game1TaskFabric {
public:
    std::vector<std::shared_ptr<Game1Task>> GetAllTasks() const;
    std::shared_ptr<Game1Task> GetGameTask01() const;
};

}  // namespace orv::game1
