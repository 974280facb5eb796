// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "game3/model/Game3LevelData.h"

namespace orv::game3 {

// The level table and the results file. Holds no state; make one wherever it is needed.
class Game3LevelDataService {
public:
    static constexpr const char* FILENAME_levels_states = "game3_levels_states.dat";

    std::string Fullpathfile() const;

    // The built-in table (new objects on every call) with the saved states applied.
    std::vector<Game3LevelData> GetLevels() const;
    // Applies the saved states: a saved "true" opens a level, a saved result above 0
    // becomes its best. Broken "level" elements are skipped, an unreadable file is
    // renamed aside; in both cases the table values stay.
    void LoadLevelsStatesInto(std::vector<Game3LevelData>& refLevels) const;
    // Store the level's best result as given (the caller decides whether it is better).
    void SaveLevelDataBestResult(int levelNr, int bestResult) const;
    // Stores bestResult only when it beats the best stored at this moment (another copy may
    // have saved a better one since this one read the file).
    void SaveLevelDataBestResultIfBetter(int levelNr, int bestResult) const;
    void SaveLevelDataIsOpen(int levelNr) const;
    void ResetLevelsData() const;
};

}  // namespace orv::game3
