// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ShellTest.h"
#include "platform/core/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/services/Files.h"
#include "platform/ui/Canvas.h"
#include "platform/world/Camera.h"
#include "shell/audio/GlobalManager.h"
#include "shell/audio/SFXManager.h"
#include "shell/ui/ButtonToggle.h"
#include "shell/ui/ImageFillAmounts.h"

namespace orv::test {
namespace {

using Sounds = std::vector<std::string>;

// Checks the sound effects, the fill bar and the toggle button by driving a started app and
// reading back the recorded sounds, fill amounts, colours and sprites. The sound test runs in the
// menu scene and reaches the manager through GlobalManager::instance, so it loads that scene
// first. The component tests share a fixture that starts the app, loads a scene built with only a
// canvas and keeps the canvas pointer. Each of them puts its own object under that canvas, sets
// the fields and runs one frame before it checks anything.
class SoundEffects : public ShellAppTest {};

TEST_F(SoundEffects, SixteenSourcesInClipOrderEachWithItsOwnSound) {
    Start();
    d->LoadScene("MainScene");
    // Taking the sounds also empties the record, so each check in the loop sees only the clip it
    // has just played.
    d->TakeSounds();
    SFXManager* sfx = GlobalManager::instance->GetSFXManager();
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->gameObject()->name(), "GOSFXManager");
    // Stops the test on a wrong size, because sfxArr is indexed with 7 and 13 further down.
    ASSERT_EQ(sfx->sfxArr.size(), 16u);
    const char* names[] = {"Click1", "Click2", "Click3", "Click4", "Trash", "Hint", "Hint2", "Succes",
                           "CubeError", "CubeSelect", "CubeDeselect", "CubeDrawLine", "CubeRemoveLine",
                           "LevelWon", "LevelLost", "BestTimeOver"};
    // The index is cast straight to AudioClip, so the table must keep the order of the enum: entry
    // 7 is "Succes" and entry 13 "LevelWon", the same numbers used on sfxArr below.
    for (int i = 0; i < 16; ++i) {
        PlaySFX(static_cast<AudioClip>(i));
        EXPECT_EQ(d->TakeSounds(), Sounds{names[i]});
        EXPECT_TRUE(Files::Exists(Files::Join(Files::SoundDir(), std::string("sfx_") + names[i] + ".wav"))) << names[i];
    }
    // Different ids overlap on their own sources; the same id starts again.
    PlaySFX(AudioClip::Succes);
    PlaySFX(AudioClip::LevelWon);
    EXPECT_TRUE(sfx->sfxArr[7]->isPlaying());
    EXPECT_TRUE(sfx->sfxArr[13]->isPlaying());
    EXPECT_EQ(d->TakeSounds(), (Sounds{"Succes", "LevelWon"}));
    for (int track : {1, 2})
        EXPECT_TRUE(Files::Exists(Files::Join(Files::SoundDir(), "music_" + std::to_string(track) + ".ogg")));
}

// A bare scene for the small components.
void RegisterBareScene() {
    RegisterShellScenes();
    Engine::RegisterScene("Bare", [] { Canvas::CreateRoot("Canvas"); });
}

class BareSceneTest : public ShellAppTest {
protected:
    BareSceneTest() : ShellAppTest(&RegisterBareScene) {}
    void SetUp() override {
        Start();
        d->LoadScene("Bare");
        canvas = d->Require("Canvas");
    }
    GameObject* canvas = nullptr;
};

TEST_F(BareSceneTest, BarFillAndColourFollowTheValue) {
    GameObject* o = GameObject::CreateUI("Bar", canvas);
    auto* img = o->AddComponent<Image>();
    img->filled = true;
    auto* bar = o->AddComponent<ImageFillAmounts>();
    bar->minValue = 10.0f;
    bar->maxValue = 20.0f;
    bar->colors.keys = {{0.0f, Color::RGB(0xff0000)}, {1.0f, Color::RGB(0x0000ff)}};
    // The test never sets barImage; after this frame the bar has found the Image on its own
    // object.
    d->Frames(1);
    EXPECT_EQ(bar->barImage, img);
    EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);  // full when the screen starts
    // The fill is (value - 10) / (20 - 10), held within 0 and 1: 12.5 gives 0.25, while 5 gives 0
    // and 25 gives 1. The colour runs from red to blue with the fill, so red is 1 - fill and blue
    // is the fill.
    const struct { float value, fill, red; } cases[] = {
        {15.0f, 0.5f, 0.5f}, {10.0f, 0.0f, 1.0f}, {5.0f, 0.0f, 1.0f}, {25.0f, 1.0f, 0.0f}, {12.5f, 0.25f, 0.75f}};
    for (auto c : cases) {
        bar->UpdateBar(c.value);
        EXPECT_NEAR(img->fillAmount, c.fill, 1e-5) << c.value;
        EXPECT_NEAR(img->color.r, c.red, 1e-5) << c.value;
        EXPECT_NEAR(img->color.b, 1.0f - c.red, 1e-5) << c.value;
    }
    bar->maxValue = bar->minValue;  // no range: an empty bar
    bar->UpdateBar(12.0f);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.0f);
}

TEST_F(BareSceneTest, ToggleRaisesItsEventOnlyWhenAskedAndShowsItsState) {
    GameObject* o = GameObject::CreateUI("ButtonSounds", canvas);
    o->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {300, 120});
    o->AddComponent<Image>();
    auto* btn = o->AddComponent<Button>();
    auto* pic = GameObject::CreateUI("Image", o)->AddComponent<Image>();
    auto* t = o->AddComponent<ButtonToggle>();
    t->targetImage = pic;
    t->onSprite = Sprite::FromSvg("on", "<svg/>");
    t->offSprite = Sprite::FromSvg("off", "<svg/>");
    std::vector<bool> events;
    t->OnValueChanged.AddListener([&](bool v) { events.push_back(v); });
    d->Frames(1);
    // The test leaves the transition alone, so it is the toggle that has switched it off by now.
    EXPECT_EQ(btn->transition, Selectable::Transition::None);

    // Sets the state and the picture without raising the event, so the list is still empty before
    // the click.
    t->Initialize(true);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(pic->sprite, t->onSprite);
    d->Click("ButtonSounds");
    EXPECT_FALSE(t->IsOn());
    EXPECT_EQ(pic->sprite, t->offSprite);
    t->SetIsOn(false);  // raises even without a change
    t->OnClick();
    // The click turned true into false, SetIsOn(false) reported false again, and OnClick flipped
    // the state back to true.
    EXPECT_EQ(events, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(pic->sprite, t->onSprite);
}

}  // namespace
}  // namespace orv::test
