// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/Software.h"

#include <stdexcept>

#include "platform/backend/sdl/SdlRenderer.h"

namespace orv::sdl {

// Builds a software SDL renderer over a new 32-bit surface and hands both to one SdlRenderer,
// throwing with SDL's error text if either cannot be made.
std::unique_ptr<Renderer> CreateSoftwareRenderer(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) throw std::runtime_error(std::string("Cannot create a surface: ") + SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) throw std::runtime_error(std::string("Cannot create the software renderer: ") + SDL_GetError());
    auto out = std::make_unique<SdlRenderer>(r, s);
    // The caller receives only the Renderer, so r and s must go when it does.
    out->TakeOwnership();
    return out;
}

}  // namespace orv::sdl
