// SPDX-License-Identifier: MIT
#include "game3/screens/Game3LevelsController.h"

#include <cmath>

#include "game3/model/Game3Context.h"
#include "game3/model/Game3LevelDataService.h"
#include "game3/screens/Game3LevelsControllerSettings.h"
#include "game3/screens/Game3LevelsPanels.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Engine.h"
#include "platform/ui/Focus.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/audio/GlobalManager.h"
#include "shell/ui/Lookups.h"
#include "shell/ui/Panels.h"

namespace orv::game3 {

using namespace orv;

namespace {

// Shows the list of levels and leads from there to a game or to one of the side panels. Awake
// loads Levels and adds the openings held in the context, and Start builds one button per level,
// kept in LevelToButtonsDict by level number. The buttons refer to their level by its index in
// Levels, so that vector must not shrink or be reordered while they exist. Update guesses the
// level about to be chosen and has its board prepared, and the click then stores the level in the
// context and loads the scene.
template <class T>
T* ControllerOn(const char* objectName) {
    GameObject* o = GameObject::Find(objectName);
    return o ? o->GetComponent<T>() : nullptr;
}

Text* LabelIn(GameObject* entry, const char* name) {
    GameObject* o = entry ? entry->FindDescendant(name) : nullptr;
    return o ? o->GetComponent<Text>() : nullptr;
}

}  // namespace

// Also called by LookAhead, so it has to leave a fresh state each time: the levels are loaded
// again and the old buttons are forgotten.
void Game3LevelsController::Awake() {
    Levels = Game3LevelDataService().GetLevels();
    SetOpenedByAds(Levels, GameContext::Instance().Game3Context().ListOfOpenedByAdsLevels);
    LevelToButtonsDict.clear();
}

// Changes only the given list, in memory; nothing is saved here. A list holding 4 opens level 4,
// while numbers without a level and repeated numbers have no effect, and no level is ever closed.
void Game3LevelsController::SetOpenedByAds(std::vector<Game3LevelData>& levels,
                                           const std::vector<int>& listOfOpenedByAdsLevels) {
    for (Game3LevelData& l : levels)
        for (int nr : listOfOpenedByAdsLevels)
            if (l.LevelNr == nr) l.IsOpen = true;
}

void Game3LevelsController::Start() {
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { ButtonClose_onClick(); });
    if (ButtonHowToPlay) ButtonHowToPlay->onClick.AddListener([this] { ButtonHowToPlay_onClick(); });
    if (ButtonSettings) ButtonSettings->onClick.AddListener([this] { ButtonSettings_onClick(); });
    if (ButtonSupport) ButtonSupport->onClick.AddListener([this] { ButtonSupport_onClick(); });

    ui::SizeEntryList(PanelLevelsContent, ButtonLevelTemplate, Levels.size());
    BuildLevelsButtonsAndAddToParent();

    if (GameObject* title = GameObject::Find("PanelUp/TextGameTitle"))
        if (auto* t = title->GetComponent<Text>()) t->SetText(ResMngr::Game3Name());
    if (ButtonHowToPlay) ui::SetText(LabelIn(ButtonHowToPlay->gameObject(), "Text"),
                                     HowToPlayTitle());
    if (ButtonSettings) ui::SetText(LabelIn(ButtonSettings->gameObject(), "Text"),
                                    ResMngr::SelectString("Settings", "Einstellungen", "Настройки"));
}

// Runs Awake itself to get the levels, then builds the same list as Start, without the menu
// buttons' listeners and the titles.
void Game3LevelsController::LookAhead() {
    Awake();
    ui::SizeEntryList(PanelLevelsContent, ButtonLevelTemplate, Levels.size());
    BuildLevelsButtonsAndAddToParent();
}

void Game3LevelsController::BuildLevelsButtonsAndAddToParent() {
    if (!ButtonLevelTemplate || !PanelLevelsContent) return;
    const std::string fieldSize = ResMngr::SelectString("Field Size: ", "Feldgröße: ", "Размер поля: ");
    const std::string bestResult = ResMngr::SelectString("Best Result: ", "Bestes Ergebnis: ", "Лучший результат: ");
    // Two English forms, two German ones and three Russian ones, as Russian counts 1, 2 and 5 with
    // different endings.
    const ResMngr::Forms points{"point", "points", "Punkt", "Punkte", "очко", "очка", "очков"};
    for (size_t i = 0; i < Levels.size(); ++i) {
        const Game3LevelData& level = Levels[i];
        GameObject* o = GameObject::Instantiate(ButtonLevelTemplate->gameObject(), PanelLevelsContent);
        auto* b = o->GetComponent<Button>();
        ui::SetText(LabelIn(o, "TextNr"), std::to_string(level.LevelNr) + ".");
        ui::SetText(LabelIn(o, "TextFieldSize"),
                    fieldSize + std::to_string(level.FieldSize) + " x " + std::to_string(level.FieldSize));
        // A best result of 0 or less means none yet and shows as dashes.
        ui::SetText(LabelIn(o, "TextBestResult"),
                    bestResult + (level.BestResult <= 0 ? std::string("---") : ResMngr::Count(level.BestResult, points)));
        // The index is captured, not a copy of the level, so a click sees the level's current
        // IsOpen and not the one from when the list was built.
        if (b) b->onClick.AddListener([this, i] { LevelButton_OnClick(Levels[i]); });
        // Passes the button directly, because the map gets its entry only on the next line and the
        // other overload would not find it.
        UpdateButtonStatusIconByLevel(b, level);
        LevelToButtonsDict[level.LevelNr] = b;
    }
    ButtonLevelTemplate->gameObject()->SetActive(false);
}

void Game3LevelsController::UpdateButtonStatusIconByLevel(Button* button, const Game3LevelData& level) {
    if (!button) return;
    GameObject* o = button->gameObject()->FindChild("ImageStatus");
    if (!o) return;
    o->SetActive(true);
    if (auto* img = o->GetComponent<Image>()) {
        img->SetSprite(level.IsOpen ? SpriteLevelOpen : SpriteLevelClosed);
        img->SetColor(level.IsOpen ? ColorLevelOpen : ColorLevelClosed);
    }
}

// For callers that know only the level, such as the callback given to the panel that opens a
// closed level. A level without a button is ignored.
void Game3LevelsController::UpdateButtonStatusIconByLevel(const Game3LevelData& level) {
    UpdateButtonStatusIconByLevel(ButtonOfLevel(level.LevelNr), level);
}

// Uses find because the method is const and operator[] would add an empty entry for an unknown
// number.
Button* Game3LevelsController::ButtonOfLevel(int levelNr) const {
    auto it = LevelToButtonsDict.find(levelNr);
    return it == LevelToButtonsDict.end() ? nullptr : it->second;
}

// A pressed button beats the focused one: with the focus on level 3 and a press on level 5, level
// 5 is prepared. Closed levels are passed over, as a click on them does not start a game.
void Game3LevelsController::Update() {
    FocusSystem* focus = FocusSystem::Current();
    Button* ring = focus ? focus->focused() : nullptr;
    const Game3LevelData* next = nullptr;
    for (const Game3LevelData& level : Levels) {
        Button* b = level.IsOpen ? ButtonOfLevel(level.LevelNr) : nullptr;
        if (!b) continue;
        if (b->pressed) {
            next = &level;
            break;
        }
        if (b == ring) next = &level;
    }
    // Runs every frame, so a level already prepared is not prepared again until another one was
    // chosen in between.
    if (!next || next->LevelNr == aheadLevel_) return;
    aheadLevel_ = next->LevelNr;
    // The board ahead is built for the chosen level (its click sets the same).
    GameContext::Instance().Game3Context().LevelData = *next;
    // Comes after the context is set, because the play screen's look-ahead reads the chosen level
    // from there.
    if (Engine* e = Engine::Current()) e->PrepareAhead({Scenes::Game3});
}

// An open level is copied into the context before the scene loads, since the play screen takes its
// level from it. A closed one leads to the panel instead, with a callback that redraws the level's
// status icon.
void Game3LevelsController::LevelButton_OnClick(Game3LevelData& level) {
    PlaySFX(AudioClip::Click1);
    if (level.IsOpen) {
        GameContext::Instance().Game3Context().LevelData = level;
        GameContext::Instance().LoadSceneGame3();
        return;
    }
    if (auto* panel = ControllerOn<Game3LevelsControllerOpenByAd>("GOControllerOpenLevelByAd"))
        panel->ShowPanel(level, [this](const Game3LevelData& l) { UpdateButtonStatusIconByLevel(l); });
}

void Game3LevelsController::ButtonClose_onClick() {
    PlaySFX(AudioClip::Click4);
    GameContext::Instance().LoadSceneMain();
}

void Game3LevelsController::ButtonHowToPlay_onClick() {
    PlaySFX(AudioClip::Click1);
    if (auto* panel = ControllerOn<Game3LevelsControllerHowToPlay>("GOControllerGameRules")) panel->ShowPanel();
}

void Game3LevelsController::ButtonSettings_onClick() {
    PlaySFX(AudioClip::Click1);
    if (auto* panel = ControllerOn<Game3LevelsControllerSettings>("GOControllerSettings")) panel->ShowPanel();
}

void Game3LevelsController::ButtonSupport_onClick() {
    PlaySFX(AudioClip::Click1);
    if (auto* panel = ControllerOn<Game3LevelsControllerSupport>("GOControllerSupport")) panel->ShowPanel();
}

// The open level numbers follow each other without a separator: levels 1, 2 and 3 give "open=123".
std::string Game3LevelsController::Describe() const {
    std::string s = "levels=" + std::to_string(Levels.size()) + " open=";
    for (const Game3LevelData& l : Levels)
        if (l.IsOpen) s += std::to_string(l.LevelNr);
    return s;
}

void Game3LevelsController::References(RefVisitor& visit) {
    visit("ButtonClose", ButtonClose);
    visit("ButtonHowToPlay", ButtonHowToPlay);
    visit("ButtonSettings", ButtonSettings);
    visit("ButtonSupport", ButtonSupport);
    visit("ButtonLevelTemplate", ButtonLevelTemplate);
    visit("PanelLevelsContent", PanelLevelsContent);
}

// A copied map would still point at the buttons of the source object, so the clone starts with
// none until it builds its own.
void Game3LevelsController::OnCloned() {
    LevelToButtonsDict.clear();
}

}  // namespace orv::game3
