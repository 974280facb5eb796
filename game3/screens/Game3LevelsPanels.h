#pragma once
#include <functional>
#include <string>

#include "game3/model/Game3LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

// The three small panels of the level selection: the rules, opening a closed level by
// advert, and asking the player for support. Each is hidden when the screen starts.
namespace orv::game3 {

class Game3LevelsControllerHowToPlay : public orv::ComponentT<Game3LevelsControllerHowToPlay> {
public:
    const char* TypeName() const override { return "Game3LevelsControllerHowToPlay"; }
    orv::GameObject* PanelBackground = nullptr;
    orv::Button* ButtonClose = nullptr;
    orv::Text* TextTitle = nullptr;
    orv::Text* TextBlock1 = nullptr;

    void Start() override;
    void LocalizeUI();
    void ShowPanel();
    void ButtonClose_onClick();
    void RemapReferences(const orv::CloneMap& m) override;
};

class Game3LevelsControllerOpenByAd : public orv::ComponentT<Game3LevelsControllerOpenByAd> {
public:
    const char* TypeName() const override { return "Game3LevelsControllerOpenByAd"; }
    std::string Describe() const override;
    orv::GameObject* PanelBackground = nullptr;
    orv::Button* ButtonClose = nullptr;
    orv::Text* TextMessage = nullptr;
    orv::Button* ButtonOpenByAd = nullptr;
    // The level offered (an entry of the selection screen's list) and how to refresh its entry.
    Game3LevelData* level = nullptr;
    std::function<void(const Game3LevelData&)> actionUpdateByLevel;

    void Start() override;
    void LocalizeUI();
    void ShowPanel(Game3LevelData& level, std::function<void(const Game3LevelData&)> actionUpdateByLevel);
    void ButtonOpenByAd_onClick();
    void ButtonClose_onClick();
    void RemapReferences(const orv::CloneMap& m) override;
};

class Game3LevelsControllerSupport : public orv::ComponentT<Game3LevelsControllerSupport> {
public:
    const char* TypeName() const override { return "Game3LevelsControllerSupport"; }
    orv::GameObject* PanelBackground = nullptr;
    orv::Button* ButtonClose = nullptr;
    orv::Text* TextMessage = nullptr;
    orv::Button* ButtonOpenByAd = nullptr;

    void Start() override;
    void LocalizeUI();
    void ShowPanel();
    void ButtonOpenByAd_onClick();
    void ButtonClose_onClick();
    void RemapReferences(const orv::CloneMap& m) override;
};

}  // namespace orv::game3
