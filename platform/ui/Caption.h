// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace orv {

// The one rule for what an object's caption is: its own label, else the label on its
// child "Text", else the first label below it. Captions are written while their panel
// or button is still hidden, so hidden labels count.
Text* CaptionOf(GameObject* o);

}  // namespace orv
