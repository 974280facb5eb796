// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"
#include "shell/ui/Style.h"

namespace orv::game1 { class Game1PracticePanel; }

// The layouts of the two game-1 screens, in the shell's look (shell/ui/Style.h) with
// Tressly's teal as the accent.
namespace orv::game1::scenes {

// "Game1SceneLevels": the task list with thumbnails, the rules and the unlock panels.
void BuildGame1SceneLevels();
// "Game1SceneGame": the three views, the cube with the player's figure, the tools.
void BuildGame1SceneGame();

// ---- practice ----

// "ButtonPractice" under the title bar, beside "How to play".
Button* AddPracticeButton(GameObject* canvas, float x, float width);
// "GOControllerPractice": new figures by difficulty, the figure of the day, a code to replay.
Game1PracticePanel* BuildPracticePanel(GameObject* canvas, Button* opener);
// "TextPracticeCode" on the play screen's title bar: the practice figure's difficulty and code.
void AddPracticeCode(GameObject* titleBar);

// ---- shared pieces ----

// "sprites/game1/<name>.svg".
SpritePtr Game1Picture(const std::string& name);
// A rounded card with a lip and a see-through rounded window at `hole` (x, y from the
// top left, width, height): a camera's viewport shows through it.
SpritePtr FrameSprite(glm::vec2 size, glm::vec4 hole, float radius, float holeRadius, Color face, Color lip,
                      float lipHeight);

}  // namespace orv::game1::scenes
