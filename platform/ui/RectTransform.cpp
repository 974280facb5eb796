// SPDX-License-Identifier: MIT
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace orv {

// Here rather than in core: rect transforms belong to the ui layer.
GameObject* GameObject::CreateUI(const std::string& name, GameObject* parent) {
    GameObject* o = Create(name, parent);
    // Replaces whatever transform the object held, so pointers to the earlier one must not be
    // kept.
    o->transform_ = std::make_unique<RectTransform>(o);
    return o;
}

void RectTransform::CopyFrom(const Transform& o) {
    Transform::CopyFrom(o);
    // A plain transform has no rect fields, and the cast below would be invalid. kept_ and
    // laidOut_ are not copied: they record this element's own layout.
    if (!o.IsRect()) return;
    auto& r = static_cast<const RectTransform&>(o);
    anchorMin = r.anchorMin;
    anchorMax = r.anchorMax;
    pivot = r.pivot;
    anchoredPosition = r.anchoredPosition;
    sizeDelta = r.sizeDelta;
    Resize(r.rect_);
    drivenByLayout = r.drivenByLayout;
}

// In a parent 200 wide, insets of 10 left and 20 right give offsets 10 and -20, so sizeDelta.x is
// -30 and the width 170.
void RectTransform::Stretch(float left, float right, float top, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsets({left, bottom}, {-right, -top});
}

void RectTransform::Anchor(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }

void RectTransform::SetOffsets(glm::vec2 omin, glm::vec2 omax) {
    sizeDelta = omax - omin;
    anchoredPosition = omin + sizeDelta * pivot;
}

// Reverses the size sum in ComputeFromParent, using the parent's last computed rect (0 without
// one). For size 300 in a parent of 400 with anchors 0.25 and 0.75, sizeDelta becomes 100. The
// element's own rect_ changes only when it is next computed.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    float parentSize = 0;
    if (p && p->rect()) parentSize = axis == 0 ? p->rect()->rect().width : p->rect()->rect().height;
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

// Overwrites the whole rotation, so any other turn is lost.
void RectTransform::SetMirrored(bool mirrored) {
    localRotation = mirrored ? glm::quat(0.0f, 0.0f, 1.0f, 0.0f) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

bool RectTransform::mirroredSelf() const { return (localRotation * glm::vec3(1, 0, 0)).x < 0.0f; }

// The pivot becomes the local origin, so rect_ starts at minus pivot times size. With a parent
// from -100 to 100, both anchors and pivot at 0.5, position 10 and size 100, localPosition.x is 10
// and rect_ spans -50 to 50.
void RectTransform::ComputeFromParent(const Rect& pr) {
    glm::vec2 pmin = pr.min();
    glm::vec2 psize{pr.width, pr.height};
    glm::vec2 amin = pmin + anchorMin * psize;
    glm::vec2 amax = pmin + anchorMax * psize;
    glm::vec2 size = (amax - amin) + sizeDelta;
    glm::vec2 ref = amin + (amax - amin) * pivot;
    glm::vec2 pos = ref + anchoredPosition;
    localPosition.x = pos.x;
    localPosition.y = pos.y;
    Resize(Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y});
}

void RectTransform::WorldCorners(glm::vec2 out[4]) const {
    glm::mat4 m = WorldMatrix();
    glm::vec2 c[4] = {{rect_.x, rect_.y}, {rect_.x, rect_.y + rect_.height},
                      {rect_.x + rect_.width, rect_.y + rect_.height}, {rect_.x + rect_.width, rect_.y}};
    for (int i = 0; i < 4; ++i) {
        glm::vec4 w = m * glm::vec4(c[i], 0.0f, 1.0f);
        out[i] = {w.x, w.y};
    }
}

glm::vec2 RectTransform::WorldCenter() const {
    glm::vec4 w = WorldMatrix() * glm::vec4(rect_.center(), 0.0f, 1.0f);
    return {w.x, w.y};
}

glm::vec2 RectTransform::CanvasToLocal(glm::vec2 p) const {
    glm::mat4 inv = glm::inverse(WorldMatrix());
    glm::vec4 l = inv * glm::vec4(p, 0.0f, 1.0f);
    return {l.x, l.y};
}

// Tested in local space, so a turned or mirrored element is hit by its own shape; the edges count
// as inside.
bool RectTransform::ContainsCanvasPoint(glm::vec2 p) const { return rect_.Contains(CanvasToLocal(p)); }

}  // namespace orv
