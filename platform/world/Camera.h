// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/world/Layers.h"
#include "platform/world/Physics.h"

namespace orv {

// A texture that a camera draws into, made on the renderer when first used.
class RenderTexture {
public:
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // The back end's target; null when there is no renderer.
    TexturePtr texture();

    // The target that drawing and ReadPixels go to (null: the screen).
    static std::shared_ptr<RenderTexture> active();
    static void SetActive(std::shared_ptr<RenderTexture> rt);
    // RGBA8 pixels of the active target, rows from the top.
    static std::vector<uint8_t> ReadPixels();
    // A new texture with a copy of the active target's pixels.
    static TexturePtr ReadPixelsToTexture();

private:
    int width_ = 0, height_ = 0;
    TexturePtr texture_;
    Renderer* madeBy_ = nullptr;
};
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// Normalised rectangle of the output that a camera draws into, origin bottom left.
struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

// Looks along its object's forward (+Z), up along its up. Screen points are in the
// reference screen's units (720 x 1280, origin bottom left, y up, as Input::MousePosition);
// for a camera with a target texture, in the texture's pixels (origin bottom left).
class Camera : public ComponentT<Camera> {
public:
    Camera();
    Camera(const Camera&);
    Camera& operator=(const Camera&) = delete;
    ~Camera() override;
    const char* TypeName() const override { return "Camera"; }
    std::string Describe() const override;

    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees (perspective)
    float orthographicSize = 5.0f; // half the visible height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ViewportRect rect;
    // When set, a screen camera's viewport in canvas units instead of `rect`: x from the
    // left, top measured down from the canvas's top; on a canvas taller than 9:16 its top
    // moves down by topShare of the extra height and its height grows by growShare of it.
    // keepWidth: a grown viewport shows more above and below, not a larger picture.
    struct CanvasViewport {
        float x = 0, top = 0, width = 0, height = 0, topShare = 0, growShare = 0;
        bool keepWidth = false;
    };
    std::optional<CanvasViewport> canvasViewport;
    uint32_t cullingMask = Layers::Everything;
    float depth = 0.0f;            // screen cameras draw in increasing depth, then the canvas
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Hide what lies behind per pixel instead of by sorting whole triangles: exact for
    // crossing and long thin shapes, at the cost of drawing in software.
    bool depthTest = false;
    // Drawn as a still depth-tested picture (smooth, every frame the same) that is kept and
    // shown again until what the camera shows changes: for small views that seldom change,
    // so that no frame draws them again when only something beside them moves.
    bool keepPicture = false;
    Color backgroundColor = Color::RGB(0x1d2230);
    // Drawn only on request (Render) when set; otherwise every frame on the screen.
    RenderTexturePtr targetTexture;
    // Moves the picture within the viewport by this many screen points (x right, y up),
    // as a shifted lens does: what lies in front of what stays as it is.
    glm::vec2 lensShift{0.0f};
    // The main camera's tag.
    bool isMainCamera = false;

    // The first active camera tagged main, else the first active screen camera; null if none.
    static Camera* main();
    // Every live camera, in creation order.
    static const std::vector<Camera*>& All();

    // The output the camera draws into (reference screen or target texture) and its
    // viewport there, both in screen points.
    glm::vec2 OutputSize() const;
    Rect PixelRect() const;
    float aspect() const;

    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    // x, y: screen point; z: distance in front of the camera along its forward axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
    // Inverse of WorldToScreenPoint (z: distance in front of the camera).
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    // World to camera space: x right, y up, z forward.
    glm::mat4 WorldToCameraMatrix() const;
    // Camera space to clip space, the one projection that drawing and picking share;
    // the field of view is kept within 0.01..179 degrees.
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 LensShifted(const glm::mat4& projection) const;

    // Draws the scene once into targetTexture (nothing without one); keeps the active target.
    void Render();
    // Render, then a new texture with the result.
    TexturePtr RenderToTexture();
};

}  // namespace orv
