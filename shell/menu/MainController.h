// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace orv {

class ImageFillAmounts;

// The main menu: one button per game, more games, settings, exit; a quick triple tap
// anywhere cycles the display language.
class MainController : public ComponentT<MainController> {
public:
    const char* TypeName() const override { return "MainController"; }
    std::string Describe() const override;
    static constexpr float DBL_CLICK_TIME = 0.4f;

    Button* ButtonGame1 = nullptr;
    Button* ButtonGame2 = nullptr;
    Button* ButtonGame3 = nullptr;
    Button* ButtonMoreGames = nullptr;
    Button* ButtonSettings = nullptr;
    Button* ButtonExit = nullptr;
    // The accent under the title, swept in when the menu opens.
    ImageFillAmounts* AccentBar = nullptr;

    float lastClickTime1 = 0.0f;
    float lastClickTime2 = 0.0f;

    void Start() override;
    void Update() override;
    void LocalizeUI();

    void ButtonGame1_onClick();
    void ButtonGame2_onClick();
    void ButtonGame3_onClick();
    void ButtonMoreGames_onClick();
    void ButtonSettings_onClick();
    void ButtonExit_onClick();
    void References(RefVisitor& visit) override;

private:
    Routine SweepAccent();
};

}  // namespace orv
