// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Transform.h"

namespace orv {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // y up
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// A UI element's rectangle inside its parent's: anchors (fractions of the parent),
// offsets, pivot and size. Canvas units, y up. localRotation 180 degrees about the
// vertical axis shows the element mirrored.
class RectTransform : public Transform {
public:
    explicit RectTransform(GameObject* owner) : Transform(owner) {}
    bool IsRect() const override { return true; }
    RectTransform* AsRect() override { return this; }
    std::unique_ptr<Transform> NewFor(GameObject* owner) const override {
        return std::make_unique<RectTransform>(owner);
    }
    void CopyFrom(const Transform& o) override;

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Convenience set-ups.
    void Stretch(float left = 0, float right = 0, float top = 0, float bottom = 0);  // fill the parent with insets
    void Anchor(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);              // fixed size at an anchor point
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetMirrored(bool mirrored);
    bool mirroredSelf() const;

    // Results of the last layout pass.
    const Rect& rect() const { return rect_; }      // relative to the pivot
    glm::vec2 size() const { return {rect_.width, rect_.height}; }
    // Canvas-space corners (bottom-left, top-left, top-right, bottom-right) and centre.
    void WorldCorners(glm::vec2 out[4]) const;
    glm::vec2 WorldCenter() const;
    // Canvas point to this element's local space (relative to its pivot).
    glm::vec2 CanvasToLocal(glm::vec2 p) const;
    bool ContainsCanvasPoint(glm::vec2 p) const;

    // Called by the layout pass with the parent's computed rect.
    void ComputeFromParent(const Rect& parentRect);
    void SetComputed(const Rect& r) { Resize(r); }

    // Set by layout groups: they own these children's rects.
    bool drivenByLayout = false;

private:
    friend class UISystem;
    // What the last whole layout visit found of this subtree: everything in it lay inside
    // this rect, at this size, while the trees were as HierarchyChanges() says. While that
    // holds, a subtree scrolled wholly out of its clip is neither laid out nor drawn.
    struct Kept { uint64_t changes = 0; glm::vec2 size{0.0f}; bool inside = false; };
    Kept kept_;
    bool laidOut_ = false;  // by a layout pass, ever
    void Resize(const Rect& r) { rect_ = r; }
    Rect rect_{-50, -50, 100, 100};
};

}  // namespace orv
