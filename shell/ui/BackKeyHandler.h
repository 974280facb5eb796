// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace orv {

// The Escape / Back key, as a player expects it on every screen: it closes a shown
// full-screen advert; else it clicks the ButtonClose of the top-most open panel
// (an active "PanelBackground"); else it clicks the screen's back button. Clicks go
// through the buttons themselves, so their sounds and checks are the usual ones.
// While the screen's lock overlay ("PanelLockOverlay") is up, the screen is finishing a
// step (judging, saving, the pause before an advert): the key waits for the lock to
// lift and acts then, unless the screen's step ended by showing an advert.
// F1 presses the screen's "ButtonHowToPlay", where it has one and no panel is up.
class BackKeyHandler : public ComponentT<BackKeyHandler> {
public:
    const char* TypeName() const override { return "BackKeyHandler"; }
    std::string Describe() const override;
    // The screen's back or close button; when unset, "PanelUp/ButtonClose".
    Button* backButton = nullptr;
    // When it has listeners, the screen's own back step instead of a back button
    // (the main menu asks before it quits).
    Event<> onBack;
    void Update() override;
    void References(orv::RefVisitor& visit) override { visit.Optional("backButton", backButton); }
    // What the key does; returns false when it found nothing to do.
    bool HandleBack();
    // The top-most shown panel of the scene, or null.
    static GameObject* TopOpenPanel();
    static bool Locked();

private:
    bool waiting_ = false;
};

}  // namespace orv
