// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace orv {

// A short message to the player at the bottom of the screen ("GONotice"): it takes no
// taps, lives across scene loads and fades by itself; a new one replaces the last.
class Notice {
public:
    static void Show(const std::string& text);
};

}  // namespace orv
