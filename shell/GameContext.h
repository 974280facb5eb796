// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

// The games' own types: the shell only names them, each game's library defines its accessor.
namespace orv::game1 { class Game1Context; }
namespace orv::game2 { class Game2Context; }
namespace orv::game3 { class Game3Context; }

namespace orv {

// The app's one context: what a screen chooses survives into the next (the per-game
// contexts), every change of screen goes through it, and it opens the outside pages.
// Not a scene object; scene loads never touch it.
class GameContext {
public:
    static GameContext& Instance();

    // Each created on first read and kept for the run; defined in the game's library.
    game1::Game1Context& Game1Context();
    game2::Game2Context& Game2Context();
    game3::Game3Context& Game3Context();

    // The run's one T, made by its default constructor on first read; how a game keeps
    // what its screens share without the shell knowing the type.
    template <class T>
    T& RunState() {
        auto& slot = runStates_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Each loads one fixed scene at the end of the frame; make it the handler's last step.
    void LoadSceneMain();
    void LoadSceneGame1Levels();
    void LoadSceneGame1();
    void LoadSceneGame2Levels();
    void LoadSceneGame2();
    void LoadSceneGame3Levels();
    void LoadSceneGame3();

    void OpenWebPageMaker();
    void OpenGame1HelpPage();
    void OpenSoundCredits();
    // One of the app's own pages (a path inside the asset folder) or a web address;
    // when it cannot be opened the player is told on the screen. True when opened.
    static bool OpenAppPage(const std::string& page);
    void ExitApp();

    // A new run: the per-game contexts are dropped (the scene driver starts one per test).
    void ResetRun();

private:
    GameContext() = default;
    void Load(const char* scene);
    std::unordered_map<std::type_index, std::shared_ptr<void>> runStates_;
};

// The scene names.
namespace Scenes {
inline constexpr const char* Main = "MainScene";
inline constexpr const char* Game1Levels = "Game1SceneLevels";
inline constexpr const char* Game1 = "Game1SceneGame";
inline constexpr const char* Game2Levels = "Game2SceneLevels";
inline constexpr const char* Game2 = "Game2SceneGame";
inline constexpr const char* Game3Levels = "Game3SceneLevels";
inline constexpr const char* Game3 = "Game3SceneGame";
}  // namespace Scenes

}  // namespace orv
