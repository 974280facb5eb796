// SPDX-License-Identifier: MIT
#include <algorithm>

#include "AppTest.h"
#include "platform/ui/ScrollRect.h"

namespace orv::test {
namespace {

using namespace orv;

float Bottom(GameObject* o) {
    glm::vec2 k[4];
    o->rect()->WorldCorners(k);
    return std::min({k[0].y, k[1].y, k[2].y, k[3].y});
}

class ListEnd : public AppTest {};

// Wheeled and dragged as far down as it goes, a selection list stops with its last
// entry in view, not after a screenful of nothing.
TEST_F(ListEnd, EverySelectionListStopsAtItsLastEntry) {
    for (const char* scene : {"Game1SceneLevels", "Game2SceneLevels", "Game3SceneLevels"}) {
        SCOPED_TRACE(scene);
        Run();
        d->LoadScene(scene);
        d->Frames(2);
        GameObject* content = d->Require("PanelLevelsContent");
        GameObject* last = nullptr;
        for (auto& ch : content->children())
            if (ch->activeSelf()) last = ch.get();
        ASSERT_NE(last, nullptr);
        auto* scroll = content->parent()->GetComponent<ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        GameObject* view = scroll->viewport ? scroll->viewport->gameObject() : content->parent();
        glm::vec2 c = d->CenterOf(view);
        d->Move(c.x, 1280.0f - c.y);
        for (int i = 0; i < 60; ++i) d->Wheel(-5.0f);
        d->Frames(2);
        // A drag past the end does not carry it further either.
        d->Down(c.x, 1280.0f - c.y);
        for (int i = 0; i < 10; ++i) d->Move(c.x, 1280.0f - c.y - 60.0f * (i + 1));
        d->Up(c.x, 1280.0f - c.y - 600.0f);
        d->Wait(1.0);
        const float gap = Bottom(last) - Bottom(view);
        EXPECT_GE(gap, -1.0f) << "the last entry is cut off";
        EXPECT_LE(gap, 40.0f) << "empty room after the last entry";
    }
}

}  // namespace
}  // namespace orv::test
