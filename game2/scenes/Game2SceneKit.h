#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Graphics.h"
#include "platform/ui/Graphic.h"

// Pieces both game-2 scenes are made of, in the app's shared style.
namespace orv::game2::scenes {

// A rounded face (a white card by default) that keeps its corners round at any size.
orv::Image* MakeCard(orv::GameObject* o, glm::vec2 size, orv::Color face, orv::Color lip, float radius = 24.0f,
                     float lipHeight = 6.0f);
// A picture from assets/sprites that takes no taps.
orv::Image* MakePicture(orv::GameObject* parent, const std::string& name, const std::string& asset,
                        bool preserveAspect = true);

}  // namespace orv::game2::scenes
