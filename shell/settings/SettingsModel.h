// SPDX-License-Identifier: MIT
#pragma once
#include <optional>

namespace orv {

// The two player settings in the key-value store. Reads are cached until the next write;
// every write is saved at once.
class SettingsModel {
public:
    static SettingsModel& Instance();

    static constexpr const char* SETTKEY_SOUNDEFFECTS = "SoundEffects";
    static constexpr const char* SETTKEY_PLAYMUSIC_INT = "PlayMusicInt";

    // 0 silence, 1 track 1, 2 track 2 (default 1).
    int PlayMusicInt();
    void SetPlayMusicInt(int value);
    // Stored 1 is on, any other stored number off (default on).
    bool SoundEffects();
    void SetSoundEffects(bool value);

    // A new run: the next reads go to the store.
    void ResetRun();

private:
    SettingsModel() = default;
    std::optional<int> playMusicInt;
    std::optional<bool> soundEffects;
};

}  // namespace orv
