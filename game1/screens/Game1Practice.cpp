// SPDX-License-Identifier: MIT
#include "game1/screens/Game1Practice.h"

#include <cctype>
#include <memory>

#include "game1/model/Game1Context.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/services/Random.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/audio/GlobalManager.h"
#include "shell/ui/Lookups.h"

namespace orv::game1 {

using namespace ui;

// Carries a practice figure from the panel to the play screen and, once solved, into the progress.
// ChoosePractice puts one shared task into both the run's practice state and the game's context,
// and PlayingPractice compares the two; RecordSolvedTask and PracticeCaption branch on its answer.
// The panel's ways to play each call ChoosePractice first and LoadSceneGame1 after it, so the
// figure is already current when the scene is asked for. Between those, the panel edits its typed
// letters and redraws them through ShowCode after each change.
Game1PracticeRun& PracticeRun() { return GameContext::Instance().RunState<Game1PracticeRun>(); }

void ChoosePractice(const Game1PracticeFigure& figure, std::optional<Game1Date> dailyDate) {
    Game1PracticeRun& run = PracticeRun();
    run.figure = figure;
    // Overwritten even when empty, so a figure dealt or typed after the figure of the day does not
    // keep that one's date.
    run.dailyDate = dailyDate;
    run.task = std::make_shared<Game1Task>(figure.Task());
    // The same pointer, not an equal copy: PlayingPractice compares addresses, so a second task
    // made from the same figure would count as a built-in one.
    GameContext::Instance().Game1Context().CurrentTask = run.task;
    Log::Info("Game 1: practice figure " + figure.ShownCode() + " (" + Game1DifficultyName(figure.Difficulty()) + ")");
}

bool PlayingPractice() {
    const Game1PracticeRun& run = PracticeRun();
    // The null test matters before the first practice of a run, when two null pointers would
    // otherwise compare equal. Once another task becomes current the comparison fails, though the
    // practice state still holds the old figure.
    return run.task && run.task == GameContext::Instance().Game1Context().CurrentTask;
}

// Call it while the solved task is still the current one, as that alone decides where the result
// goes.
void RecordSolvedTask() {
    if (!PlayingPractice()) {
        GameContext::Instance().Game1Context().SaveCurrentTaskIsDone();
        return;
    }
    const Game1PracticeRun& run = PracticeRun();
    // The figure needs no check of its own, since ChoosePractice sets it together with the task.
    // The date is the one the figure was chosen for: solved after midnight, it is still recorded
    // with the earlier day.
    Game1PracticeProgress::Record(run.figure->Difficulty(), run.dailyDate);
}

namespace {

std::string DifficultyText(Game1Difficulty d) {
    switch (d) {
        case Game1Difficulty::Easy: return ResMngr::SelectString("Easy", "Leicht", "Лёгкая");
        case Game1Difficulty::Medium: return ResMngr::SelectString("Medium", "Mittel", "Средняя");
        case Game1Difficulty::Hard: return ResMngr::SelectString("Hard", "Schwer", "Сложная");
    }
    return "";
}

std::string DailyText() { return ResMngr::SelectString("Figure of the day", "Figur des Tages", "Фигура дня"); }

// A button that is not set is skipped, so a panel may lack some of them.
void Connect(Button* b, std::function<void()> fn) {
    if (b) b->onClick.AddListener(std::move(fn));
}

}  // namespace

std::string PracticeCaption() {
    if (!PlayingPractice()) return "";
    const Game1PracticeRun& run = PracticeRun();
    // The daily title takes the place of the difficulty, not a line beside it.
    return (run.dailyDate ? DailyText() : DifficultyText(run.figure->Difficulty())) + "\n" + run.figure->ShownCode();
}

// ---- the practice panel ----

void Game1PracticePanel::WireButtons() {
    Connect(ButtonPractice, [this] { ButtonPractice_onClick(); });
    Connect(ButtonEasy, [this] { ButtonEasy_onClick(); });
    Connect(ButtonMedium, [this] { ButtonMedium_onClick(); });
    Connect(ButtonHard, [this] { ButtonHard_onClick(); });
    Connect(ButtonDaily, [this] { ButtonDaily_onClick(); });
    Connect(ButtonBackspace, [this] { ButtonBackspace_onClick(); });
    Connect(ButtonPlayCode, [this] { ButtonPlayCode_onClick(); });
    for (size_t i = 0; i < LetterButtons.size(); ++i) {
        // Buttons and alphabet are paired by index, so there must not be more buttons than
        // letters. The letter is copied into the handler because the index is gone by the time of
        // a click.
        const char letter = Game1PracticeFigure::kAlphabet[i];
        Connect(LetterButtons[i], [this, letter] { TypeLetter(letter); });
    }
}

void Game1PracticePanel::LocalizeUI() {
    SetCaption(ButtonPractice, ResMngr::SelectString("Practice", "Üben", "Тренировка"));
    SetText(TextTitle, ResMngr::SelectString("Practice", "Üben", "Тренировка"));
    SetCaption(ButtonEasy, DifficultyText(Game1Difficulty::Easy));
    SetCaption(ButtonMedium, DifficultyText(Game1Difficulty::Medium));
    SetCaption(ButtonHard, DifficultyText(Game1Difficulty::Hard));
    SetCaption(ButtonDaily, DailyText());
    SetCaption(ButtonPlayCode, ResMngr::SelectString("Play this code", "Diesen Code spielen", "Играть по коду"));
    for (size_t i = 0; i < LetterButtons.size(); ++i) SetCaption(LetterButtons[i], std::string(1, Game1PracticeFigure::kAlphabet[i]));
    // Both hold translated text, so they are rebuilt with the captions; Open relies on this to
    // refresh them too.
    ShowCode();
    ShowProgress();
}

void Game1PracticePanel::ButtonPractice_onClick() {
    PlaySFX(AudioClip::Click1);
    Open();
}

void Game1PracticePanel::Open() {
    // Reset before LocalizeUI, which draws the code line from these two fields.
    typed.clear();
    codeRefused = false;
    LocalizeUI();
    ShowPanel();
}

void Game1PracticePanel::ShowProgress() {
    if (!TextProgress) return;
    const Game1PracticeProgress p = Game1PracticeProgress::Load();
    // Counted as of today, so the same saved progress can show another streak on a later day.
    const int streak = p.StreakOn(Game1Date::Today());
    auto n = [](int v) { return std::to_string(v); };
    SetText(TextProgress,
            ResMngr::SelectString("Solved: easy " + n(p.solved[0]) + ", medium " + n(p.solved[1]) + ", hard " +
                                      n(p.solved[2]) + "\nDays in a row: " + n(streak) + " (best " +
                                      n(p.bestDailyStreak) + ")",
                                  "Gelöst: leicht " + n(p.solved[0]) + ", mittel " + n(p.solved[1]) + ", schwer " +
                                      n(p.solved[2]) + "\nTage in Folge: " + n(streak) + " (Rekord " +
                                      n(p.bestDailyStreak) + ")",
                                  "Решено: лёгких " + n(p.solved[0]) + ", средних " + n(p.solved[1]) +
                                      ", сложных " + n(p.solved[2]) + "\nДней подряд: " + n(streak) + " (рекорд " +
                                      n(p.bestDailyStreak) + ")"));
}

void Game1PracticePanel::ShowCode() {
    SetText(TextCodeCaption, codeRefused ? ResMngr::SelectString("Unknown code", "Unbekannter Code", "Неизвестный код")
                                         : ResMngr::SelectString("Figure code", "Code der Figur", "Код фигуры"));
    if (TextCodeCaption)
        TextCodeCaption->SetColor(codeRefused ? Color::RGB(0xd64545) : Color::RGB(0x5b6781));
    // Eight places, dashed after four, filled as the player types.
    std::string shown;
    // "BCDFG" shows as "BCDF-G___". Past eight letters the line grows with no blanks: ten letters
    // give places 0 to 9, with dashes before places 4 and 8.
    const size_t places = std::max<size_t>(8, typed.size());
    for (size_t i = 0; i < places; ++i) {
        if (i > 0 && i % 4 == 0) shown += '-';
        shown += i < typed.size() ? typed[i] : '_';
    }
    SetText(TextCode, shown);
    // Eight letters are the least that can be submitted; whether they form a code is left to
    // FromCode.
    if (ButtonPlayCode) ButtonPlayCode->SetInteractable(typed.size() >= 8);
    if (ButtonBackspace) ButtonBackspace->SetInteractable(!typed.empty());
}

void Game1PracticePanel::TypeLetter(char letter) {
    PlaySFX(AudioClip::Click2);
    codeRefused = false;
    // At 17 letters a further one is dropped, though the click sounds and a refusal is still
    // cleared. The cast is there because toupper is undefined for negative char values.
    if (typed.size() < kMaxLetters) typed += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    ShowCode();
}

void Game1PracticePanel::ButtonBackspace_onClick() {
    PlaySFX(AudioClip::Click2);
    codeRefused = false;
    // The keyboard gets here even while the button is disabled, and pop_back on an empty string is
    // undefined.
    if (!typed.empty()) typed.pop_back();
    ShowCode();
}

void Game1PracticePanel::ButtonPlayCode_onClick() {
    auto figure = Game1PracticeFigure::FromCode(typed);
    if (!figure) {
        PlaySFX(AudioClip::CubeError);
        // The letters stay as typed, so the player can correct them instead of starting over.
        codeRefused = true;
        ShowCode();
        return;
    }
    PlaySFX(AudioClip::Click1);
    // No date is passed, so a figure replayed by code is not recorded as a daily one, even if it
    // is today's.
    ChoosePractice(*figure);
    GameContext::Instance().LoadSceneGame1();
}

void Game1PracticePanel::PlayNew(Game1Difficulty d) {
    PlaySFX(AudioClip::Click1);
    ChoosePractice(Game1PracticeFigure::Deal(d, Random::Engine()()));
    GameContext::Instance().LoadSceneGame1();
}

void Game1PracticePanel::ButtonEasy_onClick() { PlayNew(Game1Difficulty::Easy); }
void Game1PracticePanel::ButtonMedium_onClick() { PlayNew(Game1Difficulty::Medium); }
void Game1PracticePanel::ButtonHard_onClick() { PlayNew(Game1Difficulty::Hard); }

void Game1PracticePanel::ButtonDaily_onClick() {
    PlaySFX(AudioClip::Click1);
    // Read once, so the figure and its recorded date agree even if midnight passes between the two
    // uses.
    const Game1Date today = Game1Date::Today();
    ChoosePractice(Game1PracticeFigure::OfTheDay(today), today);
    GameContext::Instance().LoadSceneGame1();
}

void Game1PracticePanel::Update() {
    // The code's letters and Backspace from the keyboard while the panel is open.
    if (!PanelBackground || !PanelBackground->activeInHierarchy()) return;
    // Keys go through the same handlers as the buttons, in the order listed, so sounds, the length
    // limit and the redraw apply alike.
    for (const std::string& key : Input::Frame().keysPressed) {
        if (key == "Backspace") {
            ButtonBackspace_onClick();
        } else if (key.size() == 1) {
            // Upper and lower case both match: "b" is raised to 'B' before comparing. A character
            // outside the alphabet matches nothing and is ignored, without a sound.
            for (const char* a = Game1PracticeFigure::kAlphabet; *a; ++a)
                if (std::toupper(static_cast<unsigned char>(key[0])) == *a) TypeLetter(*a);
        }
    }
}

void Game1PracticePanel::References(RefVisitor& visit) {
    // The base panel's own references go first. A pointer field added to this class needs a line
    // below, or the visitor never receives it.
    PanelController::References(visit);
    visit("ButtonPractice", ButtonPractice);
    visit("TextTitle", TextTitle);
    visit("TextProgress", TextProgress);
    visit("TextCodeCaption", TextCodeCaption);
    visit("TextCode", TextCode);
    visit("ButtonEasy", ButtonEasy);
    visit("ButtonMedium", ButtonMedium);
    visit("ButtonHard", ButtonHard);
    visit("ButtonDaily", ButtonDaily);
    visit("ButtonBackspace", ButtonBackspace);
    visit("ButtonPlayCode", ButtonPlayCode);
    visit("LetterButtons", LetterButtons);
}

// ---- the play screen's code ----

void Game1PracticeCodeLabel::Start() {
    // Taken once per call, so a task chosen afterwards does not change the label until Start runs
    // again.
    const std::string caption = PracticeCaption();
    SetText(Label, caption);
    SetActive(Label, !caption.empty());
}

}  // namespace orv::game1
