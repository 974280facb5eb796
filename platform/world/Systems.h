// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "platform/core/Engine.h"

namespace orv {
// Adds the 3D world and the UI event system to an engine, and gives the advertising
// service its views. The top of the drawing layers, so it may know both.
void AddEngineSystems(Engine& e);

// An engine drawing through its renderer and sounding through its device, with every
// system: how the window, the browser page, the headless runs and the bench all set it up.
std::unique_ptr<Engine> MakeEngine(Renderer& renderer, AudioDevice& audio);
// Ends the engine (its scene goes first), then gives back the pictures it kept, which
// the renderer's textures still hold.
void EndEngine(std::unique_ptr<Engine>& engine);

// A renderer, a sound device and the engine over them, taken down in that safe order:
// the engine, the pictures, the sound, the renderer.
template <class R, class A>
struct EngineRun {
    std::unique_ptr<R> renderer;
    std::unique_ptr<A> audio;
    std::unique_ptr<Engine> engine;

    EngineRun(std::unique_ptr<R> r, std::unique_ptr<A> a)
        : renderer(std::move(r)), audio(std::move(a)), engine(MakeEngine(*renderer, *audio)) {}
    ~EngineRun() {
        EndEngine(engine);
        audio.reset();
        renderer.reset();
    }
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;
};
}  // namespace orv
