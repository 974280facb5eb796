// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdexcept>

#include "game2/model/Game2Model.h"

namespace orv::game2 {

// Checks that a plain Div, being neither item nor group, throws std::logic_error when asked its
// type.
TEST(Game2LayoutModel, APlainDivHasNoType) {
    Div div;
    EXPECT_THROW(div.DivType(), std::logic_error);
}

}  // namespace orv::game2
