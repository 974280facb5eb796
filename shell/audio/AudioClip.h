// SPDX-License-Identifier: MIT
#pragma once

namespace orv {

// The sound effects; the value is the position of the effect's source on "GOSFXManager".
enum class AudioClip : int {
#define ORV_SOUND_EFFECT(name) name,
#include "shell/audio/SoundEffects.def"
#undef ORV_SOUND_EFFECT
};
inline constexpr int kAudioClipCount = 0
#define ORV_SOUND_EFFECT(name) +1
#include "shell/audio/SoundEffects.def"
#undef ORV_SOUND_EFFECT
    ;
static_assert(kAudioClipCount == 16 && static_cast<int>(AudioClip::BestTimeOver) == 15);

// "Click1" ... "BestTimeOver"; the clip and file names use it. "" outside the range.
const char* AudioClipName(AudioClip clip);

}  // namespace orv
