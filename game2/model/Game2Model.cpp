// SPDX-License-Identifier: MIT
#include "game2/model/Game2Model.h"

#include <stdexcept>

namespace orv::game2 {

// Makes a plain Div fail when its kind is asked for, instead of passing for an item.
Div::DivTypes Div::DivType() const {
    throw std::logic_error("Div::DivType is not implemented for a plain Div; use DivItem or DivGroup.");
}

}  // namespace orv::game2
