// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/backend/headless/Headless.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollTo.h"

namespace orv {
namespace {

// Maps the local point (0, 0, 0), which is the pivot, into world space; w = 1 lets the matrix's
// translation apply. The tests therefore compare pivots, not corners.
glm::vec2 Origin(const RectTransform* rt) { return glm::vec2(rt->WorldMatrix() * glm::vec4(0, 0, 0, 1)); }

// A 400 x 300 view over a column of ten 100-unit entries 10 apart (1090 units), each
// entry's origin 60 units right of the column's middle.
class ScrollToTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        GameObject* canvas = Canvas::CreateRoot("Canvas");
        GameObject* v = GameObject::CreateUI("View", canvas);
        v->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {400, 300});
        v->AddComponent<RectMask2D>();
        scroll = v->AddComponent<ScrollRect>();
        GameObject* c = GameObject::CreateUI("Content", v);
        content = c->rect();
        // Stretched across the view's top edge with a top pivot, the column is 400 wide (400 + 0),
        // and anchoredPosition.y grows as the list scrolls down.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1090};
        auto* grid = c->AddComponent<GridLayoutGroup>();
        grid->cellSize = {400, 100};
        grid->spacing = {0, 10};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 1;
        view = v->rect();
        scroll->content = content;
        scroll->viewport = view;
        for (int i = 0; i < 10; ++i) {
            GameObject* e = GameObject::CreateUI("Entry" + std::to_string(i), c);
            e->rect()->pivot = {0.65f, 0.5f};
            entries.push_back(e->rect());
        }
        // The grid must place the entries before any origin is read, and home must be taken before
        // anything scrolls.
        app.Step();
        home = Origin(content);
    }
    // Shifts both positions by the same amount, so they stay in agreement without another Step.
    void ScrollBy(float dy) {
        content->anchoredPosition.y += dy;
        content->localPosition.y += dy;
    }
    HeadlessApp app;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<RectTransform*> entries;
    // World position of the column's top centre while unscrolled; the goal the tests measure
    // against.
    glm::vec2 home{};
};

// Entry n's pivot lies 50 + 110n below the column's top, so entry 6 needs a scroll of 710, still
// within the 790 limit; entry 7 would need 820. Cases share one fixture, so each starts from where
// the last ScrollTo left the list.
TEST_F(ScrollToTest, TargetComesToTheListsStartFromWhereverItIsScrolled) {
    struct Case { float scrolledBy; int entry; };
    for (Case c : {Case{0, 3}, Case{500, 2}, Case{200, 1}, Case{0, 6}}) {
        ScrollBy(c.scrolledBy);
        const float x = Origin(entries[c.entry]).x;
        ScrollTo(view, content, entries[c.entry], scroll);
        EXPECT_NEAR(Origin(entries[c.entry]).y, home.y, 1e-3f) << c.entry << " from " << c.scrolledBy;
        EXPECT_NEAR(Origin(entries[c.entry]).x, x, 1e-3f) << "the list does not scroll sideways";
        ScrollTo(view, content, entries[0], scroll);
    }
}

// Entry 9's pivot is 1040 down, past the 790 of available travel, so the scroll stops there.
TEST_F(ScrollToTest, StopsAtTheEndOfTheList) {
    ScrollTo(view, content, entries[9], scroll);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 1090.0f - 300.0f);
}

// Entry 4 starts 60 right of home and 490 below it, so both checks need real movement.
TEST_F(ScrollToTest, WithoutAScrollerBothAxesMove) {
    ScrollTo(view, content, entries[4], nullptr);
    EXPECT_NEAR(Origin(entries[4]).x, home.x, 1e-3f);
    EXPECT_NEAR(Origin(entries[4]).y, home.y, 1e-3f);
}

}  // namespace
}  // namespace orv
