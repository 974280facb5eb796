// SPDX-License-Identifier: MIT
#pragma once
#include <SDL.h>

#include <vector>

#include "platform/core/Input.h"

namespace orv::sdl {

// What the window knows about the pointer between events.
struct PointerState {
    glm::vec2 last{0.0f};  // canvas units
    bool held = false;
    SDL_FingerID finger = -1;  // the finger that drives the primary pointer
    bool fingerActive = false;
    bool secondary = false;  // right or middle button down
    // Every finger down and where it was last: SDL reports only the ones that move, and
    // a pinch with one finger still must list both in every frame.
    struct Finger {
        SDL_FingerID id;
        glm::vec2 last;
    };
    std::vector<Finger> fingers;
};

// Sizes the event coordinates are mapped through: mouse events come in window
// points, touches in 0..1 of the window, and the canvas is letterboxed in the
// output pixels (which differ from points on high-density screens).
struct WindowGeometry {
    int windowWidth = 1, windowHeight = 1;
    int outputWidth = 1, outputHeight = 1;
};

// Canvas units per millimetre of the display: from its dots per inch (output pixels) when
// it reports a believable figure, else the 96 points per inch that desktops and browsers
// assume for a window point; 0 when neither can be told.
float UnitsPerMillimetre(const WindowGeometry& g, float displayDpi);

enum class EventEffect { None, Redraw };

// Folds one SDL event into this frame's input. Touches never also count as a
// mouse (SDL's synthesized mouse events are skipped); the first finger down
// drives the primary pointer. Pure: no SDL state is read or changed.
EventEffect TranslateEvent(const SDL_Event& ev, const WindowGeometry& g, PointerState& ptr, InputFrame& in);

// Starts a frame's input from what is still held.
InputFrame BeginFrameInput(const PointerState& ptr);
// After the frame's events: every finger still down, unmoved, stays a touch.
void EndFrameInput(const PointerState& ptr, InputFrame& in);

}  // namespace orv::sdl
