// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AppTest.h"
#include "platform/core/Engine.h"
#include "platform/ui/Widgets.h"

namespace orv::test {
namespace {

using namespace orv;

// A button as laid out: its box in canvas units, measured from the canvas's top.
struct Placed {
    float left, top, right, bottom;
    float Middle() const { return (top + bottom) * 0.5f; }
    bool Overlaps(const Placed& o) const {
        return left < o.right - 1.0f && o.left < right - 1.0f && top < o.bottom - 1.0f && o.top < bottom - 1.0f;
    }
};
using Layout = std::map<std::string, Placed>;
std::string Parent(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The phones and the landscape tablet every screen must fill; 720 x 1280 is the reference.
struct Shape { int w, h; };
constexpr Shape kShapes[] = {{390, 844}, {360, 780}, {1280, 800}};

class ScreenShapes : public AppTest {
protected:
    void Start(Shape s) {
        outputWidth = s.w;
        outputHeight = s.h;
        Run("en");
    }

    Layout Buttons() {
        d->app().engine().RenderNow();
        const float h = CanvasShape::Height();
        Layout out;
        for (Button* b : GameObject::FindObjectsOfType<Button>(false)) {
            if (!b->interactable()) continue;
            glm::vec2 k[4];
            b->gameObject()->rect()->WorldCorners(k);
            glm::vec2 lo = glm::min(glm::min(k[0], k[1]), glm::min(k[2], k[3]));
            glm::vec2 hi = glm::max(glm::max(k[0], k[1]), glm::max(k[2], k[3]));
            out[b->gameObject()->Path()] = Placed{lo.x, h - hi.y, hi.x, h - lo.y};
        }
        return out;
    }

    // What the screen shows along its four edges: never the engine's dark bars; on a
    // phone held upright the title bar starts at the top edge, across the width (the top
    // row shows what the bar's middle shows, dimmed with it under a panel).
    void ExpectEdgesFilled(const std::string& stop) {
        d->app().engine().RenderNow();
        Renderer& r = d->app().renderer();
        const int w = r.OutputWidth(), h = r.OutputHeight();
        const std::vector<uint8_t> px = r.ReadPixels();
        auto rgb = [&](int x, int y) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            return (p[0] << 16) | (p[1] << 8) | p[2];
        };
        auto isBar = [&](int x, int y) {
            const int c = rgb(x, y);
            return std::abs((c >> 16) - 0x14) < 4 && std::abs(((c >> 8) & 255) - 0x16) < 4 && std::abs((c & 255) - 0x1f) < 4;
        };
        int bars = 0;
        for (int x = 0; x < w; x += 7) bars += isBar(x, 0) + isBar(x, h - 1);
        for (int y = 0; y < h; y += 7) bars += isBar(0, y) + isBar(w - 1, y);
        EXPECT_EQ(bars, 0) << stop << ": edge pixels in the bars' colour";
        GameObject* bar = d->Find("PanelUp");
        if (h > w && bar) {
            const glm::vec2 mid = ScreenMapping::For(w, h).ToPixels(bar->rect()->WorldCenter());
            for (int x : {1, w - 2})
                EXPECT_EQ(rgb(x, 0), rgb(x, static_cast<int>(mid.y))) << stop << ": the top edge at x " << x;
        }
    }
};

// Every screen at each shape against the same screen at 720 x 1280: the picture reaches
// every edge; each button that lay inside the canvas still does; the header's buttons
// keep to the top and the lowest row to the bottom; sibling buttons of one row (one
// height) stay in one row, and siblings apart stay apart and keep their order down the
// screen.
TEST_F(ScreenShapes, EveryScreenFillsThePhoneAndKeepsItsRows) {
    const std::vector<std::pair<std::string, std::function<void()>>> stops = {
        {"menu", [&] { d->LoadScene("MainScene"); d->Wait(0.5); }},
        {"settings", [&] { d->LoadScene("MainScene"); d->Wait(0.5); d->Click("ButtonSettings"); }},
        {"Tressly list", [&] { d->LoadScene("Game1SceneLevels"); d->Frames(2); }},
        {"Tressly play", [&] {
             d->LoadScene("Game1SceneLevels");
             d->Frames(2);
             TapObject(GameObject::FindObjectOfType<game1::Game1LevelsController>(true)->ButtonOfTask(1)->gameObject());
             d->Frames(2);
             ASSERT_EQ(d->Scene(), "Game1SceneGame");
         }},
        {"Pellow list", [&] { d->LoadScene("Game2SceneLevels"); d->Frames(2); }},
        {"Pellow play", [&] { d->LoadScene("Game2SceneLevels"); d->Frames(2); d->Click("ButtonLevel1"); d->Frames(2); }},
        {"Zumbit list", [&] { d->LoadScene("Game3SceneLevels"); d->Frames(2); }},
        {"Zumbit before start", [&] { OpenZumbitLevel(1); }},
        {"Zumbit moves", [&] { OpenZumbitLevel(1); d->Click("ButtonStartGame"); d->Wait(0.3); }},
    };
    std::vector<Layout> reference;
    Start({720, 1280});
    for (auto& [name, go] : stops) {
        go();
        reference.push_back(Buttons());
    }
    for (Shape s : kShapes) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        Start(s);
        for (size_t i = 0; i < stops.size(); ++i) {
            const std::string stop = size + " " + stops[i].first;
            stops[i].second();
            ExpectEdgesFilled(stop);
            const Layout now = Buttons();
            const Layout& ref = reference[i];
            const float h = CanvasShape::Height();
            for (auto& [path, a] : ref) {
                auto it = now.find(path);
                if (it == now.end()) {
                    ADD_FAILURE() << stop << ": " << path << " is missing";
                    continue;
                }
                const Placed& p = it->second;
                if (a.left >= 0 && a.right <= 720 && a.top >= 0 && a.bottom <= 1280) {
                    EXPECT_TRUE(p.left >= -0.5f && p.right <= 720.5f && p.top >= -0.5f && p.bottom <= h + 0.5f)
                        << stop << ": " << path << " leaves the screen";
                }
                if (a.bottom <= 150.0f) {
                    EXPECT_NEAR(p.top, a.top, 1.0f) << stop << ": " << path << " left the top";
                }
                if (a.bottom >= 1180.0f && a.bottom <= 1280.0f && path.find("Content/") == std::string::npos) {
                    EXPECT_NEAR(h - p.bottom, 1280.0f - a.bottom, 1.0f) << stop << ": " << path << " left the bottom";
                }
                for (auto& [other, b] : ref) {
                    // Rows are among siblings: a panel's buttons lie over the screen's.
                    if (other <= path || !now.count(other) || Parent(other) != Parent(path)) continue;
                    const Placed& q = now.at(other);
                    if (std::abs(a.Middle() - b.Middle()) < 1.0f) {
                        EXPECT_NEAR(p.Middle(), q.Middle(), 1.0f) << stop << ": " << path << " left the row of " << other;
                    } else {
                        EXPECT_EQ(a.Middle() < b.Middle(), p.Middle() < q.Middle())
                            << stop << ": " << path << " and " << other << " changed places";
                    }
                    if (!a.Overlaps(b)) {
                        EXPECT_FALSE(p.Overlaps(q)) << stop << ": " << path << " now covers " << other;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace orv::test
