// SPDX-License-Identifier: MIT
#include "AppTest.h"
#include "platform/ui/ScrollRect.h"

namespace orv::test {
namespace {

using namespace orv;

// The Tressly list by finger, as on a phone: a flick coasts, a touch stops it, a hold
// before letting go leaves it where it is.
class ListTouch : public AppTest {
protected:
    void SetUp() override {
        Run();
        d->LoadScene("Game1SceneLevels");
        d->Frames(2);
        content = d->Require("PanelLevelsContent")->rect();
    }
    float Offset() const { return content->anchoredPosition.y; }
    // A drag upwards from the list's lower part, one step a frame.
    void DragUp(int steps, float step) {
        d->Down(360.0f, 1000.0f);
        for (int i = 1; i <= steps; ++i) d->Move(360.0f, 1000.0f - step * i);
    }
    RectTransform* content = nullptr;
};

TEST_F(ListTouch, ATouchStopsACoastingListAndOpensNothing) {
    auto opened = [&] { return d->Scene() != "Game1SceneLevels" || d->Visible("GOControllerOpenLevelByAd/PanelBackground"); };
    DragUp(4, 25.0f);
    d->Up(360.0f, 900.0f);
    const float released = Offset();
    d->Frames(2);
    ASSERT_GT(Offset(), released + 5.0f) << "a flick coasts";
    // The finger comes down on an entry while the list still moves.
    d->Tap(360.0f, 700.0f);
    EXPECT_FALSE(opened()) << "the touch only caught the list";
    const float caught = Offset();
    d->Wait(0.5);
    EXPECT_NEAR(Offset(), caught, 0.5f) << "the list stopped under the finger";
    // At rest a tap on an entry is a tap again.
    d->Tap(360.0f, 700.0f);
    EXPECT_TRUE(opened());
}

TEST_F(ListTouch, ReleaseAfterAStillHoldDoesNotCoast) {
    DragUp(6, 30.0f);
    d->Frames(12);  // held still, a fifth of a second
    d->Up(360.0f, 1000.0f - 180.0f);
    const float released = Offset();
    d->Wait(1.0);
    EXPECT_NEAR(Offset(), released, 0.5f);
}

}  // namespace
}  // namespace orv::test
