// SPDX-License-Identifier: MIT
#include <algorithm>

#include "Game1ScreenTest.h"
#include "game1/model/Game1LevelsStateStorage.h"
#include "game1/screens/Game1Keys.h"
#include "game1/screens/Game1LatticeInput.h"
#include "platform/core/Transform.h"
#include "platform/world/Camera.h"

namespace orv::game1::test {
namespace {

using orv::Camera;
using orv::GameObject;
using V = orv::game1::Game1VertexNames;

std::string N(V v) { return orv::game1::Game1VertexNamesHelper::ToString(v); }
V Name(int x, int y, int z) { return static_cast<V>(1 + (2 - x) * 9 + (2 - z) * 3 + y); }

// The lattice as a player works it: presses, drags, quick taps, keys.
class Game1LatticeInputTest : public Game1ScreenTest {
protected:
    const orv::game1::Game1CubeCalc& Rules() { return Matrix()->Calc(); }
    GameObject* Point(V v) { return d->Require("GOCube/" + N(v)); }
    glm::vec2 Screen(glm::vec3 world) const { return glm::vec2(Camera::main()->WorldToScreenPoint(world)); }
    glm::vec2 ScreenOf(V v) { return Screen(Point(v)->transform()->WorldPosition()); }
    void TapAt(glm::vec2 p) { d->Tap(p.x, 1280.0f - p.y); }
    std::string Figure() {
        std::string s;
        for (const auto& seg : Rules().SegmentList) s += (s.empty() ? "" : " ") + N(seg.VertexNameA) + ">" + N(seg.VertexNameB);
        return s;
    }
    // Two fingers moved together until the point between a and b lies in the middle of
    // the figure's band.
    void BringToMiddle(V a, V b) {
        orv::Rect view = Camera::main()->PixelRect();
        const glm::vec2 middle{view.x + view.width * 0.5f, view.y + view.height * 0.5f};
        for (int step = 0; step < 30; ++step) {
            glm::vec2 at = (ScreenOf(a) + ScreenOf(b)) * 0.5f;
            glm::vec2 move = glm::clamp(middle - at, glm::vec2(-60.0f), glm::vec2(60.0f));
            if (glm::length(move) < 1.0f) break;
            d->app().Touches({{1, middle + glm::vec2(-80, 0) + move, move}, {2, middle + glm::vec2(80, 0) + move, move}});
            d->Frames(1);
        }
        d->app().Touches({});
        d->Frames(1);
        EXPECT_LT(glm::length((ScreenOf(a) + ScreenOf(b)) * 0.5f - middle), 160.0f) << "not brought into view";
    }
    glm::quat Turn() const { return Controller()->GOCube->transform()->localRotation; }
};

// A drag that starts on a point turns the figure and draws nothing; a press that only
// wobbles within the slop is still a tap.
TEST_F(Game1LatticeInputTest, ADragFromAPointTurnsAndAWobbleIsATap) {
    Run();
    OpenTask(1);
    const float slop = orv::game1::Game1LatticeInput::SlopUnits();
    EXPECT_GT(slop, 15.0f);
    EXPECT_LT(slop, 60.0f);
    glm::vec2 p = ScreenOf(V::B5);
    glm::quat before = Turn();
    d->Down(p.x, 1280.0f - p.y);
    for (int i = 1; i <= 8; ++i) d->Move(p.x + 12.0f * i, 1280.0f - p.y);
    d->Up(p.x + 96.0f, 1280.0f - p.y);
    d->Wait(0.5);
    EXPECT_GT(orv::Quaternion::Angle(before, Turn()), 30.0f);
    EXPECT_EQ(Rules().SelectedVertex, V::NoName);
    EXPECT_EQ(Matrix()->SegmentList.size(), 0u);
    EXPECT_EQ(d->TakeSounds(), Sounds{});

    // Turned back to the rest view, a press that moves less than the slop selects.
    Controller()->GOCube->transform()->localRotation = before;
    p = ScreenOf(V::B5);
    d->Down(p.x, 1280.0f - p.y);
    d->Move(p.x + slop * 0.6f, 1280.0f - p.y);
    d->Up(p.x + slop * 0.6f, 1280.0f - p.y);
    EXPECT_EQ(Rules().SelectedVertex, V::B5);
    EXPECT_LT(orv::Quaternion::Angle(before, Turn()), 0.01f);
}

// Two taps a tenth of a second apart, while the first point still pulses, draw the line
// the player aimed at: every pair of neighbours, at zoom 1 and at the largest zoom, on a
// small and a large phone.
TEST_F(Game1LatticeInputTest, QuickTapsOnNeighboursDrawTheLineAimedAt) {
    struct Size { int w, h; };
    for (Size size : {Size{360, 640}, Size{1080, 1920}}) {
        for (bool zoomed : {false, true}) {
            SCOPED_TRACE(::testing::Message() << size.w << "x" << size.h << (zoomed ? " zoomed" : " zoom 1"));
            outputWidth = size.w;
            outputHeight = size.h;
            Run();
            OpenTask(1);
            if (zoomed) {
                d->Wheel(40.0f);
                d->Frames(1);
                ASSERT_GE(Controller()->GOCube->transform()->localScale.x, 2.0f);
            }
            int pairs = 0;
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y)
                    for (int z = 0; z < 3; ++z)
                        for (int axis = 0; axis < 3; ++axis) {
                            int n[3] = {x, y, z};
                            if (++n[axis] > 2) continue;
                            V a = Name(x, y, z), b = Name(n[0], n[1], n[2]);
                            SCOPED_TRACE(N(a) + "-" + N(b));
                            if (zoomed) BringToMiddle(a, b);
                            TapAt(ScreenOf(a));
                            ASSERT_EQ(Rules().SelectedVertex, a);
                            d->Wait(0.1 - 2.0 / 60.0);
                            TapAt(ScreenOf(b));
                            ASSERT_EQ(Figure(), N(a) + ">" + N(b));
                            ASSERT_EQ(Rules().SelectedVertex, b);
                            // Taken back: undo, then deselect.
                            d->Click("ButtonUndo");
                            d->Wait(0.5);
                            TapAt(ScreenOf(a));
                            d->Wait(0.5);
                            ASSERT_EQ(Rules().SelectedVertex, V::NoName);
                            ASSERT_EQ(Matrix()->SegmentList.size(), 0u);
                            ++pairs;
                        }
            EXPECT_EQ(pairs, 54);
        }
    }
}

// With a point selected, a tap on a drawn rod does nothing: no line to a point behind it.
TEST_F(Game1LatticeInputTest, ATapOnARodDoesNothing) {
    Run();
    OpenTask(1);
    TapPoints({"A7", "C9"});
    ASSERT_EQ(Figure(), "A7>B8 B8>C9");
    ASSERT_EQ(Rules().SelectedVertex, V::C9);
    d->TakeSounds();
    // A spot on the rod A7-B8 clear of every ball's disc.
    const float scale = Controller()->GOCube->transform()->localScale.x;
    glm::vec3 a = Point(V::A7)->transform()->WorldPosition(), b = Point(V::B8)->transform()->WorldPosition();
    bool found = false;
    for (float t = 0.3f; t <= 0.7f && !found; t += 0.05f) {
        glm::vec2 spot = Screen(a + (b - a) * t);
        bool clear = true;
        for (auto* v : Matrix()->VertexList) {
            glm::vec3 w = v->transform()->WorldPosition();
            float r = glm::length(Screen(w + Camera::main()->transform()->Right() *
                                               (0.5f * Game1CubeVertexMatrix::kPulseScale * scale)) - Screen(w));
            if (glm::length(spot - Screen(w)) < r + 4.0f) clear = false;
        }
        if (!clear) continue;
        found = true;
        TapAt(spot);
        d->Wait(0.5);
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(Figure(), "A7>B8 B8>C9");
    EXPECT_EQ(Rules().SelectedVertex, V::C9);
    EXPECT_EQ(d->TakeSounds(), Sounds{});
}

// Keys only: the cursor walks to each point of the task, Enter taps it; the solve is told
// and leaving by the back key records it. Then undo and redo by keys.
TEST_F(Game1LatticeInputTest, AKeyboardPlayerSolvesATaskAndRedoesAnUndo) {
    Run();
    orv::GameContext::Instance().Game1Context().CurrentTask = Task(1);
    d->LoadScene("Game1SceneGame");
    d->Frames(1);
    auto* keys = GameObject::FindObjectOfType<orv::game1::Game1Keys>(true);
    ASSERT_NE(keys, nullptr);
    EXPECT_FALSE(d->Visible("GOCube/LatticeCursor"));
    auto distance = [&](V from, V to) {
        using H = orv::game1::Game1VertexNamesHelper;
        return std::abs(H::GetXbyName(from) - H::GetXbyName(to)) + std::abs(H::GetYbyName(from) - H::GetYbyName(to)) +
               std::abs(H::GetZbyName(from) - H::GetZbyName(to));
    };
    const std::pair<const char*, const char*> moves[] = {{"Left", "Right"}, {"Right", "Left"}, {"Up", "Down"},
                                                         {"Down", "Up"}, {"PageUp", "PageDown"}, {"PageDown", "PageUp"}};
    auto walkTo = [&](V target) {
        for (int step = 0; step < 40 && keys->CursorPoint() != target; ++step) {
            bool closer = false;
            for (auto [key, back] : moves) {
                V was = keys->CursorPoint();
                d->Key(key);
                if (distance(keys->CursorPoint(), target) < distance(was, target)) {
                    closer = true;
                    break;
                }
                if (keys->CursorPoint() != was) d->Key(back);
            }
            if (!closer) break;
        }
        ASSERT_EQ(keys->CursorPoint(), target);
    };
    d->Key("Down");  // the first key shows the cursor
    EXPECT_TRUE(d->Visible("GOCube/LatticeCursor"));
    const auto task = Task(1);
    for (const auto& p : task->PointsList) {
        walkTo(orv::game1::Game1VertexNamesHelper::Parse(p.Name));
        d->Key("Return");
        d->Wait(0.5);
    }
    EXPECT_TRUE(Controller()->HasSolutionWhileClosing);
    EXPECT_TRUE(d->Visible("PanelSolved"));
    EXPECT_EQ(d->TextOf("PanelSolved/TextSolved"), "Solved! Task 1");

    // Undo loses the match and the note; redo brings both back.
    d->Key("Ctrl+Z");
    d->Wait(0.5);
    EXPECT_FALSE(d->Visible("PanelSolved"));
    EXPECT_EQ(Figure(), "A7>B5");
    d->Key("Ctrl+Y");
    d->Wait(0.5);
    EXPECT_EQ(Figure(), "A7>B5 B5>C3");
    EXPECT_EQ(Rules().SelectedVertex, V::C3);
    EXPECT_TRUE(d->Visible("PanelSolved"));
    d->Key("Ctrl+Z");
    d->Wait(0.5);
    d->Key("Ctrl+Shift+Z");
    d->Wait(0.5);
    EXPECT_EQ(Figure(), "A7>B5 B5>C3");
    EXPECT_EQ(Matrix()->SegmentList.size(), 2u);

    // The pointer hides the cursor, as it hides the focus ring.
    d->Tap(360, 40);
    EXPECT_FALSE(d->Visible("GOCube/LatticeCursor"));
    d->Key("Escape");
    d->Frames(2);
    EXPECT_EQ(d->Scene(), "Game1SceneLevels");
    EXPECT_TRUE(orv::game1::Game1LevelsStateStorage().GetIsDone("Tressly_01"));
}

// The note names the task in the player's language and takes no taps.
TEST_F(Game1LatticeInputTest, TheSolvedNoteSpeaksThePlayersLanguage) {
    const std::pair<const char*, const char*> cases[] = {{"de", "Gelöst! Aufgabe 1"}, {"ru", "Решено! Задача 1"}};
    for (auto [lang, text] : cases) {
        Run(lang);
        OpenTask(1);
        EXPECT_FALSE(d->Visible("PanelSolved"));
        DrawTask(*Task(1));
        EXPECT_TRUE(d->Visible("PanelSolved")) << lang;
        EXPECT_EQ(d->TextOf("PanelSolved/TextSolved"), text);
    }
}

}  // namespace
}  // namespace orv::game1::test
