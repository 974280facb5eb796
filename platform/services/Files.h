// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace orv {

// A save that did not reach the disk. what() names the file and the reason; the old file,
// if any, is left as it was and no temporary file stays behind.
class SaveError : public std::runtime_error {
public:
    // `code` is the errno behind the failure, 0 when there is none.
    SaveError(const std::string& path, const std::string& reason, int code = 0);
    const std::string& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }
    int Code() const { return code_; }

private:
    std::string path_;
    std::string reason_;
    int code_ = 0;
};

// The outcome of reading a data file. Expected failures are values, not exceptions:
// a missing file means defaults, a damaged one is kept aside, a denied one is left alone.
struct FileRead {
    enum class Status { Ok, Missing, Denied, Damaged, Failed };
    Status status = Status::Missing;
    std::string text;    // the content when Ok
    std::string reason;  // why not, otherwise
    explicit operator bool() const { return status == Status::Ok; }
};

// The player's data folder and the shipped assets.
// Errors: exceptions for programming errors and failed saves (SaveError); results
// (std::optional, FileRead, bool) for what can be expected to fail, such as a missing file.
class Files {
public:
    // Larger data files are not ours: a data file holds a few kilobytes.
    static constexpr std::size_t kMaxDataFileSize = 4u << 20;

    // Chosen once at start: --data-dir, else ORVALIS_DATA_DIR, else the user's data directory.
    // Creates the folder (private to the user) if missing; false with *why when it cannot.
    static bool SetDataDir(const std::string& dir, std::string* why = nullptr);
    // Throws std::logic_error when no folder was set: there is no shared fallback.
    static const std::string& DataDir();
    static std::string DataPath(const std::string& name) { return Join(DataDir(), name); }
    // Whether a file can be created and removed in the folder; *why says what failed.
    static bool CheckWritable(const std::string& dir, std::string* why = nullptr);

    // The user's data folder for the app by the XDG rules: XDG_DATA_HOME when it is an
    // absolute path (a relative or empty one is ignored), else HOME/.local/share; then
    // "orvalis". *note says why a set XDG_DATA_HOME was not used (ignored, or a file).
    // "" when neither gives a folder.
    static std::string UserDataDir(const char* xdgDataHome, const char* home, std::string* note = nullptr);

    // A folder of the build tree the running program was built in ("assets", "sounds",
    // "pages"), read from the file "orvalis-build-tree" beside the program or up to two
    // folders above it; "" for an installed program, which has no such file.
    static std::string BuildTreeDir(const std::string& what);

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
    // True for anything at the path, also a dangling link.
    static bool Exists(const std::string& path);
    static bool Delete(const std::string& path);
    static bool AppendText(const std::string& path, const std::string& text);
    // Any readable file (assets, scripts); nothing when it cannot be read.
    static std::optional<std::string> ReadText(const std::string& path);
    // A data file: only a regular file (not followed through a link) of at most maxSize bytes.
    // Anything else at the path is Damaged; a file the user may not read is Denied (an I/O
    // error: Failed), and either is then protected from being overwritten for the rest of the run.
    static FileRead ReadDataFile(const std::string& path, std::size_t maxSize = kMaxDataFileSize);
    // Writes a temporary file created exclusively beside the target, syncs it, renames it over
    // the target and syncs the folder: a crash leaves the old or the new file, never neither.
    // Throws SaveError on any failure, after removing the temporary file.
    static void WriteAtomic(const std::string& path, const std::string& content);
    // Kept copies are named "NAME.corrupt-<stamp>-<hash>": one per distinct content (the hash
    // of the content), at most kMaxKeptCopies per file (the oldest removed, logged).
    static constexpr int kMaxKeptCopies = 5;
    // Takes a damaged file out of the way as a kept copy and returns the copy's path. When it
    // cannot be moved, the file is protected: saves refuse to write over it; "" is returned.
    static std::string MoveAside(const std::string& path);
    // Keeps a copy of a readable file whose content the next save would drop and returns its
    // path (an earlier copy of the same content counts). Throws SaveError when no copy could be
    // kept, so the save that would drop the content does not happen.
    static std::string CopyAside(const std::string& path);
    // Files that could not be read for lack of permission: saves refuse to replace them.
    static bool IsProtected(const std::string& path);
    static void ResetForTests();

    // While paused (the browser: another tab plays) every save through WriteAtomic throws
    // SaveError before touching anything.
    static void SetSavingPaused(bool paused);
    static bool SavingPaused();
    // Another copy may have changed the data files: in-memory copies of them are dropped.
    // Listeners are called on the main thread (Prefs registers one).
    static void DataChanged();
    static void OnDataChanged(void (*listener)());

    // One writer at a time in the data folder: an advisory lock (flock on "orvalis.lock")
    // held for one read-modify-write of a data file, re-entrant within the process. Waits
    // a few seconds for another copy; Acquired() is false when the lock could not be had
    // (a folder that cannot hold the lock file: saves there fail on their own).
    class DataLock {
    public:
        DataLock();
        ~DataLock();
        DataLock(const DataLock&) = delete;
        DataLock& operator=(const DataLock&) = delete;
        bool Acquired() const { return acquired_; }
        // For a save: throws SaveError naming path when another copy kept the lock too long.
        void Require(const std::string& path) const;

    private:
        bool acquired_ = false;
        bool busy_ = false;
    };
    static constexpr const char* kLockFile = "orvalis.lock";
};

}  // namespace orv
