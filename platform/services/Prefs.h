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
    // Writes the store atomically; a failed write throws SaveError (the values stay for the run).
    static void Save();
    // Drops the in-memory copy so the next read loads the file again (a restart in tests).
    static void Reload();
};

}  // namespace orv
