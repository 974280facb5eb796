// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game2/model/Game2Level.h"
#include "game2/model/Game2Model.h"
#include "game2/model/Game2Session.h"
#include "platform/core/GameObject.h"
#include "platform/core/Clock.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

namespace orv::game2 {

class Game2LevelRes;
class Game2Resources;

// The play screen of game 2: one level, question by question. The right variant is
// drawn as the task (the window seen from outside) and every variant as an answer
// button (seen from inside); an answer is taken by tapping the selected button again.
// Questions and errors are counted, a clock runs against the best time, and the end
// of the level opens the won or lost panel and, two seconds later, an advert.
class Game2GameController : public orv::ComponentT<Game2GameController> {
public:
    const char* TypeName() const override { return "Game2GameController"; }
    std::string Describe() const override;

    // Set up in the scene.
    orv::Button* ButtonSolution = nullptr;
    orv::Button* ButtonReload = nullptr;
    orv::Button* ButtonClose = nullptr;
    orv::Text* TextQuestions = nullptr;
    orv::Text* TextErrors = nullptr;
    orv::Text* TextTime = nullptr;
    orv::Image* ImageTextTime = nullptr;
    orv::GameObject* PanelTask = nullptr;
    orv::GameObject* PanelAnswersContainer = nullptr;
    orv::GameObject* PanelAnswersTemplate = nullptr;
    orv::GameObject* PanelTemplateSingle = nullptr;
    orv::GameObject* PanelTemplateGroupStack = nullptr;
    orv::GameObject* PanelTemplateGroupHorizontal = nullptr;
    orv::GameObject* PanelEndGameOverlay = nullptr;
    orv::GameObject* PanelEndGame = nullptr;
    orv::GameObject* PanelLockOverlay = nullptr;

    // What the screen found in the scene; the run itself is the session's.
    Game2Resources* GameResources = nullptr;
    Game2LevelRes* clipartRes = nullptr;
    // The answer buttons of the current question, in answer order.
    std::vector<orv::Button*> allButtons;

    // A run of the chosen level, with the question drawn ahead when there is one.
    void Start() override;
    // The first question of the level that will open, built while the player is still
    // on the list and kept in the game's context: its pictures are then ready when the
    // screen opens, and the screen opens with that very question.
    void LookAhead() override;
    // What Start and the look-ahead both show of a run: panels, texts, the question.
    void Present(std::shared_ptr<Game2Session> session);
    // A level won in its last answer's lock is kept even when the app closes then.
    void OnApplicationQuit() override;
    // The clock against the best time.
    void Update() override;
    void References(orv::RefVisitor& visit) override;

    void ButtonSolution_onClick();
    void ButtonReload_onClick();
    void ButtonClose_onClick();
    void ButtonAnswer_onClick(orv::Button* button, int32_t answerIndex);

    void BuildAndShowLevelData();
    void BuildPanelTask(const orv::game2::Game2Model& model);
    void BuildAnswers(const orv::game2::Game2Model& model);
    void ShowCurrentErrorAndTasksCountOnDashboard();
    // Ends a decided run: saves a win, shows the end panel.
    bool CheckEndOfGame();
    void ShowEndGamePanel(bool isWon);
    void SnapTo(orv::RectTransform* target);
    // The captions that do not change while the screen is shown.
    void LocalizeUI();

    // The picture building: a group with its whole subtree, the properties of one
    // element, one item. A group or item is built as the last child of parentGO.
    void BuildTaskByModelDivGroup(orv::GameObject* parentGO, const orv::game2::DivGroup& modelGroup, bool backwards);
    void SetElementProperties(orv::GameObject* element, const orv::game2::Div& div);
    void BuildTaskByModelDivItem(orv::GameObject* parentGO, const orv::game2::DivItem& modelItem);

    orv::Routine AnimationHighlightByFont(orv::Text* text, float factor);
    orv::Routine AnimationHighlightByScale(orv::GameObject* target, glm::vec3 from, glm::vec3 to);
    orv::Routine ShowEndGameInterstitial();
    orv::Routine CheckEndGameAndLoadNextTask();
    orv::Routine CheckEndGameAndResetAnwser();

    // For tests and scripts: the run, the place of the right variant, an answer button.
    const Game2Session* Session() const { return session_.get(); }
    int32_t RightAnswerIndex() const { return session_ ? session_->RightAnswerIndex() : -1; }
    orv::Button* AnswerButton(int32_t index) const;

private:
    // What an answer shows: its face colour and the mark in its corner ("ImageMark").
    enum class AnswerState { None, Selected, Wrong, Right };
    // Builds the current question's task picture and answers.
    void ShowQuestion(bool drawnAhead);
    void MarkAllAnswers(AnswerState s);
    void MarkAnswer(orv::Button* b, AnswerState s);
    // The first answer selected in a run says that a second tap takes it
    // ("PanelConfirmHint"), until it is taken or another is chosen.
    void ShowConfirmHint(orv::Button* selected);
    // Fits every item picture of the question to its slot once the layout is known.
    void FitPictures();
    float endCardHeight_ = 0.0f;  // the end card's height as the scene made it
    // Shared so that the component stays copyable.
    std::shared_ptr<Game2Session> session_;
};

}  // namespace orv::game2
