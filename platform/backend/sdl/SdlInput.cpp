// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/Chatter.h"
#include "platform/backend/sdl/SdlInput.h"

#include <algorithm>

#include "platform/core/Graphics.h"

namespace orv::sdl {
namespace {

// Folds SDL mouse, touch, wheel, key and window events into one InputFrame in canvas units. A
// frame starts with BeginFrameInput, passes its events through TranslateEvent, and ends with
// EndFrameInput, which adds the fingers that stayed still. PointerState outlives the frame and
// carries what is held, and where, into the next one. The left button and one chosen finger drive
// the same primary pointer through Press and Release.
bool FromMouse(Uint32 which) { return which != SDL_TOUCH_MOUSEID; }

// Modifiers count only as part of the key they are held with.
bool IsModifier(SDL_Keycode k) {
    switch (k) {
        case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT:
        case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE:
            return true;
        default: return false;
    }
}

// Moving `last` here without touching pointerDelta keeps the jump to the new spot from counting as
// a drag.
void Press(PointerState& ptr, InputFrame& in, glm::vec2 p) {
    ptr.last = p;
    ptr.held = true;
    in.pointerPressed = in.pointerHeld = true;
    in.pointer = p;
}

// pointerPressed stays set, so a tap that begins and ends within one frame reports both edges.
void Release(PointerState& ptr, InputFrame& in) {
    ptr.held = false;
    in.pointerReleased = true;
    in.pointerHeld = false;
}

void TranslateFinger(const SDL_TouchFingerEvent& f, Uint32 type, const WindowGeometry& g, PointerState& ptr,
                     InputFrame& in) {
    ScreenMapping map = ScreenMapping::For(g.outputWidth, g.outputHeight);
    float ow = float(g.outputWidth), oh = float(g.outputHeight);
    glm::vec2 p = map.ToCanvas({f.x * ow, f.y * oh});
    // A movement has no origin, so it is only scaled, not sent through ToCanvas; y changes sign
    // because SDL's grows downwards. With an output 1000 wide and a scale of 2, a dx of 0.1
    // becomes 50 units.
    glm::vec2 d = glm::vec2(f.dx * ow, -f.dy * oh) / map.scale;
    in.any = true;
    // A finger may send several events in a frame: it keeps one entry with the newest position and
    // the summed movement, so steps of 3 and 4 units give 7.
    auto it = std::find_if(in.touches.begin(), in.touches.end(), [&](const Touch& t) { return t.id == int(f.fingerId); });
    if (type != SDL_FINGERUP) {
        if (it == in.touches.end()) in.touches.push_back(Touch{int(f.fingerId), p, d});
        else { it->position = p; it->delta += d; }
    }
    auto held = std::find_if(ptr.fingers.begin(), ptr.fingers.end(),
                             [&](const PointerState::Finger& h) { return h.id == f.fingerId; });
    // A lifted finger must leave this list, or EndFrameInput would go on reporting it as a touch.
    if (type == SDL_FINGERUP) {
        if (held != ptr.fingers.end()) ptr.fingers.erase(held);
    } else if (held == ptr.fingers.end()) {
        ptr.fingers.push_back({f.fingerId, p});
    } else {
        held->last = p;
    }
    // A finger takes the pointer only as it lands and only while nothing else holds it. When the
    // driving finger lifts, one still down does not inherit the pointer.
    if (type == SDL_FINGERDOWN && !ptr.fingerActive && !ptr.held) {
        ptr.finger = f.fingerId;
        ptr.fingerActive = true;
        Press(ptr, in, p);
    } else if (ptr.fingerActive && f.fingerId == ptr.finger) {
        in.pointerDelta += p - ptr.last;
        ptr.last = p;
        in.pointer = p;
        if (type == SDL_FINGERUP) {
            ptr.fingerActive = false;
            Release(ptr, in);
        }
    }
}

}  // namespace

EventEffect TranslateEvent(const SDL_Event& ev, const WindowGeometry& g, PointerState& ptr, InputFrame& in) {
    ScreenMapping map = ScreenMapping::For(g.outputWidth, g.outputHeight);
    // At least 1, since toCanvas divides by these.
    int ww = std::max(1, g.windowWidth), wh = std::max(1, g.windowHeight);
    // Window points become output pixels first: in a window 800 wide with an output of 1600, x =
    // 100 is pixel 200.
    auto toCanvas = [&](float x, float y) {
        return map.ToCanvas({x * g.outputWidth / ww, y * g.outputHeight / wh});
    };
    switch (ev.type) {
        case SDL_QUIT:
            in.quitRequested = true;
            if (*QuitSignal()) in.quitWhy = QuitSignal();
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                in.any = true;
                return EventEffect::Redraw;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (FromMouse(ev.button.which) && (ev.button.button == SDL_BUTTON_RIGHT || ev.button.button == SDL_BUTTON_MIDDLE)) {
                ptr.secondary = in.secondaryHeld = true;
                in.any = true;
                break;
            }
            if (!FromMouse(ev.button.which) || ev.button.button != SDL_BUTTON_LEFT) break;
            Press(ptr, in, toCanvas(float(ev.button.x), float(ev.button.y)));
            in.any = true;
            break;
        case SDL_MOUSEBUTTONUP:
            if (FromMouse(ev.button.which) && (ev.button.button == SDL_BUTTON_RIGHT || ev.button.button == SDL_BUTTON_MIDDLE)) {
                // Only the lasting state is cleared: secondaryHeld stays true for this frame, so a
                // click shorter than a frame is still seen.
                ptr.secondary = false;
                in.any = true;
                break;
            }
            if (!FromMouse(ev.button.which) || ev.button.button != SDL_BUTTON_LEFT) break;
            ptr.last = toCanvas(float(ev.button.x), float(ev.button.y));
            in.pointer = ptr.last;
            Release(ptr, in);
            in.any = true;
            break;
        case SDL_MOUSEMOTION: {
            if (!FromMouse(ev.motion.which)) break;
            glm::vec2 p = toCanvas(float(ev.motion.x), float(ev.motion.y));
            // Measured before `last` moves on, so several motions in one frame add up.
            in.pointerDelta += p - ptr.last;
            ptr.last = p;
            in.pointer = p;
            // Hovering changes nothing on screen; only a drag counts as activity.
            in.any = in.any || ptr.held || ptr.secondary;
            break;
        }
        case SDL_MOUSEWHEEL:
            in.wheel += ev.wheel.preciseY;
            in.any = true;
            break;
        case SDL_FINGERDOWN: case SDL_FINGERMOTION: case SDL_FINGERUP:
            TranslateFinger(ev.tfinger, ev.type, g, ptr, in);
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so holding a key counts as one press.
            if (!ev.key.repeat && !IsModifier(ev.key.keysym.sym)) {
                // Android's back button arrives as AC_BACK and is handled as Escape.
                const char* k = ev.key.keysym.sym == SDLK_AC_BACK ? "Escape" : SDL_GetKeyName(ev.key.keysym.sym);
                Uint16 mod = ev.key.keysym.mod;
                in.keysPressed.insert(KeyChord(mod & KMOD_CTRL, mod & KMOD_ALT, mod & KMOD_SHIFT, k));
                in.any = true;
            }
            break;
        default: break;
    }
    return EventEffect::None;
}

// Only held state and position carry over; presses, releases and movement start afresh.
InputFrame BeginFrameInput(const PointerState& ptr) {
    InputFrame in;
    in.pointer = ptr.last;
    in.pointerHeld = ptr.held;
    in.secondaryHeld = ptr.secondary;
    return in;
}

float UnitsPerMillimetre(const WindowGeometry& g, float displayDpi) {
    ScreenMapping map = ScreenMapping::For(g.outputWidth, g.outputHeight);
    // Avoids dividing by zero below; 0 tells the caller the size is unknown.
    if (map.scale <= 0.0f) return 0.0f;
    // Screens from a watch to a wall stay within these.
    float pixelsPerMm = displayDpi >= 50.0f && displayDpi <= 1000.0f
                            ? displayDpi / 25.4f
                            : 96.0f / 25.4f * float(g.outputWidth) / float(std::max(1, g.windowWidth));
    // At 254 dpi there are 10 pixels per millimetre, so a scale of 2 gives 5 units.
    return pixelsPerMm / map.scale;
}

void EndFrameInput(const PointerState& ptr, InputFrame& in) {
    // Ids are narrowed to int just as when the touch was stored, so a finger that moved matches
    // its entry and is not listed twice.
    for (const PointerState::Finger& f : ptr.fingers)
        if (std::none_of(in.touches.begin(), in.touches.end(), [&](const Touch& t) { return t.id == int(f.id); }))
            in.touches.push_back(Touch{int(f.id), f.last, {0, 0}});
}

}  // namespace orv::sdl
