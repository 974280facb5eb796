// SPDX-License-Identifier: MIT
#include "shell/menu/ExitQuestion.h"

#include "platform/core/Input.h"
#include "platform/ui/Focus.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/audio/GlobalManager.h"
#include "shell/ui/BackKeyHandler.h"
#include "shell/ui/Lookups.h"

namespace orv {

// Asks before the app ends: the back key opens the panel, and yes, clicked or given by Enter,
// plays the click and exits through GameContext. Enter goes through the button's own click, so
// both ways end in the same handler. The button and the back key are wired only if the scene has
// set them by then.
void ExitQuestion::WireButtons() {
    if (ButtonExitYes) ButtonExitYes->onClick.AddListener([this] { ButtonExitYes_onClick(); });
    if (BackKey) BackKey->onBack.AddListener([this] { ShowPanel(); });
}

void ExitQuestion::Update() {
    // Enter answers yes, unless the focus ring took it for another button.
    if (Shown() && (Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter")) && ButtonExitYes)
        ButtonExitYes->OnPointerClick(PointerEvent{});
}

void ExitQuestion::LocalizeUI() {
    if (TextMessage) TextMessage->SetText(ResMngr::SelectString("Exit the game?", "Das Spiel beenden?", "Выйти из игры?"));
    ui::SetCaption(ButtonExitYes, ResMngr::SelectString("Yes", "Ja", "Да"));
    ui::SetCaption(ButtonClose, ResMngr::SelectString("No", "Nein", "Нет"));
}

void ExitQuestion::ShowPanel() {
    // Captions are set at each opening, so a language switched since the last one is picked up.
    LocalizeUI();
    PanelController::ShowPanel();
    if (auto* focus = FocusSystem::Current()) focus->Focus(ButtonExitYes);
}

bool ExitQuestion::Shown() const { return PanelBackground && PanelBackground->activeInHierarchy(); }

void ExitQuestion::ButtonExitYes_onClick() {
    PlaySFX(AudioClip::Click1);
    GameContext::Instance().ExitApp();
}

void ExitQuestion::References(RefVisitor& visit) {
    // Without this call the visitor would miss what the base panel reports.
    PanelController::References(visit);
    visit("ButtonExitYes", ButtonExitYes);
    visit("TextMessage", TextMessage);
    visit("BackKey", BackKey);
}

}  // namespace orv
