// SPDX-License-Identifier: MIT
#include "shell/menu/MainController.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Graphic.h"
#include "shell/GameContext.h"
#include "shell/menu/ExitQuestion.h"
#include "shell/ResMngr.h"
#include "shell/audio/GlobalManager.h"
#include "shell/menu/MessageController.h"
#include "shell/settings/SettingsController.h"
#include "shell/ui/ImageFillAmounts.h"

namespace orv {
namespace {

// Runs the main menu: Start wires the buttons, writes the captions and starts the accent sweep,
// while Update watches for the taps that switch the language. The click handlers play a sound,
// then load a scene, leave the app or open a panel. Panels and the title are looked up by object
// name at the moment of use, so these names must agree with the scene's, and an absent one is
// passed over. LocalizeUI can be run again at any time and is repeated after each language switch.
void SetCaption(Button* b, const std::string& text) {
    if (!b) return;
    GameObject* o = b->gameObject();
    Text* t = nullptr;
    if (GameObject* c = o->FindChild("Text")) t = c->GetComponent<Text>();
    // Reached when there is no child "Text", or when that child carries no Text component.
    if (!t) t = o->GetComponentInChildren<Text>(true);
    if (t) t->SetText(text);
}

// The listener keeps the bare controller pointer, so the controller must still exist whenever the
// button can be clicked.
void Listen(Button* b, MainController* self, void (MainController::*handler)()) {
    if (b) b->onClick.AddListener([self, handler] { (self->*handler)(); });
}

}  // namespace

void MainController::Start() {
    Listen(ButtonGame1, this, &MainController::ButtonGame1_onClick);
    Listen(ButtonGame2, this, &MainController::ButtonGame2_onClick);
    Listen(ButtonGame3, this, &MainController::ButtonGame3_onClick);
    Listen(ButtonMoreGames, this, &MainController::ButtonMoreGames_onClick);
    Listen(ButtonSettings, this, &MainController::ButtonSettings_onClick);
    Listen(ButtonExit, this, &MainController::ButtonExit_onClick);
    LocalizeUI();
    // A keyboard player coming back from a game finds the ring on that game.
    if (Engine* e = Engine::Current(); e && FocusSystem::Current()) {
        const std::string& from = e->previousSceneName();
        // rfind with position 0 tests the start of the name only: "Game2Levels" would give
        // ButtonGame2, while an empty name or one starting otherwise gives null and leaves the
        // focus alone.
        Button* game = from.rfind("Game1", 0) == 0 ? ButtonGame1 : from.rfind("Game2", 0) == 0 ? ButtonGame2
                     : from.rfind("Game3", 0) == 0 ? ButtonGame3 : nullptr;
        if (game) FocusSystem::Current()->Prefer(game);
    }
    // SweepAccent uses AccentBar unchecked, so it is started only when there is one.
    if (AccentBar) StartRoutine(SweepAccent());
}

Routine MainController::SweepAccent() {
    const float duration = 0.6f;
    float t0 = Time::time();
    for (;;) {
        // Progress comes from elapsed time, not from a count of frames. After 0.3 s k is 0.5 and v
        // is 0.75, so the bar has covered three quarters of its range at half time. The cap at 1
        // keeps a late frame from overshooting.
        float k = std::min(1.0f, (Time::time() - t0) / duration);
        // Eases out: fast at first, settling at the end.
        float v = 1.0f - (1.0f - k) * (1.0f - k);
        AccentBar->UpdateBar(AccentBar->minValue + v * (AccentBar->maxValue - AccentBar->minValue));
        // Tested after the update, so the bar gets its exact end value before the routine
        // finishes.
        if (k >= 1.0f) break;
        co_await NextFrame();
    }
}

void MainController::Update() {
    if (!Input::GetMouseButtonDown()) return;
    float t = Time::time();
    if (t - lastClickTime1 < DBL_CLICK_TIME) {
        if (t - lastClickTime2 < DBL_CLICK_TIME) {
            ResMngr::SwitchSessionLang();
            LocalizeUI();
        }
        // Set only by a tap that closely follows another, so it marks the last quick pair, not the
        // last tap.
        lastClickTime2 = t;
    }
    lastClickTime1 = t;
}

void MainController::LocalizeUI() {
    if (GameObject* o = GameObject::Find("PanelUp/TextGameTitle"))
        if (auto* t = o->GetComponent<Text>()) t->SetText(ResMngr::GameName());
    SetCaption(ButtonGame1, ResMngr::Game1Name());
    SetCaption(ButtonGame2, ResMngr::Game2Name());
    SetCaption(ButtonGame3, ResMngr::Game3Name());
    SetCaption(ButtonMoreGames, ResMngr::SelectString("More Games", "Mehr Spiele", "Другие игры"));
    SetCaption(ButtonSettings, ResMngr::SelectString("Settings", "Einstellungen", "Настройки"));
    SetCaption(ButtonExit, ResMngr::SelectString("Exit Game", "Spiel verlassen", "Выйти из игры"));
    // The settings panel belongs to this screen and follows a switch at once.
    if (GameObject* s = GameObject::Find("GOControllerSettings"))
        if (auto* c = s->GetComponent<SettingsController>()) c->LocalizeUI();
}

void MainController::ButtonGame1_onClick() {
    PlaySFX(AudioClip::Click1);
    GameContext::Instance().LoadSceneGame1Levels();
}

void MainController::ButtonGame2_onClick() {
    PlaySFX(AudioClip::Click1);
    GameContext::Instance().LoadSceneGame2Levels();
}

void MainController::ButtonGame3_onClick() {
    PlaySFX(AudioClip::Click1);
    GameContext::Instance().LoadSceneGame3Levels();
}

void MainController::ButtonMoreGames_onClick() {
    PlaySFX(AudioClip::Click1);
    GameObject* o = GameObject::Find("GOControllerMoreGames");
    auto* m = o ? o->GetComponent<MessageController>() : nullptr;
    if (!m) return;
    m->SetText(ResMngr::SelectString(
        "In the near future, we plan to release other games related to spatial thinking.\r\n\r\nStay tuned for more updates ...",
        "In naher Zukunft planen wir die Veröffentlichung weiterer Spiele zum Thema räumliches Denken.\r\n\r\nBleiben Sie auf dem Laufenden für weitere Updates ...",
        "В ближайшее время мы планируем выпустить другие игры, связанные с пространственным мышлением.\r\n\r\nСледите за обновлениями ..."));
    m->ShowPanel();
}

void MainController::ButtonSettings_onClick() {
    PlaySFX(AudioClip::Click1);
    GameObject* o = GameObject::Find("GOControllerSettings");
    if (auto* s = o ? o->GetComponent<SettingsController>() : nullptr) s->ShowPanel();
}

void MainController::ButtonExit_onClick() {
    PlaySFX(AudioClip::Click1);
#ifdef __EMSCRIPTEN__
    // In a browser leaving ends the page: asked first, as Escape does.
    GameObject* o = GameObject::Find("GOControllerExitQuestion");
    // With a question in the scene, leaving is up to its yes button; without one, control falls
    // through to ExitApp below.
    if (auto* q = o ? o->GetComponent<ExitQuestion>() : nullptr) {
        q->ShowPanel();
        return;
    }
#endif
    GameContext::Instance().ExitApp();
}

void MainController::References(RefVisitor& visit) {
    visit("ButtonGame1", ButtonGame1);
    visit("ButtonGame2", ButtonGame2);
    visit("ButtonGame3", ButtonGame3);
    visit("ButtonMoreGames", ButtonMoreGames);
    visit("ButtonSettings", ButtonSettings);
    visit("ButtonExit", ButtonExit);
    visit("AccentBar", AccentBar);
}

std::string MainController::Describe() const {
    char buf[96];
    // snprintf stops at the size of the buffer, so even a huge time value is cut short, not
    // written past the end.
    std::snprintf(buf, sizeof buf, "lastClickTime1=%.3f lastClickTime2=%.3f", lastClickTime1, lastClickTime2);
    return buf;
}

}  // namespace orv
