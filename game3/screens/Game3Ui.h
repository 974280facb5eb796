#pragma once
#include "shell/ui/Lookups.h"

// The shared look-ups, by the names the game-3 screens use.
namespace orv::game3::ui {
using orv::ui::Below;
using orv::ui::CaptionOf;
using orv::ui::FirstText;
using orv::ui::Format;
using orv::ui::SetActive;
using orv::ui::SetCaption;
using orv::ui::SetFirstLabel;
using orv::ui::SetText;
}  // namespace orv::game3::ui
