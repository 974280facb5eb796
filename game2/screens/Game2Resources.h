// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Graphics.h"
#include "platform/ui/Sprite.h"

namespace orv::game2 {

// The colours and answer marks of the game-2 play screen, set up in the scene.
class Game2Resources : public orv::ComponentT<Game2Resources> {
public:
    // The last one set up; the play screen looks its own up in the scene instead.
    static Game2Resources* instance;

    const char* TypeName() const override { return "Game2Resources"; }

    orv::Color ColorTimeNormaly;   // the clock while within the best time
    orv::Color ColorTimeOver;      // the clock once the best time is passed
    orv::Color ColorSelectNone;    // an answer not selected
    orv::Color ColorSelect;        // the selected answer
    orv::Color ColorSelectWrong;   // a confirmed wrong answer
    orv::Color ColorSelectRight;   // a confirmed right answer
    // The marks beside the colours, so that no state is told by colour alone: the
    // selected answer invites its second tap, a confirmed one shows right or wrong.
    orv::SpritePtr SpriteMarkSelect, SpriteMarkWrong, SpriteMarkRight;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace orv::game2
