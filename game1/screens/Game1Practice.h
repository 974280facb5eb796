// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game1/model/Game1Practice.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"
#include "shell/ui/Panels.h"

namespace orv::game1 {

// The run's practice: the figure being played and the date it is the figure of the day for.
Game1PracticeRun& PracticeRun();
// Makes the figure the current task (and forgets any earlier practice figure); the play
// screen then plays it. `dailyDate` when it is the figure of the day for that date.
void ChoosePractice(const Game1PracticeFigure& figure, std::optional<Game1Date> dailyDate = std::nullopt);
// Whether the task of the play screen is the chosen practice figure (not a built-in task).
bool PlayingPractice();
// The current task solved: a practice figure goes to the practice file, a built-in task to
// the task progress. Throws SaveError when the file cannot be written.
void RecordSolvedTask();
// "Hard · BCDF-GHJK" of the practice figure being played ("" when none is).
std::string PracticeCaption();

// The practice panel of the task selection: a new figure of each difficulty, the figure
// of the day, and a code to replay a figure, typed on its keys or on the keyboard.
class Game1PracticePanel : public ComponentT<Game1PracticePanel, PanelController> {
public:
    const char* TypeName() const override { return "Game1PracticePanel"; }
    std::string Describe() const override { return "code=" + typed; }

    // The selection screen's button that opens the panel.
    Button* ButtonPractice = nullptr;
    Text* TextTitle = nullptr;
    Text* TextProgress = nullptr;
    Text* TextCodeCaption = nullptr;
    Text* TextCode = nullptr;
    Button* ButtonEasy = nullptr;
    Button* ButtonMedium = nullptr;
    Button* ButtonHard = nullptr;
    Button* ButtonDaily = nullptr;
    Button* ButtonBackspace = nullptr;
    Button* ButtonPlayCode = nullptr;
    // One key per letter of the code's alphabet, in its order.
    std::vector<Button*> LetterButtons;

    // The letters typed so far (no dash).
    std::string typed;
    // The typed code could not be read: shown until the next key.
    bool codeRefused = false;

    void Open();
    void LocalizeUI() override;
    void Update() override;
    void References(RefVisitor& visit) override;

    void ButtonPractice_onClick();
    void ButtonEasy_onClick();
    void ButtonMedium_onClick();
    void ButtonHard_onClick();
    void ButtonDaily_onClick();
    void ButtonPlayCode_onClick();
    void ButtonBackspace_onClick();
    void TypeLetter(char letter);

    // Letters a code holds at most (a 64-bit number and its check letter).
    static constexpr size_t kMaxLetters = 17;

protected:
    void WireButtons() override;

private:
    void PlayNew(Game1Difficulty d);
    void ShowCode();
    void ShowProgress();
};

// The play screen's line with the practice figure's difficulty and code; hidden for a
// built-in task.
class Game1PracticeCodeLabel : public ComponentT<Game1PracticeCodeLabel> {
public:
    const char* TypeName() const override { return "Game1PracticeCodeLabel"; }
    Text* Label = nullptr;
    void Start() override;
    void LookAhead() override { Start(); }
    void References(orv::RefVisitor& visit) override { visit("Label", Label); }
};

}  // namespace orv::game1
