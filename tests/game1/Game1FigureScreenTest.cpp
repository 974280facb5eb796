// SPDX-License-Identifier: MIT
#include "Game1ScreenTest.h"

namespace orv::game1::test {
namespace {

class Game1FigureScreen : public Game1ScreenTest {
protected:
    std::string CylinderOf(size_t i) const {
        return Matrix()->SegmentList.at(i)->Cylinder->GetComponent<orv::MeshRenderer>()->material->name;
    }
    void Press(const std::string& point) {
        glm::vec2 p = d->CenterOf(d->Require("GOCube/" + point));
        d->Down(p.x, 1280.0f - p.y);
        pressed = p;
    }
    void Release() { d->Up(pressed.x, 1280.0f - pressed.y); }
    glm::vec2 pressed{0.0f};
};

// The last missing segment: the match is reported one frame after the tap, once.
TEST_F(Game1FigureScreen, TheMatchIsFoundOneFrameAfterTheLastSegment) {
    Run();
    OpenTask(1);
    TapPoints({"A7", "B5"});
    ASSERT_FALSE(Controller()->HasSolutionWhileClosing);
    d->TakeSounds();
    Press("C3");
    Release();
    EXPECT_FALSE(Controller()->HasSolutionWhileClosing) << "the tap's own frame";
    d->Frames(1);
    EXPECT_TRUE(Controller()->HasSolutionWhileClosing);
    d->Wait(0.5);
    Sounds s = d->TakeSounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), "Succes"), 1);
}

// Groups are numbered by their oldest segment: joining two polylines renumbers a third.
TEST_F(Game1FigureScreen, JoiningTwoPolylinesRecoloursTheGroupsAfterThem) {
    Run();
    OpenTask(1);
    TapPoints({"A1", "A2", "A2", "A4", "A5", "A5", "C7", "C8", "C8"});
    ASSERT_EQ(Matrix()->SegmentList.size(), 3u);
    EXPECT_EQ(CylinderOf(2), "MaterialUsed2");
    EXPECT_EQ(MaterialOf("GOCube/C7"), "MaterialUsed2");
    TapPoints({"A2", "A5"});
    ASSERT_EQ(Matrix()->SegmentList.size(), 4u);
    for (size_t i : {0u, 1u, 3u}) EXPECT_EQ(CylinderOf(i), "MaterialUsed0") << i;
    EXPECT_EQ(CylinderOf(2), "MaterialUsed1");
    EXPECT_EQ(MaterialOf("GOCube/C7"), "MaterialUsed1");
    EXPECT_EQ(MaterialOf("GOCube/A4"), "MaterialUsed0");
}

// A point in the way pulses busy for 0.4 s; the selected point stays selected.
TEST_F(Game1FigureScreen, APointInTheWayShowsBusyForItsPulse) {
    Run();
    OpenTask(1);
    TapPoints({"A4", "A5", "A6", "A6", "A2"});
    d->TakeSounds();
    d->Click("GOCube/A5");
    Sounds s = d->TakeSounds();
    EXPECT_NE(std::find(s.begin(), s.end(), "CubeError"), s.end());
    EXPECT_EQ(MaterialOf("GOCube/A5"), "MaterialBusyPoint");
    d->Wait(0.3);
    EXPECT_EQ(MaterialOf("GOCube/A5"), "MaterialBusyPoint");
    d->Wait(0.2);
    EXPECT_EQ(MaterialOf("GOCube/A5"), "MaterialUsed0");
    EXPECT_EQ(MaterialOf("GOCube/A2"), "MaterialSelected");
    EXPECT_EQ(Matrix()->SegmentList.size(), 2u);
}

// An undone segment thickens and shortens in the busy colour, then goes.
TEST_F(Game1FigureScreen, ARemovedSegmentShrinksBusyThenGoes) {
    Run();
    OpenTask(1);
    TapPoints({"A7", "A8", "A8"});
    ASSERT_EQ(Matrix()->SegmentList.size(), 1u);
    glm::vec3 before = Matrix()->SegmentList.front()->Cylinder->transform()->localScale;
    d->Click("ButtonUndo");
    d->Wait(0.1);
    ASSERT_EQ(Matrix()->SegmentList.size(), 1u);
    EXPECT_EQ(CylinderOf(0), "MaterialBusyPoint");
    EXPECT_EQ(MaterialOf("GOCube/A7"), "MaterialBusyPoint");
    EXPECT_EQ(MaterialOf("GOCube/A8"), "MaterialBusyPoint");
    glm::vec3 now = Matrix()->SegmentList.front()->Cylinder->transform()->localScale;
    EXPECT_GT(now.x, before.x);
    EXPECT_LT(now.y, before.y);
    d->Wait(0.2);
    EXPECT_TRUE(Matrix()->SegmentList.empty());
    for (const char* p : {"GOCube/A7", "GOCube/A8"}) {
        std::string m = MaterialOf(p);
        EXPECT_TRUE(m == "MaterialNotUsed" || m == "MaterialSelected") << p << " " << m;
    }
}

// Every point can be tapped as itself from where the cube rests and after each view turn:
// no point's centre lies under the tap area of a point in front of it.
TEST_F(Game1FigureScreen, EveryPointTakesItsOwnTap) {
    Run();
    OpenTask(1);
    auto selected = [&] {
        std::string s;
        for (orv::game1::Game1CubeVertex* v : Matrix()->VertexList)
            if (v->SelectedState == orv::game1::Game1CubeVertex::SelectedStates::Selected)
                s += orv::game1::Game1VertexNamesHelper::ToString(v->VertexName);
        return s;
    };
    for (const char* view : {"", "ButtonViewX", "ButtonViewY", "ButtonViewZ"}) {
        if (*view) {
            d->Click(view);
            d->Wait(2.0);
        }
        for (int raw = 1; raw <= 27; ++raw) {
            const std::string n = orv::game1::Game1VertexNamesHelper::ToString(static_cast<orv::game1::Game1VertexNames>(raw));
            TapPoint(n);
            EXPECT_EQ(selected(), n) << view;
            if (!selected().empty()) TapPoint(selected());  // deselect
        }
    }
    EXPECT_TRUE(Matrix()->SegmentList.empty());
}

}  // namespace
}  // namespace orv::game1::test
