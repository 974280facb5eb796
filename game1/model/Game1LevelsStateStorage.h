// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/services/Text.h"

namespace orv::game1 {

// Reads and writes "tasks_states.dat": which tasks the player has solved.
//   <data><Task><Name>Tressly_01</Name><IsDone>true</IsDone></Task>...</data>
// Short-lived: each object reads the file at most once, on its first question.
class Game1LevelsStateStorage {
public:
    static constexpr const char* FILENAME_levels_states = "tasks_states.dat";

    // The file's content once read; keys without regard to case, the last element wins.
    std::optional<std::map<std::string, bool, orv::text::IgnoreCaseLess>> cacheValues;

    std::string Fullpathfile() const;

    bool GetIsDone(const std::string& name);
    // Appends the task as done (dropping an older element of that name); does not touch
    // the file when the task is already done.
    void SaveIsDone(const std::string& name);
};

}  // namespace orv::game1
