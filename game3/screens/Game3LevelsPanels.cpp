// SPDX-License-Identifier: MIT
#include "game3/screens/Game3LevelsPanels.h"

#include "game3/model/Game3Context.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/ads/InterstitialGame.h"
#include "shell/audio/GlobalManager.h"
#include "shell/ui/Lookups.h"

namespace orv::game3 {

// ---- how to play ----

LocalText Game3LevelsControllerHowToPlay::RulesText() const {
    // The order is English, German, Russian, as in the SelectString calls. The blank line between
    // the two paragraphs is part of each text.
    return {"The fly moves through the cells of the grid in the indicated directions, but we cannot see it at this "
            "time. You must mentally imagine and trace where the fly will be at the end of its journey. \r\n\r\nThe "
            "task gets progressively more difficult - the path gets longer and the time to think about it gets shorter.",
            "Die Fliege bewegt sich durch die Zellen des Feldes in die angegebenen Richtungen, aber wir können sie zu "
            "diesem Zeitpunkt nicht sehen. Sie müssen sich im Kopf vorstellen und verfolgen, wo die Fliege am Ende "
            "ihrer Reise landen wird. \r\n\r\nDie Aufgabe wird allmählich schwieriger - der Weg wird länger und die "
            "Zeit zum Nachdenken wird kürzer.",
            "Муха перемещается по клеткам сетки в указанных направлениях, но нам она в это время не видна. "
            "Необходимо мысленно представить и проследить, где окажется муха по окончании своего пути. \r\n\r\nЗадача "
            "постепенно усложняется – путь становится длинее, а время на обдумывание сокращается."};
}

// TextBlock1 is also the label RulesLabel hands to the base class for the rules.
void Game3LevelsControllerHowToPlay::References(RefVisitor& visit) {
    HowToPlayPanel::References(visit);
    visit("TextBlock1", TextBlock1);
}

// ---- open a closed level by advert ----

void Game3LevelsControllerOpenByAd::ShowPanel(Game3LevelData& lvl, std::function<void(const Game3LevelData&)> action) {
    // Keeps the address of the caller's entry, not a copy, so that OpenOffered changes the
    // selection screen's own list. The entry must therefore stay alive and in place while the
    // offer stands; a vector that grows and reallocates would leave this pointer dangling.
    level = &lvl;
    actionUpdateByLevel = std::move(action);
    PanelController::ShowPanel();
}

// The level opens whether or not an advert was ready, for the rest of the run only.
void Game3LevelsControllerOpenByAd::OpenOffered() {
    // Without an offer, as after ForgetOffered, there is nothing to open.
    if (!level) return;
    // The number goes into the game context, which does not belong to this panel or to the entry,
    // while IsOpen below changes the entry on display. Both are needed: one for lists built later
    // in the run, the other for the list now shown.
    GameContext::Instance().Game3Context().ListOfOpenedByAdsLevels.push_back(level->LevelNr);
    level->IsOpen = true;
    // Called last, so that the refresh sees the entry already open.
    if (actionUpdateByLevel) actionUpdateByLevel(*level);
}

// The level and its action belong to the same offer and are dropped together, so no later call can
// pair an old action with another level. Until the next ShowPanel, OpenOffered then does nothing.
void Game3LevelsControllerOpenByAd::ForgetOffered() {
    level = nullptr;
    actionUpdateByLevel = nullptr;
}

// Gives for example "level=7", or "level=none" when no offer stands.
std::string Game3LevelsControllerOpenByAd::Describe() const {
    return "level=" + (level ? std::to_string(level->LevelNr) : std::string("none"));
}

// A clone starts without an offer; otherwise it could open a level, and run an action, that were
// handed to the panel it was copied from.
void Game3LevelsControllerOpenByAd::OnCloned() {
    ForgetOffered();
}

// ---- support ----

void Game3LevelsControllerSupport::WireButtons() {
    if (ButtonOpenByAd) ButtonOpenByAd->onClick.AddListener([this] { ButtonOpenByAd_onClick(); });
}

void Game3LevelsControllerSupport::LocalizeUI() {
    ui::SetFirstLabel(ButtonOpenByAd, ResMngr::SelectString("Show Ad", "Werbung anzeigen", "Показать рекламу"));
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

// Opens no level and reads no result from the advert call, so the panel closes in the same way
// whether or not an advert appeared.
void Game3LevelsControllerSupport::ButtonOpenByAd_onClick() {
    PlaySFX(AudioClip::Click2);
    ShowFullScreenAdvert();
    HidePanel();
}

// Adds this panel's label and button to the references of the base class.
void Game3LevelsControllerSupport::References(RefVisitor& visit) {
    PanelController::References(visit);
    visit("TextMessage", TextMessage);
    visit("ButtonOpenByAd", ButtonOpenByAd);
}

}  // namespace orv::game3
