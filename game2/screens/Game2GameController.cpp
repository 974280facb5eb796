// SPDX-License-Identifier: MIT
#include "game2/screens/Game2GameController.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "game2/model/Game2Context.h"
#include "game2/model/Game2LevelsSaveddataService.h"
#include "game2/model/Game2LevelsService.h"
#include "game2/model/Game2ModelBuilder.h"
#include "game2/model/Game2TimeText.h"
#include "game2/screens/Game2ItemPicture.h"
#include "game2/screens/Game2LevelRes.h"
#include "game2/screens/Game2Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollTo.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/ads/InterstitialGame.h"
#include "shell/audio/GlobalManager.h"
#include "shell/ui/Lookups.h"
#include "shell/ui/SaveNotice.h"

namespace orv::game2 {

using namespace orv;

namespace {

// Runs one level on screen: draws a question as a picture and answer buttons, takes picks, counts
// time and ends the level. Start and LookAhead both hand a Game2Session to Present, which shows
// its question, drawing a new one if it has none. The session decides what a tap means and whether
// the level is over; the methods here turn that into colours, sounds and panels. A decided pick
// raises the lock overlay and starts a one-second routine, which leads to the end panel, the next
// question or another try. Present must run before anything that reads session_.
orv::game2::Game2Context& Context() { return GameContext::Instance().Game2Context(); }

// The level chosen on the list; a fresh first one when there is none.
Game2LevelPtr ChosenLevel() {
    Game2LevelPtr level = Context().CurrentLevel;
    // The fallback is not written back to CurrentLevel, so a later call builds the list again.
    // front() needs a list with at least one level.
    return level ? level : Game2LevelsService().GetLevels(Context()).front();
}

// Every frame sets the clock's colour; only a change is worth a redraw.
void Tint(Graphic* g, const Color& c) {
    if (g && !(g->color == c)) g->SetColor(c);
}

}  // namespace

// Sets up a played level: buttons, session, question, then the clock display. Unlike LookAhead it
// calls Begin on the session and wires the three buttons.
void Game2GameController::Start() {
    // Wired first: a question that cannot be built still leaves a way out.
    if (ButtonSolution) ButtonSolution->onClick.AddListener([this] { ButtonSolution_onClick(); });
    if (ButtonReload) ButtonReload->onClick.AddListener([this] { ButtonReload_onClick(); });
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { ButtonClose_onClick(); });

    Game2LevelPtr level = ChosenLevel();
    auto session = std::make_shared<Game2Session>(level);
    // A question drawn earlier by LookAhead is taken over if it was prepared under this level's
    // name. Otherwise the session stays without one and Present has it drawn.
    if (auto ahead = Context().TakePrepared(level->Name)) session->TakeQuestionOf(*ahead);
    session->Begin(Clock::Now());
    // The session is moved away here, so from this line on it is reached through session_.
    Present(std::move(session));
    Update();  // the clock reads zero from the first frame on
}

// Draws a question for the chosen level before it is played and leaves it in the context for a
// later Start. The clock is not begun and no button of the dashboard is wired.
void Game2GameController::LookAhead() {
    auto session = std::make_shared<Game2Session>(ChosenLevel());
    // Passes a shared copy of the pointer, so the question and the PictureChoices that
    // ShowQuestion stores end up in the same session that is kept as Prepared below.
    Present(session);
    Context().Prepared = std::move(session);
}

void Game2GameController::Present(std::shared_ptr<Game2Session> session) {
    // Comes first, because the question and dashboard steps below read session_ without a null
    // check.
    session_ = std::move(session);
    ui::SetActive(PanelEndGameOverlay, false);
    ui::SetActive(PanelLockOverlay, false);
    // Both lookups must come before the question is shown: MarkAnswer takes its colours from
    // GameResources, and BuildTaskByModelDivItem throws without clipartRes.
    GameResources = GameObject::FindObjectOfType<Game2Resources>(true);
    clipartRes = GameObject::FindObjectOfType<Game2LevelRes>(true);
    LocalizeUI();
    // A question drawn ahead comes with its pictures.
    if (session_->HasQuestion()) ShowQuestion(true);
    else BuildAndShowLevelData();
    ShowCurrentErrorAndTasksCountOnDashboard();
}

// Sets the fixed captions in the player's language. A label that is not found is passed over, so a
// scene may do without it.
void Game2GameController::LocalizeUI() {
    if (GameObject* title = GameObject::Find("PanelUp/TextGameTitle")) ui::SetText(title, ResMngr::Game2Name());
    if (GameObject* prompt = GameObject::Find("TextPrompt"))
        ui::SetText(prompt, ResMngr::SelectString("How does it look from inside?", "Wie sieht es von innen aus?",
                                                  "Как это выглядит изнутри?"));
    if (PanelEndGame)
        if (GameObject* next = ui::Below(PanelEndGame, "ButtonEndGameNextLevel"))
            ui::SetCaption(next->GetComponent<Button>(),
                           ResMngr::SelectString("Next Level", "Nächstes Level", "Следующий"));
    if (PanelEndGameOverlay) {
        if (GameObject* menu = ui::Below(PanelEndGameOverlay, "Panel/ButtonEndGameToMenu"))
            ui::SetText(ui::FirstText(menu), ResMngr::SelectString("To Menu", "Zum Menü", "В меню"));
        if (GameObject* again = ui::Below(PanelEndGameOverlay, "Panel/ButtonEndGamePlayAgain"))
            ui::SetText(ui::FirstText(again), ResMngr::SelectString("Play Again", "Von neuem", "Играть снова"));
    }
}

// Moves the clock once per frame. The time text needs no GameResources; the colours, the sound and
// the highlight do.
void Game2GameController::Update() {
    if (!session_ || !TextTime) return;
    const Game2Session::ClockReading clock = session_->Tick(Clock::Now());
    TextTime->SetText(Game2TimeText(clock.elapsed));
    // The loop rests after a frame that drew nothing (two frames within one hundredth):
    // it is told when the running clock's figures change next.
    if (Engine* e = Engine::Current(); e && session_->Duration().ticks == 0) {
        constexpr int64_t hundredth = TimeSpan::TicksPerSecond / 100;
        // Time left until the next hundredth: at 1.234 s elapsed, 0.004 s of the current one have
        // gone and 0.006 s remain. Exactly on a hundredth the remainder is 0 and a whole hundredth
        // is left, so the wait is never zero.
        const int64_t left = hundredth - clock.elapsed.ticks % hundredth;
        // The cast comes before the division; whole-number division would turn a part of a second
        // into 0.
        e->WakeAt(Time::timeAsDouble() + static_cast<double>(left) / TimeSpan::TicksPerSecond);
    }
    if (!GameResources) return;
    const Color& c = clock.over ? GameResources->ColorTimeOver : GameResources->ColorTimeNormaly;
    Tint(TextTime, c);
    Tint(ImageTextTime, c);
    // The colour follows over for as long as it holds, while the sound and the highlight hang on
    // justOver, so they do not start again with every frame of overtime.
    if (clock.justOver) {
        PlaySFX(AudioClip::BestTimeOver);
        StartRoutine(AnimationHighlightByFont(TextTime, 2.0f));
    }
}

// ---- one question ----

void Game2GameController::BuildAndShowLevelData() {
    // Replaces the session's question first, since ShowQuestion draws whatever the session holds.
    // The false lets the pictures be chosen anew instead of being taken from PictureChoices.
    session_->NewQuestion();
    ShowQuestion(false);
}

void Game2GameController::ShowQuestion(bool drawnAhead) {
    // The session must hold a question by now: the pointer is followed unchecked. Present tests
    // HasQuestion for this, and BuildAndShowLevelData calls NewQuestion.
    const Game2Model& model = *session_->Question();
    Log::Debug("Answer Index: " + std::to_string(model.AnswerIndex));

    // The old buttons live on until the end of the frame, so their listeners go now; otherwise a
    // late click would report an index of the old question against the new one. Clearing the list
    // keeps it from holding pointers to destroyed buttons.
    for (Button* b : allButtons) b->onClick.RemoveAllListeners();
    allButtons.clear();

    // The old question goes as one object at the end of the frame (the engine's cost of
    // a destroy is per destroyed object tree, and a hard question has forty answers);
    // it is hidden at once, so this frame's layout already leaves it out.
    std::vector<GameObject*> old;
    // The children are gathered in a list of their own first, because SetParent below changes the
    // very collection being walked.
    if (PanelTask)
        for (auto& child : PanelTask->children()) old.push_back(child.get());
    // Inactive children stay, so a hidden template kept in this container survives. The copies
    // from BuildAnswers are set active and are therefore caught.
    if (PanelAnswersContainer)
        for (auto& child : PanelAnswersContainer->children())
            if (child->activeSelf()) old.push_back(child.get());
    if (!old.empty()) {
        GameObject* gone = GameObject::CreateUI("GOQuestionGone", gameObject());
        gone->SetActive(false);
        for (GameObject* o : old) o->SetParent(gone);
        GameObject::Destroy(gone);
    }

    // The order matters: the reset empties what the last question used, then UseChoices puts back
    // the pictures of a question drawn ahead. After the reset it would be lost if the two were
    // swapped.
    if (clipartRes) clipartRes->ResetUsedCache();
    if (clipartRes && drawnAhead) clipartRes->UseChoices(session_->PictureChoices);
    BuildPanelTask(model);
    BuildAnswers(model);
    FitPictures();
    // Stored once task and answers are both built, so that a session taking over this question can
    // show it with the same pictures.
    if (clipartRes) session_->PictureChoices = clipartRes->ResDictChosen;
}

void Game2GameController::BuildPanelTask(const orv::game2::Game2Model& model) {
    // The task is the right answer's own tree drawn backwards, while BuildAnswers draws its trees
    // forwards. The player thus looks for the window that shows the task from its other side.
    BuildTaskByModelDivGroup(PanelTask, *model.Answer->RootGroup, true);
}

void Game2GameController::BuildAnswers(const orv::game2::Game2Model& model) {
    // One copy of the template per possible answer, in model order. The position in
    // PossibleAnswers is also the position in allButtons and the index given to the session;
    // AnswerButton relies on the three agreeing.
    for (size_t i = 0; i < model.PossibleAnswers.size(); ++i) {
        GameObject* copy = GameObject::Instantiate(PanelAnswersTemplate, PanelAnswersContainer);
        copy->SetName("ButtonAnswer" + std::to_string(i));
        copy->SetActive(true);
        BuildTaskByModelDivGroup(copy, *model.PossibleAnswers[i]->RootGroup, false);
        // The mark lies over the window.
        if (GameObject* mark = copy->FindChild("ImageMark")) mark->SetAsLastSibling();
        // Moved last after the mark, so the hint lies over the mark as well as over the pictures.
        if (GameObject* hint = copy->FindChild("PanelConfirmHint")) hint->SetAsLastSibling();
        Button* button = copy->GetComponent<Button>();
        if (!button) throw std::logic_error("The answer template carries no button");
        const int32_t index = static_cast<int32_t>(i);
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        button->onClick.AddListener([this, button, index] { ButtonAnswer_onClick(button, index); });
        allButtons.push_back(button);
    }
    MarkAllAnswers(AnswerState::None);

    // The scrolled content takes the height of the grid, and shows its top.
    if (PanelAnswersContainer && PanelAnswersContainer->parent()) {
        // The container's parent is the object that scrolls; it does not grow with the grid by
        // itself, so its height is set by hand.
        RectTransform* content = PanelAnswersContainer->parent()->rect();
        auto* grid = PanelAnswersContainer->GetComponent<GridLayoutGroup>();
        if (content && grid) {
            // The layout is rebuilt before the grid is asked for its size, so that the answers
            // just added are counted.
            ForceRebuildLayout();
            float height = grid->PreferredSize(*PanelAnswersContainer->rect()).y;
            // Axis 1 is the vertical one.
            content->SetSizeWithCurrentAnchors(1, height);
            // Drops the scroll offset left from the previous question.
            content->anchoredPosition.y = 0.0f;
        }
    }
}

void Game2GameController::FitPictures() {
    // The copies get their final sizes from the layout, and BuildAnswers may have changed the
    // content height since, so the pictures are fitted after another rebuild.
    ForceRebuildLayout();
    for (GameObject* root : {PanelTask, PanelAnswersContainer})
        if (root)
            for (Game2ItemPicture* p : root->GetComponentsInChildren<Game2ItemPicture>()) p->Fit();
}

// ---- picture building ----

void Game2GameController::BuildTaskByModelDivGroup(GameObject* parentGO, const orv::game2::DivGroup& modelGroup,
                                                   bool backwards) {
    using CT = orv::game2::DivGroup::ContainerTypes;
    // Refuses other containers up front, so the choice of template below can treat everything that
    // is not Horizontal as Stack.
    if (modelGroup.ContainerType != CT::Stack && modelGroup.ContainerType != CT::Horizontal)
        throw std::invalid_argument("Container type " + std::to_string(static_cast<int>(modelGroup.ContainerType)) +
                                    " is not supported");
    GameObject* templ = modelGroup.ContainerType == CT::Horizontal ? PanelTemplateGroupHorizontal : PanelTemplateGroupStack;
    GameObject* copy = GameObject::Instantiate(templ, parentGO);
    copy->SetActive(true);
    SetElementProperties(copy, modelGroup);

    // Plain pointers are collected so that the order can be turned round without touching the
    // model, which is const here and is drawn forwards for the answers.
    std::vector<const orv::game2::Div*> children;
    children.reserve(modelGroup.Children.size());
    for (const auto& child : modelGroup.Children) children.push_back(child.get());
    // Seen from the other side, what lies in front lies behind.
    if (backwards && modelGroup.ContainerType == CT::Stack) std::reverse(children.begin(), children.end());

    // Later siblings are drawn over earlier ones. A stack A, B, C shows C on top; backwards it is
    // created as C, B, A and shows A on top. The flag is handed down, so nested stacks turn round
    // too.
    for (const orv::game2::Div* child : children) {
        switch (child->DivType()) {
            case orv::game2::Div::DivTypes::Group:
                BuildTaskByModelDivGroup(copy, static_cast<const orv::game2::DivGroup&>(*child), backwards);
                break;
            case orv::game2::Div::DivTypes::Item:
                BuildTaskByModelDivItem(copy, static_cast<const orv::game2::DivItem&>(*child));
                break;
            default:
                throw std::invalid_argument("Element kind " + std::to_string(static_cast<int>(child->DivType())) +
                                            " is not supported");
        }
    }
}

// Applies a model element's settings to its fresh copy. Zero or less in a number means the
// template's own value stays. A layout element is demanded only where a flexible width is set.
void Game2GameController::SetElementProperties(GameObject* element, const orv::game2::Div& div) {
    RectTransform* rt = element->rect();
    if (!rt) throw std::logic_error("Template '" + element->name() + "' has no rect transform");
    if (div.DoFlip) rt->SetMirrored(true);
    if (div.FlexibleWidth > 0) {
        auto* le = element->GetComponent<LayoutElement>();
        if (!le) throw std::logic_error("Template '" + element->name() + "' has no layout element");
        le->flexibleWidth = static_cast<float>(div.FlexibleWidth);
    }
    if (div.TransformLeft > 0) {
        glm::vec2 lo = rt->offsetMin(), hi = rt->offsetMax();
        // Only the left edge moves: a TransformLeft of 20 puts it 20 units in from the left anchor
        // and leaves the rest as it was.
        rt->SetOffsets({static_cast<float>(div.TransformLeft), lo.y}, hi);
    }
    if (div.TransformRight > 0) {
        // The offsets are read again, so a left inset set just above is kept. The right edge goes
        // inwards with a negative offset: a TransformRight of 30 becomes -30.
        glm::vec2 lo = rt->offsetMin(), hi = rt->offsetMax();
        rt->SetOffsets(lo, {-static_cast<float>(div.TransformRight), hi.y});
    }
}

void Game2GameController::BuildTaskByModelDivItem(GameObject* parentGO, const orv::game2::DivItem& modelItem) {
    GameObject* copy = GameObject::Instantiate(PanelTemplateSingle, parentGO);
    copy->SetActive(true);
    SetElementProperties(copy, modelItem);
    Image* picture = copy->GetComponentInChildren<Image>(true);
    if (!picture) throw std::logic_error("The item template carries no picture");
    // The library is an optional reference, so its absence shows up here, at the first picture
    // that needs it.
    if (!clipartRes) throw std::logic_error("No picture library in the scene");
    picture->SetSprite(clipartRes->GetRandomSpriteByBildFamile(modelItem.BildFamily, modelItem.BildIndex));
}

// ---- dashboard and clock ----

void Game2GameController::ShowCurrentErrorAndTasksCountOnDashboard() {
    const Game2Session& s = *session_;
    ui::SetText(TextQuestions, std::to_string(s.ShownQuestion()) + " / " + std::to_string(s.TaskCount()));
    ui::SetText(TextErrors, std::to_string(s.CurrentErrors()) + " / " + std::to_string(s.Level().MaxErrors));
}

// ---- answers ----

void Game2GameController::MarkAnswer(Button* b, AnswerState s) {
    // Without GameResources there are no state colours or marks to show, so the answer keeps its
    // look.
    if (!b || !GameResources) return;
    const Game2Resources& r = *GameResources;
    const Color& c = s == AnswerState::Selected ? r.ColorSelect
                     : s == AnswerState::Wrong  ? r.ColorSelectWrong
                     : s == AnswerState::Right  ? r.ColorSelectRight
                                                : r.ColorSelectNone;
    if (auto* img = b->GetComponent<Image>()) img->SetColor(c);
    GameObject* mark = b->gameObject()->FindChild("ImageMark");
    if (!mark) return;
    // The nullptr arm makes the whole choice a temporary; binding it to a const reference keeps it
    // alive to the end of the method.
    const SpritePtr& sprite = s == AnswerState::Selected ? r.SpriteMarkSelect
                              : s == AnswerState::Wrong  ? r.SpriteMarkWrong
                              : s == AnswerState::Right  ? r.SpriteMarkRight
                                                         : nullptr;
    // For None there is no sprite: the image keeps its last one and the line below hides the mark.
    if (auto* img = mark->GetComponent<Image>(); img && sprite) img->SetSprite(sprite);
    ui::SetActive(mark, sprite != nullptr);
}

namespace {
// Kept in GameContext's run state and not in the controller, so that it does not depend on one
// scene's controller.
struct ConfirmHintSaid { bool said = false; };
}

void Game2GameController::ShowConfirmHint(Button* selected) {
    bool& said = GameContext::Instance().RunState<ConfirmHintSaid>().said;
    // Worked out before the loop, because said is a reference that the loop sets to true; testing
    // it again further down would hide the hint at once. A null selection gives false, and every
    // hint is hidden.
    const bool show = selected && !said;
    for (Button* b : allButtons) {
        GameObject* hint = b->gameObject()->FindChild("PanelConfirmHint");
        if (!hint) continue;
        if (show && b == selected) {
            said = true;
            if (auto* t = hint->GetComponentInChildren<Text>(true))
                t->SetText(ResMngr::SelectString("Tap again to confirm", "Zum Bestätigen nochmal tippen",
                                                 "Нажмите ещё раз, чтобы подтвердить"));
        }
        ui::SetActive(hint, show && b == selected);
    }
}

void Game2GameController::MarkAllAnswers(AnswerState s) {
    for (Button* b : allButtons) MarkAnswer(b, s);
}

Button* Game2GameController::AnswerButton(int32_t index) const {
    // Gives null for an index outside the current answers, which lets ButtonSolution_onClick stop
    // quietly.
    if (index < 0 || index >= static_cast<int32_t>(allButtons.size())) return nullptr;
    return allButtons[static_cast<size_t>(index)];
}

void Game2GameController::ButtonAnswer_onClick(Button* button, int32_t answerIndex) {
    Log::Debug("Clicked Index: " + std::to_string(answerIndex));
    // The session tells a first choice, which comes back as Selected, from a confirmed one, which
    // comes back as right or wrong.
    const Game2Session::Pick pick = session_->Answer(answerIndex).pick;
    if (pick == Game2Session::Pick::Selected) {
        // The choice may have moved from another answer, so its mark is taken off first. Nothing
        // is decided yet: no lock, no routine.
        MarkAllAnswers(AnswerState::None);
        MarkAnswer(button, AnswerState::Selected);
        ShowConfirmHint(button);
        PlaySFX(AudioClip::CubeSelect);
        return;
    }
    ShowConfirmHint(nullptr);
    const bool right = pick == Game2Session::Pick::Right;
    if (right) StartRoutine(AnimationHighlightByScale(TextQuestions->gameObject(), {1, 1, 1}, {2, 2, 1}));
    else StartRoutine(AnimationHighlightByScale(TextErrors->gameObject(), {1, 1, 1}, {1.5f, 1.5f, 1}));
    MarkAnswer(button, right ? AnswerState::Right : AnswerState::Wrong);
    PlaySFX(right ? AudioClip::Succes : AudioClip::CubeError);
    ShowCurrentErrorAndTasksCountOnDashboard();
    // Covers the scene while the result is on show; the routine started next takes the cover off
    // after its one-second wait.
    ui::SetActive(PanelLockOverlay, true);
    StartRoutine(right ? CheckEndGameAndLoadNextTask() : CheckEndGameAndResetAnwser());
}

Routine Game2GameController::CheckEndGameAndLoadNextTask() {
    co_await WaitSeconds(1.0f);
    ui::SetActive(PanelLockOverlay, false);
    // CheckEndOfGame opens the end panel itself when the level is over, so a new question is drawn
    // only while play goes on.
    if (!CheckEndOfGame()) BuildAndShowLevelData();
}

Routine Game2GameController::CheckEndGameAndResetAnwser() {
    co_await WaitSeconds(1.0f);
    ui::SetActive(PanelLockOverlay, false);
    if (CheckEndOfGame()) co_return;
    // After a wrong answer the same question stays. The session's selection and the marks on
    // screen are cleared together, so that both start the next try from nothing chosen.
    session_->ClearSelection();
    MarkAllAnswers(AnswerState::None);
}

bool Game2GameController::CheckEndOfGame() {
    const Game2Session::Outcome outcome = session_->State();
    if (outcome == Game2Session::Outcome::Playing) return false;
    // Finish comes before the panel, which prints the session's Duration. It may give no record,
    // and then nothing is saved.
    if (auto record = session_->Finish(Clock::Now()))
        SaveNotice::Try([&] { Game2LevelsSaveddataService().SaveData(*record); });
    ShowEndGamePanel(outcome == Game2Session::Outcome::Won);
    return true;
}

void Game2GameController::OnApplicationQuit() {
    // A won level is normally saved by CheckEndOfGame, a second after the last right answer.
    // Quitting within that second would lose the result, so it is saved here.
    if (!session_ || session_->State() != Game2Session::Outcome::Won) return;
    if (auto record = session_->Finish(Clock::Now()))
        SaveNotice::Try([&] { Game2LevelsSaveddataService().SaveData(*record); });
}

void Game2GameController::ButtonSolution_onClick() {
    const int32_t right = session_->UseSolution();
    StartRoutine(AnimationHighlightByScale(TextErrors->gameObject(), {1, 1, 1}, {1.5f, 1.5f, 1}));
    ShowCurrentErrorAndTasksCountOnDashboard();
    // A pick that comes back as right or wrong marks just its own button, so an earlier selection
    // has to be cleared here.
    MarkAllAnswers(AnswerState::None);

    Button* button = AnswerButton(right);
    if (!button) return;
    ButtonAnswer_onClick(button, right);
    SnapTo(button->rectTransform());

    if (!CheckEndOfGame()) PlaySFX(AudioClip::Hint2);
}

void Game2GameController::SnapTo(RectTransform* target) {
    if (!target) return;
    // Positions must be up to date before the scroll distance is worked out from them.
    ForceRebuildLayout();
    GameObject* scrollObject = GameObject::Find("PanelScroll");
    GameObject* contentObject = GameObject::Find("PanelContent");
    if (!scrollObject || !contentObject) return;
    ScrollTo(scrollObject->rect(), contentObject->rect(), target, scrollObject->GetComponent<ScrollRect>());
}

// ---- the end of a level ----

void Game2GameController::ShowEndGamePanel(bool isWon) {
    PlaySFX(isWon ? AudioClip::LevelWon : AudioClip::LevelLost);
    ui::SetActive(PanelEndGameOverlay, true);

    GameObject* won = ui::Below(PanelEndGame, "ImageEndGameStateWon");
    GameObject* lost = ui::Below(PanelEndGame, "ImageEndGameStateLost");
    GameObject* title = ui::Below(PanelEndGame, "TextEndGameTitle");
    GameObject* yourTime = ui::Below(PanelEndGame, "TextEndGameYourTime");
    GameObject* bestTime = ui::Below(PanelEndGame, "TextEndGameBestTime");
    GameObject* textLine = ui::Below(PanelEndGame, "TextEndGameTextLine");
    GameObject* next = ui::Below(PanelEndGame, "ButtonEndGameNextLevel");
    GameObject* nextText = ui::Below(PanelEndGame, "ButtonEndGameNextLevel/Text");
    GameObject* toMenu = ui::Below(PanelEndGameOverlay, "Panel/ButtonEndGameToMenu");
    GameObject* again = ui::Below(PanelEndGameOverlay, "Panel/ButtonEndGamePlayAgain");

    ui::SetActive(won, isWon);
    ui::SetActive(lost, !isWon);
    if (won && lost && won->rect() && lost->rect()) {
        // Both pictures take the height of the won one and are centred, so whichever is shown sits
        // in the same place.
        float y = won->rect()->anchoredPosition.y;
        won->rect()->anchoredPosition = {0.0f, y};
        lost->rect()->anchoredPosition = {0.0f, y};
        won->rect()->localPosition.z = lost->rect()->localPosition.z = 0.0f;
    }

    ui::SetText(title, isWon ? ResMngr::SelectString("Congratulations!", "Glückwunsch!", "Поздравляем!")
                             : ResMngr::SelectString("Too many errors!", "Zu viele Fehler!", "Слишком много ошибок!"));
    ui::SetText(yourTime, ResMngr::SelectString("Your Time: ", "Deine Zeit: ", "Ваше время: ") + Game2TimeText(session_->Duration()));
    ui::SetText(bestTime,
                ResMngr::SelectString("Best Time: ", "Beste Zeit: ", "Лучшее время: ") + Game2TimeText(session_->Level().BestTime));

    // Stays null when the level is lost or there is no next one; in both cases the Next Level
    // button is hidden.
    Game2LevelPtr nextLevel;
    if (isWon) {
        ui::SetActive(textLine, false);
        ui::SetText(nextText, ResMngr::SelectString("Next Level", "Nächstes Level", "Следующий"));
        nextLevel = Context().GetNextLevel();
        ui::SetActive(next, nextLevel != nullptr);
    } else {
        ui::SetActive(textLine, true);
        ui::SetText(textLine,
                    ResMngr::SelectString("Better luck next time...", "Viel Glück beim nächsten Mal...", "Повезет в следующий раз..."));
        ui::SetActive(next, false);
    }
    // The card closes up over what it does not show (Next Level when lost or at the last
    // level): its buttons follow the lowest shown line at one gap.
    if (GameObject* card = PanelEndGame ? PanelEndGame->parent() : nullptr; card && card->rect() && toMenu && toMenu->rect()) {
        // The built height is remembered the first time. Reading it again later would take an
        // already shortened card for the full one.
        if (endCardHeight_ <= 0.0f) endCardHeight_ = card->rect()->sizeDelta.y;
        float lowest = 0.0f;  // from the card's top
        // Counts shown lines fixed to the top edge. Their y runs downwards as a negative number: a
        // line at -200 with a height of 50 ends 250 below the top.
        for (auto& child : PanelEndGame->children())
            if (child->activeSelf() && child->rect() && child->rect()->anchorMin.y >= 1.0f)
                lowest = std::max(lowest, -child->rect()->anchoredPosition.y + child->rect()->sizeDelta.y);
        float buttons = 0.0f;  // the top of the shown buttons, from the card's bottom
        for (GameObject* b : {toMenu, again, next})
            if (b && b->activeSelf() && b->rect()) buttons = std::max(buttons, b->rect()->anchoredPosition.y + b->rect()->sizeDelta.y);
        constexpr float kGap = 40.0f;
        // With lines ending at 250 and buttons reaching up to 120, the card becomes 250 + 40 + 120
        // = 410 high. It never grows beyond its built height.
        card->rect()->sizeDelta.y = std::min(endCardHeight_, lowest + kGap + buttons);
    }
    if (toMenu) ui::SetText(ui::FirstText(toMenu), ResMngr::SelectString("To Menu", "Zum Menü", "В меню"));
    if (again) ui::SetText(ui::FirstText(again), ResMngr::SelectString("Play Again", "Von neuem", "Играть снова"));

    if (Button* b = next ? next->GetComponent<Button>() : nullptr) {
        // Old listeners go first; otherwise showing the panel again would load the scene several
        // times on one tap.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([nextLevel] {
            PlaySFX(AudioClip::Hint);
            // Set before the scene is loaded, because the new controller reads it in ChosenLevel.
            Context().CurrentLevel = nextLevel;
            GameContext::Instance().LoadSceneGame2();
        });
    }
    if (Button* b = toMenu ? toMenu->GetComponent<Button>() : nullptr) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([] {
            PlaySFX(AudioClip::Click4);
            GameContext::Instance().LoadSceneGame2Levels();
        });
    }
    if (Button* b = again ? again->GetComponent<Button>() : nullptr) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([] {
            PlaySFX(AudioClip::Click2);
            // CurrentLevel is left alone, so the same level starts over with a new session.
            GameContext::Instance().LoadSceneGame2();
        });
    }

    StartRoutine(ShowEndGameInterstitial());
}

Routine Game2GameController::ShowEndGameInterstitial() { return ShowAdvertAfterLock(PanelLockOverlay); }

// Grows the glyphs, not the rect: best fit keeps them inside the chip, so the clock
// icon and the solution button beside it stay uncovered.
Routine Game2GameController::AnimationHighlightByFont(Text* text, float factor) {
    if (!text) co_return;
    const int base = text->fontSize;
    const bool fit = text->bestFit;
    text->bestFit = true;
    const float lengths[2] = {0.3f, 0.1f};
    // Two phases: 0.3 s up from 1 to factor, then 0.1 s back down.
    for (int phase = 0; phase < 2; ++phase) {
        const float a = phase == 0 ? 1.0f : factor;
        const float b = phase == 0 ? factor : 1.0f;
        for (float t = 0.0f; t < 1.0f; t += Time::deltaTime() / lengths[phase]) {
            // Rounds to the nearest whole size: with a base of 30 and a factor of 2, halfway
            // through either phase gives 30 * 1.5 = 45.
            text->fontSize = static_cast<int>(base * (a + (b - a) * std::clamp(t, 0.0f, 1.0f)) + 0.5f);
            co_await NextFrame();
        }
    }
    // The loop stops without drawing t = 1, so the exact starting size is put back here, along
    // with the text's own best-fit setting.
    text->fontSize = base;
    text->bestFit = fit;
}

Routine Game2GameController::AnimationHighlightByScale(GameObject* target, glm::vec3 from, glm::vec3 to) {
    Transform* tr = target ? target->transform() : nullptr;
    if (!tr) co_return;
    const float lengths[2] = {0.3f, 0.1f};
    for (int phase = 0; phase < 2; ++phase) {
        // The second phase runs the same blend with its ends swapped, quicker on the way back.
        const glm::vec3 a = phase == 0 ? from : to;
        const glm::vec3 b = phase == 0 ? to : from;
        for (float t = 0.0f; t < 1.0f; t += Time::deltaTime() / lengths[phase]) {
            tr->localScale = glm::mix(a, b, std::clamp(t, 0.0f, 1.0f));
            co_await NextFrame();
        }
    }
    // The last step drawn falls short of the end, so the scale is set exactly; without this the
    // label would stay slightly enlarged.
    tr->localScale = from;
}

// ---- other buttons ----

void Game2GameController::ButtonReload_onClick() {
    PlaySFX(AudioClip::Click2);
    GameContext::Instance().LoadSceneGame2();
}

void Game2GameController::ButtonClose_onClick() {
    PlaySFX(AudioClip::Click4);
    GameContext::Instance().LoadSceneGame2Levels();
}

void Game2GameController::References(RefVisitor& visit) {
    visit("ButtonSolution", ButtonSolution);
    visit("ButtonReload", ButtonReload);
    visit("ButtonClose", ButtonClose);
    visit("TextQuestions", TextQuestions);
    visit("TextErrors", TextErrors);
    visit("TextTime", TextTime);
    visit("ImageTextTime", ImageTextTime);
    visit("PanelTask", PanelTask);
    visit("PanelAnswersContainer", PanelAnswersContainer);
    visit("PanelAnswersTemplate", PanelAnswersTemplate);
    visit("PanelTemplateSingle", PanelTemplateSingle);
    visit("PanelTemplateGroupStack", PanelTemplateGroupStack);
    visit("PanelTemplateGroupHorizontal", PanelTemplateGroupHorizontal);
    visit("PanelEndGameOverlay", PanelEndGameOverlay);
    visit("PanelEndGame", PanelEndGame);
    visit("PanelLockOverlay", PanelLockOverlay);
    // Optional, since Present looks these two up in the scene itself.
    visit.Optional("GameResources", GameResources);
    visit.Optional("clipartRes", clipartRes);
}

// Sums up the state in one line of text. It also works before a session exists, with the level
// given as none and the counts as 0.
std::string Game2GameController::Describe() const {
    std::string s = "level=" + (session_ ? session_->Level().Name : std::string("none"));
    s += " question=" + std::to_string(session_ ? session_->CurrentQuestion() : 0) +
         " errors=" + std::to_string(session_ ? session_->CurrentErrors() : 0);
    s += " answers=" + std::to_string(allButtons.size()) + " right=" + std::to_string(RightAnswerIndex());
    return s;
}

}  // namespace orv::game2
