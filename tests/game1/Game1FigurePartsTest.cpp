// SPDX-License-Identifier: MIT
#include <stdexcept>

#include "Game1ScreenTest.h"
#include "game1/screens/Game1FigureParts.h"

namespace orv::game1::test {
namespace {

using orv::game1::Game1TaskSegment;
using orv::game1::Game1TaskVertexNames;
using P = Game1TaskVertexNames;

// The play screen with a given task, loaded as the selection screen would leave it.
class Game1FigureParts : public Game1ScreenTest {
protected:
    // The task goes into the shared context before the scene loads, because the scene takes its
    // task from there. The frame after loading lets the scene start, so call this before any
    // helper below that looks up scene objects.
    void Play(int k) {
        Run();
        orv::GameContext::Instance().Game1Context().CurrentTask = Task(k);
        d->LoadScene("Game1SceneGame");
        d->Frames(1);
        // Drops the sounds of loading, so that a test comparing the whole sound list sees only
        // what it caused itself.
        d->TakeSounds();
    }
    orv::game1::Game1Resources* Res() const { return orv::game1::Game1Resources::Find(); }
    orv::game1::Game1TaskController* Views() const { return orv::GameObject::FindObjectOfType<orv::game1::Game1TaskController>(); }
    orv::game1::Game1CubeVertex* Point(const std::string& n) const {
        return d->Require("GOCube/" + n)->GetComponent<orv::game1::Game1CubeVertex>();
    }
    // A player's figure of lattice segments, as the visible figure holds it.
    std::vector<orv::game1::Game1SegmentItemPtr> Figure(const std::vector<std::pair<std::string, std::string>>& segments) const {
        // The items are new and belong to the caller, but their ends are the loaded scene's own
        // points, so a figure must not be kept across another Play. Only the two ends are set,
        // which is all the view checks here rely on.
        std::vector<orv::game1::Game1SegmentItemPtr> out;
        for (const auto& [a, b] : segments) {
            auto s = std::make_shared<orv::game1::Game1SegmentItem>();
            s->Vertex1 = Point(a);
            s->Vertex2 = Point(b);
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(Game1FigureParts, GroupColoursRepeatEveryFourAndNegativeIndicesHaveNone) {
    Play(1);
    // The expected material follows the remainder by four: 5 gives 1 and 7 gives 3. In C++ -6 % 4
    // is -2, so negative indices need a case of their own before any remainder is used as a
    // material number.
    const struct {
        int index;
        const char* material;
    } cases[] = {{0, "MaterialUsed0"}, {4, "MaterialUsed0"}, {8, "MaterialUsed0"}, {5, "MaterialUsed1"},
                 {2, "MaterialUsed2"}, {7, "MaterialUsed3"}, {-1, "MaterialUsedDefault"}, {-6, "MaterialUsedDefault"}};
    for (const auto& c : cases) EXPECT_EQ(Res()->GetMaterialUsedByGroupIndex(c.index)->name, c.material) << c.index;
}

TEST_F(Game1FigureParts, APointsLookFollowsBusyThenSelectedThenUsed) {
    Play(1);
    orv::game1::Game1CubeVertex* v = Point("B5");
    // Reads the material afresh on each call, so it shows the state after the latest setter.
    auto look = [&] { return v->CurrentMaterial()->name; };
    EXPECT_EQ(look(), "MaterialNotUsed");
    v->SetUsed(true);
    v->SetGroupIndex(5);
    EXPECT_EQ(look(), "MaterialUsed1");
    // Used and group 5 are still set here, so Selected has to win over them; below, Busy wins over
    // both in the same way.
    v->SetSelected(true);
    EXPECT_EQ(look(), "MaterialSelected");
    v->SetBusy(true);
    EXPECT_EQ(look(), "MaterialBusyPoint");
    // One reset clears busy, selected and used together, and takes the group back to -1. Without
    // that last part, the point used again below would show the colour of group 5.
    v->ResetPoint();
    EXPECT_EQ(look(), "MaterialNotUsed");
    EXPECT_EQ(v->groupIndex, -1);
    // Used without a group yet: the default used colour.
    v->SetUsed(true);
    EXPECT_EQ(look(), "MaterialUsedDefault");
}

TEST_F(Game1FigureParts, TheSolvedMarkTurnsGreenAndBackToGrey) {
    Play(1);
    orv::game1::Game1Controller* c = Controller();
    auto* img = d->Require("PanelUp/ButtonClose/Image")->GetComponent<orv::Image>();
    c->SetSolutionFound();
    EXPECT_TRUE(c->HasSolutionWhileClosing);
    EXPECT_EQ(img->sprite, c->SpriteButtonCloseSolution);
    EXPECT_EQ(img->color, (orv::Color{15 / 255.0f, 142 / 255.0f, 37 / 255.0f, 1.0f}));
    c->SetSolutionLost();
    EXPECT_FALSE(c->HasSolutionWhileClosing);
    EXPECT_EQ(img->sprite, c->SpriteButtonClose);
    EXPECT_EQ(img->color, (orv::Color{40 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f}));
    d->Frames(1);
    // The list must hold exactly one entry, so finding the solution sounds once and losing it is
    // silent.
    EXPECT_EQ(d->TakeSounds(), Sounds{"Succes"});
}

TEST_F(Game1FigureParts, TheFirstTaskIsJudgedViewByView) {
    Play(1);
    orv::game1::Game1TaskController* v = Views();
    // Gives the three verdicts in the order X0, Y0, Z0, so a failure shows which view disagrees.
    auto all = [&](const std::vector<orv::game1::Game1SegmentItemPtr>& f) {
        return std::vector<bool>{v->IsCorrectX0(f), v->IsCorrectY0(f), v->IsCorrectZ0(f)};
    };
    // One long segment projects to P7-P3, which is not its two halves.
    EXPECT_EQ(all(Figure({{"A7", "C3"}})), (std::vector<bool>{false, false, false}));
    // Any order, any direction.
    EXPECT_EQ(all(Figure({{"C3", "B5"}, {"A7", "B5"}})), (std::vector<bool>{true, true, true}));
    // An empty figure has no wrong segment, yet it must fail in every view: a match needs the
    // task's segments to be present.
    EXPECT_EQ(all({}), (std::vector<bool>{false, false, false}));
    // A segment along X shows in views Y0 and Z0 only.
    auto alongX = Figure({{"A5", "B5"}});
    // Seen along X both ends fall on one grid point, so the copy for that view leaves the segment
    // out instead of keeping one of no length.
    EXPECT_TRUE(v->GetCopySegmentListForOneAxis(alongX, true, false, false).empty());
    EXPECT_EQ(v->GetCopySegmentListForOneAxis(alongX, false, true, false).size(), 1u);
    // No flag: nothing; several: the first in x, y, z order.
    EXPECT_TRUE(v->GetCopySegmentListForOneAxis(Figure({{"A7", "B5"}}), false, false, false).empty());
    auto f = Figure({{"A4", "A5"}});
    // The x and z flags are both set and x comes first, so the answer is the X0 projection, P4-P5.
    EXPECT_EQ(v->GetCopySegmentListForOneAxis(f, true, false, true).front(), Game1TaskSegment(P::P4, P::P5));
}

TEST_F(Game1FigureParts, RepeatedAndCollapsedSegmentsOfATaskCountOnce) {
    const struct {
        int task;
        const char* view;
        std::vector<Game1TaskSegment> segments;
    } cases[] = {
        // Task 16: the later passes are duplicates; the long P3-P7 stands beside its halves.
        {16, "Y0", {{P::P7, P::P5}, {P::P5, P::P3}, {P::P3, P::P7}}},
        // Task 2: the outer ring in X0 and Y0, two squares sharing P5 in Z0.
        {2, "X0", {{P::P1, P::P2}, {P::P2, P::P3}, {P::P3, P::P6}, {P::P6, P::P9}, {P::P9, P::P8}, {P::P8, P::P7},
                   {P::P7, P::P4}, {P::P4, P::P1}}},
        {2, "Z0", {{P::P1, P::P2}, {P::P2, P::P5}, {P::P5, P::P4}, {P::P4, P::P1}, {P::P5, P::P6}, {P::P6, P::P9},
                   {P::P9, P::P8}, {P::P8, P::P5}}},
    };
    for (const auto& c : cases) {
        // Every case loads the scene again, so the controller and its lists are fetched after this
        // call and not carried over from the case before.
        Play(c.task);
        orv::game1::Game1TaskController* v = Views();
        // The view is a plain character pointer, so one side has to be a std::string; comparing
        // two pointers would compare addresses and not text.
        const auto& list = c.view == std::string("X0") ? v->SegmentListX0 : c.view == std::string("Y0") ? v->SegmentListY0
                                                                                                          : v->SegmentListZ0;
        EXPECT_TRUE(orv::game1::Game1TaskController::SameSegments(list, c.segments)) << c.task << " " << c.view;
        // The size is pinned apart from the content, so a repeated segment left in the list shows
        // up: Y0 of task 16 must hold exactly three.
        EXPECT_EQ(list.size(), c.segments.size()) << c.task << " " << c.view;
        // Each kept segment is drawn as one child of this object, so the child count is the number
        // of rods, eight for X0 of task 2.
        int rods = d->Require(std::string("ViewObject") + c.view + "/ViewObjectPoints")->childCount();
        EXPECT_EQ(rods, static_cast<int>(c.segments.size())) << c.task << " " << c.view;
    }
}

TEST_F(Game1FigureParts, ASegmentAlongAViewsAxisDrawsNothingThere) {
    Play(4);  // starts A7-A4, along Z
    EXPECT_EQ(d->Find("ViewObjectZ0/ViewObjectPoints/CylinderTask_Z0_P7_P7"), nullptr);
    EXPECT_NE(d->Find("ViewObjectX0/ViewObjectPoints/CylinderTask_X0_P7_P4"), nullptr);
    // The lookup by name above covers one rod; this covers the whole list, where equal ends would
    // mean a segment seen end-on.
    for (const auto& s : Views()->SegmentListZ0) EXPECT_NE(s.NameA, s.NameB);
}

TEST_F(Game1FigureParts, ATaskOfOnePointIsRefused) {
    Play(1);
    auto t = std::make_shared<orv::game1::Game1Task>();
    t->PointsList.push_back({"A1", 2, 0, 2});
    // If SetTask returns normally, FAIL records the failure and leaves the test. An exception of
    // another type is not caught here, so it fails the test as well.
    try {
        Views()->SetTask(t);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "In the task must be min 2 points.");
    }
}

}  // namespace
}  // namespace orv::game1::test
