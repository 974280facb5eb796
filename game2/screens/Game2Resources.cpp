// SPDX-License-Identifier: MIT
#include "game2/screens/Game2Resources.h"

namespace orv::game2 {

Game2Resources* Game2Resources::instance = nullptr;

}  // namespace orv::game2
