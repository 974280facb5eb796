// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game2/model/Game2Level.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"

namespace orv::game2 {

// The level selection screen of game 2: one button per level of the catalogue with
// its difficulty, tasks, allowed errors, best time and an open, done or locked mark.
// An open level starts on tapping; a locked one offers to open it by an advert.
class Game2LevelsController : public orv::ComponentT<Game2LevelsController> {
public:
    const char* TypeName() const override { return "Game2LevelsController"; }
    std::string Describe() const override;

    // Set up in the scene.
    orv::Button* ButtonClose = nullptr;
    orv::Button* ButtonHowToPlay = nullptr;
    orv::GameObject* PanelLevelsContent = nullptr;
    // Children "TextNr", "TextDifficulty", "TextTasksAnsMaxErrors", "TextBestTime", "ImageStatus".
    orv::Button* ButtonLevelTemplate = nullptr;
    orv::SpritePtr SpriteLevelDone, SpriteLevelOpen, SpriteLevelClosed;
    orv::Color ColorSpriteLevelDone, ColorSpriteLevelOpen, ColorSpriteLevelClosed;

    // State.
    std::vector<Game2LevelPtr> Levels;
    std::map<const Game2Level*, orv::Button*> LevelToButtonDict;
    Game2LevelPtr aheadLevel_;  // the last one prepared ahead

    void Start() override;
    // A level pressed or under the focus ring has its play screen's pictures started
    // ahead of the click.
    void Update() override;
    // The level buttons as Start builds them, so their pictures are ready when the list opens.
    void LookAhead() override;
    void References(orv::RefVisitor& visit) override;

    void ButtonClose_onClick();
    void ButtonHowToPlay_onClick();
    void BuildLevelsButtons();
    // The level list and the scroll content sized to it.
    void ShowLevels();
    static std::string GetLocalStringDifficulty(Game2Level::Difficulties difficulty);
    void LevelButton_OnClick(const Game2LevelPtr& level);
    void UpdateButtonStatusIconByLevel(const Game2LevelPtr& level);
    void UpdateButtonStatusIconByTask(orv::Button* button, const Game2Level& level);
};

}  // namespace orv::game2
