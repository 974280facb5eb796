// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Graphics.h"
#include "platform/ui/Sprite.h"

namespace orv::game3 {

// The colours and marks of the board, set up in the scene.
class Game3Resources : public orv::ComponentT<Game3Resources> {
public:
    const char* TypeName() const override { return "Game3Resources"; }
    orv::Color ColorSelectWrong = orv::Color::RGB(0xd64545);
    orv::Color ColorSelectRight = orv::Color::RGB(0x3fa34d);
    orv::Color ColorDefaultGridButton = orv::Color::White();
    // Shown on a judged cell ("ImageMark") beside its colour, so that no state is told
    // by colour alone.
    orv::SpritePtr SpriteMarkRight, SpriteMarkWrong;
};

}  // namespace orv::game3
