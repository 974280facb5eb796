// SPDX-License-Identifier: MIT
#include "shell/ui/Panels.h"

#include "shell/ResMngr.h"
#include "shell/ads/InterstitialGame.h"
#include "shell/audio/GlobalManager.h"
#include "shell/ui/Lookups.h"

namespace orv {

// Holds the behaviour the games' panels inherit. The base Start hides the background, wires the
// close button, and then lets the derived class wire its own buttons and write its texts through
// WireButtons and LocalizeUI. Texts are chosen by ResMngr at the moment they are written, so
// labels already filled keep their language until LocalizeUI runs again. The open-by-advert panel
// leaves the opening and forgetting of the offered level to its subclass.
std::string LocalText::Select() const { return ResMngr::SelectString(en, de, ru); }

std::string HowToPlayTitle() { return ResMngr::SelectString("How to play", "Spielanleitung", "Как играть"); }

std::string LevelClosedMessage() {
    return ResMngr::SelectString(
        "The level is closed.\r\n\r\nYou need to complete the previous tasks.\r\n\r\nOr You can open the level for "
        "this session by watching the adverts.",
        "Das Level ist geschlossen.\r\n\r\nSie müssen die vorherigen Aufgaben erledigen.\r\n\r\nOder Sie können das "
        "Level für diese Sitzung öffnen, indem Sie sich eine Werbung ansehen.",
        "Уровень недоступен.\r\n\r\nВам необходимо выполнить предыдущие задания.\r\n\r\nИли Вы можете открыть "
        "уровень для этой сессии посмотрев рекламу.");
}

// ---- any panel ----

void PanelController::Start() {
    HidePanel();
    // A panel may have no close button. The listener captures this, so the panel must live as long
    // as the button can be clicked.
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { ButtonClose_onClick(); });
    WireButtons();
    LocalizeUI();
}

void PanelController::ShowPanel() { ui::SetActive(PanelBackground, true); }

void PanelController::HidePanel() { ui::SetActive(PanelBackground, false); }

void PanelController::ButtonClose_onClick() {
    PlaySFX(AudioClip::Click4);
    HidePanel();
}

void PanelController::References(RefVisitor& visit) {
    visit("PanelBackground", PanelBackground);
    visit("ButtonClose", ButtonClose);
}

// ---- how to play ----

void HowToPlayPanel::LocalizeUI() {
    ui::SetText(TextTitle, HowToPlayTitle());
    ui::SetText(RulesLabel(), RulesText().Select());
}

void HowToPlayPanel::References(RefVisitor& visit) {
    // This override replaces the base's, so without the call PanelBackground and ButtonClose would
    // not be visited.
    PanelController::References(visit);
    visit("TextTitle", TextTitle);
}

// ---- open by advert ----

void OpenByAdvertPanel::WireButtons() {
    if (ButtonOpenByAd) ButtonOpenByAd->onClick.AddListener([this] { ButtonOpenByAd_onClick(); });
}

void OpenByAdvertPanel::LocalizeUI() {
    ui::SetFirstLabel(ButtonOpenByAd, OpenCaption().Select());
    ui::SetText(TextMessage, LevelClosedMessage());
}

void OpenByAdvertPanel::ButtonOpenByAd_onClick() {
    PlaySFX(AudioClip::Click2);
    ShowFullScreenAdvert();
    // Opening comes before forgetting because the subclass still needs the offer to know which
    // level to open.
    OpenOffered();
    HidePanel();
    ForgetOffered();
}

void OpenByAdvertPanel::References(RefVisitor& visit) {
    PanelController::References(visit);
    visit("TextMessage", TextMessage);
    visit("ButtonOpenByAd", ButtonOpenByAd);
}

}  // namespace orv
