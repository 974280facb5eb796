// SPDX-License-Identifier: MIT
#include <cmath>

#include "AppTest.h"
#include "platform/ui/Graphic.h"
#include "shell/ui/Lookups.h"
#include "shell/ui/Style.h"

namespace orv::test {
namespace {

using namespace orv;

float Luminance(Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// The text's colour over the surface (its alpha blended in), against the surface.
float Contrast(Color text, Color surface) {
    Color t{text.r * text.a + surface.r * (1 - text.a), text.g * text.a + surface.g * (1 - text.a),
            text.b * text.a + surface.b * (1 - text.a), 1};
    float a = Luminance(t), b = Luminance(surface);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// Body text needs 4.5:1, large text (24 units and more) 3:1.
float Needed(const Text* t) { return t->fontSize >= 24 ? 3.0f : 4.5f; }

class Contrast_ : public AppTest {};

// Every button of every screen, panels included: its caption on its face.
TEST_F(Contrast_, EveryCaptionReadsOnItsButton) {
    for (const char* scene : {"MainScene", "Game1SceneLevels", "Game1SceneGame", "Game2SceneLevels", "Game2SceneGame",
                              "Game3SceneLevels", "Game3SceneGame"}) {
        SCOPED_TRACE(scene);
        Run();
        d->LoadScene(scene);
        d->Frames(2);
        int checked = 0;
        for (Button* b : GameObject::FindObjectsOfType<Button>(true)) {
            auto* shape = b->gameObject()->GetComponent<style::RoundedShape>();
            GameObject* label = b->gameObject()->FindChild("Text");
            Text* caption = label ? label->GetComponent<Text>() : nullptr;
            if (!shape || !caption) continue;
            Color face = shape->face;
            if (auto* img = b->gameObject()->GetComponent<Image>()) face = face * img->color;
            // A shape drawn under the caption (a badge) is its surface instead; one of
            // unknown colour leaves the caption unchecked.
            bool known = true;
            const glm::vec2 at = d->CenterOf(label);
            for (auto& sib : b->gameObject()->children()) {
                if (sib.get() == label) break;
                if (sib->name() == "Image") continue;  // the button's icon, beside the caption
                auto* img = sib->GetComponent<Image>();
                if (!img || !sib->activeSelf() || img->color.a < 0.5f || !sib->rect()->ContainsCanvasPoint(at)) continue;
                auto* under = sib->GetComponent<style::RoundedShape>();
                known = under != nullptr;
                if (under) face = under->face * img->color;
            }
            if (!known) continue;
            EXPECT_GE(Contrast(caption->color, face), Needed(caption)) << b->gameObject()->Path() << " \"" << caption->text() << "\"";
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
}

// Each button kind as the style makes it.
TEST(ContrastOfStyle, EveryButtonKindsCaptionReadsOnItsFace) {
    using style::ButtonKind;
    for (ButtonKind k : {ButtonKind::Primary, ButtonKind::Secondary, ButtonKind::Soft, ButtonKind::Game1,
                         ButtonKind::Game2, ButtonKind::Game3, ButtonKind::Success, ButtonKind::Danger,
                         ButtonKind::OnTitleBar})
        EXPECT_GE(Contrast(style::CaptionColor(k), style::FaceColor(k)), 3.0f) << static_cast<int>(k);
}

// The banner advertises each game in turn, on the game's colour: its text reads on it,
// at body-text contrast (it is 14 px on a small phone).
TEST_F(Contrast_, TheBannerReadsForEveryGame) {
    Run("en", "instant");
    d->LoadScene("MainScene");
    d->Wait(1.0);
    for (int i = 0; i < 3; ++i) {
        GameObject* banner = d->Find("AdvertCanvas/AdvertBanner");
        ASSERT_NE(banner, nullptr);
        const Color bg = banner->GetComponent<Image>()->color;
        for (const char* label : {"AdvertText", "AdvertTag"}) {
            Text* t = banner->FindChild(label)->GetComponent<Text>();
            EXPECT_GE(Contrast(t->color, bg), 4.5f) << label << " on banner " << i << ": " << t->text();
        }
        d->Wait(100.5);  // the next banner
    }
}

// A modal panel dims the whole screen, the banner too.
TEST_F(Contrast_, AnOpenPanelDimsTheBanner) {
    Run("en", "instant");
    d->LoadScene("MainScene");
    d->Wait(1.0);
    ASSERT_NE(d->Find("AdvertCanvas/AdvertBanner"), nullptr);
    EXPECT_FALSE(d->Visible("AdvertCanvas/AdvertBanner/AdvertDim"));
    for (const char* open : {"ButtonSettings", "ButtonMoreGames"}) {
        SCOPED_TRACE(open);
        d->Click(open);
        EXPECT_TRUE(d->Visible("AdvertCanvas/AdvertBanner/AdvertDim"));
        d->Key("Escape");
        EXPECT_FALSE(d->Visible("AdvertCanvas/AdvertBanner/AdvertDim"));
        d->Wait(0.5);
    }
    d->Key("Escape");  // the exit question
    EXPECT_TRUE(d->Visible("AdvertCanvas/AdvertBanner/AdvertDim"));
    d->LoadScene("Game2SceneLevels");  // leaving with it open
    d->Wait(1.0);
    EXPECT_FALSE(d->Visible("AdvertCanvas/AdvertBanner/AdvertDim"));
}

}  // namespace
}  // namespace orv::test
