#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace orv {

// The Escape / Back key, as a player expects it on every screen: it closes a shown
// full-screen advert; else it clicks the ButtonClose of the top-most open panel
// (an active "PanelBackground"); else it clicks the screen's back button. Clicks go
// through the buttons themselves, so their sounds and checks are the usual ones.
class BackKeyHandler : public ComponentT<BackKeyHandler> {
public:
    const char* TypeName() const override { return "BackKeyHandler"; }
    std::string Describe() const override;
    // The screen's back or close button; when unset, "PanelUp/ButtonClose".
    Button* backButton = nullptr;
    void Update() override;
    void RemapReferences(const CloneMap& m) override { backButton = m.Map(backButton); }
    // What the key does; returns false when it found nothing to do.
    bool HandleBack();
    // The top-most shown panel of the scene, or null.
    static GameObject* TopOpenPanel();
};

}  // namespace orv
