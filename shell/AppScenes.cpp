// SPDX-License-Identifier: MIT
#include "shell/AppScenes.h"

#include "platform/core/Engine.h"
#include "platform/services/Ads.h"
#include "platform/ui/Focus.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/scenes/ShellScenes.h"
#include "shell/settings/SettingsModel.h"
#include "shell/ui/Style.h"

namespace orv {
namespace {

// The app's own adverts: each promotes one of the three games, in the player's language.
std::vector<ads::Creative> Creatives() {
    return {
        {ResMngr::Game1Name(),
         ResMngr::SelectString("Build the wire figure from its three views.",
                               "Baue die Drahtfigur aus ihren drei Ansichten.",
                               "Собери проволочную фигуру по трём видам."),
         0x1c7368},
        {ResMngr::Game2Name(),
         ResMngr::SelectString("See the window from the inside: find its mirror image.",
                               "Sieh das Fenster von innen: finde sein Spiegelbild.",
                               "Взгляни на окно изнутри: найди его зеркальный вид."),
         0xe9a23b},
        {ResMngr::Game3Name(),
         ResMngr::SelectString("Follow the unseen fly and tap where it lands.",
                               "Folge der unsichtbaren Fliege und tippe, wo sie landet.",
                               "Следи за невидимой мухой и укажи, где она сядет."),
         0xb04a33},
    };
}

}  // namespace

void RegisterShellScenes() {
    ResMngr::ResetRun();
    SettingsModel::Instance().ResetRun();
    GameContext::Instance().ResetRun();

    Engine::RegisterScene(Scenes::Main, scenes::BuildMainScene);
    // Where each screen leads, so its idle time readies the next ones' pictures.
    Engine::SetNextScenes(Scenes::Main, {Scenes::Game1Levels, Scenes::Game2Levels, Scenes::Game3Levels});
    Engine::SetNextScenes(Scenes::Game1Levels, {Scenes::Game1, Scenes::Main});
    Engine::SetNextScenes(Scenes::Game2Levels, {Scenes::Game2, Scenes::Main});
    Engine::SetNextScenes(Scenes::Game3Levels, {Scenes::Game3, Scenes::Main});
    Engine::SetNextScenes(Scenes::Game1, {Scenes::Game1Levels});
    Engine::SetNextScenes(Scenes::Game2, {Scenes::Game2Levels});
    Engine::SetNextScenes(Scenes::Game3, {Scenes::Game3Levels});

    ads::MobileAds::SetCreatives(Creatives);
    // Beside the canvas on a wide screen: the screens' own paper, not dark bars.
    Engine::DefaultClearColor() = style::colors::Paper;
    if (Engine* e = Engine::Current()) e->clearColor = style::colors::Paper;
    FocusSystem::SetRingStyle(style::colors::Amber, style::colors::Ink, 5.0f, 4.0f);
}

}  // namespace orv
