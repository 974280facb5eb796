#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

namespace orv::game2 {

// The how-to-play panel of the level selection ("GOControllerGameRules").
class Game2LevelsControllerHowToPlay : public orv::ComponentT<Game2LevelsControllerHowToPlay> {
public:
    const char* TypeName() const override { return "Game2LevelsControllerHowToPlay"; }

    orv::GameObject* PanelBackground = nullptr;
    orv::Button* ButtonClose = nullptr;
    orv::Text* TextTitle = nullptr;
    orv::Text* TextBlock1 = nullptr;

    void Start() override;
    void LocalizeUI();
    void ShowPanel();
    void ButtonClose_onClick();
    void RemapReferences(const orv::CloneMap& m) override;
};

}  // namespace orv::game2
