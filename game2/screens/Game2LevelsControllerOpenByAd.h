#pragma once
#include <functional>

#include "game2/model/Game2Level.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

namespace orv::game2 {

// The panel that opens a locked level for the rest of the run by an advert
// ("GOControllerOpenLevelByAd").
class Game2LevelsControllerOpenByAd : public orv::ComponentT<Game2LevelsControllerOpenByAd> {
public:
    const char* TypeName() const override { return "Game2LevelsControllerOpenByAd"; }
    std::string Describe() const override;

    orv::GameObject* PanelBackground = nullptr;
    orv::Button* ButtonClose = nullptr;
    orv::Text* TextMessage = nullptr;
    orv::Button* ButtonOpenByAd = nullptr;

    // The locked level offered, and what redraws its mark once it is open.
    Game2LevelPtr level;
    std::function<void(const Game2LevelPtr&)> actionUpdateByLevel;

    void Start() override;
    void LocalizeUI();
    void ShowPanel(Game2LevelPtr level, std::function<void(const Game2LevelPtr&)> actionUpdateByLevel);
    void ButtonOpenByAd_onClick();
    void ButtonClose_onClick();
    void RemapReferences(const orv::CloneMap& m) override;
};

}  // namespace orv::game2
