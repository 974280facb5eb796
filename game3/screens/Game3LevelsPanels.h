// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>

#include "game3/model/Game3LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"
#include "shell/ui/Panels.h"

// The three small panels of the level selection: the rules, opening a closed level by
// advert, and asking the player for support. Each is hidden when the screen starts.
namespace orv::game3 {

class Game3LevelsControllerHowToPlay : public orv::ComponentT<Game3LevelsControllerHowToPlay, orv::HowToPlayPanel> {
public:
    const char* TypeName() const override { return "Game3LevelsControllerHowToPlay"; }
    orv::Text* TextBlock1 = nullptr;

    void References(orv::RefVisitor& visit) override;

protected:
    orv::Text* RulesLabel() const override { return TextBlock1; }
    orv::LocalText RulesText() const override;
};

class Game3LevelsControllerOpenByAd : public orv::ComponentT<Game3LevelsControllerOpenByAd, orv::OpenByAdvertPanel> {
public:
    const char* TypeName() const override { return "Game3LevelsControllerOpenByAd"; }
    std::string Describe() const override;
    // The level offered (an entry of the selection screen's list) and how to refresh its entry.
    Game3LevelData* level = nullptr;
    std::function<void(const Game3LevelData&)> actionUpdateByLevel;

    void ShowPanel(Game3LevelData& level, std::function<void(const Game3LevelData&)> actionUpdateByLevel);
    void OnCloned() override;

protected:
    orv::LocalText OpenCaption() const override { return {"Open level", "Level öffnen", "Открыть уровень"}; }
    void OpenOffered() override;
    void ForgetOffered() override;
};

class Game3LevelsControllerSupport : public orv::ComponentT<Game3LevelsControllerSupport, orv::PanelController> {
public:
    const char* TypeName() const override { return "Game3LevelsControllerSupport"; }
    orv::Text* TextMessage = nullptr;
    orv::Button* ButtonOpenByAd = nullptr;

    void LocalizeUI() override;
    void ButtonOpenByAd_onClick();
    void References(orv::RefVisitor& visit) override;

protected:
    void WireButtons() override;
};

}  // namespace orv::game3
