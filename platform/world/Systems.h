#pragma once

namespace orv {
class Engine;
// Adds the 3D world and the UI event system to an engine, and gives the advertising
// service its views. The top of the drawing layers, so it may know both.
void AddEngineSystems(Engine& e);
}  // namespace orv
