// SPDX-License-Identifier: MIT
#include "shell/ui/BackKeyHandler.h"

#include <algorithm>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/services/Ads.h"
#include "platform/ui/Canvas.h"
#include "shell/AppSettings.h"
#include "shell/GameContext.h"
#include "shell/audio/GlobalManager.h"

namespace orv {
namespace {

bool Press(Button* b) {
    if (!b || !b->IsActiveAndEnabled() || !b->interactable()) return false;
    b->OnPointerClick(PointerEvent{});
    return true;
}

}  // namespace

void BackKeyHandler::Update() {
    bool pressed = Input::GetKeyDown("Escape");
    // Nothing pressed and nothing held back: the screen is not searched (a search of a
    // big screen every frame costs more than the rest of a resting frame).
    if (!pressed && !waiting_ && !Input::GetKeyDown("F1")) return;
    // A scene load is already on its way.
    if (Engine* e = Engine::Current(); e && !e->pendingScene().empty()) return;
    if (Locked()) {
        waiting_ = waiting_ || pressed;
        return;
    }
    if (waiting_) {
        waiting_ = false;
        // The advert is the screen's own next step; the key came before it.
        if (!ads::MobileAds::IsShowingFullScreen()) pressed = true;
    }
    if (pressed) HandleBack();
    // F1: the screen's "How to play", unless a panel is already up.
    if (Input::GetKeyDown("F1") && !TopOpenPanel()) {
        if (GameObject* help = GameObject::Find("ButtonHowToPlay")) {
            Press(help->GetComponent<Button>());
        } else if (Engine* e = Engine::Current()) {
            for (const auto& h : AppSettings::kHelpPages)
                if (e->sceneName() == h.scene) {
                    PlaySFX(AudioClip::Click1);
                    GameContext::OpenAppPage(h.page);
                }
        }
    }
}

bool BackKeyHandler::Locked() {
    GameObject* lock = GameObject::Find("PanelLockOverlay");
    return lock && lock->activeInHierarchy() && !lock->destroyed();
}

GameObject* BackKeyHandler::TopOpenPanel() {
    // Canvases draw by sorting order, and inside one canvas later objects draw on top.
    std::vector<std::pair<int, GameObject*>> canvases;
    for (GameObject* r : SceneRoots())
        if (auto* c = r->GetComponent<Canvas>(); c && r->activeSelf() && !r->destroyed()) canvases.push_back({c->sortingOrder, r});
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    GameObject* top = nullptr;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        if (o->name() == "PanelBackground") top = o;
        for (auto& ch : o->children())
            if (ch->activeSelf() && !ch->destroyed()) walk(ch.get());
    };
    for (auto& [order, root] : canvases) walk(root);
    return top;
}

bool BackKeyHandler::HandleBack() {
    if (ads::MobileAds::IsShowingFullScreen()) {
        ads::MobileAds::CloseFullScreen();
        return true;
    }
    if (GameObject* panel = TopOpenPanel()) {
        GameObject* close = panel->FindDescendant("ButtonClose");
        if (!close && panel->parent()) close = panel->parent()->FindDescendant("ButtonClose");
        // A panel without a close button keeps the key: what lies below it is not for now.
        return close && Press(close->GetComponent<Button>());
    }
    if (onBack.Count() > 0) {
        Guarded("Back", [this] { onBack.Invoke(); });
        return true;
    }
    Button* back = backButton;
    if (!back)
        if (GameObject* o = GameObject::Find("PanelUp/ButtonClose")) back = o->GetComponent<Button>();
    return Press(back);
}

std::string BackKeyHandler::Describe() const {
    return "back=" + (backButton ? backButton->gameObject()->name() : std::string("PanelUp/ButtonClose")) +
           (waiting_ ? " waiting=yes" : "");
}

}  // namespace orv
