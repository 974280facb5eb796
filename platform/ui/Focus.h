// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Widgets.h"

namespace orv {

// Keyboard play: a focus ring over the interactable buttons of the top-most layer.
// The top-most layer is what lies above the last full-screen tap target (an open
// panel's backdrop, a lock overlay), so the ring never reaches a button a tap could
// not reach either. Tab / Shift+Tab go through them in reading order; arrow keys move
// between the buttons of one list or grid (siblings under a layout group); Enter or
// Space press the focused button, through the button itself (its sound, its checks).
// The ring shows from the first Tab or arrow key and hides when the pointer is used.
// Where it lands on a new screen or layer: the button the screen prefers, else the
// best-ranked FocusFirst, else the first button that is not a back button; back
// there again when the button it left is still on offer at that rank.
class FocusFirst : public ComponentT<FocusFirst> {
public:
    const char* TypeName() const override { return "FocusFirst"; }
    bool HasUpdate() const override { return false; }
    int rank = 0;  // lower lands first
};

// Buttons of one column outside a layout group (the menu) that the arrow keys walk
// through like a list.
class FocusArrows : public ComponentT<FocusArrows> {
public:
    const char* TypeName() const override { return "FocusArrows"; }
    bool HasUpdate() const override { return false; }
};

// Marks `b` as where the ring lands first (lower rank first).
inline void FocusFirstOn(Button* b, int rank = 0) {
    if (b) b->gameObject()->AddComponent<FocusFirst>()->rank = rank;
}

class FocusSystem : public EngineSystem {
public:
    int Order() const override { return 110; }  // after the UI: drawn over the canvases
    void HandleInput(const InputFrame& in) override;
    void PrepareFrame() override;
    void Render(Renderer& r) override;
    void OnSceneUnload() override;
    uint64_t Signature() const override { return signature_; }

    // The button under the ring, or null when the ring is hidden.
    Button* focused() const { return shown_ ? focused_ : nullptr; }
    // Moves the ring to `b` if the ring is showing (a panel that opens puts it on its
    // main button).
    void Focus(Button* b);
    // The button the ring lands on in this scene while it is on offer (the menu: the
    // game the player came from). Dropped when the scene unloads.
    void Prefer(Button* b);
    // Hides the ring (another keyboard cursor took the keys), as the pointer does.
    void Hide();
    // The system of the running engine, or null.
    static FocusSystem* Current();

    // The shared look of the ring (set by the app's style).
    static void SetRingStyle(const Color& color, const Color& edge, float width, float gap);

    struct Candidate {
        Button* button;
        glm::vec2 corners[4];  // canvas space, as the UI draws them
        glm::vec2 center;
        glm::vec2 group;       // where its block sits in reading order: its list's viewport, or itself
        float radius = 0.0f;   // its face's corner radius, canvas units
    };
    // The buttons the ring may visit now, in reading order.
    // Whole: also the buttons inside list entries scrolled out of view.
    std::vector<Candidate> Candidates(bool whole = true) const;

private:
    bool Valid(const std::vector<Candidate>& c) const;
    size_t Landing(const std::vector<Candidate>& c) const;
    int Rank(const Button* b) const;
    void MoveTo(const Candidate& c);
    void Step(int dir);
    bool Arrow(glm::vec2 dir);

    Button* focused_ = nullptr;
    Component* focusedComp_ = nullptr;
    Button* preferred_ = nullptr;
    Component* preferredComp_ = nullptr;
    Button* left_ = nullptr;  // where the ring was before its layer went away
    Component* leftComp_ = nullptr;
    bool shown_ = false;
    float ringRadius_ = 0.0f;
    uint64_t signature_ = 0;
    glm::vec2 ring_[4]{};
};

}  // namespace orv
