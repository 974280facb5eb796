// SPDX-License-Identifier: MIT
#include <glm/gtc/quaternion.hpp>

#include "Game1ScreenTest.h"
#include "game1/model/Game1AnalysisLattice.h"
#include "platform/core/Transform.h"
#include "platform/world/Camera.h"
#include "platform/world/LineRenderer.h"

namespace orv::game1::test {
namespace {

using orv::Camera;
using orv::GameObject;
namespace Quaternion = orv::Quaternion;

// The guide lines' width in lattice units at zoom 1.
constexpr float kGuideWidth = 0.016f;

struct Rgb {
    int r, g, b;
};

// The cube on the play screen, as the player sees it.
class Game1CubeView : public Game1ScreenTest {
protected:
    GameObject* Cube() const { return d->Require("GOCube"); }
    float Scale() const { return Cube()->transform()->localScale.x; }
    std::vector<GameObject*> Points() const {
        std::vector<GameObject*> out;
        for (auto* v : Matrix()->VertexList) out.push_back(v->gameObject());
        return out;
    }
    glm::vec3 Screen(const glm::vec3& world) const { return Camera::main()->WorldToScreenPoint(world); }
    // The radius a point's ball shows with, in screen units.
    float ScreenRadius(GameObject* p, float worldRadius) const {
        glm::vec3 c = p->transform()->WorldPosition();
        glm::vec3 right = Camera::main()->transform()->Right();
        return glm::length(glm::vec2(Screen(c + right * worldRadius)) - glm::vec2(Screen(c)));
    }
    void Draw() {
        d->app().engine().RenderNow();
        pixels_ = d->app().renderer().ReadPixels();
    }
    Rgb At(glm::vec2 screen) const {
        int x = std::clamp(int(screen.x), 0, 719), y = std::clamp(int(1280.0f - screen.y), 0, 1279);
        const uint8_t* p = &pixels_[(size_t(y) * 720 + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static int Diff(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
    // Whether a screen point lies where a view letter (halo included) is drawn.
    bool UnderALetter(glm::vec2 p) const {
        for (const char* l : {"X", "Y", "Z"}) {
            GameObject* mark = d->Require(std::string("GOCube/ViewMark") + l);
            glm::vec2 c = Screen(mark->transform()->WorldPosition());
            float r = ScreenRadius(mark, 0.12f * Scale());
            if (glm::length(p - c) < r) return true;
        }
        return false;
    }
    // Whether a screen point lies within the figure's band, a pixel inside its edge.
    bool Shown(glm::vec2 p) const {
        orv::Rect v = Camera::main()->PixelRect();
        return p.x > v.x + 2 && p.x < v.x + v.width - 2 && p.y > v.y + 2 && p.y < v.y + v.height - 2;
    }
    std::vector<uint8_t> pixels_;
};

// At zoom 1 the whole figure is in view whichever way it is turned; zoomed in it is not,
// and moving it brings each of its points into view.
TEST_F(Game1CubeView, TheWheelZoomsInSmallStepsAndEveryPointCanBeBroughtIntoView) {
    Run();
    OpenTask(1);
    d->Wheel(1.0f);
    d->Frames(1);
    EXPECT_NEAR(Scale(), 1.1f, 1e-5f);
    d->Wheel(-3.0f);
    d->Frames(1);
    EXPECT_NEAR(Scale(), 1.0f, 1e-5f);
    const glm::vec3 turns[] = {{0, 0, 0}, {0, 90, 0}, {-90, 0, 0}, {35, -50, 20}, {60, 30, -45}, {-20, 135, 70}};
    auto inView = [&](GameObject* p, float margin) {
        orv::Rect view = Camera::main()->PixelRect();
        glm::vec3 s = Screen(p->transform()->WorldPosition());
        float r = margin < 0 ? ScreenRadius(p, 0.5f * Game1CubeVertexMatrix::kPulseScale * Scale()) : margin;
        return s.x - r >= view.x && s.x + r <= view.x + view.width && s.y - r >= view.y && s.y + r <= view.y + view.height;
    };
    for (glm::vec3 e : turns) {
        Cube()->transform()->SetLocalEulerAngles(e);
        for (GameObject* p : Points())
            EXPECT_TRUE(inView(p, -1)) << p->name() << " turned " << e.x << "," << e.y << "," << e.z;
    }
    Cube()->transform()->SetLocalEulerAngles({0, 0, 0});
    d->Wheel(40.0f);
    d->Frames(1);
    ASSERT_NEAR(Scale(), Controller()->GOCube->GetComponent<Game1ZoomByTouch>()->maxScale, 1e-5f);
    EXPECT_GE(Scale(), 2.0f);
    int outside = 0;
    for (GameObject* p : Points()) outside += !inView(p, 0.0f);
    EXPECT_GT(outside, 0) << "at the largest zoom the figure is larger than its band";
    // Two fingers moved together drag the figure; each point can be fetched to the middle.
    orv::Rect view = Camera::main()->PixelRect();
    const glm::vec2 middle{view.x + view.width * 0.5f, view.y + view.height * 0.5f};
    for (GameObject* p : Points()) {
        for (int step = 0; step < 30; ++step) {
            glm::vec2 at = Screen(p->transform()->WorldPosition());
            glm::vec2 move = glm::clamp(middle - at, glm::vec2(-60.0f), glm::vec2(60.0f));
            if (glm::length(move) < 1.0f) break;
            d->app().Touches({{1, middle + glm::vec2(-50, 0) + move, move}, {2, middle + glm::vec2(50, 0) + move, move}});
            d->Frames(1);
        }
        d->Frames(1);
        EXPECT_TRUE(inView(p, 30.0f)) << p->name();
    }
}

TEST_F(Game1CubeView, APinchScalesWithTheFingersDistanceAndOnlyWithTwoFingers) {
    Run();
    OpenTask(1);
    auto pinch = [&](float before, float now, int extraFingers = 0) {
        float half0 = before * 0.5f, half1 = now * 0.5f;
        std::vector<orv::Touch> t = {{1, {360 - half1, 700}, {half0 - half1, 0}}, {2, {360 + half1, 700}, {half1 - half0, 0}}};
        for (int i = 0; i < extraFingers; ++i) t.push_back({3 + i, {100, 300}, {0, 0}});
        d->app().Touches(t);
        d->Frames(1);
    };
    pinch(100, 110);
    EXPECT_NEAR(Scale(), 1.1f, 1e-4f);
    pinch(110, 121);  // continuous: each frame follows the fingers
    EXPECT_NEAR(Scale(), 1.21f, 1e-4f);
    pinch(121, 110);
    EXPECT_NEAR(Scale(), 1.1f, 1e-4f);
    pinch(100, 150, 1);  // three fingers: no zoom
    EXPECT_NEAR(Scale(), 1.1f, 1e-4f);
    pinch(100, 400);
    EXPECT_NEAR(Scale(), 2.5f, 1e-5f);
    pinch(400, 50);
    EXPECT_NEAR(Scale(), 1.0f, 1e-5f);
}

// Whether the ray meets a ball or a guide line nearer than `limit`.
bool Occluded(glm::vec3 o, glm::vec3 dir, float limit, const std::vector<glm::vec3>& balls, float ballRadius,
              const std::vector<std::pair<glm::vec3, glm::vec3>>& guides, float guideRadius) {
    for (glm::vec3 c : balls) {
        glm::vec3 oc = c - o;
        float t = glm::dot(oc, dir);
        float d2 = glm::dot(oc, oc) - t * t;
        if (d2 < ballRadius * ballRadius && t - std::sqrt(ballRadius * ballRadius - d2) < limit) return true;
    }
    for (auto [a, b] : guides) {
        // Closest points of the ray and the segment.
        glm::vec3 u = b - a, w = o - a;
        float uu = glm::dot(u, u), ud = glm::dot(u, dir), uw = glm::dot(u, w), dw = glm::dot(dir, w);
        float den = uu - ud * ud;
        float s = den > 1e-9f ? std::clamp((uw - ud * dw) / den, 0.0f, 1.0f) : 0.0f;
        glm::vec3 q = a + u * s;
        float t = glm::dot(q - o, dir);
        if (glm::length(o + dir * t - q) < guideRadius && t < limit) return true;
    }
    return false;
}

// Solid at every angle and zoom. A figure that cuts through the lattice, seen from many sides:
// wherever nothing lies in front of its rods (by an exact test of rays against balls and
// guide lines) the rod shows, and the ball at its near end hides the rod's end inside it.
TEST_F(Game1CubeView, WhatIsInFrontHidesWhatIsBehind) {
    struct Case { glm::vec3 turn; float wheel; };
    const Case cases[] = {{{0, 0, 0}, 0}, {{0, 0, 0}, 6}, {{30, 40, 10}, 6}, {{-50, 120, 0}, 3},
                          {{75, -20, 40}, 6}, {{10, 200, -30}, 0}, {{0, 90, 0}, 6}, {{-90, 0, 0}, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "turn " << c.turn.x << "," << c.turn.y << "," << c.turn.z << " wheel " << c.wheel);
        Run();
        OpenTask(1);
        // The end nearer the camera is tapped last, so it stays selected (yellow).
        Cube()->transform()->SetLocalEulerAngles(c.turn);
        bool c3Nearer = Screen(d->Require("GOCube/C3")->transform()->WorldPosition()).z <
                        Screen(d->Require("GOCube/A7")->transform()->WorldPosition()).z;
        Cube()->transform()->SetLocalEulerAngles({0, 0, 0});
        if (c3Nearer) TapPoints({"A7", "B5", "C3"});
        else TapPoints({"C3", "B5", "A7"});
        ASSERT_EQ(Matrix()->SegmentList.size(), 2u);
        // Zoomed about the middle of the figure's band, where the figure's centre stays.
        d->Wheel(c.wheel);
        d->Frames(1);
        Cube()->transform()->SetLocalEulerAngles(c.turn);
        Draw();
        const float scale = Scale();
        std::vector<glm::vec3> balls;
        for (GameObject* p : Points()) balls.push_back(p->transform()->WorldPosition());
        std::vector<std::pair<glm::vec3, glm::vec3>> guides;
        for (size_t i = 0; i < balls.size(); ++i)
            for (size_t j = i + 1; j < balls.size(); ++j)
                if (std::abs(glm::distance(balls[i], balls[j]) - 0.5f * scale) < 1e-3f) guides.push_back({balls[i], balls[j]});
        glm::vec3 eye = Camera::main()->transform()->WorldPosition();
        glm::vec3 from = d->Require("GOCube/A7")->transform()->WorldPosition();
        glm::vec3 to = d->Require("GOCube/C3")->transform()->WorldPosition();
        const float rodRadius = 0.5f * Game1CubeVertexMatrix::kRodThickness * scale;
        // A guide line's half width and a pixel or so.
        const float guideRadius = 0.5f * kGuideWidth * scale + 0.004f;
        int checked = 0;
        for (int k = 1; k < 80; ++k) {
            glm::vec3 p = from + (to - from) * (k / 80.0f);
            glm::vec3 dir = glm::normalize(p - eye);
            // Widened by a pixel or so, so that edges of what is in front do not count.
            float limit = glm::distance(p, eye) - rodRadius;
            if (Occluded(eye, dir, limit, balls, 0.5f * Game1CubeVertexMatrix::kRestScale * scale * 1.1f, guides,
                         guideRadius))
                continue;
            if (!Shown(Screen(p))) continue;  // zoomed in, beyond the band
            if (UnderALetter(Screen(p))) continue;  // the letters are drawn over everything
            ++checked;
            Rgb px = At(Screen(p));
            EXPECT_TRUE(px.g > px.r + 20 && px.b > px.r) << "at " << k << "/80: " << px.r << "," << px.g << "," << px.b;
        }
        EXPECT_GT(checked, 8);

        // A ball's centre, where no other ball and no rod lies in front, is the ball: a guide
        // line behind it or running into it stays hidden.
        const Rgb guide{0xc3, 0xcb, 0xd9};
        for (GameObject* p : Points()) {
            glm::vec3 c0 = p->transform()->WorldPosition();
            glm::vec3 dir = glm::normalize(c0 - eye);
            float front = glm::distance(c0, eye) - 0.5f * Game1CubeVertexMatrix::kRestScale * scale;
            std::vector<glm::vec3> others;
            for (glm::vec3 b : balls)
                if (glm::distance(b, c0) > 1e-4f) others.push_back(b);
            // The figure's rods count as balls along their length for this purpose.
            for (int k = 0; k <= 40; ++k) others.push_back(from + (to - from) * (k / 40.0f));
            if (Occluded(eye, dir, front, others, std::max(0.5f * Game1CubeVertexMatrix::kRestScale, 0.5f * Game1CubeVertexMatrix::kRodThickness) * scale * 1.1f,
                         guides, guideRadius))
                continue;
            if (!Shown(Screen(c0))) continue;
            Rgb px = At(Screen(c0));
            EXPECT_GT(Diff(px, guide), 12) << "ball " << p->name() << " shows a guide line: " << px.r << "," << px.g << "," << px.b;
        }

        // From the near end the rod runs away from the camera: its ball covers it.
        GameObject* nearEnd = d->Require(c3Nearer ? "GOCube/C3" : "GOCube/A7");
        float r = ScreenRadius(nearEnd, 0.5f * Game1CubeVertexMatrix::kRestScale * scale);
        ASSERT_GT(r, 4.0f);
        glm::vec2 centre = Screen(nearEnd->transform()->WorldPosition());
        for (int k = 0; k <= 8; ++k) {
            float ang = 6.2831853f * k / 8.0f;
            glm::vec2 p = k == 8 ? centre : centre + glm::vec2(std::cos(ang), std::sin(ang)) * (0.55f * r);
            if (!Shown(p)) continue;
            Rgb px = At(p);
            EXPECT_TRUE(px.r > 80 && px.r > px.g && px.g > px.b + 40)
                << "ball " << nearEnd->name() << " at " << k << ": " << px.r << "," << px.g << "," << px.b;
        }
    }
}

// The picture as drawn, in output pixels, with the mapping from screen units to them.
struct Picture {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    orv::ScreenMapping map;
    Rgb At(glm::vec2 screen) const {
        glm::vec2 p = map.ToPixels(screen);
        int x = std::clamp(int(p.x), 0, w - 1), y = std::clamp(int(p.y), 0, h - 1);
        const uint8_t* q = &px[(size_t(y) * w + x) * 4];
        return {q[0], q[1], q[2]};
    }
};

Picture DrawNow(orv::SceneDriver& d) {
    d.app().engine().RenderNow();
    Picture p;
    p.px = d.app().renderer().ReadPixels();
    p.w = d.app().renderer().OutputWidth();
    p.h = d.app().renderer().OutputHeight();
    p.map = orv::ScreenMapping::For(p.w, p.h);
    return p;
}

// At zoom 1 the figure fills the band between the view cards and the tools: the circle
// around its drawn pixels spans at least 85 % of the band's shorter side, and nothing of
// it is cut off (nor marred by stray black pixels), at phone shapes from small to large
// and on a taller screen.
TEST_F(Game1CubeView, AtZoomOneTheFigureFillsItsBand) {
    struct Size { int w, h; };
    const Rgb paper{0xf7, 0xf3, 0xec};
    for (Size size : {Size{360, 640}, Size{1080, 1920}, Size{1440, 2560}, Size{1080, 2340}}) {
        SCOPED_TRACE(::testing::Message() << size.w << "x" << size.h);
        outputWidth = size.w;
        outputHeight = size.h;
        Run();
        OpenTask(1);
        for (const char* l : {"X", "Y", "Z"}) d->Require(std::string("GOCube/ViewMark") + l)->SetActive(false);
        for (glm::vec3 turn : {glm::vec3(0, 0, 0), glm::vec3(30, 40, 10), glm::vec3(0, 90, 0), glm::vec3(-90, 0, 0)}) {
            SCOPED_TRACE(::testing::Message() << "turn " << turn.x << "," << turn.y << "," << turn.z);
            Cube()->transform()->SetLocalEulerAngles(turn);
            if (turn == glm::vec3(0, 90, 0) || turn == glm::vec3(-90, 0, 0))
                Cube()->transform()->localRotation = Controller()->ViewTarget(turn);
            Picture pic = DrawNow(*d);
            orv::Rect band = Camera::main()->PixelRect();
            glm::vec2 lo = pic.map.ToPixels({band.x, band.y + band.height}), hi = pic.map.ToPixels({band.x + band.width, band.y});
            int x0 = int(std::ceil(lo.x)), y0 = int(std::ceil(lo.y)), x1 = int(hi.x) - 1, y1 = int(hi.y) - 1;
            // The figure's extent across 16 directions: the largest is at most its circle's diameter.
            float widest = 0.0f;
            bool touchesEdge = false;
            // Nothing in the figure is black: a black row or column is texture memory the
            // picture never wrote, shown by a rounding of its coordinates.
            int black = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const uint8_t* q = &pic.px[(size_t(y) * pic.w + x) * 4];
                    black += q[0] == 0 && q[1] == 0 && q[2] == 0;
                }
            EXPECT_EQ(black, 0) << "black pixels in the figure's band";
            for (int k = 0; k < 16; ++k) {
                float a = 3.14159265f * k / 16.0f;
                glm::vec2 dir(std::cos(a), std::sin(a));
                float mn = 1e9f, mx = -1e9f;
                for (int y = y0; y <= y1; y += 1)
                    for (int x = x0; x <= x1; x += 1) {
                        const uint8_t* q = &pic.px[(size_t(y) * pic.w + x) * 4];
                        if (std::max({std::abs(q[0] - paper.r), std::abs(q[1] - paper.g), std::abs(q[2] - paper.b)}) < 24) continue;
                        if (k == 0 && (x == x0 || x == x1 || y == y0 || y == y1)) touchesEdge = true;
                        float t = dir.x * x + dir.y * y;
                        mn = std::min(mn, t);
                        mx = std::max(mx, t);
                    }
                widest = std::max(widest, mx - mn);
            }
            float shorter = std::min(x1 - x0 + 1, y1 - y0 + 1);
            EXPECT_GE(widest, 0.85f * shorter) << widest << " px of " << shorter;
            EXPECT_FALSE(touchesEdge) << "the figure is cut off at its band's edge";
        }
    }
}

// The view letters are drawn over the figure with a halo, so each reads at every angle and
// zoom: the ink shows along each of their strokes, and the halo around it.
TEST_F(Game1CubeView, TheLettersAreNeverCovered) {
    struct Case { glm::vec3 turn; float wheel; };
    const Case cases[] = {{{0, 0, 0}, 0}, {{0, 0, 0}, 6}, {{30, 40, 10}, 6}, {{-50, 120, 0}, 3},
                          {{75, -20, 40}, 6}, {{10, 200, -30}, 0}, {{0, 90, 0}, 6}, {{-90, 0, 0}, 15}};
    const Rgb ink{0x26, 0x32, 0x4a};
    Run();
    OpenTask(1);
    // A figure through the middle of the lattice, so that rods and balls lie everywhere.
    TapPoints({"A1", "C9", "C9", "A3", "C7", "C7", "A9", "C1"});
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "turn " << c.turn.x << "," << c.turn.y << "," << c.turn.z << " wheel " << c.wheel);
        d->Wheel(-40.0f);
        d->Frames(1);
        d->Wheel(c.wheel);
        Cube()->transform()->SetLocalEulerAngles(c.turn);
        d->Frames(2);  // the letters follow the turn at the end of the frame
        Picture pic = DrawNow(*d);
        orv::Rect band = Camera::main()->PixelRect();
        int shown = 0;
        for (const char* l : {"X", "Y", "Z"}) {
            GameObject* mark = d->Require(std::string("GOCube/ViewMark") + l);
            glm::vec2 at = Screen(mark->transform()->WorldPosition());
            bool placeShown = at.x > band.x + 60 && at.x < band.x + band.width - 60 && at.y > band.y + 60 &&
                              at.y < band.y + band.height - 60;
            bool drawn = false;
            for (auto* line : mark->GetComponentsInChildren<orv::LineRenderer>()) drawn = drawn || line->IsActiveAndEnabled();
            // Zoomed in past its place, a letter hides; in view, it is drawn.
            if (placeShown) {
                EXPECT_TRUE(drawn) << l;
            }
            if (!drawn) continue;
            ++shown;
            int sampled = 0;
            for (auto* line : mark->GetComponentsInChildren<orv::LineRenderer>()) {
                if (line->gameObject()->name().find("Halo") != std::string::npos) continue;
                std::vector<glm::vec3> pts = line->WorldPoints();
                for (size_t i = 0; i + 1 < pts.size(); ++i)
                    for (float t : {0.25f, 0.5f, 0.75f}) {
                        glm::vec2 p = Screen(pts[i] + (pts[i + 1] - pts[i]) * t);
                        ASSERT_TRUE(p.x > band.x && p.x < band.x + band.width && p.y > band.y && p.y < band.y + band.height)
                            << l << " is drawn outside the figure's band";
                        Rgb px = pic.At(p);
                        EXPECT_LT(Diff(px, ink), 70) << l << ": " << px.r << "," << px.g << "," << px.b;
                        ++sampled;
                    }
            }
            EXPECT_GE(sampled, 6) << l;
        }
        if (c.wheel == 0) {
            EXPECT_EQ(shown, 3) << "at zoom 1 every letter shows";
        }
    }
}

// Each view turn ends with its side towards the camera, marked with the view's letter.
TEST_F(Game1CubeView, AViewTurnFacesItsMarkedSideTowardsTheCamera) {
    Run();
    OpenTask(1);
    struct View { const char* letter; glm::vec3 target; };
    const View views[] = {{"X", Game1Controller::kViewX}, {"Y", Game1Controller::kViewY}, {"Z", Game1Controller::kViewZ}};
    const Rgb ink{0x26, 0x32, 0x4a};
    for (const auto& v : views) {
        SCOPED_TRACE(v.letter);
        d->Click(std::string("ButtonView") + v.letter);
        d->Wait(2.0);
        glm::quat q = Cube()->transform()->WorldRotation();
        glm::vec3 toCamera = glm::normalize(Camera::main()->transform()->WorldPosition() - Cube()->transform()->WorldPosition());
        // The side the card shows: the one that the view's orientation turns to face -Z.
        glm::vec3 side = glm::inverse(Quaternion::Euler(v.target)) * glm::vec3(0, 0, -1);
        float facing = glm::degrees(std::acos(std::clamp(glm::dot(q * side, toCamera), -1.0f, 1.0f)));
        EXPECT_LT(facing, 25.0f);
        for (glm::vec3 other : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
            for (float sign : {-1.0f, 1.0f}) {
                if (glm::length(other * sign - side) > 1e-3f) {
                    EXPECT_GT(glm::dot(q * side, toCamera), glm::dot(q * (other * sign), toCamera));
                }
            }
        // The letter lies beside that side and is drawn where it projects.
        GameObject* mark = d->Require(std::string("GOCube/ViewMark") + v.letter);
        EXPECT_NEAR(glm::dot(mark->transform()->localPosition, side), 0.5f, 1e-3f);
        // Upright towards the camera, so that it reads after any turn.
        EXPECT_LT(Quaternion::Angle(mark->transform()->WorldRotation(), Camera::main()->transform()->WorldRotation()), 1.0f);
        Draw();
        Rgb px = At(Screen(mark->transform()->WorldPosition()));
        EXPECT_LT(Diff(px, ink), 60) << px.r << "," << px.g << "," << px.b;
    }
}

}  // namespace
}  // namespace orv::game1::test
