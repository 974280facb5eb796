#include "game2/screens/Game2LevelsControllerOpenByAd.h"

#include "game2/model/Game2Context.h"
#include "game2/screens/Game2Ui.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/ads/InterstitialGame.h"
#include "shell/audio/GlobalManager.h"

namespace orv::game2 {

using namespace orv;

void Game2LevelsControllerOpenByAd::Start() {
    ui::SetActive(PanelBackground, false);
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { ButtonClose_onClick(); });
    if (ButtonOpenByAd) ButtonOpenByAd->onClick.AddListener([this] { ButtonOpenByAd_onClick(); });
    LocalizeUI();
}

void Game2LevelsControllerOpenByAd::LocalizeUI() {
    if (ButtonOpenByAd) ui::SetText(ui::FirstText(ButtonOpenByAd->gameObject()), ResMngr::SelectString("Open", "Öffnen", "Открыть"));
    ui::SetText(TextMessage,
                ResMngr::SelectString(
                    "The level is closed.\r\n\r\nYou need to complete the previous tasks.\r\n\r\nOr You can open the "
                    "level for this session by watching the adverts.",
                    "Das Level ist geschlossen.\r\n\r\nSie müssen die vorherigen Aufgaben erledigen.\r\n\r\nOder Sie "
                    "können das Level für diese Sitzung öffnen, indem Sie sich eine Werbung ansehen.",
                    "Уровень недоступен.\r\n\r\nВам необходимо выполнить предыдущие задания.\r\n\r\nИли Вы можете "
                    "открыть уровень для этой сессии посмотрев рекламу."));
}

void Game2LevelsControllerOpenByAd::ShowPanel(Game2LevelPtr offered, std::function<void(const Game2LevelPtr&)> update) {
    level = std::move(offered);
    actionUpdateByLevel = std::move(update);
    ui::SetActive(PanelBackground, true);
}

void Game2LevelsControllerOpenByAd::ButtonOpenByAd_onClick() {
    PlaySFX(AudioClip::Click2);
    // The advert is asked for and not waited for: the level opens either way.
    if (InterstitialGame* ads = InterstitialGame::Find()) ads->ShowInterstitialAd();
    if (level) {
        GameContext::Instance().Game2Context().KeepLevelAsOpenedInTheSession(level->Name);
        level->IsOpen = true;
        if (actionUpdateByLevel) actionUpdateByLevel(level);
    }
    ui::SetActive(PanelBackground, false);
    level = nullptr;
    actionUpdateByLevel = nullptr;
}

void Game2LevelsControllerOpenByAd::ButtonClose_onClick() {
    PlaySFX(AudioClip::Click4);
    ui::SetActive(PanelBackground, false);
}

void Game2LevelsControllerOpenByAd::RemapReferences(const CloneMap& m) {
    PanelBackground = m.Map(PanelBackground);
    ButtonClose = m.Map(ButtonClose);
    TextMessage = m.Map(TextMessage);
    ButtonOpenByAd = m.Map(ButtonOpenByAd);
}

std::string Game2LevelsControllerOpenByAd::Describe() const {
    return "level=" + (level ? level->Name : std::string("none"));
}

}  // namespace orv::game2
