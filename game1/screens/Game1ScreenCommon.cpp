// SPDX-License-Identifier: MIT
#include "game1/screens/Game1ScreenCommon.h"

#include "game1/model/Game1Context.h"
#include "game1/model/Game1TaskFabric.h"
#include "platform/core/Log.h"
#include "shell/GameContext.h"

namespace orv::game1 {

// Stores the fallback task in the shared Game1Context, so later calls return the same object; if
// the fabric yields none, null comes back and the caller has to check it.
std::shared_ptr<Game1Task> CurrentTask() {
    Game1Context& ctx = GameContext::Instance().Game1Context();
    if (!ctx.CurrentTask) {
        ctx.CurrentTask = Game1TaskFabric().GetGameTask01();
        Log::Info("Game 1: no task chosen, playing " + (ctx.CurrentTask ? ctx.CurrentTask->TaskName : std::string("none")));
    }
    return ctx.CurrentTask;
}

}  // namespace orv::game1
