// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/core/Engine.h"

namespace orv {

class Camera;
class Collider;

// A component that hears about presses on its object's collider through the main camera.
// OnMouseDown: the press began on this collider (and not on the UI). OnMouseDrag: every
// frame after that while the pointer stays down (Input::PointerDelta() is this frame's
// movement). OnMouseUp: the pointer went up.
class ColliderPointerHandler {
public:
    virtual ~ColliderPointerHandler() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
};

// A camera's still picture, kept while what it shows (key) and where (clip) stay.
struct KeptPicture {
    const Camera* camera = nullptr;
    uint64_t key = 0;
    PixelRect clip;
    TexturePtr texture;
    bool waiting = false;  // shown by the GPU's picture until it is made
};

// The 3D world in the frame: sends presses to colliders, draws the screen cameras by
// depth before the canvas (Order 50, below the UI's 100).
class WorldSystem : public EngineSystem {
public:
    int Order() const override { return 50; }
    void HandleInput(const InputFrame& in) override;
    void PrepareFrame() override;
    void Render(Renderer& r) override;
    void OnSceneUnload() override;
    uint64_t Signature() const override { return signature_; }
    std::optional<PixelRect> DirtyRegion(Renderer& r) const override;
    bool CoversTarget(Renderer& r) const override;

    // The collider that the current press began on (null when none).
    Collider* pressedCollider() const { return pressed_; }

    // Seconds without motion before a moving view is drawn smooth again.
    static constexpr double kSettleSeconds = 0.1;
    // A frame's share of drawing a smooth picture in steps (see DrawCameraInSteps).
    static constexpr double kSmoothStepSeconds = 0.003;
    // Whether the views are in motion (drawn with one sample a pixel).
    bool moving() const { return moving_; }
    // How many pictures of cameras that keep theirs have been drawn: one per change of what
    // such a camera shows.
    int keptPicturesDrawn() const { return keptDrawn_; }
    // On one thread a frame makes at most one kept picture, and none in the frame the main
    // view starts its smooth picture; the GPU's picture (where there is one) shows meanwhile.
    void SetSpreadKeptPictures(bool on) { spreadKept_ = on; }

private:
    uint64_t signature_ = 0, ids_ = 0, pose_ = 0;  // ids_, pose_: of what the depth views show
    bool moving_ = false;
    double movedAt_ = 0.0;
    bool smoothPending_ = false;
    uint64_t smoothSteps_ = 0;
    // Per screen camera: what changes its whole viewport (look), what it shows (content)
    // and, once drawn, where that lies; for this frame and for the last drawn one.
    struct Shown {
        Camera* camera;
        uint64_t look, content;
        PixelRect bounds;
        uint64_t still = 0;  // the content without the steps of a smooth picture under way
    };
    std::vector<Shown> frame_, drawn_;
    std::vector<KeptPicture> kept_;
    int keptDrawn_ = 0;
    bool spreadKept_ = DefaultSpreadKept();
    static bool DefaultSpreadKept();
    // Working memory of every frame, kept: each object's hash by layer, the cameras, a line.
    struct Part {
        uint32_t layerBit;
        uint64_t h;         // all of it
        uint64_t id, pose;  // which object, where
    };
    std::vector<Part> parts_;
    std::vector<Camera*> cameras_;
    std::vector<glm::vec3> points_;
    uint64_t canvasLines_ = 0, drawnCanvasLines_ = 0;
    bool drawnValid_ = false;
    Collider* pressed_ = nullptr;
    std::unordered_set<const void*> warnedLines_;
    bool down_ = false;
};

// Draws one camera into the renderer's current target; `moving`: a depth-tested view
// takes one sample a pixel instead of four (a figure in motion needs no smooth edges).
void DrawCamera(Renderer& r, const Camera& cam, bool moving = false);
// The same at rest on a renderer with a GPU depth test: the smooth picture of what the
// camera shows (`still`, its hash) is drawn tiles at a time for about `sliceSeconds` a call,
// the GPU's picture in motion shown meanwhile, and then kept while `still` stays. True
// while tiles are left.
bool DrawCameraInSteps(Renderer& r, const Camera& cam, uint64_t still, double sliceSeconds);

// The projected centre of a 3D object (its mesh bounds, else its position) in screen
// points, through the first screen camera (the main one first) whose culling mask has
// the object's layer and whose viewport shows that point. False when none shows it.
bool ScreenPointOfObject(GameObject* obj, glm::vec2& out);

}  // namespace orv
