// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace orv {

// Sizes a child asks of its layout group; negative means "not set".
class LayoutElement : public ComponentT<LayoutElement> {
public:
    LayoutElement() { uiRole_ = RoleLayoutElement; }
    const char* TypeName() const override { return "LayoutElement"; }
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

struct Padding { float left = 0, right = 0, top = 0, bottom = 0; };

enum class ChildAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A layout group sets the rects of its active children.
class LayoutGroup : public Component {
public:
    LayoutGroup() { uiRole_ = RoleLayoutGroup; }
    Padding padding;
    ChildAlign childAlignment = ChildAlign::UpperLeft;
    virtual void Arrange(RectTransform& self) = 0;
    // Preferred size of the whole group (for content size fitters).
    virtual glm::vec2 PreferredSize(RectTransform& self) = 0;
protected:
    // The children it places, into a buffer kept for the next pass (valid until the next call).
    const std::vector<RectTransform*>& LayoutChildren(RectTransform& self) const;
    static void Place(RectTransform& child, const RectTransform& parent, float xFromLeft, float yFromTop, float w, float h);
private:
    mutable std::vector<RectTransform*> kids_;
};

class GridLayoutGroup : public ComponentT<GridLayoutGroup, LayoutGroup> {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    const char* TypeName() const override { return "GridLayoutGroup"; }
    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    void Arrange(RectTransform& self) override;
    glm::vec2 PreferredSize(RectTransform& self) override;
    int ColumnsFor(float width, int count) const;
};

// Horizontal (or vertical) row of children; widths from layout elements, with flexible shares.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    void Arrange(RectTransform& self) override;
    glm::vec2 PreferredSize(RectTransform& self) override;
protected:
    virtual bool Horizontal() const = 0;
};

class HorizontalLayoutGroup : public ComponentT<HorizontalLayoutGroup, LinearLayoutGroup> {
public:
    const char* TypeName() const override { return "HorizontalLayoutGroup"; }
protected:
    bool Horizontal() const override { return true; }
};

class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup, LinearLayoutGroup> {
public:
    const char* TypeName() const override { return "VerticalLayoutGroup"; }
protected:
    bool Horizontal() const override { return false; }
};

// Resizes its rect to the preferred size of its layout group.
class ContentSizeFitter : public ComponentT<ContentSizeFitter> {
public:
    ContentSizeFitter() { uiRole_ = RoleFitter; }
    const char* TypeName() const override { return "ContentSizeFitter"; }
    bool horizontalFit = false;
    bool verticalFit = true;
};

// Runs a layout pass over every canvas now (after changing rects or children in code).
void ForceRebuildLayout();

}  // namespace orv
