// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace orv {

class Canvas;

// Lays out every canvas, draws it, and sends the pointer to the top-most raycast target.
class UISystem : public EngineSystem {
public:
    static constexpr float kDragThreshold = 12.0f;  // canvas units before a press becomes a drag
    // Seconds at rest after which the pictures of screens out of reach are given back.
    static constexpr double kGiveBackSeconds = 5.0;
    int Order() const override { return 100; }
    void HandleInput(const InputFrame& in) override;
    void PrepareFrame() override;
    bool CoversTarget(Renderer& r) const override;
    void Render(Renderer& r) override;
    void OnSceneUnload() override;
    void QueueAhead(Renderer& r) override;
    std::optional<PixelRect> DirtyRegion(Renderer& r) const override;
    bool PrepareAhead(Renderer& r, double budgetMs) override;
    bool PrepareShown(Renderer& r, double budgetMs) override;

    // Layout of every canvas, now.
    void Layout();
    // The top-most raycast target at a canvas point (what a tap there would hit).
    Graphic* HitTest(glm::vec2 canvasPoint);
    // Hash of what would be drawn; equal hashes mean an unchanged picture.
    uint64_t signature() const { return signature_; }
    uint64_t Signature() const override { return sharpened_ ? signature_ ^ (0x9e3779b97f4a7c15ULL * sharpened_) : signature_; }
    // While the window's size changes (and this long after), pictures not made at the new
    // size are drawn from one made at another, scaled; then the screen is drawn once sharp.
    static constexpr double kResizeRestSeconds = 0.15;
    // Output size used to pick text and picture resolutions (pixels).
    void SetOutputSize(int w, int h) { outW_ = w; outH_ = h; }

    struct Item {
        Graphic* graphic;
        glm::vec2 corners[4];   // canvas space: bottom-left, top-left, top-right, bottom-right
        int clip;               // index into clips_, -1 none
        float pixelScale;       // canvas units to output pixels, including the element's scale
    };
    // What is drawn, in drawing order, laid out now. Whole: also what lies inside elements
    // scrolled out of view (their contents are otherwise left out).
    const std::vector<Item>& BuildItems(bool whole = false) { Build(false, whole); return items_; }

    // A canvas box, empty until something is added.
    struct Box {
        glm::vec2 lo{1e30f}, hi{-1e30f};
        bool texts = false;  // a text lies in it
        bool Empty() const { return lo.x > hi.x; }
        void Add(glm::vec2 p) { lo = glm::min(lo, p); hi = glm::max(hi, p); }
        void Add(const Box& b) {
            texts = texts || b.texts;
            if (!b.Empty()) { lo = glm::min(lo, b.lo); hi = glm::max(hi, b.hi); }
        }
    };
    // How far outside its clip an element must lie before what it holds is left out
    // (texts and marks may reach a little past their rects).
    static constexpr float kHiddenMargin = 16.0f;

private:
    void Build(bool withSignature, bool whole = false);
    // Layers marked to fill the screen reach past the canvas to the screen's edges.
    void FillScreen();
    // A 2D affine map: canvas = x * local.x + y * local.y + t.
    struct Affine { glm::vec2 x{1, 0}, y{0, 1}, t{0, 0}; };
    // Lays out (and, unless layoutOnly, lists) a subtree; adds the canvas box of what it
    // covers to box.
    void Visit(GameObject* o, const Affine& parentWorld, const Rect& parentRect, int clip, bool layoutOnly, Box* box);
    bool skipHidden_ = false;
    void DrawImage(Renderer& r, const Item& it, const ScreenMapping& m);
    static glm::ivec2 PictureSize(const Item& it, const ScreenMapping& m);
    static bool Mirrored(const Item& it);
    static uint32_t TintOf(const Image& img);
    bool OutsideClip(const Item& it) const;
    Rect Bounds(const Item& it) const;
    // What the last drawn frame showed, to find what changed since.
    struct Drawn { Graphic* graphic; uint64_t hash; Rect bounds; bool line; };
    std::vector<uint64_t> itemHashes_;
    std::vector<Drawn> drawn_;
    std::vector<Rect> drawnClips_;
    bool drawnValid_ = false;
    void DrawText(Renderer& r, const Item& it, const ScreenMapping& m);
    // The text as drawn (size, colour); false when nothing of it shows.
    bool TextRequestOf(Renderer& r, const Item& it, const ScreenMapping& m, TextRequest& req, Color& col);
    // Every text's drawn size: its own best fit (measured again only when it changed),
    // then its group's smallest; and where its block lands.
    void FitTexts(Renderer& r);
    uint64_t fitPass_ = 0;
    bool textsLeft_ = false;  // while a new screen is made: texts not fitted yet
    PointerHandler* FindHandler(GameObject* from, bool (PointerHandler::*pred)() const) const;

    std::vector<Item> items_;
    std::vector<std::pair<int, GameObject*>> canvases_;
    // When the pictures of screens out of reach go (0: not due), on the game clock.
    double giveBackAt_ = 0;
    // The output size last drawn, when it last changed, and whether a frame since showed
    // pictures scaled (redrawn whole, sharp, once the size rests: sharpened_ counts those).
    int drawnW_ = 0, drawnH_ = 0;
    std::chrono::steady_clock::time_point resizedAt_{};
    bool scaledShown_ = false;
    uint64_t sharpened_ = 0;
    bool Resizing() const;
    void GiveBackAtRest();
    std::vector<Rect> clips_;   // canvas-space, axis aligned
    uint64_t signature_ = 0;
    bool built_ = false;
    int outW_ = 720, outH_ = 1280;

    // Pointer state.
    bool down_ = false;
    bool dragging_ = false;
    glm::vec2 pressPos_{0.0f};
    PointerHandler* clickTarget_ = nullptr;
    PointerHandler* dragTarget_ = nullptr;
    Component* clickComp_ = nullptr;
    Component* dragComp_ = nullptr;
};

}  // namespace orv
