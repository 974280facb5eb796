// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "game3/model/Game3Settings.h"

namespace orv::game3 {

// The settings file and the three presets. Holds no state.
class Game3SettingsService {
public:
    static constexpr const char* FILENAME_settings = "game3_settings.dat";

    std::string Fullpathfile() const;

    // The saved settings, or the medium preset when there are none or they cannot be
    // used (unreadable file, missing element, a value that is no number or outside
    // its enumeration). An unreadable file is renamed aside.
    Game3Settings LoadGameSettings() const;
    // Writes the file anew. Throws when it cannot be written.
    void Save(const Game3Settings& gameSetts) const;

    Game3Settings GetEasySettings() const;
    Game3Settings GetMediumSettings() const;
    Game3Settings GetHardSettings() const;
};

}  // namespace orv::game3
