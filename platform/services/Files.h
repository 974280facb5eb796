#pragma once
#include <optional>
#include <string>

namespace orv {

// The player's data folder and the shipped assets.
class Files {
public:
    // Chosen once at start: --data-dir, else ORVALIS_DATA_DIR, else the user's data directory.
    static void SetDataDir(const std::string& dir);  // created if missing
    static const std::string& DataDir();
    static std::string DataPath(const std::string& name) { return Join(DataDir(), name); }

    static void SetAssetDir(const std::string& dir);
    static const std::string& AssetDir();
    static std::string AssetPath(const std::string& relative) { return Join(AssetDir(), relative); }
    // A text asset by name: "Game2LevelsSchema" reads "<assets>/Game2LevelsSchema.xml" (or .txt).
    // Throws std::runtime_error naming the file when it is missing.
    static std::string LoadTextAsset(const std::string& name);

    // Generated sounds (WAV files made at build time).
    static void SetSoundDir(const std::string& dir);
    static const std::string& SoundDir();

    static std::string Join(const std::string& a, const std::string& b);
    static bool Exists(const std::string& path);
    static bool Delete(const std::string& path);
    static bool AppendText(const std::string& path, const std::string& text);
    static std::optional<std::string> ReadText(const std::string& path);
    // Writes a temporary file beside the target, then renames it over the target.
    // Throws std::runtime_error with the path and the reason when it cannot.
    static void WriteAtomic(const std::string& path, const std::string& content);
    // Renames a damaged file aside as "NAME.corrupt-<stamp>" and returns the new path ("" on failure).
    static std::string MoveAside(const std::string& path);
};

}  // namespace orv
