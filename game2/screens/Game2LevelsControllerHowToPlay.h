// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "shell/ui/Panels.h"

namespace orv::game2 {

// The how-to-play panel of the level selection ("GOControllerGameRules").
class Game2LevelsControllerHowToPlay : public orv::ComponentT<Game2LevelsControllerHowToPlay, orv::HowToPlayPanel> {
public:
    // Fits this game's rules into the shared how-to-play panel: the overrides hand the base class
    // a label and the text meant for it.
    const char* TypeName() const override { return "Game2LevelsControllerHowToPlay"; }

    orv::Text* TextBlock1 = nullptr;

    void References(orv::RefVisitor& visit) override;

protected:
    // Null as long as TextBlock1 has not been set.
    orv::Text* RulesLabel() const override { return TextBlock1; }
    orv::LocalText RulesText() const override;
};

}  // namespace orv::game2
