// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game3/model/Game3LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Graphics.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"

namespace orv::game3 {

// The level selection: one entry per level with its grid size, best result and an open
// or closed mark. An open level starts its game; a closed one offers to open it for the
// run after an advert.
class Game3LevelsController : public orv::ComponentT<Game3LevelsController> {
public:
    const char* TypeName() const override { return "Game3LevelsController"; }
    std::string Describe() const override;

    // Set up in the scene.
    orv::Button* ButtonClose = nullptr;
    orv::Button* ButtonHowToPlay = nullptr;
    orv::Button* ButtonSettings = nullptr;
    // Opens the "Support us!" panel on "GOControllerSupport".
    orv::Button* ButtonSupport = nullptr;
    // Children "TextNr", "TextFieldSize", "TextBestResult" and "ImageStatus".
    orv::Button* ButtonLevelTemplate = nullptr;
    orv::GameObject* PanelLevelsContent = nullptr;
    orv::SpritePtr SpriteLevelOpen, SpriteLevelClosed;
    orv::Color ColorLevelOpen = orv::Color::RGB(0x3fa34d);
    orv::Color ColorLevelClosed = orv::Color::RGB(0x9aa3b5);

    // Built when the screen is created.
    std::vector<Game3LevelData> Levels;
    // The entry of each level, by LevelNr.
    std::map<int, orv::Button*> LevelToButtonsDict;
    int aheadLevel_ = -1;  // the number of the last one prepared ahead

    void Awake() override;
    void Start() override;
    // A level pressed or under the focus ring has its board's pictures started ahead of
    // the click.
    void Update() override;
    // The level buttons as Awake and Start build them, so their pictures are ready when the list opens.
    void LookAhead() override;
    void References(orv::RefVisitor& visit) override;
    void OnCloned() override;

    static void SetOpenedByAds(std::vector<Game3LevelData>& levels, const std::vector<int>& listOfOpenedByAdsLevels);
    void BuildLevelsButtonsAndAddToParent();
    void UpdateButtonStatusIconByLevel(orv::Button* button, const Game3LevelData& level);
    void UpdateButtonStatusIconByLevel(const Game3LevelData& level);
    void LevelButton_OnClick(Game3LevelData& level);
    void ButtonClose_onClick();
    void ButtonHowToPlay_onClick();
    void ButtonSettings_onClick();
    void ButtonSupport_onClick();

    // The entry of a level, or null.
    orv::Button* ButtonOfLevel(int levelNr) const;
};

}  // namespace orv::game3
