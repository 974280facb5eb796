// SPDX-License-Identifier: MIT
#include "game3/model/Game3LevelData.h"

namespace orv::game3 {

// Each task after the first takes ShowStepTimeChangeOver off the starting time, until
// ShowStepTimeMinValue stops the fall.
float Game3LevelData::GetStepTimeByTaskNr(int taskNr) const {
    float shortenedBy = ShowStepTimeChangeOver * static_cast<float>(taskNr - 1);
    float t = ShowStepTimeSecFrom - shortenedBy;
    return t < ShowStepTimeMinValue ? ShowStepTimeMinValue : t;
}

}  // namespace orv::game3
