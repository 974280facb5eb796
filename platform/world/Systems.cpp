// SPDX-License-Identifier: MIT
#include "platform/world/Systems.h"

#include "platform/core/Engine.h"
#include "platform/ui/AdvertViews.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldSystem.h"

namespace orv {

void AddEngineSystems(Engine& e) {
    e.AddSystem(std::make_unique<WorldSystem>());
    e.AddSystem(std::make_unique<UISystem>());
    e.AddSystem(std::make_unique<FocusSystem>());
    InstallAdvertViews();
}

// The engine is handed the bare addresses of both arguments, so the caller must keep them alive
// until EndEngine has run, as EngineRun's destructor does.
std::unique_ptr<Engine> MakeEngine(Renderer& renderer, AudioDevice& audio) {
    auto engine = std::make_unique<Engine>();
    engine->SetRenderer(&renderer);
    engine->SetAudio(&audio);
    AddEngineSystems(*engine);
    return engine;
}

void EndEngine(std::unique_ptr<Engine>& engine) {
    // Resetting through the reference leaves the caller's pointer null, so a repeated call only
    // clears the sprite cache again.
    engine.reset();
    ClearSpriteCache();
}

}  // namespace orv
