#include "platform/world/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/world/WorldSystem.h"

namespace orv {
namespace {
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
    rt->width_ = std::max(width, 1);
    rt->height_ = std::max(height, 1);
    return rt;
}

TexturePtr RenderTexture::texture() {
    Renderer* r = CurrentRenderer();
    if (!r) return nullptr;
    if (!texture_ || madeBy_ != r) {
        texture_ = r->CreateTarget(width_, height_);
        madeBy_ = r;
    }
    return texture_;
}

RenderTexturePtr RenderTexture::active() { return Active(); }

void RenderTexture::SetActive(RenderTexturePtr rt) {
    Active() = std::move(rt);
    if (Renderer* r = CurrentRenderer()) r->SetTarget(Active() ? Active()->texture() : nullptr);
}

std::vector<uint8_t> RenderTexture::ReadPixels() {
    Renderer* r = CurrentRenderer();
    return r ? r->ReadPixels() : std::vector<uint8_t>{};
}

TexturePtr RenderTexture::ReadPixelsToTexture() {
    Renderer* r = CurrentRenderer();
    if (!r) return nullptr;
    int w = r->OutputWidth(), h = r->OutputHeight();
    return r->CreateTexture(w, h, r->ReadPixels());
}

// ---- Camera ----

Camera::Camera() { Cameras().push_back(this); }
Camera::Camera(const Camera& o)
    : ComponentT(o), orthographic(o.orthographic), fieldOfView(o.fieldOfView), orthographicSize(o.orthographicSize),
      nearClipPlane(o.nearClipPlane), farClipPlane(o.farClipPlane), rect(o.rect), cullingMask(o.cullingMask),
      depth(o.depth), clearFlags(o.clearFlags), backgroundColor(o.backgroundColor), targetTexture(o.targetTexture),
      isMainCamera(o.isMainCamera) {
    Cameras().push_back(this);
}
Camera::~Camera() {
    auto& c = Cameras();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
const std::vector<Camera*>& Camera::All() { return Cameras(); }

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

glm::vec2 Camera::OutputSize() const {
    if (targetTexture) return {float(targetTexture->width()), float(targetTexture->height())};
    return {Canvas::kWidth, Canvas::kHeight};
}

Rect Camera::PixelRect() const {
    glm::vec2 s = OutputSize();
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect{x0 * s.x, y0 * s.y, std::max(0.0f, x1 - x0) * s.x, std::max(0.0f, y1 - y0) * s.y};
}

float Camera::aspect() const {
    Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform* t = transform();
    glm::quat q = glm::normalize(t->WorldRotation());
    glm::mat4 m = glm::mat4_cast(glm::conjugate(q));
    m[3] = glm::vec4(-(glm::mat3(m) * t->WorldPosition()), 1.0f);
    return m;
}

namespace {
// The camera-space point (x right, y up, z forward) at depth z under a screen point.
glm::vec3 CameraSpaceAt(const Camera& c, glm::vec2 screen, float z) {
    Rect r = c.PixelRect();
    glm::vec2 ndc{r.width > 0 ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f,
                  r.height > 0 ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f};
    float a = c.aspect();
    if (c.orthographic) return {ndc.x * c.orthographicSize * a, ndc.y * c.orthographicSize, z};
    float th = std::tan(glm::radians(c.fieldOfView) * 0.5f);
    return {ndc.x * th * a * z, ndc.y * th * z, z};
}
}  // namespace

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
    const Transform* t = transform();
    glm::quat q = glm::normalize(t->WorldRotation());
    glm::vec3 p = t->WorldPosition();
    glm::vec3 nearPoint = p + q * CameraSpaceAt(*this, screenPoint, nearClipPlane);
    if (orthographic) return Ray(nearPoint, q * glm::vec3(0, 0, 1));
    return Ray(nearPoint, nearPoint - p);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& w) const {
    glm::vec3 c = glm::vec3(WorldToCameraMatrix() * glm::vec4(w, 1.0f));
    Rect r = PixelRect();
    float a = aspect();
    glm::vec2 ndc;
    if (orthographic) {
        ndc = {c.x / (orthographicSize * a), c.y / orthographicSize};
    } else {
        float th = std::tan(glm::radians(fieldOfView) * 0.5f);
        float z = std::abs(c.z) > 1e-9f ? c.z : 1e-9f;
        ndc = {c.x / (z * th * a), c.y / (z * th)};
    }
    return {r.x + (ndc.x * 0.5f + 0.5f) * r.width, r.y + (ndc.y * 0.5f + 0.5f) * r.height, c.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
    const Transform* t = transform();
    return t->WorldPosition() + glm::normalize(t->WorldRotation()) * CameraSpaceAt(*this, {s.x, s.y}, s.z);
}

void Camera::Render() {
    Renderer* r = CurrentRenderer();
    if (!r || !targetTexture) return;
    TexturePtr tex = targetTexture->texture();
    if (!tex) return;
    r->SetTarget(tex);
    DrawCamera(*r, *this);
    RenderTexturePtr prev = RenderTexture::active();
    r->SetTarget(prev ? prev->texture() : nullptr);
}

TexturePtr Camera::RenderToTexture() {
    if (!targetTexture || !CurrentRenderer()) return nullptr;
    RenderTexturePtr prev = RenderTexture::active();
    RenderTexture::SetActive(targetTexture);
    Render();
    TexturePtr out = RenderTexture::ReadPixelsToTexture();
    RenderTexture::SetActive(prev);
    return out;
}

}  // namespace orv
