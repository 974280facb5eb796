// SPDX-License-Identifier: MIT
#include "game1/model/Game1Context.h"

#include <algorithm>
#include <stdexcept>

#include "game1/model/Game1LevelsStateStorage.h"
#include "game1/model/Game1TaskFabric.h"
#include "platform/services/Text.h"

namespace orv::game1 {

// In the body: LoadAllTasks reads the session lists, which are declared after TaskVMList.
Game1Context::Game1Context() { TaskVMList = LoadAllTasks(); }

// Locks every unsolved task, then lifts locks in two passes. With task 1 solved, 2 to 4 unsolved
// and 4 opened by advert, tasks 1, 2 and 4 end up open and 3 closed.
std::vector<Game1TaskViewModel> Game1Context::LoadAllTasks() const {
    Game1LevelsStateStorage storage;
    std::vector<Game1TaskViewModel> list;
    for (auto& task : Game1TaskFabric().GetAllTasks()) {
        Game1TaskViewModel vm;
        vm.IsDone = storage.GetIsDone(task->TaskName);
        for (const auto& solved : SolvedInTheSession)
            if (orv::text::EqualsIgnoreCase(task->TaskName, solved)) vm.IsDone = true;
        vm.IsClosed = !vm.IsDone;
        vm.Task = std::move(task);
        list.push_back(std::move(vm));
    }
    // This has to run before the advert pass: if the first unsolved task were already open by
    // advert, the search would skip it and open the one after it too.
    auto firstClosed = std::find_if(list.begin(), list.end(), [](const Game1TaskViewModel& vm) { return vm.IsClosed; });
    if (firstClosed != list.end()) firstClosed->IsClosed = false;
    for (auto& vm : list) {
        for (const auto& opened : OpenedByAdsTasks)
            if (orv::text::EqualsIgnoreCase(vm.Task->TaskName, opened)) vm.IsClosed = false;
    }
    return list;
}

// Names match regardless of case, and a repeat is ignored. TaskVMList is not touched, so the lock
// lifts at the next LoadAllTasks.
void Game1Context::KeepTaskAsOpenedInTheSession(const std::string& taskName) {
    for (const auto& opened : OpenedByAdsTasks)
        if (orv::text::EqualsIgnoreCase(opened, taskName)) return;
    OpenedByAdsTasks.push_back(taskName);
}

void Game1Context::SaveCurrentTaskIsDone() {
    if (!CurrentTask) throw std::logic_error("No current task to record as solved");
    // Must precede the rebuild, since the storage does not hold this task as done yet.
    SolvedInTheSession.push_back(CurrentTask->TaskName);
    TaskVMList = LoadAllTasks();
    Game1LevelsStateStorage().SaveIsDone(CurrentTask->TaskName);
}

}  // namespace orv::game1
