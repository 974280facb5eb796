#pragma once

namespace orv {
class Engine;
// Adds the UI event system and the 3D world to an engine.
void AddEngineSystems(Engine& e);
}  // namespace orv
