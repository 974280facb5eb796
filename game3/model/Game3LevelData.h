// SPDX-License-Identifier: MIT
#pragma once

namespace orv::game3 {

// One level of the built-in table, with what the results file adds to it.
class Game3LevelData {
public:
    int LevelNr = 0;
    int FieldSize = 0;
    int StepsFrom = 0;
    float ShowStepTimeSecFrom = 0.0f;
    float ShowStepTimeChangeOver = 0.0f;
    float ShowStepTimeMinValue = 0.0f;
    int NextLevelAfterStep = 0;
    bool IsOpen = false;
    int BestResult = 0;

    // Seconds one move is shown in task taskNr (from 1). Kept in single precision,
    // so the times are exactly the floats the table gives (task 15 -> 0.6f).
    float GetStepTimeByTaskNr(int taskNr) const;
};

}  // namespace orv::game3
