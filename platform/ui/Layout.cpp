// SPDX-License-Identifier: MIT
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Graphic.h"

namespace orv {

// Places the children of grids, rows and columns and works out the size such a group would like to
// have. Both kinds of group gather their active children here, in one kids_ buffer that is
// refilled on each call, so a returned list holds only until the next call on the same group.
// Arrange measures offsets from the parent's top left corner and hands each child to Place, which
// overwrites its anchors, size and position. The linear group uses the same code for rows and
// columns, with Horizontal choosing the axis.
const std::vector<RectTransform*>& LayoutGroup::LayoutChildren(RectTransform& self) const {
    std::vector<RectTransform*>& out = kids_;
    out.clear();
    for (auto& ch : self.gameObject()->children()) {
        if (!ch->activeSelf() || !ch->rect()) continue;
        if (auto* le = static_cast<LayoutElement*>(ch->FirstWithRole(Component::RoleLayoutElement)); le && le->ignoreLayout) continue;
        out.push_back(ch->rect());
    }
    return out;
}

// Anchors the child to the parent's top left, where y is negative downwards, and allows for its
// pivot: x 10, yTop 20, size 100 x 40 and a centred pivot give the position (60, -40).
void LayoutGroup::Place(RectTransform& c, const RectTransform& parent, float x, float yTop, float w, float h) {
    c.drivenByLayout = true;
    c.anchorMin = c.anchorMax = {0, 1};
    c.sizeDelta = {w, h};
    c.anchoredPosition = {x + c.pivot.x * w, -(yTop + (1.0f - c.pivot.y) * h)};
}

static float AlignX(ChildAlign a) {
    switch (a) {
        case ChildAlign::UpperCenter: case ChildAlign::MiddleCenter: case ChildAlign::LowerCenter: return 0.5f;
        case ChildAlign::UpperRight: case ChildAlign::MiddleRight: case ChildAlign::LowerRight: return 1.0f;
        default: return 0.0f;
    }
}
static float AlignY(ChildAlign a) {  // 0 top, 1 bottom
    switch (a) {
        case ChildAlign::MiddleLeft: case ChildAlign::MiddleCenter: case ChildAlign::MiddleRight: return 0.5f;
        case ChildAlign::LowerLeft: case ChildAlign::LowerCenter: case ChildAlign::LowerRight: return 1.0f;
        default: return 0.0f;
    }
}

int GridLayoutGroup::ColumnsFor(float width, int count) const {
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    if (constraint == Constraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounds up, so 7 children in 3 rows need 3 columns.
        return std::max(1, (count + rows - 1) / rows);
    }
    float inner = width - padding.left - padding.right;
    // The last column needs no spacing after it, hence the extra one: 320 inside with cells of 100
    // and spacing 10 gives 330 / 110 = 3. The small term keeps an exact fit from being rounded
    // down.
    int cols = static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    return std::max(1, cols);
}

glm::vec2 GridLayoutGroup::PreferredSize(RectTransform& self) {
    int n = static_cast<int>(LayoutChildren(self).size());
    int cols = ColumnsFor(self.rect().width, n);
    // The flexible column count follows the current width, so the width must be settled before
    // this height means anything.
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    int shownCols = std::min(cols, std::max(n, 1));
    float w = padding.left + padding.right + shownCols * cellSize.x + std::max(0, shownCols - 1) * spacing.x;
    float h = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    return {w, h};
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    const auto& kids = LayoutChildren(self);
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    int cols = ColumnsFor(self.rect().width, n);
    int rows = (n + cols - 1) / cols;
    int usedCols = std::min(cols, n);
    float blockW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    float innerW = self.rect().width - padding.left - padding.right;
    float innerH = self.rect().height - padding.top - padding.bottom;
    // Alignment hands out the free space around the whole block: 300 inside and a block of 210,
    // centred, start 45 in. A block too large gives a negative share and sticks out.
    float x0 = padding.left + (innerW - blockW) * AlignX(childAlignment);
    float y0 = padding.top + (innerH - blockH) * AlignY(childAlignment);
    for (int i = 0; i < n; ++i) {
        int r = i / cols, c = i % cols;
        Place(*kids[i], self, x0 + c * (cellSize.x + spacing.x), y0 + r * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

namespace {
struct Sizes { float min, pref, flex; };
// Without a LayoutElement the preferred size is the current one. With one, its values of zero or
// more apply and negative ones count as unset; an unset preference is then 0 if the group controls
// the axis, else the current size.
Sizes ChildSizes(RectTransform* c, bool horizontal, bool forceExpand, bool control) {
    int axis = horizontal ? 0 : 1;
    float current = c->sizeDelta[axis];
    Sizes s{0, control ? 0.0f : current, forceExpand ? 1.0f : 0.0f};
    if (auto* le = static_cast<LayoutElement*>(c->gameObject()->FirstWithRole(Component::RoleLayoutElement))) {
        float mn = horizontal ? le->minWidth : le->minHeight;
        float pf = horizontal ? le->preferredWidth : le->preferredHeight;
        float fx = horizontal ? le->flexibleWidth : le->flexibleHeight;
        if (mn >= 0) s.min = mn;
        if (pf >= 0) s.pref = pf;
        if (fx >= 0) s.flex = std::max(fx, forceExpand ? 1.0f : 0.0f);
    } else if (control) {
        s.pref = current;
    }
    s.pref = std::max(s.pref, s.min);
    return s;
}
}  // namespace

glm::vec2 LinearLayoutGroup::PreferredSize(RectTransform& self) {
    bool h = Horizontal();
    const auto& kids = LayoutChildren(self);
    float along = 0, across = 0;
    for (auto* c : kids) {
        Sizes a = ChildSizes(c, h, false, h ? childControlWidth : childControlHeight);
        Sizes b = ChildSizes(c, !h, false, h ? childControlHeight : childControlWidth);
        along += a.pref;
        across = std::max(across, b.pref);
    }
    // The guard matters because size() is unsigned, and one less than zero would wrap to a huge
    // count.
    if (!kids.empty()) along += spacing * (kids.size() - 1);
    float padAlong = h ? padding.left + padding.right : padding.top + padding.bottom;
    float padAcross = h ? padding.top + padding.bottom : padding.left + padding.right;
    return h ? glm::vec2(along + padAlong, across + padAcross) : glm::vec2(across + padAcross, along + padAlong);
}

void LinearLayoutGroup::Arrange(RectTransform& self) {
    bool h = Horizontal();
    const auto& kids = LayoutChildren(self);
    if (kids.empty()) return;
    float total = h ? self.rect().width - padding.left - padding.right : self.rect().height - padding.top - padding.bottom;
    float cross = h ? self.rect().height - padding.top - padding.bottom : self.rect().width - padding.left - padding.right;
    bool controlAlong = h ? childControlWidth : childControlHeight;
    bool controlCross = h ? childControlHeight : childControlWidth;
    bool expandAlong = h ? childForceExpandWidth : childForceExpandHeight;
    bool expandCross = h ? childForceExpandHeight : childForceExpandWidth;
    std::vector<Sizes> s;
    float sumMin = 0, sumPref = 0, sumFlex = 0;
    for (auto* c : kids) {
        s.push_back(ChildSizes(c, h, expandAlong, controlAlong));
        sumMin += s.back().min;
        sumPref += s.back().pref;
        sumFlex += s.back().flex;
    }
    float avail = total - spacing * (kids.size() - 1);
    std::vector<float> size(kids.size());
    for (size_t i = 0; i < kids.size(); ++i) {
        if (avail <= sumPref) {
            // Shrinks everyone by the same fraction between minimum and preferred: minimums 50 and
            // 50, preferences 100 and 200 and 200 available give t = 0.5, so 75 and 125. Below the
            // minimums t stays 0 and the children overflow.
            float t = sumPref > sumMin ? std::clamp((avail - sumMin) / (sumPref - sumMin), 0.0f, 1.0f) : 0.0f;
            size[i] = s[i].min + (s[i].pref - s[i].min) * t;
        } else {
            size[i] = s[i].pref + (sumFlex > 0 ? (avail - sumPref) * s[i].flex / sumFlex : 0.0f);
        }
    }
    float used = spacing * (kids.size() - 1);
    for (float v : size) used += v;
    float start = (total - used) * (h ? AlignX(childAlignment) : AlignY(childAlignment));
    // The flexible children have taken up all the spare room, so only a rounding remainder could
    // be left to align.
    if (sumFlex > 0 && avail > sumPref) start = 0;
    float pos = (h ? padding.left : padding.top) + start;
    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform* c = kids[i];
        Sizes cs = ChildSizes(c, !h, expandCross, controlCross);
        // Across the axis an expanded child fills the group, a controlled one takes its preference
        // up to that limit or fills it if it has none, and others keep their size.
        float crossSize = (controlCross || expandCross) ? (expandCross ? cross : std::min(cross, cs.pref > 0 ? cs.pref : cross))
                                                          : c->sizeDelta[h ? 1 : 0];
        float crossOff = (cross - crossSize) * (h ? AlignY(childAlignment) : AlignX(childAlignment));
        if (h) Place(*c, self, pos, padding.top + crossOff, size[i], crossSize);
        else Place(*c, self, padding.left + crossOff, pos, crossSize, size[i]);
        pos += size[i] + spacing;
    }
}

}  // namespace orv
