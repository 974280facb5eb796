// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game1/model/Game1Task.h"

namespace orv::game1 {

// Game 1's state for one run of the app: the task list with its locks, the tasks opened
// by advert (never stored) and the task being played.
class Game1Context {
public:
    Game1Context();

    // None until a task is chosen on the selection screen.
    std::shared_ptr<Game1Task> CurrentTask;
    std::vector<Game1TaskViewModel> TaskVMList;
    std::vector<std::string> OpenedByAdsTasks;
    // Tasks solved in this run, so that a save that fails still opens the next task.
    std::vector<std::string> SolvedInTheSession;
    // Where the task list was scrolled when a task was opened from it, so that the list
    // comes back there for the rest of the run (UI units from the top).
    float TaskListScroll = 0.0f;

    // A fresh catalogue with the locking rule applied: a task is open when it is solved,
    // when it is the first unsolved one, or when it was opened by advert in this run.
    std::vector<Game1TaskViewModel> LoadAllTasks() const;
    void KeepTaskAsOpenedInTheSession(const std::string& taskName);
    // Records CurrentTask as solved and rebuilds TaskVMList (which opens the next task).
    // The list is rebuilt before the save, which may throw SaveError.
    void SaveCurrentTaskIsDone();
};

}  // namespace orv::game1
