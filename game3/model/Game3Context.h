// SPDX-License-Identifier: MIT
#pragma once
#include <algorithm>
#include <optional>
#include <vector>

#include "game3/model/Game3LevelData.h"

namespace orv::game3 {

// What game 3 carries between its screens for the rest of the run.
class Game3Context {
public:
    // The level to play; set by the selection screen and by "Next Level".
    std::optional<Game3LevelData> LevelData;
    // LevelNr of every level opened by advert in this run; only appended to, never saved.
    std::vector<int> ListOfOpenedByAdsLevels;

    bool IsOpenedByAds(int levelNr) const {
        return std::find(ListOfOpenedByAdsLevels.begin(), ListOfOpenedByAdsLevels.end(), levelNr) !=
               ListOfOpenedByAdsLevels.end();
    }
};

}  // namespace orv::game3
