// SPDX-License-Identifier: MIT
#include "game3/model/Game3Settings.h"

#include <stdexcept>
#include <string>

namespace orv::game3 {

// Turns the chosen speed into a multiplier and tells which enumeration values are valid. A step
// time of 2.0 seconds becomes 1.4 with Fast and 2.6 with Slow.
float Game3Settings::ShowStepTimeFactor() const {
    switch (ShowStepTimeFactorType) {
        case ShowStepTimeFactorTypes::Normal: return 1.0f;
        case ShowStepTimeFactorTypes::Fast: return 0.7f;
        case ShowStepTimeFactorTypes::Slow: return 1.3f;
    }
    throw std::invalid_argument("Game3Settings: ShowStepTimeFactorType " +
                                std::to_string(static_cast<int>(ShowStepTimeFactorType)) + " is not supported");
}

// A new enumerator has to be added here too, or loading treats a file holding it as damaged.
bool Game3Settings::IsKnown(ShowStepTimeFactorTypes t) {
    return t == ShowStepTimeFactorTypes::Normal || t == ShowStepTimeFactorTypes::Fast ||
           t == ShowStepTimeFactorTypes::Slow;
}

bool Game3Settings::IsKnown(DisplayArrowTypes t) {
    return t == DisplayArrowTypes::Symbols || t == DisplayArrowTypes::Text;
}

}  // namespace orv::game3
