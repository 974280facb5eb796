// SPDX-License-Identifier: MIT
#include "shell/settings/SettingsModel.h"

#include "platform/services/Prefs.h"

namespace orv {

// Keeps the music and sound settings in Prefs, with an optional caching each; a getter fills an
// empty optional from the store, taking 1 when the key is absent.
SettingsModel& SettingsModel::Instance() {
    static SettingsModel instance;
    return instance;
}

int SettingsModel::PlayMusicInt() {
    if (!playMusicInt) playMusicInt = Prefs::GetInt(SETTKEY_PLAYMUSIC_INT, 1);
    return *playMusicInt;
}

void SettingsModel::SetPlayMusicInt(int value) {
    Prefs::SetInt(SETTKEY_PLAYMUSIC_INT, value);
    // Cleared before Save, so the next read fetches the new value even if saving throws.
    playMusicInt.reset();
    Prefs::Save();
}

bool SettingsModel::SoundEffects() {
    if (!soundEffects) soundEffects = Prefs::GetInt(SETTKEY_SOUNDEFFECTS, 1) == 1;
    return *soundEffects;
}

void SettingsModel::SetSoundEffects(bool value) {
    Prefs::SetInt(SETTKEY_SOUNDEFFECTS, value ? 1 : 0);
    soundEffects.reset();
    Prefs::Save();
}

void SettingsModel::ResetRun() {
    playMusicInt.reset();
    soundEffects.reset();
}

}  // namespace orv
