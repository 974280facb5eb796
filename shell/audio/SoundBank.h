// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Audio.h"
#include "shell/audio/AudioClip.h"

namespace orv {

// The app's sounds, loaded from the generated sound folder once per audio device and
// shared by every scene: "sfx_<Name>.wav" as clip "<Name>", "music_<n>.ogg" (or .wav) as "Music<n>".
class SoundBank {
public:
    static SoundClipPtr Effect(AudioClip clip);
    // Track 1 or 2, loaded on first use (the music files are the big ones); null otherwise.
    // Streams the track's WAV copy in the user's cache once it is made (MusicCache).
    static SoundClipPtr Music(int track);
};

}  // namespace orv
