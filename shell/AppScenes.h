#pragma once

namespace orv {

// Starts a run of the app: registers "MainScene" and, for each game screen that its
// game has not registered yet, a small stand-in with the game's title and a back
// button; sets the app's own advert texts; and begins with a fresh run state (no
// session language, settings read anew, no per-game contexts).
void RegisterShellScenes();

}  // namespace orv
