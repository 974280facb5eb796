// SPDX-License-Identifier: MIT
#include "game2/screens/Game2LevelsControllerOpenByAd.h"

#include "game2/model/Game2Context.h"
#include "shell/GameContext.h"

namespace orv::game2 {

// Keeps the one level on offer together with its callback: both are stored before the base panel
// is shown, used when the level opens, and dropped when the offer is forgotten.
void Game2LevelsControllerOpenByAd::ShowPanel(Game2LevelPtr offered, std::function<void(const Game2LevelPtr&)> update) {
    level = std::move(offered);
    actionUpdateByLevel = std::move(update);
    PanelController::ShowPanel();
}

// The level opens either way, whether or not an advert was shown.
void Game2LevelsControllerOpenByAd::OpenOffered() {
    if (!level) return;
    GameContext::Instance().Game2Context().KeepLevelAsOpenedInTheSession(level->Name);
    // Set before the callback runs, because the level list picks the new mark from this flag.
    level->IsOpen = true;
    if (actionUpdateByLevel) actionUpdateByLevel(level);
}

void Game2LevelsControllerOpenByAd::ForgetOffered() {
    level = nullptr;
    actionUpdateByLevel = nullptr;
}

std::string Game2LevelsControllerOpenByAd::Describe() const {
    return "level=" + (level ? level->Name : std::string("none"));
}

}  // namespace orv::game2
