// SPDX-License-Identifier: MIT
#include "game1/scenes/Game1SceneBuilders.h"
#include "game1/screens/Game1Practice.h"
#include "platform/ui/Focus.h"
#include "platform/ui/RectTransform.h"
#include "shell/scenes/SceneKit.h"

namespace orv::game1::scenes {

using namespace orv::style;

// Builds the practice interface: the button that leads to it, the panel with its difficulty, daily
// and code entry controls, and a label for the title bar that shows a practice code. The caller
// creates the button first and passes it to BuildPracticePanel as the opener, which stores it with
// the panel's own controls in a Game1PracticePanel. Most captions are created empty here, while
// the letter keys get theirs at once.
Button* AddPracticeButton(GameObject* canvas, float x, float width) {
    return orv::scenes::AddTopRowButton(canvas, "ButtonPractice", "sprites/game1/icon_practice.svg", width, x, 32);
}

Game1PracticePanel* BuildPracticePanel(GameObject* canvas, Button* opener) {
    constexpr glm::vec2 kCard{650.0f, 1070.0f};
    GameObject* ctrlObj = GameObject::CreateUI("GOControllerPractice", canvas);
    Panel p = MakePanel(ctrlObj, kCard);
    auto* c = ctrlObj->AddComponent<Game1PracticePanel>();
    c->PanelBackground = p.background;
    c->ButtonClose = p.close;
    c->ButtonPractice = opener;

    c->TextTitle = MakeLabel(p.card, "TextTitle", "", 46, colors::Ink, Text::Align::MiddleCenter, true);
    c->TextTitle->wrap = false;
    Place(c->TextTitle->gameObject(), {0.5f, 1.0f}, {0.0f, -44.0f}, {440.0f, 70.0f});

    ButtonStyle level;
    level.size = {188.0f, 92.0f};
    level.kind = ButtonKind::Game1;
    level.fontSize = 32;
    const char* names[3] = {"ButtonEasy", "ButtonMedium", "ButtonHard"};
    Button* levels[3];
    for (int i = 0; i < 3; ++i) {
        levels[i] = MakeButton(p.card, names[i], "", level);
        // The centres fall at -198, 0 and 198, leaving gaps of 10. The row is 188 + 2 * 198 = 584
        // wide, the same as the daily button below it.
        Place(levels[i]->gameObject(), {0.5f, 1.0f}, {(i - 1) * 198.0f, -130.0f}, level.size);
        // The last inset includes the lip's height, so the caption stays on the button's face and
        // off its lip.
        if (GameObject* text = levels[i]->gameObject()->FindChild("Text"))
            text->rect()->Stretch(16.0f, 16.0f, 6.0f, metrics::kLip + 6.0f);
    }
    ShareCaptionSize("PracticeLevels", {levels[0], levels[1], levels[2]});
    c->ButtonEasy = levels[0];
    c->ButtonMedium = levels[1];
    c->ButtonHard = levels[2];

    ButtonStyle daily;
    daily.size = {584.0f, 92.0f};
    daily.kind = ButtonKind::Primary;
    daily.fontSize = 34;
    c->ButtonDaily = MakeButton(p.card, "ButtonDaily", "", daily);
    Place(c->ButtonDaily->gameObject(), {0.5f, 1.0f}, {0.0f, -232.0f}, daily.size);

    c->TextProgress = MakeLabel(p.card, "TextProgress", "", 28, colors::InkSoft, Text::Align::MiddleCenter);
    Place(c->TextProgress->gameObject(), {0.5f, 1.0f}, {0.0f, -334.0f}, {584.0f, 90.0f});

    c->TextCodeCaption = MakeLabel(p.card, "TextCodeCaption", "", 28, colors::InkSoft, Text::Align::MiddleLeft);
    c->TextCodeCaption->wrap = false;
    Place(c->TextCodeCaption->gameObject(), {0.5f, 1.0f}, {-60.0f, -432.0f}, {464.0f, 40.0f});
    c->TextCode = MakeLabel(p.card, "TextCode", "", 46, colors::Ink, Text::Align::MiddleLeft, true);
    c->TextCode->wrap = false;
    // The code field spans -292 to 172 and the backspace button 172 to 292, so together they fill
    // the same 584 width without overlapping.
    Place(c->TextCode->gameObject(), {0.5f, 1.0f}, {-60.0f, -470.0f}, {464.0f, 70.0f});
    c->ButtonBackspace = MakeIconFaceButton(p.card, "ButtonBackspace", "sprites/shell/icon_back.svg", {120.0f, 84.0f},
                                            ButtonKind::Soft);
    Place(c->ButtonBackspace->gameObject(), {0.5f, 1.0f}, {232.0f, -456.0f}, {120.0f, 84.0f});

    ButtonStyle key;
    key.size = {120.0f, 80.0f};
    key.kind = ButtonKind::Soft;
    key.fontSize = 40;
    std::vector<Button*> keys;
    for (int i = 0; i < 16; ++i) {
        // The alphabet must hold at least 16 characters, and a key's index in LetterButtons is its
        // letter's index there.
        const char letter = Game1PracticeFigure::kAlphabet[i];
        Button* b = MakeButton(p.card, std::string("ButtonLetter") + letter, std::string(1, letter), key);
        // Four columns centred on the card, at -201, -67, 67 and 201. For i = 6 the column is 2
        // and the row 1, giving (67, -646). The row relies on integer division, while 1.5f makes
        // the column offset fractional.
        Place(b->gameObject(), {0.5f, 1.0f}, {(i % 4 - 1.5f) * 134.0f, -556.0f - (i / 4) * 90.0f}, key.size);
        keys.push_back(b);
    }
    c->LetterButtons = keys;

    c->ButtonPlayCode = MakePanelAction(p.card, "ButtonPlayCode", "sprites/game1/icon_practice.svg", ButtonKind::Game1);

    // The keyboard: the ring lands on Easy, and the arrow keys walk the card's buttons by
    // where they stand (Tab takes them in order, the close button included).
    FocusFirstOn(c->ButtonEasy);
    for (Button* b : keys) b->gameObject()->AddComponent<FocusArrows>();
    // A button added to the card needs FocusArrows as well if the arrow keys are to work from it.
    for (Button* b : {c->ButtonEasy, c->ButtonMedium, c->ButtonHard, c->ButtonDaily, c->ButtonBackspace, c->ButtonPlayCode})
        b->gameObject()->AddComponent<FocusArrows>();
    return c;
}

void AddPracticeCode(GameObject* titleBar) {
    Text* label = MakeLabel(titleBar, "TextPracticeCode", "", 26, colors::White, Text::Align::MiddleRight, true);
    label->wrap = false;
    Place(label->gameObject(), {1.0f, 0.5f}, {-24.0f, 0.0f}, {230.0f, 100.0f});
    // The component sits on the title bar and is handed the label directly, so it need not search
    // for it by name.
    titleBar->AddComponent<Game1PracticeCodeLabel>()->Label = label;
}

}  // namespace orv::game1::scenes
