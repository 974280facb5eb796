// SPDX-License-Identifier: MIT
#include <cmath>
#include <map>
#include <string>

#include "AppTest.h"
#include "platform/ui/Graphic.h"

namespace orv::test {
namespace {

using namespace orv;

// Dichromat vision (Machado et al. 2009, full severity), applied in linear RGB.
using Matrix = float[3][3];
// Each row of these matrices sums to about 1, so white and greys come out unchanged and only hues
// shift. The negative entries can push a channel outside 0..1, which Seen clamps.
constexpr Matrix kProtanopia = {{0.152286f, 1.052583f, -0.204868f},
                                {0.114503f, 0.786281f, 0.099216f},
                                {-0.003882f, -0.048116f, 1.051998f}};
constexpr Matrix kDeuteranopia = {{0.367322f, 0.860646f, -0.227968f},
                                  {0.280085f, 0.672501f, 0.047413f},
                                  {-0.011820f, 0.042940f, 0.968881f}};

// Undoes the sRGB curve, because the matrices and the XYZ sums work on linear light. A channel of
// 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214; near black a straight line replaces the
// power.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

struct Lab {
    float l, a, b;
};

// Goes from linear RGB through XYZ, divided by the D65 white point, to CIELAB. White (1, 1, 1)
// gives x, y and z of about 1, hence l = 100 with a and b near 0.
Lab ToLab(const float lin[3]) {
    const float x = (0.4124f * lin[0] + 0.3576f * lin[1] + 0.1805f * lin[2]) / 0.95047f;
    const float y = 0.2126f * lin[0] + 0.7152f * lin[1] + 0.0722f * lin[2];
    const float z = (0.0193f * lin[0] + 0.1192f * lin[1] + 0.9505f * lin[2]) / 1.08883f;
    // The line takes over from the cube root for small t, and both give about 0.207 at 0.008856,
    // so there is no jump.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

// Alpha is left out: two colours that differ only in opacity count as the same here.
Lab Seen(const Color& c, const Matrix& m) {
    const float in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    float out[3];
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0f, 1.0f);
    return ToLab(out);
}

float Distance(const Lab& p, const Lab& q) {
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

// Colours this far apart (CIE76) read as different at a glance.
constexpr float kApart = 20.0f;

// An object without an Image keeps the default colour, so LookOf does not fail on it.
struct Look {
    Color color;
    std::string mark;  // the mark's picture, empty when none shows
};

// A mark counts only while its object is active in the hierarchy and its image has a sprite. It is
// identified by the sprite's name, so the same picture in another tint is still the same mark.
Look LookOf(GameObject* o) {
    Look l;
    if (auto* img = o->GetComponent<Image>()) l.color = img->color;
    GameObject* mark = o->FindChild("ImageMark");
    if (mark && mark->activeInHierarchy())
        if (auto* img = mark->GetComponent<Image>(); img && img->sprite) l.mark = img->sprite->name();
    return l;
}

// Every pair of states must differ for a protanope and a deuteranope: by colour, or
// by a mark of its own.
void ExpectTellable(const std::map<std::string, Look>& states) {
    // The inner loop starts after the outer one, so each pair is compared once: three states make
    // three pairs.
    for (auto a = states.begin(); a != states.end(); ++a)
        for (auto b = std::next(a); b != states.end(); ++b) {
            // Different marks settle a pair, and so does a mark against none. Only pairs with
            // equal marks, two empty ones included, must differ by colour for both kinds of
            // vision.
            if (a->second.mark != b->second.mark) continue;
            for (const Matrix* m : {&kProtanopia, &kDeuteranopia})
                EXPECT_GE(Distance(Seen(a->second.color, *m), Seen(b->second.color, *m)), kApart)
                    << a->first << " and " << b->first << (m == &kProtanopia ? " for a protanope" : " for a deuteranope");
        }
}

class FeedbackWithoutColour : public AppTest {};

// The first tap on an answer selects it and the second has it judged, so each look is read between
// taps; read later, an earlier state would be gone.
TEST_F(FeedbackWithoutColour, PellowAnswers) {
    Run();
    d->LoadScene("Game2SceneGame");
    d->Frames(2);
    auto* c = GameObject::FindObjectOfType<game2::Game2GameController>(true);
    ASSERT_NE(c, nullptr);
    const int right = c->RightAnswerIndex();
    const int wrong = right == 0 ? 1 : 0;
    auto answer = [&](int i) { return c->AnswerButton(i)->gameObject(); };

    std::map<std::string, Look> states;
    states["none"] = LookOf(answer(wrong));
    d->Click("ButtonAnswer" + std::to_string(wrong));
    states["selected"] = LookOf(answer(wrong));
    EXPECT_EQ(states["none"].mark, "") << "an answer not yet tapped carries no mark";
    d->Click("ButtonAnswer" + std::to_string(wrong));
    states["wrong"] = LookOf(answer(wrong));
    d->Wait(1.1);
    d->Click("ButtonAnswer" + std::to_string(right));
    d->Click("ButtonAnswer" + std::to_string(right));
    // Read without a further wait, since a right answer soon leads on to the next question.
    states["right"] = LookOf(answer(right));
    ExpectTellable(states);
}

TEST_F(FeedbackWithoutColour, ZumbitCells) {
    Run();
    d->LoadScene("Game3SceneLevels");
    d->Frames(1);
    TapObject(GameObject::FindObjectOfType<game3::Game3LevelsController>(true)->ButtonOfLevel(1)->gameObject());
    d->Frames(1);
    auto* g = game3::Game3GameController::Find();
    ASSERT_NE(g, nullptr);
    d->Click("ButtonStartGame");
    // The guard ends the loop after 100 steps, so a round that never leaves the playing state
    // cannot hang the test.
    for (int guard = 0; g->StateIsPlaying() && guard < 100; ++guard) {
        d->Click("ButtonSteps");
        d->Frames(1);
    }
    const game3::Point end = g->CurrentGameModel().EndPosition;
    const int cols = g->CurrentGameModel().Cols;
    // EndPosition counts from 1 and CellButton from 0, so end.X is already the index of the cell
    // to the right. With 5 columns, end.X = 3 gives index 3, and end.X = 5 wraps to 0.
    const int wx = end.X % cols, wy = end.Y - 1;  // the next cell of the row, wrapping

    std::map<std::string, Look> states;
    states["untouched"] = LookOf(g->CellButton(wx, wy)->gameObject());
    TapObject(g->CellButton(wx, wy)->gameObject());
    states["wrong"] = LookOf(g->CellButton(wx, wy)->gameObject());
    // The end cell itself is not tapped; its look is read after the wrong tap.
    states["right"] = LookOf(g->CellButton(end.X - 1, end.Y - 1)->gameObject());
    ExpectTellable(states);
}

}  // namespace
}  // namespace orv::test
