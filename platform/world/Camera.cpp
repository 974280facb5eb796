// SPDX-License-Identifier: MIT
#include "platform/world/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_projection.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/world/WorldSystem.h"

namespace orv {
namespace {
// Keeps the list of living cameras and turns their settings into matrices, screen points and
// pictures in a render texture. The mappings share one chain: the output size gives the viewport
// box, the box gives the aspect, and the projection is built from both, so points go to the screen
// and back by the same numbers. Drawing into a texture works around one shared active target,
// which is put back afterwards. The renderer is looked up at each use and may be absent.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> c;
    return c;
}
RenderTexturePtr& Active() {
    static RenderTexturePtr a;
    return a;
}
Renderer* CurrentRenderer() {
    Engine* e = Engine::Current();
    return e ? e->renderer() : nullptr;
}
}  // namespace

// ---- RenderTexture ----

RenderTexturePtr RenderTexture::Create(int width, int height) {
    auto rt = std::make_shared<RenderTexture>();
    // A zero or negative size becomes one pixel.
    rt->width_ = std::max(width, 1);
    rt->height_ = std::max(height, 1);
    return rt;
}

TexturePtr RenderTexture::texture() {
    Renderer* r = CurrentRenderer();
    if (!r) return nullptr;
    // Made on first use, and again when the current renderer is not the one that made it.
    if (!texture_ || madeBy_ != r) {
        texture_ = r->CreateTarget(width_, height_);
        madeBy_ = r;
    }
    return texture_;
}

RenderTexturePtr RenderTexture::active() { return Active(); }

void RenderTexture::SetActive(RenderTexturePtr rt) {
    Active() = std::move(rt);
    // Without a renderer the choice is only remembered. With one, asking for the texture here may
    // create it.
    if (Renderer* r = CurrentRenderer()) r->SetTarget(Active() ? Active()->texture() : nullptr);
}

std::vector<uint8_t> RenderTexture::ReadPixels() {
    Renderer* r = CurrentRenderer();
    return r ? r->ReadPixels() : std::vector<uint8_t>{};
}

TexturePtr RenderTexture::ReadPixelsToTexture() {
    Renderer* r = CurrentRenderer();
    if (!r) return nullptr;
    // The renderer's own copy is preferred; reading the pixels back and creating a texture from
    // them is the fallback.
    if (TexturePtr copy = r->CopyOfTarget()) return copy;
    int w = r->OutputWidth(), h = r->OutputHeight();
    return r->CreateTexture(w, h, r->ReadPixels());
}

// ---- Camera ----

Camera::Camera() { Cameras().push_back(this); }
Camera::Camera(const Camera& o)
    : ComponentT(o), orthographic(o.orthographic), fieldOfView(o.fieldOfView), orthographicSize(o.orthographicSize),
      nearClipPlane(o.nearClipPlane), farClipPlane(o.farClipPlane), rect(o.rect), canvasViewport(o.canvasViewport), cullingMask(o.cullingMask),
      depth(o.depth), clearFlags(o.clearFlags), depthTest(o.depthTest), keepPicture(o.keepPicture), backgroundColor(o.backgroundColor), targetTexture(o.targetTexture),
      lensShift(o.lensShift), isMainCamera(o.isMainCamera) {
    // The list holds addresses, so a copy must add itself or All() and main() would miss it.
    Cameras().push_back(this);
}
Camera::~Camera() {
    auto& c = Cameras();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
const std::vector<Camera*>& Camera::All() { return Cameras(); }

// The first usable camera marked as main wins wherever it stands in the list. Failing that, it is
// the first usable one that draws to no texture, or null.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->gameObject() || !c->IsActiveAndEnabled() || c->gameObject()->destroyed()) continue;
        if (c->isMainCamera) return c;
        if (!first && !c->targetTexture) first = c;
    }
    return first;
}

std::string Camera::Describe() const {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s %s=%g depth=%g rect=(%g,%g,%g,%g) mask=%08x%s%s",
                  orthographic ? "orthographic" : "perspective", orthographic ? "size" : "fov",
                  orthographic ? orthographicSize : fieldOfView, depth, rect.x, rect.y, rect.width, rect.height,
                  cullingMask, isMainCamera ? " main" : "", targetTexture ? " target" : "");
    return buf;
}

// Without a target texture the size is in canvas units, not window pixels, and so are the screen
// points built on it.
glm::vec2 Camera::OutputSize() const {
    if (targetTexture) return {float(targetTexture->width()), float(targetTexture->height())};
    return {Canvas::kWidth, Canvas::Height()};
}

Rect Camera::PixelRect() const {
    glm::vec2 s = OutputSize();
    if (canvasViewport && !targetTexture) {
        const CanvasViewport& v = *canvasViewport;
        const float extra = s.y - Canvas::kHeight;
        const float top = v.top + v.topShare * extra, h = v.height + v.growShare * extra;
        // The viewport is measured from the top while y runs up, hence the flip. With 100 extra
        // units, top 50, topShare 0.5, height 300 and growShare 0.2, the box is 320 high and
        // starts 100 below the top edge.
        return Rect{v.x, s.y - top - h, v.width, h};
    }
    // The edges are clamped, not the size, so a box partly outside is cut: x -0.25 with width 0.5
    // leaves 0 to 0.25. One wholly outside ends up with no area.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect{x0 * s.x, y0 * s.y, std::max(0.0f, x1 - x0) * s.x, std::max(0.0f, y1 - y0) * s.y};
}

float Camera::aspect() const {
    Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

// Inverse of the camera's position and rotation; its scale is left out. The conjugate inverts only
// a unit quaternion, hence the normalize.
glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform* t = transform();
    glm::quat q = glm::normalize(t->WorldRotation());
    glm::mat4 m = glm::mat4_cast(glm::conjugate(q));
    m[3] = glm::vec4(-(glm::mat3(m) * t->WorldPosition()), 1.0f);
    return m;
}

glm::mat4 Camera::ProjectionMatrix() const {
    float a = std::max(aspect(), 1e-6f);
    float n = nearClipPlane, f = std::max(farClipPlane, nearClipPlane + 1e-3f);
    float grown = 1.0f;
    // With keepWidth the vertical extent grows with the box, so the same width of world stays in
    // view. A box grown from 400 to 500 gives 1.25, which cancels the smaller aspect.
    if (canvasViewport && canvasViewport->keepWidth && !targetTexture && canvasViewport->height > 0.0f)
        grown = PixelRect().height / canvasViewport->height;
    if (orthographic) {
        float h = std::max(orthographicSize, 1e-6f) * grown;
        return LensShifted(glm::orthoLH_NO(-h * a, h * a, -h, h, n, f));
    }
    float fov = glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f));
    // The extent follows the tangent of the half angle, not the angle: 90 degrees grown by 1.25
    // becomes about 102.7, not 112.5.
    if (grown != 1.0f) fov = 2.0f * std::atan(std::tan(fov * 0.5f) * grown);
    return LensShifted(glm::perspectiveLH_NO(fov, a, n, f));
}

glm::mat4 Camera::LensShifted(const glm::mat4& p) const {
    if (lensShift == glm::vec2(0.0f)) return p;
    Rect r = PixelRect();
    // After the division by w: x and y move by the shift's share of the half viewport.
    glm::mat4 m(1.0f);
    // The viewport is 2 wide after the division, so a shift of 36 in a width of 720 gives 0.1,
    // which moves the picture 36 units at any depth.
    m[3][0] = 2.0f * lensShift.x / std::max(r.width, 1e-6f);
    m[3][1] = 2.0f * lensShift.y / std::max(r.height, 1e-6f);
    return m * p;
}

namespace {
glm::vec4 Viewport(const Camera& c) {
    Rect r = c.PixelRect();
    // The floor on the size keeps unProject from dividing by zero when the box is empty.
    return {r.x, r.y, std::max(r.width, 1e-6f), std::max(r.height, 1e-6f)};
}

// The camera-space point (x right, y up, z forward) under a screen point on the near plane.
glm::vec3 NearPointUnder(const Camera& c, glm::vec2 screen) {
    // Depth 0 is the near plane, and the identity model matrix leaves the result in camera space.
    return glm::unProject(glm::vec3(screen, 0.0f), glm::mat4(1.0f), c.ProjectionMatrix(), Viewport(c));
}
}  // namespace

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
    const Transform* t = transform();
    glm::quat q = glm::normalize(t->WorldRotation());
    glm::vec3 p = t->WorldPosition();
    glm::vec3 nearPoint = p + q * NearPointUnder(*this, screenPoint);
    if (orthographic) return Ray(nearPoint, q * glm::vec3(0, 0, 1));
    // A perspective ray starts on the near plane and points away from the camera's centre;
    // orthographic rays all run straight forward.
    return Ray(nearPoint, nearPoint - p);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& w) const {
    glm::vec3 c = glm::vec3(WorldToCameraMatrix() * glm::vec4(w, 1.0f));
    glm::vec3 projected = c;
    // A point level with the camera would make w zero, so its depth is nudged for the division
    // only.
    if (!orthographic && std::abs(projected.z) <= 1e-9f) projected.z = 1e-9f;
    glm::vec3 s = glm::project(projected, glm::mat4(1.0f), ProjectionMatrix(), Viewport(*this));
    // The z returned is the depth along the camera's forward axis, negative behind it.
    // ScreenToWorldPoint takes the same measure.
    return {s.x, s.y, c.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
    // For a perspective camera with its near plane at 0.5, a wanted depth of 5 scales this point
    // by 10.
    glm::vec3 nearPoint = NearPointUnder(*this, {s.x, s.y});
    // Along the ray to the wanted depth: rays of a perspective camera start at its centre.
    glm::vec3 c = orthographic ? glm::vec3(nearPoint.x, nearPoint.y, s.z) : nearPoint * (s.z / nearPoint.z);
    const Transform* t = transform();
    return t->WorldPosition() + glm::normalize(t->WorldRotation()) * c;
}

void Camera::Render() {
    Renderer* r = CurrentRenderer();
    if (!r || !targetTexture) return;
    TexturePtr tex = targetTexture->texture();
    if (!tex) return;
    r->SetTarget(tex);
    DrawCamera(*r, *this);
    // The target was set directly on the renderer, so active() still names the former one to go
    // back to.
    RenderTexturePtr prev = RenderTexture::active();
    r->SetTarget(prev ? prev->texture() : nullptr);
}

TexturePtr Camera::RenderToTexture() {
    if (!targetTexture || !CurrentRenderer()) return nullptr;
    RenderTexturePtr prev = RenderTexture::active();
    // Render() ends by returning to the active target, so this one must be active for the pixels
    // read next to be its own.
    RenderTexture::SetActive(targetTexture);
    Render();
    TexturePtr out = RenderTexture::ReadPixelsToTexture();
    RenderTexture::SetActive(prev);
    return out;
}

}  // namespace orv
