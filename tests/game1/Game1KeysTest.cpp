// SPDX-License-Identifier: MIT
#include <glm/gtc/quaternion.hpp>

#include "Game1ScreenTest.h"
#include "game1/screens/Game1Keys.h"
#include "platform/core/Transform.h"

namespace orv::game1::test {
namespace {

// Presses keys on the play screen of task 1 and checks the segment list, the figure's rotation and
// scale, and the sounds played. Each test opens the task afresh, and the cases within a test run
// on that one screen, so a case must leave the state the next one expects. Sounds are drained
// before a key whose own sound is compared.
class Game1Keys : public Game1ScreenTest {
protected:
    orv::Transform* Cube() { return Controller()->GOCube->transform(); }
    // acos near 1 is coarse in floats: a few hundredths of a degree.
    float DegreesBetween(const glm::quat& a, const glm::quat& b) {
        // The dot product is the cosine of half the angle: 0.7071 gives 45, doubled to 90 degrees.
        // abs treats q and -q as the same rotation, and min keeps rounding above 1 from making
        // acos return NaN.
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }
};

TEST_F(Game1Keys, UndoKeysRemoveTheNewestSegmentAndOtherLettersDoNothing) {
    Run();
    OpenTask(1);
    struct Case { const char* key; bool undoes; };
    const Case cases[] = {{"Ctrl+Z", true}, {"u", true}, {"Z", false}, {"Ctrl+U", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TapPoints({"A7", "B5"});
        ASSERT_EQ(Matrix()->SegmentList.size(), 1u);
        d->TakeSounds();
        d->Key(c.key);
        d->Wait(0.4);
        EXPECT_EQ(Matrix()->SegmentList.size(), c.undoes ? 0u : 1u);
        EXPECT_EQ(d->TakeSounds(), c.undoes ? Sounds{"CubeRemoveLine"} : Sounds{});
        if (!c.undoes) {
            // The ignored key left the segment in place; without this the next case would not
            // start from an empty list.
            d->Click("ButtonUndo");
            d->Wait(0.4);
        }
        TapPoint("A7");  // deselect the end point
    }
}

TEST_F(Game1Keys, NumberKeysTurnToTheViewsOfTheirButtons) {
    Run();
    OpenTask(1);
    const std::pair<const char*, const char*> cases[] = {{"2", "ButtonViewY"}, {"3", "ButtonViewZ"}, {"1", "ButtonViewX"}};
    for (auto [key, button] : cases) {
        SCOPED_TRACE(key);
        d->Click(button);
        d->Wait(3.0);
        glm::quat byButton = Cube()->localRotation;
        // Turns away first, or the key would pass without turning anything.
        d->Click(button == std::string("ButtonViewX") ? "ButtonViewY" : "ButtonViewX");
        d->Wait(3.0);
        d->TakeSounds();
        d->Key(key);
        EXPECT_EQ(d->TakeSounds(), Sounds{"Click3"});
        d->Wait(3.0);
        EXPECT_LT(DegreesBetween(Cube()->localRotation, byButton), 0.1f);
    }
}

TEST_F(Game1Keys, CtrlArrowsTurnTheFigureAndPlusMinusZoomWithinTheLimits) {
    Run();
    OpenTask(1);
    for (const char* key : {"Ctrl+Left", "Ctrl+Right", "Ctrl+Up", "Ctrl+Down"}) {
        glm::quat before = Cube()->localRotation;
        d->Key(key);
        // Fully qualified because the fixture of the same name hides the screen's class here.
        EXPECT_NEAR(DegreesBetween(Cube()->localRotation, before), orv::game1::Game1Keys::kTurnDegrees, 0.1f) << key;
    }
    // Left then Right come back where they started.
    glm::quat start = Cube()->localRotation;
    d->Key("Ctrl+Left");
    d->Key("Ctrl+Right");
    EXPECT_LT(DegreesBetween(Cube()->localRotation, start), 0.1f);
    // Plain arrows move the lattice cursor and leave the figure as it is.
    d->Key("Left");
    EXPECT_LT(DegreesBetween(Cube()->localRotation, start), 0.1f);

    struct Case { const char* key; float scale; };
    // Steps of 0.1 up from 1.0 and back; the last minus stays at 1.0, the lower limit.
    const Case zoom[] = {{"+", 1.1f}, {"Shift+=", 1.2f}, {"Keypad +", 1.3f}, {"-", 1.2f}, {"Keypad -", 1.1f},
                         {"-", 1.0f}, {"-", 1.0f}};
    for (const Case& c : zoom) {
        d->Key(c.key);
        EXPECT_NEAR(Cube()->localScale.x, c.scale, 1e-5f) << c.key;
    }
    // Unlimited, 30 steps from 1.0 would reach 4.0.
    for (int i = 0; i < 30; ++i) d->Key("+");
    EXPECT_NEAR(Cube()->localScale.x, 2.5f, 1e-5f);
}

TEST_F(Game1Keys, UndoKeyIsIgnoredOnceTheSolutionShows) {
    Run();
    OpenTask(1);
    Controller()->DoShowSolution();
    d->Wait(0.5);
    // Counted after the solution is drawn, so the test holds for any number of segments.
    size_t shown = Matrix()->SegmentList.size();
    d->TakeSounds();
    d->Key("Ctrl+Z");
    d->Wait(0.4);
    EXPECT_EQ(Matrix()->SegmentList.size(), shown);
    EXPECT_EQ(d->TakeSounds(), Sounds{});
}

}  // namespace
}  // namespace orv::game1::test
