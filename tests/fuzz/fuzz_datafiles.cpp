// SPDX-License-Identifier: MIT
// Every data file reader on any bytes: the first byte picks the file, the rest is its
// content. Reading and one save must never crash, whatever the file holds.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game1/model/Game1LevelsStateStorage.h"
#include "game2/model/Game2LevelsSaveddataService.h"
#include "game3/model/Game3LevelDataService.h"
#include "game3/model/Game3SettingsService.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Prefs.h"
#include "tests/fuzz/FuzzDataDir.h"

namespace fs = std::filesystem;

namespace {
const std::string& Dir() { return orv::fuzz::DataDir("data"); }
}  // namespace

// The fuzzer calls this again and again in one process, so each call clears what the last one
// left. Only a SaveError is caught: any other exception gets out and ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is nothing to pick a file by, and data[0] would read out of
    // bounds.
    if (size == 0) return 0;
    const std::string& dir = Dir();
    // Saves made for earlier inputs are removed, so a crash depends on this input alone and can be
    // repeated.
    for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    static const char* names[] = {"prefs.xml", "tasks_states.dat", "game2_levels_states.dat",
                                  "game3_levels_states.dat", "game3_settings.dat"};
    // The index picks both the name and the case below, so the two must keep the same order. A
    // first byte of 7 gives 7 % 5 = 2, the game2 file.
    const int which = data[0] % 5;
    {
        // The enclosing block closes the stream, so the content is on file before a reader opens
        // it. An input of one byte makes an empty file.
        std::ofstream out(fs::path(dir) / names[which], std::ios::binary);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    orv::Files::ResetForTests();
    try {
        switch (which) {
            case 0:
                // Prefs is used through static calls, while the other cases build a new service
                // each time. Reload makes it read this input's file and not keep values from the
                // last.
                orv::Prefs::Reload();
                orv::Prefs::GetInt("SoundEffects", 1);
                orv::Prefs::SetInt("SoundEffects", 0);
                orv::Prefs::Save();
                break;
            case 1: {
                orv::game1::Game1LevelsStateStorage s;
                s.GetIsDone("Tressly_1");
                s.SaveIsDone("Tressly_2");
                break;
            }
            case 2: {
                orv::game2::Game2LevelsSaveddataService s;
                s.GetSavedData();
                orv::game2::Game2LevelsSaveddata d;
                d.Name = "easy_level_01";
                d.BestTime.ticks = 1;
                d.IsDone = true;
                s.SaveData(d);
                break;
            }
            case 3: {
                orv::game3::Game3LevelDataService s;
                s.GetLevels();
                s.SaveLevelDataBestResult(1, 3);
                break;
            }
            case 4: {
                orv::game3::Game3SettingsService s;
                // Saves exactly what was loaded, so odd values that got through the reader go
                // through the writer too.
                s.Save(s.LoadGameSettings());
                break;
            }
        }
    } catch (const orv::SaveError&) {
        // A full disk in the fuzzer's folder is not a finding.
    }
    return 0;
}
