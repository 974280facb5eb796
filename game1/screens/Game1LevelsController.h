// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game1/model/Game1Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Graphics.h"
#include "platform/core/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"
#include "platform/world/Camera.h"
#include "platform/world/LineRenderer.h"
#include "shell/ui/Panels.h"

namespace orv::game1 {

class Game1LevelRenderTask;

// The task selection of game 1: one button per task with its number, the three
// projections as thumbnails and a done, open or locked mark.
class Game1LevelsController : public ComponentT<Game1LevelsController> {
public:
    const char* TypeName() const override { return "Game1LevelsController"; }
    std::string Describe() const override;

    Button* ButtonClose = nullptr;
    Button* ButtonHowToPlay = nullptr;
    GameObject* PanelLevelsContent = nullptr;
    // Children "Text", "ImageX", "ImageY", "ImageZ" and "ImageStatus".
    Button* ButtonLevelTemplate = nullptr;
    SpritePtr SpriteLevelDone, SpriteLevelOpen, SpriteLevelClosed;
    Color ColorSpriteLevelDone = Color::RGB(0x3fa34d);
    Color ColorSpriteLevelOpen = Color::RGB(0x2a9d8f);
    Color ColorSpriteLevelClosed = Color::RGB(0xa3abbb);

    // Entries of the game's context: the list lives as long as the run.
    std::vector<Game1TaskViewModel>* TaskVMList = nullptr;
    std::map<const Game1TaskViewModel*, Button*> ModelToButtonsDict;

    void Start() override;
    void LookAhead() override;
    void References(RefVisitor& visit) override;
    void OnCloned() override;

    void LocalizeUI();
    void BuildTaskButtonAndAddToParent();
    void TaskButton_OnClick(Game1TaskViewModel& entry);
    void UpdateButtonStatusIconByTask(Button* button, const Game1TaskViewModel& entry);
    void UpdateButtonStatusIconByTask(const Game1TaskViewModel& entry);
    void ButtonClose_onClick();
    void ButtonHowToPlay_onClick();

    // The button of the k-th task (from 1), or null.
    Button* ButtonOfTask(int k) const;
    // Entries still waiting for their thumbnails (drawn over the first frames, those in
    // view first).
    size_t ThumbnailsLeft() const { return thumbnailsLeft_.size(); }
    // A frame's share of time for thumbnails beyond those in view; at least one entry's
    // are drawn per frame whatever it is.
    double thumbnailBudgetMs = 3.0;

private:
    struct Waiting {
        GameObject* entry;
        std::shared_ptr<Game1Task> task;
    };
    void BuildList();
    void RestoreScroll();
    void SetThumbnails(GameObject* entry, const Game1Task& task);
    // Draws the thumbnails of every waiting entry that the viewport shows.
    void DrawThumbnailsInView();
    // Then those nearest the viewport, until the frame's share of time is spent.
    void DrawThumbnailsNearView(double budgetMs);
    Routine DrawThumbnailsLeft();
    float DistanceFromView(GameObject* entry) const;

    Game1LevelRenderTask* render_ = nullptr;
    std::vector<Waiting> thumbnailsLeft_;
};

// The rules and the help video.
class Game1LevelsControllerHowToPlay : public ComponentT<Game1LevelsControllerHowToPlay, HowToPlayPanel> {
public:
    const char* TypeName() const override { return "Game1LevelsControllerHowToPlay"; }
    Text* TextMessage = nullptr;
    Button* ButtonWatchOnYoutube = nullptr;

    void References(RefVisitor& visit) override;
    void LocalizeUI() override;
    void ButtonWatchOnYoutube_onClick();

protected:
    Text* RulesLabel() const override { return TextMessage; }
    LocalText RulesText() const override;
    void WireButtons() override;
};

// Opens a locked task for the rest of the run after an advert.
class Game1LevelsControllerOpenByAd : public ComponentT<Game1LevelsControllerOpenByAd, OpenByAdvertPanel> {
public:
    const char* TypeName() const override { return "Game1LevelsControllerOpenByAd"; }
    std::string Describe() const override;
    Game1TaskViewModel* taskModel = nullptr;
    std::function<void(const Game1TaskViewModel&)> updateByTaskModel;

    void ShowPanel(Game1TaskViewModel& entry, std::function<void(const Game1TaskViewModel&)> callback);

protected:
    LocalText OpenCaption() const override { return {"Open", "Öffnen", "Открыть"}; }
    void OpenOffered() override;
    void ForgetOffered() override;
};

// Draws a task's projection with a line through a camera that renders into a texture.
class Game1LevelRenderTask : public ComponentT<Game1LevelRenderTask> {
public:
    const char* TypeName() const override { return "Game1LevelRenderTask"; }
    Camera* cameraRender = nullptr;
    LineRenderer* LineRender = nullptr;

    void References(RefVisitor& visit) override;
    void OnCloned() override;
    SpritePtr GetSpriteByTask_X0(const Game1Task& task);
    SpritePtr GetSpriteByTask_Y0(const Game1Task& task);
    SpritePtr GetSpriteByTask_Z0(const Game1Task& task);
    void SetPointsToRenderer(const std::vector<glm::vec2>& points);
    TexturePtr RTImage(Camera* camera);

    // Whether all three projections of the task were drawn before in this run.
    bool Drawn(const Game1Task& task) const;
    // Draws a projection anew, whether or not it was drawn before in this run.
    SpritePtr DrawProjection(const std::vector<glm::vec2>& points);
    // Projections drawn by this renderer (not those it found drawn before).
    int ProjectionsDrawn() const { return drawn_; }

    static std::vector<glm::vec2> PointsX0(const Game1Task& task);
    static std::vector<glm::vec2> PointsY0(const Game1Task& task);
    static std::vector<glm::vec2> PointsZ0(const Game1Task& task);

private:
    SpritePtr Render(const std::vector<glm::vec2>& points);
    // What the camera shows besides the line (background and grid), drawn once.
    bool PrepareGrid();
    TexturePtr grid_;
    bool gridTried_ = false;
    int drawn_ = 0;
};

}  // namespace orv::game1
