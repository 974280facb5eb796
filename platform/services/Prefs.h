// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <string>

namespace orv {

// The persistent key-value store of integers ("prefs.xml" in the data folder).
class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteAll();
    // Writes the keys this copy changed over the file as it is now (another copy's keys survive),
    // atomically and under the data folder's lock; a failed write throws SaveError (the values
    // stay for the run and are written by the next save).
    static void Save();
    // Drops the in-memory copy so the next read loads the file again (a restart in tests).
    static void Reload();
};

}  // namespace orv
