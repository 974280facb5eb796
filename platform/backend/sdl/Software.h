// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "platform/core/Graphics.h"

namespace orv::sdl {

// A renderer that draws into a w x h surface in memory, with no window or display.
std::unique_ptr<Renderer> CreateSoftwareRenderer(int w, int h);

}  // namespace orv::sdl
