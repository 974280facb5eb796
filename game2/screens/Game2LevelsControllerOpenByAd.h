// SPDX-License-Identifier: MIT
#pragma once
#include <functional>

#include "game2/model/Game2Level.h"
#include "platform/core/GameObject.h"
#include "shell/ui/Panels.h"

namespace orv::game2 {

// The panel that opens a locked level for the rest of the run by an advert
// ("GOControllerOpenLevelByAd").
class Game2LevelsControllerOpenByAd : public orv::ComponentT<Game2LevelsControllerOpenByAd, orv::OpenByAdvertPanel> {
public:
    const char* TypeName() const override { return "Game2LevelsControllerOpenByAd"; }
    std::string Describe() const override;

    // The locked level offered, and what redraws its mark once it is open.
    Game2LevelPtr level;
    std::function<void(const Game2LevelPtr&)> actionUpdateByLevel;

    void ShowPanel(Game2LevelPtr level, std::function<void(const Game2LevelPtr&)> actionUpdateByLevel);

protected:
    orv::LocalText OpenCaption() const override { return {"Open", "Öffnen", "Открыть"}; }
    void OpenOffered() override;
    void ForgetOffered() override;
};

}  // namespace orv::game2
