// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace orv {

// One frame's input, in screen units: the 720 x 1280 reference screen, origin bottom left.
struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
};

struct InputFrame {
    bool pointerHeld = false;
    bool pointerPressed = false;   // went down in this frame
    bool pointerReleased = false;  // went up in this frame
    glm::vec2 pointer{0.0f};       // primary pointer position
    glm::vec2 pointerDelta{0.0f};  // movement of the primary pointer in this frame
    float wheel = 0.0f;            // wheel movement in this frame (positive: away from the user)
    bool secondaryHeld = false;    // the right or middle mouse button is down (pointerDelta moves it)
    float unitsPerMm = 0.0f;       // screen units per millimetre of the display; 0 when unknown
    std::vector<Touch> touches;    // active touches (empty for a mouse)
    // Keys that went down in this frame, by SDL key name, with the held modifiers in
    // front: "Escape", "Return", "Shift+Tab", "Ctrl+Z", "Alt+Return" (see KeyChord).
    std::set<std::string> keysPressed;
    bool quitRequested = false;    // window close button
    const char* quitWhy = nullptr; // what asked to quit, for the log (a signal); null: the close button
    bool any = false;              // something happened in this frame
};

// "Ctrl+Alt+Shift+KEY", each modifier only when held.
std::string KeyChord(bool ctrl, bool alt, bool shift, const std::string& key);
// A key as a person writes it ("ctrl+z", "Shift+Tab", "esc") in the form of keysPressed
// ("Ctrl+Z", "Shift+Tab", "Escape"); modifiers in any order. In time linear in its length;
// a name longer than kMaxKeyNameLength is no key ("").
constexpr std::size_t kMaxKeyNameLength = 64;
std::string NormalizeKeyName(const std::string& name);

// Read access for components.
class Input {
public:
    static const InputFrame& Frame();
    static bool GetMouseButtonDown() { return Frame().pointerPressed; }
    static bool GetMouseButtonUp() { return Frame().pointerReleased; }
    static bool GetMouseButton() { return Frame().pointerHeld; }
    static glm::vec2 MousePosition() { return Frame().pointer; }
    static glm::vec2 PointerDelta() { return Frame().pointerDelta; }
    static float Wheel() { return Frame().wheel; }
    static int TouchCount() { return static_cast<int>(Frame().touches.size()); }
    static const Touch& GetTouch(int i) { return Frame().touches.at(i); }
    static bool GetKeyDown(const std::string& key) { return Frame().keysPressed.count(key) > 0; }
};

}  // namespace orv
