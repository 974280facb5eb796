// SPDX-License-Identifier: MIT
#pragma once
// Internal to the SDL back end.
#include <SDL.h>

#include <memory>

#include "platform/core/Graphics.h"

namespace orv::sdl {

// Depth-tested triangles drawn straight through OpenGL ES 2 (WebGL in the browser) into
// an SDL renderer's screen, between its own batches: SDL's queue is flushed first, and
// every piece of GL state SDL keeps a copy of is put back afterwards, so SDL's next batch
// finds what it left. Only for SDL's "opengles2" renderer, whose screen has a depth buffer.
class GpuDepth {
public:
    // Null where the renderer is not SDL's GLES2 one or the screen has no depth buffer.
    static std::unique_ptr<GpuDepth> For(SDL_Renderer* r);
    ~GpuDepth();
    bool Draw(SDL_Renderer* r, const PixelRect& clip, const Renderer::DepthVertex* v, int count, int opaqueCount);

    struct Gl;

private:
    GpuDepth() = default;
    bool Build();
    std::unique_ptr<Gl> gl_;
    unsigned program_ = 0, buffer_ = 0;
    int sizeAt_ = -1;
    long bufferBytes_ = 0;
};

}  // namespace orv::sdl
