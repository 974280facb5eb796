// SPDX-License-Identifier: MIT
#pragma once

namespace orv {
// "EngineTestScene": a small scene of the engine's own (texts with German and Russian
// letters, a picture and its mirror, a button and a slider), for scripts and screenshots.
void RegisterEngineTestScene();
}
