// SPDX-License-Identifier: MIT
#pragma once

namespace orv::game2::scenes {

// "Game2SceneLevels": the level list, the rules panel and the open-by-advert panel.
void BuildGame2SceneLevels();
// "Game2SceneGame": the task picture, the answers, the dashboard and the end panel.
void BuildGame2SceneGame();

}  // namespace orv::game2::scenes
