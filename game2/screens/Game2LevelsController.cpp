// SPDX-License-Identifier: MIT
#include "game2/screens/Game2LevelsController.h"

#include "game2/model/Game2Context.h"
#include "game2/model/Game2LevelsService.h"
#include "game2/model/Game2TimeText.h"
#include "game2/screens/Game2LevelsControllerHowToPlay.h"
#include "game2/screens/Game2LevelsControllerOpenByAd.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Engine.h"
#include "platform/ui/Focus.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/audio/GlobalManager.h"
#include "shell/ui/Lookups.h"
#include "shell/ui/Panels.h"

namespace orv::game2 {

using namespace orv;

// Builds the level list and leads from it to the play screen, the rules panel, the advert panel or
// the main screen. The levels come from the service, and each gets a copy of the template button;
// a map from level to button lets later steps find the button again. Every frame the level the
// player seems about to open is made the current one and its screen is prepared. A click on an
// open level loads that screen, while a locked one goes to the advert panel, which calls back so
// that the level's mark is redrawn.
void Game2LevelsController::Start() {
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { ButtonClose_onClick(); });
    if (ButtonHowToPlay) ButtonHowToPlay->onClick.AddListener([this] { ButtonHowToPlay_onClick(); });

    ShowLevels();

    if (GameObject* title = GameObject::Find("PanelUp/TextGameTitle")) ui::SetText(title, ResMngr::Game2Name());
    if (ButtonHowToPlay) ui::SetCaption(ButtonHowToPlay, HowToPlayTitle());
}

// Only the list is built here; the listeners of the fixed buttons and the title are left to Start.
void Game2LevelsController::LookAhead() { ShowLevels(); }

void Game2LevelsController::ShowLevels() {
    // The map holds plain addresses of the previous levels and their buttons, so it is emptied
    // before the list is replaced.
    LevelToButtonDict.clear();
    Levels = Game2LevelsService().GetLevels(GameContext::Instance().Game2Context());
    BuildLevelsButtons();
    ui::SizeEntryList(PanelLevelsContent, ButtonLevelTemplate, Levels.size());
}

void Game2LevelsController::BuildLevelsButtons() {
    // Without a template or a content panel the map stays empty, and Update then passes over every
    // level.
    if (!ButtonLevelTemplate || !PanelLevelsContent) return;
    GameObject* templ = ButtonLevelTemplate->gameObject();
    int n = 0;
    for (const Game2LevelPtr& level : Levels) {
        ++n;
        GameObject* copy = GameObject::Instantiate(templ, PanelLevelsContent);
        copy->SetName("ButtonLevel" + std::to_string(n));
        // The template is switched off at the end of this method, so the copy is switched on
        // explicitly and does not depend on the template's state.
        copy->SetActive(true);
        ui::SetText(copy->FindChild("TextNr"), std::to_string(n) + ".");
        ui::SetText(copy->FindChild("TextDifficulty"),
                    ResMngr::SelectString("Difficulty: ", "Schwierigkeit: ", "Сложность: ") +
                        GetLocalStringDifficulty(level->Difficulty));
        const std::string tasks = std::to_string(level->Tasks.size());
        const std::string errors = std::to_string(level->MaxErrors);
        ui::SetText(copy->FindChild("TextTasksAnsMaxErrors"),
                    ResMngr::SelectString(ui::Format("Tasks: {0}.  Errors allowed: {1}", tasks, errors),
                                          ui::Format("Aufgaben: {0}.  Fehler höchstens: {1}", tasks, errors),
                                          ui::Format("Заданий: {0}.  Ошибок допустимо: {1}", tasks, errors)));
        // The best time is read only for a level that is done; otherwise the caption says that
        // there is no data.
        ui::SetText(copy->FindChild("TextBestTime"),
                    level->IsDone ? ResMngr::SelectString("Best Time: ", "Beste Zeit: ", "Лучшее время: ") +
                                        Game2TimeText(level->BestTime)
                                  : ResMngr::SelectString("Best Time: (no data)", "Beste Zeit: (keine Daten)",
                                                          "Лучшее время: (нет данных)"));
        Button* button = copy->GetComponent<Button>();
        UpdateButtonStatusIconByTask(button, *level);
        // The click handler keeps its own pointer to the level, not a reference into Levels, whose
        // contents are replaced by the next ShowLevels.
        Game2LevelPtr clicked = level;
        button->onClick.AddListener([this, clicked] { LevelButton_OnClick(clicked); });
        LevelToButtonDict[level.get()] = button;
    }
    templ->SetActive(false);
}

std::string Game2LevelsController::GetLocalStringDifficulty(Game2Level::Difficulties difficulty) {
    switch (difficulty) {
        case Game2Level::Difficulties::Easy: return ResMngr::SelectString("Easy", "Leicht", "Легко");
        case Game2Level::Difficulties::Medium: return ResMngr::SelectString("Medium", "Mittel", "Средняя");
        case Game2Level::Difficulties::Hard: return ResMngr::SelectString("Hard", "Schwer", "Тяжело");
        default: return "Unknown";
    }
}

void Game2LevelsController::UpdateButtonStatusIconByTask(Button* button, const Game2Level& level) {
    if (!button) return;
    GameObject* status = button->gameObject()->FindChild("ImageStatus");
    if (!status) return;
    status->SetActive(true);
    auto* image = status->GetComponent<Image>();
    if (!image) return;
    // Being open is checked along with being done, so a level that is done but not open still gets
    // the closed mark.
    if (level.IsOpen && level.IsDone) {
        image->SetSprite(SpriteLevelDone);
        image->SetColor(ColorSpriteLevelDone);
    } else if (level.IsOpen) {
        image->SetSprite(SpriteLevelOpen);
        image->SetColor(ColorSpriteLevelOpen);
    } else {
        image->SetSprite(SpriteLevelClosed);
        image->SetColor(ColorSpriteLevelClosed);
    }
}

// The advert panel's callback ends here after a level was opened. The button is looked up by the
// level's address, so a null level or one outside the current list changes nothing.
void Game2LevelsController::UpdateButtonStatusIconByLevel(const Game2LevelPtr& level) {
    if (!level) return;
    auto it = LevelToButtonDict.find(level.get());
    if (it != LevelToButtonDict.end()) UpdateButtonStatusIconByTask(it->second, *level);
}

// Looks through the open levels for the one to prepare. A pressed button outranks the focus ring:
// with the ring on level 2 and level 5 pressed, level 5 is chosen, since the press ends the search
// and replaces an earlier ring match.
void Game2LevelsController::Update() {
    FocusSystem* focus = FocusSystem::Current();
    Button* ring = focus ? focus->focused() : nullptr;
    Game2LevelPtr next;
    for (const Game2LevelPtr& level : Levels) {
        auto it = LevelToButtonDict.find(level.get());
        if (!level->IsOpen || it == LevelToButtonDict.end()) continue;
        if (it->second->pressed) {
            next = level;
            break;
        }
        if (it->second == ring) next = level;
    }
    // A button stays pressed or focused over many frames, so preparation is asked for only when
    // the choice changes. Just the last level is remembered: going from 2 to 5 and back to 2
    // prepares level 2 again.
    if (!next || next == aheadLevel_) return;
    aheadLevel_ = next;
    // The play screen ahead is built for the chosen level (its click sets the same).
    GameContext::Instance().Game2Context().CurrentLevel = next;
    if (Engine* e = Engine::Current()) e->PrepareAhead({Scenes::Game2});
}

void Game2LevelsController::LevelButton_OnClick(const Game2LevelPtr& level) {
    PlaySFX(AudioClip::Click1);
    if (level->IsOpen) {
        GameContext::Instance().Game2Context().CurrentLevel = level;
        GameContext::Instance().LoadSceneGame2();
        return;
    }
    // A locked level is only offered here. If the panel object or its component is not found, the
    // tap has no effect beyond the click sound.
    GameObject* o = GameObject::Find("GOControllerOpenLevelByAd");
    if (auto* panel = o ? o->GetComponent<Game2LevelsControllerOpenByAd>() : nullptr)
        panel->ShowPanel(level, [this](const Game2LevelPtr& opened) { UpdateButtonStatusIconByLevel(opened); });
}

void Game2LevelsController::ButtonClose_onClick() {
    PlaySFX(AudioClip::Click4);
    GameContext::Instance().LoadSceneMain();
}

void Game2LevelsController::ButtonHowToPlay_onClick() {
    PlaySFX(AudioClip::Click1);
    GameObject* o = GameObject::Find("GOControllerGameRules");
    if (auto* rules = o ? o->GetComponent<Game2LevelsControllerHowToPlay>() : nullptr) rules->ShowPanel();
}

void Game2LevelsController::References(RefVisitor& visit) {
    visit("ButtonClose", ButtonClose);
    visit("ButtonHowToPlay", ButtonHowToPlay);
    visit("PanelLevelsContent", PanelLevelsContent);
    visit("ButtonLevelTemplate", ButtonLevelTemplate);
}

// Open levels are listed by their number from one, as on the buttons: three levels with the first
// and third open give "levels=3 open: 1 3".
std::string Game2LevelsController::Describe() const {
    std::string s = "levels=" + std::to_string(Levels.size()) + " open:";
    for (size_t i = 0; i < Levels.size(); ++i)
        if (Levels[i]->IsOpen) s += " " + std::to_string(i + 1);
    return s;
}

}  // namespace orv::game2
