// SPDX-License-Identifier: MIT
#pragma once

namespace orv::scenes {

// "MainScene".
void BuildMainScene();

}  // namespace orv::scenes
