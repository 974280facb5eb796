// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Graphics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"
#include "shell/ui/Style.h"

// The layouts of the two game-3 screens, in the shell's look (shell/ui/Style.h) with
// Zumbit's coral as the accent.
namespace orv::game3::scenes {

// "Game3SceneLevels": the level list, the rules, open-by-advert, settings and support panels.
void BuildGame3SceneLevels();
// "Game3SceneGame": the board, the move display, the dashboard and the end panel.
void BuildGame3SceneGame();

// ---- shared pieces ----

// "sprites/game3/<name>.svg".
orv::SpritePtr Game3Picture(const std::string& name);
// A slider of the app's look: a rounded track, a coral fill and a round handle. A slider
// that only shows a value takes no taps.
orv::Slider* MakeSlider(orv::GameObject* parent, const std::string& name, glm::vec2 size, float minValue, float maxValue,
                        bool wholeNumbers, bool interactive);

}  // namespace orv::game3::scenes
