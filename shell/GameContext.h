#pragma once
#include <memory>

#include "game1/model/Game1Context.h"
#include "game2/model/Game2Context.h"
#include "game3/model/Game3Context.h"

namespace orv {

// The app's one context: what a screen chooses survives into the next (the per-game
// contexts), every change of screen goes through it, and it opens the outside pages.
// Not a scene object; scene loads never touch it.
class GameContext {
public:
    static GameContext& Instance();

    // Each created on first read and kept for the run.
    orv::game1::Game1Context& Game1Context();
    orv::game2::Game2Context& Game2Context();
    orv::game3::Game3Context& Game3Context();

    // Each loads one fixed scene at the end of the frame; make it the handler's last step.
    void LoadSceneMain();
    void LoadSceneGame1Levels();
    void LoadSceneGame1();
    void LoadSceneGame2Levels();
    void LoadSceneGame2();
    void LoadSceneGame3Levels();
    void LoadSceneGame3();

    void OpenWebPageMaker();
    void OpenYoutubeGame1Help();
    void ExitApp();

    // A new run: the per-game contexts are dropped (the scene driver starts one per test).
    void ResetRun();

private:
    GameContext() = default;
    void Load(const char* scene);
    std::unique_ptr<orv::game1::Game1Context> game1Context_;
    std::unique_ptr<orv::game2::Game2Context> game2Context_;
    std::unique_ptr<orv::game3::Game3Context> game3Context_;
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
