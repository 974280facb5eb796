// SPDX-License-Identifier: MIT
#pragma once

namespace orv {

// Starts a run of the app: registers "MainScene" (the games register their own
// screens after it), sets the app's own advert texts, and begins with a fresh run
// state (no session language, settings read anew, no per-game contexts).
void RegisterShellScenes();

}  // namespace orv
