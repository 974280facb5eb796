#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"
#include "shell/ui/Style.h"

// The layouts of the two game-1 screens, in the shell's look (shell/ui/Style.h) with
// Tressly's teal as the accent.
namespace orv::game1::scenes {

// "Game1SceneLevels": the task list with thumbnails, the rules and the unlock panels.
void BuildGame1SceneLevels();
// "Game1SceneGame": the three views, the cube with the player's figure, the tools.
void BuildGame1SceneGame();

// ---- shared pieces ----

// "sprites/game1/<name>.svg".
SpritePtr Sprite(const std::string& name);
// A rounded card with a lip and a see-through rounded window at `hole` (x, y from the
// top left, width, height): a camera's viewport shows through it.
SpritePtr FrameSprite(glm::vec2 size, glm::vec4 hole, float radius, float holeRadius, Color face, Color lip,
                      float lipHeight);

}  // namespace orv::game1::scenes
