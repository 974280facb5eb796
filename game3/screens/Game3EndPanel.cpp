// SPDX-License-Identifier: MIT
// The end panel of the play screen: a won game, a lost one, or a newly unlocked level.
#include "game3/model/Game3Context.h"
#include "game3/screens/Game3GameController.h"
#include "platform/ui/RectTransform.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/ads/InterstitialGame.h"
#include "shell/audio/GlobalManager.h"
#include "shell/ui/Lookups.h"

namespace orv::game3 {

using namespace orv;

namespace {

// Fills and wires the end panel of the play screen when a game ends or a level is unlocked. The
// end state selects the sound, picture, texts and pair of buttons; then each button gets its
// action and the advert routine is started. Widgets are found by name below PanelEndGame and
// PanelEndGameOverlay, so the names here must match those the scene builder gives them. A lookup
// that finds nothing yields null, which the local helpers accept.
Text* LabelBelow(GameObject* root, const char* name) {
    GameObject* o = ui::Below(root, name);
    return o ? o->GetComponent<Text>() : nullptr;
}

// Also takes a path with slashes, such as "Panel/ButtonEndGameContinue". The result is null both
// when the object is absent and when it has no Button.
Button* ButtonBelow(GameObject* root, const char* path) {
    GameObject* o = ui::Below(root, path);
    return o ? o->GetComponent<Button>() : nullptr;
}

// Shows or hides a state picture; a shown one moves to the middle of its parent.
void ShowPicture(GameObject* picture, bool shown) {
    if (!picture) return;
    picture->SetActive(shown);
    if (!shown) return;
    if (RectTransform* rt = picture->rect()) rt->anchoredPosition = {0.0f, rt->anchoredPosition.y};
    else picture->transform()->localPosition = {0.0f, picture->transform()->localPosition.y, 0.0f};
}

// The panel opens again after "Continue playing": the buttons keep one action each.
void SetAction(Button* b, std::function<void()> action) {
    if (!b) return;
    // Without this, a second opening would add a second listener, and one tap on "Continue
    // playing" would start two tasks.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(action));
}

}  // namespace

// Level is the odd one out: it has its own two text lines and offers the next level or going on,
// while the other states show the results and offer the menu or a new game. Error alone plays the
// lost sound.
void Game3GameController::ShowEndGamePanel(EndGameStates endGameState) {
    const bool level = endGameState == EndGameStates::Level;
    const bool best = endGameState == EndGameStates::BestResult;
    const bool error = endGameState == EndGameStates::Error;

    PlaySFX(error ? AudioClip::LevelLost : AudioClip::LevelWon);
    ui::SetActive(PanelEndGameOverlay, true);

    ShowPicture(ui::Below(PanelEndGame, "ImageEndGameStateWon"), best);
    ShowPicture(ui::Below(PanelEndGame, "ImageEndGameStateLost"), error);
    ShowPicture(ui::Below(PanelEndGame, "ImageEndGameStateLevel"), level);

    const std::string result = std::to_string(currentResult());
    const std::string bestResult = std::to_string(session_.Level().BestResult);
    const std::string congratulations = ResMngr::SelectString("Congratulations!", "Glückwunsch!", "Поздравляем!");
    const std::string yourResult = ResMngr::SelectString("Your Result: ", "Ihr Ergebnis: ", "Ваш результат: ");
    const std::string bestLabel = ResMngr::SelectString("Best Result: ", "Bestes Ergebnis: ", "Лучший результат: ");

    Text* title = LabelBelow(PanelEndGame, "TextEndGameTitle");
    Text* yourScore = LabelBelow(PanelEndGame, "TextEndGameYourScore");
    Text* bestScore = LabelBelow(PanelEndGame, "TextEndGameBestScore");
    Text* textLine = LabelBelow(PanelEndGame, "TextEndGameTextLine");
    if (level) {
        ui::SetText(title, congratulations);
        ui::SetText(yourScore, ResMngr::SelectString("You unlocked the next level", "Du hast das nächste Level freigeschaltet",
                                                     "Вы разблокировали следующий уровень"));
        // An unlocked level has no result to show, so the two lower lines are blanked.
        ui::SetText(bestScore, "");
        ui::SetText(textLine, "");
    } else {
        ui::SetText(title, best ? congratulations
                                : ResMngr::SelectString("You made a mistake!", "Du hast einen Fehler gemacht!",
                                                        "Вы допустили ошибку!"));
        ui::SetText(yourScore, yourResult + result);
        ui::SetText(bestScore, bestLabel + bestResult);
        ui::SetText(textLine, best ? ResMngr::SelectString("You have reached a new best result!",
                                                           "Sie haben neues Bestergebnis erreicht!",
                                                           "Вы достигли нового лучшего результата!")
                                   : ResMngr::SelectString("Better luck next time...", "Viel Glück beim nächsten Mal...",
                                                           "Повезет в следующий раз..."));
    }

    Button* next = ButtonBelow(PanelEndGame, "ButtonEndGameNextLevel");
    Button* cont = ButtonBelow(PanelEndGameOverlay, "Panel/ButtonEndGameContinue");
    Button* toMenu = ButtonBelow(PanelEndGameOverlay, "Panel/ButtonEndGameToMenu");
    Button* playAgain = ButtonBelow(PanelEndGameOverlay, "Panel/ButtonEndGamePlayAgain");
    // One flag drives all four, so exactly one pair is active: next and continue, or menu and play
    // again. The pairs share the same places on the card.
    ui::SetActive(next, level);
    ui::SetActive(cont, level);
    ui::SetActive(toMenu, !level);
    ui::SetActive(playAgain, !level);
    if (level && cont)
        if (auto* img = cont->GetComponent<Image>()) {
            // Works on a copy so that only the alpha changes; the scene builder leaves this
            // picture at 0.9.
            Color c = img->color;
            c.a = 1.0f;
            img->SetColor(c);
        }

    if (next) {
        if (GameObject* t = next->gameObject()->FindChild("Text"))
            if (auto* label = t->GetComponent<Text>())
                label->SetText(ResMngr::SelectString("Next Level", "Nächstes Level", "Следующий уровень"));
    }
    // The level data goes into the shared context before the scene loads. If the session has no
    // next level, the data stays as it is and the scene loads with that.
    SetAction(next, [this] {
        PlaySFX(AudioClip::Hint);
        auto& context = GameContext::Instance();
        if (session_.NextLevel()) context.Game3Context().LevelData = *session_.NextLevel();
        context.LoadSceneGame3();
    });
    ui::SetCaption(cont, ResMngr::SelectString("Continue playing", "Spiel fortsetzen", "Продолжить игру"));
    // Goes on in the same scene and session: the overlay is hidden and the next task starts. This
    // is why the panel can open more than once in one controller's life.
    SetAction(cont, [this] {
        ui::SetActive(PanelEndGameOverlay, false);
        StartNextTask();
    });
    ui::SetCaption(toMenu, ResMngr::SelectString("To Menu", "Zum Menü", "В меню"));
    SetAction(toMenu, [] {
        PlaySFX(AudioClip::Click4);
        GameContext::Instance().LoadSceneGame3Levels();
    });
    ui::SetCaption(playAgain, ResMngr::SelectString("Play Again", "Von neuem", "Играть снова"));
    // Leaves the level data in the context untouched before loading the play scene again.
    SetAction(playAgain, [] {
        PlaySFX(AudioClip::Click2);
        GameContext::Instance().LoadSceneGame3();
    });

    // Started last, when the texts are set and the buttons have their actions.
    StartRoutine(ShowEndGameInterstitial());
}

// Passes on the lock overlay, which the scene creates after the end panel so that, while shown, it
// takes the taps meant for the buttons.
Routine Game3GameController::ShowEndGameInterstitial() { return ShowAdvertAfterLock(PanelLockOverlay); }

}  // namespace orv::game3
