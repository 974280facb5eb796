#pragma once

namespace orv::scenes {

// "MainScene".
void BuildMainScene();

// A small stand-in for a game screen that is not built yet: the game's title and a
// back button. game: 1..3; play: the play screen (else the selection screen).
void BuildPlaceholderScene(int game, bool play);

}  // namespace orv::scenes
