// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "game2/model/Game2Level.h"

namespace orv::game2 {

// The results file of game 2: one "level" element per level ever won.
class Game2LevelsSaveddataService {
public:
    static constexpr const char* FILENAME_levels_states = "game2_levels_states.dat";

    // The results file in the app's data folder.
    std::string Fullpathfile() const;

    // Records in file order; empty when there is no file. A file that cannot be parsed
    // is kept aside and reads as empty; a damaged "level" element is skipped.
    std::vector<Game2LevelsSaveddata> GetSavedData() const;

    // Inserts or updates the record of data.Name (ignoring case) and rewrites the file.
    // A faster best time already in the file is kept. Damaged elements are dropped
    // (the old file is kept aside first), so the file written is always valid.
    void SaveData(const Game2LevelsSaveddata& data) const;
};

}  // namespace orv::game2
