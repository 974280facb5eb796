// SPDX-License-Identifier: MIT
#include "shell/GameContext.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/services/Files.h"
#include "platform/services/Os.h"
#include "shell/AppSettings.h"
#include "shell/ResMngr.h"
#include "shell/ui/Notice.h"
#include "shell/ui/SaveNotice.h"

namespace orv {

// Turns screen changes into scene loads on the current engine, opens the app's own pages or web
// addresses, and quits the app. The named loaders all go through Load, and the page openers
// through OpenAppPage, which looks for a translated copy of a shipped page before handing it to
// the system. The shared state is runStates_, which ResetRun empties, so a reference taken from
// RunState must not be kept across it.
GameContext& GameContext::Instance() {
    static GameContext _instance;
    return _instance;
}

void GameContext::Load(const char* scene) {
    // Without an engine this throws, naming the scene, whereas ExitApp then falls back to
    // Os::Quit.
    Engine* e = Engine::Current();
    if (!e) throw std::logic_error(std::string("Cannot load ") + scene + " without an engine");
    e->LoadScene(scene);
}

void GameContext::LoadSceneMain() { Load(Scenes::Main); }
void GameContext::LoadSceneGame1Levels() { Load(Scenes::Game1Levels); }
void GameContext::LoadSceneGame1() { Load(Scenes::Game1); }
void GameContext::LoadSceneGame2Levels() { Load(Scenes::Game2Levels); }
void GameContext::LoadSceneGame2() { Load(Scenes::Game2); }
void GameContext::LoadSceneGame3Levels() { Load(Scenes::Game3Levels); }
void GameContext::LoadSceneGame3() { Load(Scenes::Game3); }

namespace {
// The page in the app's language ("pages/zumbit.de.html"), where there is one.
std::string InAppLanguage(const std::string& page) {
    const std::string lang = ResMngr::SelectString("en", "de", "ru");
    // The language code goes right before the last ".html": with "de", "pages/zumbit.html" becomes
    // "pages/zumbit.de.html". English, or a name without that ending, keeps the page as given.
    const size_t dot = page.rfind(".html");
    if (lang == "en" || dot == std::string::npos) return page;
    std::string local = page.substr(0, dot) + "." + lang + page.substr(dot);
    return Files::Exists(Files::AssetPath(local)) ? local : page;
}
}  // namespace

bool GameContext::OpenAppPage(const std::string& page) {
    // The prefix must stand at position 0 in lower case; such an address is opened unchanged, with
    // no search for a translated copy.
    const bool web = page.rfind("https://", 0) == 0 || page.rfind("http://", 0) == 0;
    if (Os::OpenUrl(web ? page : Os::OwnPageUrl(InAppLanguage(page)))) return true;
    Notice::Show(ResMngr::SelectString("The page could not be opened.", "Die Seite konnte nicht geöffnet werden.",
                                       "Не удалось открыть страницу."));
    return false;
}

void GameContext::OpenWebPageMaker() { OpenAppPage(AppSettings::kMakerWebPage); }
void GameContext::OpenGame1HelpPage() { OpenAppPage(AppSettings::kGame1HelpPage); }
void GameContext::OpenSoundCredits() { OpenAppPage(AppSettings::kSoundCreditsPage); }
void GameContext::ExitApp() {
    if (Engine* e = Engine::Current()) e->RequestQuit("Exit");
    else Os::Quit();
}

void GameContext::ResetRun() {
    SaveNotice::ResetRun();
    runStates_.clear();
}

}  // namespace orv
