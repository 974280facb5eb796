// SPDX-License-Identifier: MIT
#include <glm/gtc/quaternion.hpp>

#include "Game1ScreenTest.h"
#include "game1/model/Game1LevelsStateStorage.h"
#include "platform/core/Transform.h"
#include "platform/services/Files.h"
#include "platform/services/Os.h"

namespace orv::game1::test {
namespace {

using orv::game1::Game1LevelsStateStorage;

// Builds a new storage object for each question instead of asking the running scene, so the answer
// does not depend on an object the scene holds.
bool SavedDone(const std::string& name) { return Game1LevelsStateStorage().GetIsDone(name); }

// A missing image or sprite gives an empty string, so the caller's check on the name fails as a
// normal expectation instead of dereferencing null.
std::string CloseSprite(orv::SceneDriver& d) {
    auto* img = d.Require("PanelUp/ButtonClose/Image")->GetComponent<orv::Image>();
    return img && img->sprite ? img->sprite->name() : "";
}

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

class Game1PlayScreen : public Game1ScreenTest {};

// The first task is the polyline A7-B5-C3. Its points map to P7, P5 and P3 in all three views,
// which is why one set of expected names serves X0, Y0 and Z0.
TEST_F(Game1PlayScreen, ViewsOfTheFirstTaskShowTheirRodsAndOnlyTheirEnds) {
    Run();
    OpenTask(1);
    for (const char* v : {"X0", "Y0", "Z0"}) {
        std::string view = std::string("ViewObject") + v;
        EXPECT_NE(d->Find(view + "/ViewObjectPoints/CylinderTask_" + v + "_P7_P5"), nullptr) << v;
        EXPECT_NE(d->Find(view + "/ViewObjectPoints/CylinderTask_" + v + "_P5_P3"), nullptr) << v;
        for (int p = 1; p <= 9; ++p) {
            // P5 is the middle of the diagonal but still the end of two rods, so it must be
            // visible too.
            bool end = p == 7 || p == 5 || p == 3;
            EXPECT_EQ(d->Visible(view + "/P" + std::to_string(p)), end) << v << " P" << p;
        }
    }
    // The empty figure matches no view; nothing is marked, the debug export is out of reach.
    EXPECT_FALSE(Ok("X") || Ok("Y") || Ok("Z"));
    EXPECT_FALSE(d->Visible("ButtonDebug"));
}

// The whole way of a player: draw the figure until the views match, leave, and find the
// task recorded and the next one open.
TEST_F(Game1PlayScreen, DrawingTheFigureLightsTheMarksAndLeavingRecordsTheTask) {
    Run();
    OpenTask(1);
    TapPoint("A7");
    // TakeSounds also empties the record, so each check sees just the sounds since the previous
    // one. Leaving out a call would carry old sounds into the next comparison.
    EXPECT_EQ(d->TakeSounds(), Sounds{"CubeSelect"});
    TapPoint("C3");
    // A7-C3 passes through B5: the analysis splits it there, so it matches at once.
    Sounds drawn = d->TakeSounds();
    EXPECT_GE(std::count(drawn.begin(), drawn.end(), "CubeDrawLine"), 1);
    // Three views start to match with this one tap, yet the success sound must play once, not once
    // per view. The number of drawing sounds is left open above.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Succes"), 1);
    EXPECT_TRUE(Ok("X") && Ok("Y") && Ok("Z"));
    EXPECT_TRUE(Contains(CloseSprite(*d), "close_solved"));
    EXPECT_TRUE(Controller()->HasSolutionWhileClosing);

    d->Click("PanelUp/ButtonClose");
    d->Frames(1);
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    // An assertion rather than an expectation, because the steps below read the levels scene and
    // make no sense in another one.
    ASSERT_EQ(d->Scene(), "Game1SceneLevels");
    EXPECT_TRUE(d->FileExists("tasks_states.dat"));
    EXPECT_TRUE(SavedDone("Tressly_01"));
    d->Frames(1);
    // The expected text is 18 characters long, so the comparison covers the task count and the
    // first three marks and leaves the rest of the description open.
    EXPECT_EQ(Levels()->Describe().substr(0, 18), "tasks=23 marks=DOL");
}

TEST_F(Game1PlayScreen, AFigureMatchedAndBrokenAgainRecordsNothing) {
    Run();
    OpenTask(1);
    TapPoints({"A7", "B5", "C3"});
    // The figure has to match first. Otherwise the checks after the undo would also pass for a
    // figure that never matched.
    ASSERT_TRUE(Controller()->HasSolutionWhileClosing);
    d->TakeSounds();
    d->Click("ButtonUndo");
    // The undo brings its own sound; the button has none. The segment goes 0.2 s later.
    EXPECT_EQ(d->TakeSounds(), Sounds{"CubeRemoveLine"});
    // The first look, at 0.1 s, falls before the delayed removal and still finds both segments.
    // The second, at about 0.3 s, falls after it.
    d->Wait(0.1);
    EXPECT_EQ(Matrix()->SegmentList.size(), 2u);
    d->Wait(0.2);
    EXPECT_EQ(Matrix()->SegmentList.size(), 1u);
    EXPECT_FALSE(Controller()->HasSolutionWhileClosing);
    EXPECT_TRUE(Contains(CloseSprite(*d), "close_open"));
    EXPECT_TRUE(d->TakeSounds().empty()) << "losing the match plays nothing";
    // Views X, Y and Z all lose the segment P5-P3.
    EXPECT_FALSE(Ok("X") || Ok("Y") || Ok("Z"));

    d->Click("PanelUp/ButtonClose");
    d->Frames(1);
    ASSERT_EQ(d->Scene(), "Game1SceneLevels");
    EXPECT_FALSE(SavedDone("Tressly_01"));
}

// Closing the app (the window, the quit key) runs the close button's saving step.
TEST_F(Game1PlayScreen, ClosingTheAppRecordsAMatchingFigure) {
    struct Case {
        std::vector<std::string> points;
        bool recorded;
    };
    // A7-C3 covers the whole diagonal, while A7-B5 lacks the part P5-P3. The recorded case comes
    // first, so the second one passes only if its run starts without the earlier record.
    for (const Case& c : {Case{{"A7", "C3"}, true}, Case{{"A7", "B5"}, false}}) {
        SCOPED_TRACE(c.points.back());
        Run();
        OpenTask(1);
        TapPoints(c.points);
        // The quit is requested without a click on the close button, and one frame is given for it
        // to be handled before the saved state is read.
        d->app().RequestQuit();
        d->Frames(1);
        EXPECT_TRUE(orv::Os::QuitRequested());
        EXPECT_EQ(SavedDone("Tressly_01"), c.recorded);
    }
}

TEST_F(Game1PlayScreen, APointPulsesAndTakesItsLookAtTheTopOfThePulse) {
    Run();
    OpenTask(1);
    d->Click("GOCube/A7");
    // The waits sample one pulse at about 0.1 s, 0.25 s and 0.55 s: enlarged with the old
    // material, then with the new material, then back at the rest scale.
    d->Wait(0.1);
    EXPECT_EQ(MaterialOf("GOCube/A7"), "MaterialNotUsed");
    EXPECT_GT(d->Require("GOCube/A7")->transform()->localScale.x, 0.13f);
    d->Wait(0.15);
    EXPECT_EQ(MaterialOf("GOCube/A7"), "MaterialSelected");
    d->Wait(0.3);
    EXPECT_FLOAT_EQ(d->Require("GOCube/A7")->transform()->localScale.x, orv::game1::Game1CubeVertexMatrix::kRestScale);

    // The new segment shows at once in the default colour, then takes its group's.
    glm::vec2 p = d->CenterOf(d->Require("GOCube/A8"));
    // The pointer's y runs opposite to that of CenterOf, so it is flipped against a height of
    // 1280: a y of 500 becomes 780. Down and Up are sent separately to look at the state between
    // them.
    d->Down(p.x, 1280.0f - p.y);
    EXPECT_TRUE(Matrix()->SegmentList.empty()) << "a press is a tap only once it is released unmoved";
    d->Up(p.x, 1280.0f - p.y);  // the frame of the tap
    ASSERT_EQ(Matrix()->SegmentList.size(), 1u);
    // Looks up the material anew on each call, so the same check can be used before and after the
    // colour changes.
    auto cylinder = [&] { return Matrix()->SegmentList.front()->Cylinder->GetComponent<orv::MeshRenderer>()->material->name; };
    EXPECT_EQ(cylinder(), "MaterialUsedDefault");
    d->Frames(1);
    EXPECT_EQ(cylinder(), "MaterialUsed0");
    d->Wait(0.5);
    EXPECT_EQ(MaterialOf("GOCube/A7"), "MaterialUsed0");
    // The end tapped last stays selected as the start of the next segment. This is why A8 has to
    // be deselected before the separate polyline is begun.
    EXPECT_EQ(MaterialOf("GOCube/A8"), "MaterialSelected");

    // A second, separate polyline has the next group colour.
    TapPoint("A8");  // deselect
    TapPoints({"C1", "C2"});
    ASSERT_EQ(Matrix()->SegmentList.size(), 2u);
    EXPECT_EQ(Matrix()->SegmentList[1]->Cylinder->GetComponent<orv::MeshRenderer>()->material->name, "MaterialUsed1");
    EXPECT_EQ(MaterialOf("GOCube/C1"), "MaterialUsed1");
}

// A finger is wider than a ball: a tap beside the outermost ball, where the ray meets
// nothing, still takes it; a tap well away from the lattice takes nothing.
TEST_F(Game1PlayScreen, ATapBesideABallTakesTheNearestOne) {
    Run();
    OpenTask(1);
    orv::Camera* cam = orv::Camera::main();
    ASSERT_NE(cam, nullptr);
    // Finds the ball furthest left on the screen. A tap further left then moves away from the
    // whole lattice, and no other ball lies on that side.
    orv::game1::Game1CubeVertex* left = nullptr;
    float leftX = 1e9f;
    for (orv::game1::Game1CubeVertex* v : Matrix()->VertexList) {
        float x = cam->WorldToScreenPoint(v->transform()->WorldPosition()).x;
        if (x < leftX) leftX = x, left = v;
    }
    ASSERT_NE(left, nullptr);
    glm::vec2 c = glm::vec2(cam->WorldToScreenPoint(left->transform()->WorldPosition()));
    struct Case {
        float dx;
        bool takes;
    };
    // The offsets are negative to go left: 0.8 of the finger radius is still within reach, 2.0 is
    // well outside it.
    for (Case k : {Case{-0.8f * orv::game1::Game1CubeVertexMatrix::kFingerRadius, true},
                   Case{-2.0f * orv::game1::Game1CubeVertexMatrix::kFingerRadius, false}}) {
        SCOPED_TRACE(k.dx);
        glm::vec2 at = c + glm::vec2(k.dx, 0.0f);
        const float scale = Matrix()->transform()->localScale.x;
        for (orv::game1::Game1CubeVertex* v : Matrix()->VertexList) {
            glm::vec3 w = v->transform()->WorldPosition();
            glm::vec2 s = glm::vec2(cam->WorldToScreenPoint(w));
            // Measures the ball's radius in pixels: a point half a ball's width to the camera's
            // right is projected, and its distance from the projected centre is taken. The cube's
            // own scale is included because it enlarges the balls.
            float r = glm::length(glm::vec2(cam->WorldToScreenPoint(
                          w + cam->transform()->Right() * (0.5f * orv::game1::Game1CubeVertexMatrix::kRestScale * scale))) - s);
            // If the tap touched a ball, the ray itself would find it and the test would prove
            // nothing about the search for the nearest one.
            ASSERT_GT(glm::length(at - s), r) << "the tap must miss every ball: " << v->gameObject()->name();
        }
        d->Tap(at.x, 1280.0f - at.y);
        d->Wait(0.5);
        EXPECT_EQ(left->SelectedState == orv::game1::Game1CubeVertex::SelectedStates::Selected, k.takes);
        if (k.takes) {
            EXPECT_EQ(d->TakeSounds(), Sounds{"CubeSelect"});
            // A second tap on a selected ball deselects it. Without this the ball would still be
            // selected in the next case, which expects it not to be.
            TapObject(left->gameObject());  // deselect for the next case
            d->Wait(0.5);
            d->TakeSounds();
        }
    }
}

TEST_F(Game1PlayScreen, ARefusedSegmentFlashesWhatIsInTheWay) {
    Run();
    OpenTask(1);
    TapPoints({"A1", "B2", "B2"});  // drawn, then deselected
    ASSERT_EQ(Matrix()->SegmentList.size(), 1u);
    d->TakeSounds();
    // A2-B1 would cross A1-B2 between lattice points.
    TapPoint("A2");
    // A1-B2 runs from (2, 0, 2) to (1, 1, 2) and A2-B1 from (2, 1, 2) to (1, 0, 2). They meet at
    // (1.5, 0.5, 2), which is no lattice point, so there is no place to split them.
    d->Click("GOCube/B1");
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(d->TakeSounds(), (Sounds{"CubeSelect", "CubeError"}));
    auto cylinder = [&] { return Matrix()->SegmentList.front()->Cylinder->GetComponent<orv::MeshRenderer>()->material->name; };
    EXPECT_EQ(cylinder(), "MaterialBusyPoint");
    d->Wait(0.5);
    EXPECT_EQ(cylinder(), "MaterialUsed0");
    EXPECT_EQ(Matrix()->SegmentList.size(), 1u);
    // The refusal leaves the start point selected, so the player can try another end at once.
    EXPECT_EQ(MaterialOf("GOCube/A2"), "MaterialSelected");
    // The flash must leave no trace: the cylinder ends with its group colour and at its original
    // scale.
    EXPECT_EQ(Matrix()->SegmentList.front()->Cylinder->transform()->localScale,
              Matrix()->SegmentList.front()->OriginalScale);
}

TEST_F(Game1PlayScreen, EraseAsksFirstAndThenStartsTheSameTaskAfresh) {
    Run();
    OpenTask(1);
    TapPoints({"A7", "A8"});
    ASSERT_EQ(Matrix()->SegmentList.size(), 1u);
    d->TakeSounds();

    d->Click("ButtonErase");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click2"});
    EXPECT_TRUE(d->Visible("GOControllerRestartGame/PanelBackground"));
    EXPECT_EQ(d->TextOf("GOControllerRestartGame/ButtonRestartGame"), "Restart");
    // The open panel takes taps meant for the cube behind it.
    TapPoint("C1");
    EXPECT_EQ(Matrix()->SegmentList.size(), 1u);
    EXPECT_TRUE(d->TakeSounds().empty());
    d->Click("GOControllerRestartGame/ButtonClose");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_FALSE(d->Visible("GOControllerRestartGame/PanelBackground"));
    EXPECT_EQ(Matrix()->SegmentList.size(), 1u);

    d->Click("ButtonErase");
    d->TakeSounds();
    d->Click("GOControllerRestartGame/ButtonRestartGame");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Trash"});
    d->Frames(2);
    // The scene has the same name before and after the restart, so the empty segment list and the
    // unused material below are what show a fresh start. The task name shows that the choice of
    // task survived it.
    ASSERT_EQ(d->Scene(), "Game1SceneGame");
    EXPECT_TRUE(Matrix()->SegmentList.empty());
    EXPECT_EQ(orv::GameContext::Instance().Game1Context().CurrentTask->TaskName, Task(1)->TaskName);
    EXPECT_EQ(MaterialOf("GOCube/A8"), "MaterialNotUsed");
}

TEST_F(Game1PlayScreen, TheSolutionShowsAtOnceAndTheAdvertFollowsTwoSecondsLater) {
    Run("en", "instant");
    OpenTask(1);
    // A1-A2 is not part of the solution, so its disappearance can be told apart from the drawing
    // of the solution.
    TapPoints({"A1", "A2"});
    // Drops what earlier steps counted, so that the numbers checked below belong to this solution
    // alone.
    d->TakeAdverts();
    d->TakeSounds();

    d->Click("ButtonSolution");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click2"});
    EXPECT_TRUE(d->Visible("GOControllerShowSolution/PanelBackground"));
    d->Click("GOControllerShowSolution/ButtonShowByAd");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Hint"});
    EXPECT_FALSE(d->Visible("GOControllerShowSolution/PanelBackground"));
    EXPECT_FALSE(d->Interactable("ButtonUndo"));
    EXPECT_FALSE(d->Interactable("ButtonSolution"));
    // Undo and a second request are locked once the solution is shown, but erasing stays open as
    // the way to begin again.
    EXPECT_TRUE(d->Interactable("ButtonErase"));
    // The player's cylinder is gone; the task's polyline A7-B5-C3 is drawn in the default colour.
    d->Frames(1);
    EXPECT_EQ(MaterialOf("GOCube/A1"), "MaterialNotUsed");
    int cylinders = 0;
    // An entry may be without a cylinder, so the list's size would not do as a count. The drawn
    // ones are A7-B5 and B5-C3, hence 2.
    for (const auto& s : Matrix()->SegmentList)
        if (s->Cylinder) {
            ++cylinders;
            EXPECT_EQ(s->Cylinder->GetComponent<orv::MeshRenderer>()->material->name, "MaterialUsedDefault");
        }
    EXPECT_EQ(cylinders, 2);
    d->Wait(0.5);
    EXPECT_EQ(MaterialOf("GOCube/B5"), "MaterialUsedDefault");
    // Taps on the cube do nothing now.
    TapPoint("C9");
    EXPECT_TRUE(d->TakeSounds().empty());

    // This check has to fall before the advert's delay ends and the next one after it. Both depend
    // on the time already spent above, so changing an earlier wait can break them.
    EXPECT_EQ(d->TakeAdverts(), 0);
    d->Wait(1.2);
    EXPECT_EQ(d->TakeAdverts(), 1);
}

TEST_F(Game1PlayScreen, AViewButtonTurnsTheCubeAndIsIgnoredWhileATurnRuns) {
    Run();
    OpenTask(1);
    d->Click("ButtonViewY");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click3"});
    d->Frames(3);
    EXPECT_TRUE(Controller()->isRotation);
    // Clicked in the middle of the turn. The silence shows that the click is ignored, and the
    // final orientation, still that of view Y, shows that it was not queued for later.
    d->Click("ButtonViewZ");
    EXPECT_TRUE(d->TakeSounds().empty());
    d->Wait(2.0);
    EXPECT_FALSE(Controller()->isRotation);
    glm::quat q = d->Require("GOCube")->transform()->localRotation;
    // The angle between the rotations is compared, not their components, since q and -q describe
    // the same orientation.
    EXPECT_NEAR(orv::Quaternion::Angle(q, Controller()->ViewTarget(Game1Controller::kViewY)), 0.0f, 1e-2f);

    // Dragging turns freely; the view button still leads to the same orientation.
    d->Down(360.0f, 770.0f);
    d->Frames(1);
    d->Move(420.0f, 730.0f);
    d->Frames(1);
    d->Up(420.0f, 730.0f);
    d->Frames(1);
    // q was copied before the drag, so an angle above 5 proves that the drag turned the cube and
    // that the next view button starts from a free orientation.
    EXPECT_GT(orv::Quaternion::Angle(d->Require("GOCube")->transform()->localRotation, q), 5.0f);
    d->Click("ButtonViewX");
    d->Wait(2.0);
    EXPECT_NEAR(orv::Quaternion::Angle(d->Require("GOCube")->transform()->localRotation,
                                       Controller()->ViewTarget(Game1Controller::kViewX)),
                0.0f, 1e-2f);
}

// The developer export, behind the hidden button: the figure as catalogue lines.
TEST_F(Game1PlayScreen, TheDebugExportWritesTheFigureAsTaskPoints) {
    Run();
    OpenTask(1);
    TapPoints({"A7", "B5", "C3"});
    const std::string path = orv::Files::DataDir() + "/../Points.txt";
    // Called directly because the button is not visible on the screen and so cannot be clicked
    // like the others.
    Controller()->ButtonDebug_Click();
    // Two segments give three lines: the shared point B5 is written once. Line breaks stand
    // between the entries, with none after the last.
    EXPECT_EQ(orv::Files::ReadText(path),
              "task.PointsList.Add(new Game1TaskPoint( \"A7\", 2, 0, 0));\n"
              "task.PointsList.Add(new Game1TaskPoint( \"B5\", 1, 1, 1));\n"
              "task.PointsList.Add(new Game1TaskPoint( \"C3\", 0, 2, 2));");
    // Without segments the old file goes and nothing is written.
    d->Click("ButtonErase");
    d->Click("GOControllerRestartGame/ButtonRestartGame");
    d->Frames(2);
    // Exporting the emptied figure must remove the file written above, so that no outdated points
    // are left to be taken for the current ones.
    Controller()->ButtonDebug_Click();
    EXPECT_FALSE(orv::Files::Exists(path));
}

TEST_F(Game1PlayScreen, TheWheelZoomsWithinItsLimits) {
    Run();
    OpenTask(1);
    auto scale = [&] { return d->Require("GOCube")->transform()->localScale.x; };
    d->Wheel(1.0f);  // one notch: a small step
    d->Frames(1);
    EXPECT_FLOAT_EQ(scale(), 1.1f);
    d->Wheel(0.5f);  // a precise wheel's half notch
    d->Frames(1);
    EXPECT_FLOAT_EQ(scale(), 1.15f);
    // One notch adds 0.1, so 20 notches from 1.15 would reach 3.15 and are held at 2.5. The same
    // way back would end at 0.5 and is held at 1.0.
    d->Wheel(20.0f);
    d->Frames(1);
    EXPECT_FLOAT_EQ(scale(), 2.5f);
    d->Wheel(-20.0f);
    d->Frames(1);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(Game1PlayScreen, PanelTextsInRussian) {
    Run("ru");
    OpenTask(1);
    EXPECT_EQ(d->TextOf("GOControllerRestartGame/ButtonRestartGame"), "Начать сначала");
    // The message is compared whole, including its \r\n line breaks, so a change to plain \n in
    // the text would fail here.
    EXPECT_EQ(d->TextOf("GOControllerRestartGame/TextMessage"),
              "Перезапуск игры\r\n\r\n\r\nВы действительно хотите перезапустить игру?");
    EXPECT_EQ(d->TextOf("GOControllerShowSolution/ButtonShowByAd"), "Показать решение");
}

}  // namespace
}  // namespace orv::game1::test
