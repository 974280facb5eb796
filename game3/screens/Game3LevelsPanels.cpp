#include "game3/screens/Game3LevelsPanels.h"

#include "game3/model/Game3Context.h"
#include "game3/screens/Game3Ui.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/ads/InterstitialGame.h"
#include "shell/audio/GlobalManager.h"

namespace orv::game3 {

using namespace orv;

namespace {

void ShowAdvert() {
    if (InterstitialGame* ads = InterstitialGame::Find()) ads->ShowInterstitialAd();
}

}  // namespace

// ---- how to play ----

void Game3LevelsControllerHowToPlay::Start() {
    ui::SetActive(PanelBackground, false);
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { ButtonClose_onClick(); });
    LocalizeUI();
}

void Game3LevelsControllerHowToPlay::LocalizeUI() {
    ui::SetText(TextTitle, ResMngr::SelectString("How to play", "Spielanleitung", "Как играть"));
    ui::SetText(
        TextBlock1,
        ResMngr::SelectString(
            "The fly moves through the cells of the grid in the indicated directions, but we cannot see it at this "
            "time. You must mentally imagine and trace where the fly will be at the end of its journey. \r\n\r\nThe "
            "task gets progressively more difficult - the path gets longer and the time to think about it gets shorter.",
            "Die Fliege bewegt sich durch die Zellen des Feldes in die angegebenen Richtungen, aber wir können sie zu "
            "diesem Zeitpunkt nicht sehen. Sie müssen sich im Kopf vorstellen und verfolgen, wo die Fliege am Ende "
            "ihrer Reise landen wird. \r\n\r\nDie Aufgabe wird allmählich schwieriger - der Weg wird länger und die "
            "Zeit zum Nachdenken wird kürzer.",
            "Муха перемещается по клеткам сетки в указанных направлениях, но нам она в это время не видна. "
            "Необходимо мысленно представить и проследить, где окажется муха по окончании своего пути. \r\n\r\nЗадача "
            "постепенно усложняется – путь становится длинее, а время на обдумывание сокращается."));
}

void Game3LevelsControllerHowToPlay::ShowPanel() { ui::SetActive(PanelBackground, true); }

void Game3LevelsControllerHowToPlay::ButtonClose_onClick() {
    PlaySFX(AudioClip::Click4);
    ui::SetActive(PanelBackground, false);
}

void Game3LevelsControllerHowToPlay::RemapReferences(const CloneMap& m) {
    PanelBackground = m.Map(PanelBackground);
    ButtonClose = m.Map(ButtonClose);
    TextTitle = m.Map(TextTitle);
    TextBlock1 = m.Map(TextBlock1);
}

// ---- open a closed level by advert ----

void Game3LevelsControllerOpenByAd::Start() {
    ui::SetActive(PanelBackground, false);
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { ButtonClose_onClick(); });
    if (ButtonOpenByAd) ButtonOpenByAd->onClick.AddListener([this] { ButtonOpenByAd_onClick(); });
    LocalizeUI();
}

void Game3LevelsControllerOpenByAd::LocalizeUI() {
    ui::SetCaption(ButtonOpenByAd, ResMngr::SelectString("Open level", "Level öffnen", "Открыть уровень"));
    ui::SetText(TextMessage,
                ResMngr::SelectString(
                    "The level is closed.\r\n\r\nYou need to complete the previous tasks.\r\n\r\nOr You can open the "
                    "level for this session by watching the adverts.",
                    "Das Level ist geschlossen.\r\n\r\nSie müssen die vorherigen Aufgaben erledigen.\r\n\r\nOder Sie "
                    "können das Level für diese Sitzung öffnen, indem Sie sich eine Werbung ansehen.",
                    "Уровень недоступен.\r\n\r\nВам необходимо выполнить предыдущие задания.\r\n\r\nИли Вы можете "
                    "открыть уровень для этой сессии посмотрев рекламу."));
}

void Game3LevelsControllerOpenByAd::ShowPanel(Game3LevelData& lvl, std::function<void(const Game3LevelData&)> action) {
    level = &lvl;
    actionUpdateByLevel = std::move(action);
    ui::SetActive(PanelBackground, true);
}

void Game3LevelsControllerOpenByAd::ButtonOpenByAd_onClick() {
    PlaySFX(AudioClip::Click2);
    // The level opens whether or not an advert was ready, for the rest of the run only.
    ShowAdvert();
    if (level) {
        GameContext::Instance().Game3Context().ListOfOpenedByAdsLevels.push_back(level->LevelNr);
        level->IsOpen = true;
        if (actionUpdateByLevel) actionUpdateByLevel(*level);
    }
    ui::SetActive(PanelBackground, false);
    level = nullptr;
    actionUpdateByLevel = nullptr;
}

void Game3LevelsControllerOpenByAd::ButtonClose_onClick() {
    PlaySFX(AudioClip::Click4);
    ui::SetActive(PanelBackground, false);
}

std::string Game3LevelsControllerOpenByAd::Describe() const {
    return "level=" + (level ? std::to_string(level->LevelNr) : std::string("none"));
}

void Game3LevelsControllerOpenByAd::RemapReferences(const CloneMap& m) {
    PanelBackground = m.Map(PanelBackground);
    ButtonClose = m.Map(ButtonClose);
    TextMessage = m.Map(TextMessage);
    ButtonOpenByAd = m.Map(ButtonOpenByAd);
    level = nullptr;
    actionUpdateByLevel = nullptr;
}

// ---- support ----

void Game3LevelsControllerSupport::Start() {
    ui::SetActive(PanelBackground, false);
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { ButtonClose_onClick(); });
    if (ButtonOpenByAd) ButtonOpenByAd->onClick.AddListener([this] { ButtonOpenByAd_onClick(); });
    LocalizeUI();
}

void Game3LevelsControllerSupport::LocalizeUI() {
    ui::SetCaption(ButtonOpenByAd, ResMngr::SelectString("Show Ad", "Werbung anzeigen", "Показать рекламу"));
    ui::SetText(TextMessage,
                ResMngr::SelectString(
                    "Support us!\r\n\r\nWe do not take money for using the program and earn only on built-in "
                    "advertising.\r\n\r\nSupport us by viewing ads by clicking on the button below.",
                    "Unterstütze uns!\r\n\r\nWir nehmen kein Geld für die Nutzung des Programms und verdienen nur an "
                    "eingebauter Werbung.\r\n\r\nUnterstützen Sie uns, indem Sie Anzeigen ansehen, indem Sie auf die "
                    "Schaltfläche unten klicken.",
                    "Поддержите нас!\r\n\r\nМы не берем денег за использование программы и зарабатываем исключительно "
                    "на встроенной рекламе.\r\n\r\nПоддержите нас тем, что вы просмотрите рекламу, нажав на нижнюю "
                    "кнопку."));
}

void Game3LevelsControllerSupport::ShowPanel() { ui::SetActive(PanelBackground, true); }

void Game3LevelsControllerSupport::ButtonOpenByAd_onClick() {
    PlaySFX(AudioClip::Click2);
    ShowAdvert();
    ui::SetActive(PanelBackground, false);
}

void Game3LevelsControllerSupport::ButtonClose_onClick() {
    PlaySFX(AudioClip::Click4);
    ui::SetActive(PanelBackground, false);
}

void Game3LevelsControllerSupport::RemapReferences(const CloneMap& m) {
    PanelBackground = m.Map(PanelBackground);
    ButtonClose = m.Map(ButtonClose);
    TextMessage = m.Map(TextMessage);
    ButtonOpenByAd = m.Map(ButtonOpenByAd);
}

}  // namespace orv::game3
