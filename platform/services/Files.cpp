// SPDX-License-Identifier: MIT
#include "platform/services/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace orv {

// Finds the app's folders and reads, saves and preserves its data files so that a failed read or
// an interrupted save does not cost the player what was on disk. ReadDataFile classifies what it
// finds and marks a path it could not read as protected; WriteAtomic refuses such paths and
// replaces the others through a temporary file and a rename. MoveAside and CopyAside keep damaged
// content under names ending in its hash, a limited number per file. DataLock keeps other
// processes out during this work. The data folder must be set before DataDir is called, and the
// protected set, pause flag and lock state are shared by the whole process.
SaveError::SaveError(const std::string& path, const std::string& reason, int code)
    : std::runtime_error("Cannot save " + path + ": " + reason), path_(path), reason_(reason), code_(code) {}

namespace {
std::string& DataDirRef() { static std::string d; return d; }
std::string& AssetDirRef() { static std::string d; return d; }
// Filled when a read is denied or fails, or when a damaged file cannot be moved aside. Paths are
// compared as plain text, so a file must be read and saved under the same spelling.
std::set<std::string>& Protected() { static std::set<std::string> s; return s; }
bool g_savingPaused = false;
std::vector<void (*)()>& DataListeners() { static std::vector<void (*)()> l; return l; }

std::string ErrnoText(int e) { return std::strerror(e); }

// A bare name such as "save.xml" has no parent part, and an empty string cannot be opened as a
// folder, hence ".".
std::string Folder(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// Closes a descriptor once, whichever way the scope is left.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { if (fd >= 0) ::close(fd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Hands over the descriptor and forgets it, so the destructor does not close a number that may
    // by then belong to another file.
    int Release() { int f = fd; fd = -1; return f; }
};

// write may take less than it was given: if 4096 of 10000 bytes go out, the loop continues with
// the remaining 5904. On failure errno is left for the caller to report.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Syncing a file does not make its directory entry durable; that needs a sync of the folder
// holding the name.
bool SyncFolder(const std::string& dir) {
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd < 0) return false;
    // Some file systems cannot sync a folder; the rename itself has happened then.
    return ::fsync(d.fd) == 0 || errno == EINVAL || errno == EROFS;
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}
}  // namespace

// Creates and writes a real file instead of looking at permission bits, which would miss a
// read-only mount or a full disk.
bool Files::CheckWritable(const std::string& dir, std::string* why) {
    std::string tmpl = Join(dir, ".orvalis-probe-XXXXXX");
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        if (why) *why = ErrnoText(errno);
        return false;
    }
    bool ok = WriteAll(fd, "x", 1);
    // Saved at once, because close and unlink may overwrite errno.
    int err = errno;
    ::close(fd);
    ::unlink(tmpl.c_str());
    if (!ok && why) *why = ErrnoText(err);
    return ok;
}

// The folder is recorded before it is checked, so DataDir returns it even when this reports false.
bool Files::SetDataDir(const std::string& dir, std::string* why) {
    DataDirRef() = dir;
    std::error_code ec;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) == 0) {
        // lstat sees the link itself and is_directory follows it, so a link to a folder is
        // accepted while a dangling one is refused.
        if (S_ISDIR(st.st_mode) || (S_ISLNK(st.st_mode) && fs::is_directory(dir, ec))) return true;
        if (why) *why = "it is " + KindOf(st.st_mode) + ", not a folder";
        return false;
    }
    // Parents the user lacks are made as usual; the data folder itself is private.
    fs::path p(dir);
    // An error here is not reported by itself; the mkdir below then fails and supplies the reason.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    // EEXIST covers another process creating the folder since the lstat above.
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return true;
    if (why) *why = ErrnoText(errno);
    return false;
}

const std::string& Files::DataDir() {
    if (DataDirRef().empty()) throw std::logic_error("The data folder is used before it was chosen");
    return DataDirRef();
}

// An XDG folder that does not exist yet is accepted, since SetDataDir can create it. For example,
// "/data" gives "/data/orvalis", and otherwise a home of "/home/u" gives
// "/home/u/.local/share/orvalis". An empty result means neither value was usable.
std::string Files::UserDataDir(const char* xdg, const char* home, std::string* note) {
    if (xdg && *xdg) {
        struct stat st {};
        if (*xdg != '/') {
            if (note) *note = std::string("XDG_DATA_HOME is not an absolute path (") + xdg + "): ignored";
        } else if (::stat(xdg, &st) == 0 && !S_ISDIR(st.st_mode)) {
            if (note) *note = std::string("XDG_DATA_HOME names a file, not a folder (") + xdg + "): ignored";
        } else {
            return Join(xdg, "orvalis");
        }
    }
    if (!home || *home != '/') return "";
    return Join(Join(home, ".local/share"), "orvalis");
}

void Files::SetAssetDir(const std::string& dir) { AssetDirRef() = dir; }
const std::string& Files::AssetDir() { return AssetDirRef(); }

std::string Files::BuildTreeDir(const std::string& what) {
#ifdef __EMSCRIPTEN__
    (void)what;
    return "";
#else
    std::error_code ec;
    fs::path at = fs::read_symlink("/proc/self/exe", ec).parent_path();
    // Looks in the executable's folder and the two above it: for /b/app/bin/run that is
    // /b/app/bin, /b/app and /b. The first marker file that opens settles the answer, even when it
    // lacks the wanted key.
    for (int up = 0; !ec && up < 3 && !at.empty(); ++up, at = at.parent_path()) {
        std::ifstream in(at / "orvalis-build-tree");
        if (!in) continue;
        for (std::string line; std::getline(in, line);)
            if (line.rfind(what + "=", 0) == 0) return line.substr(what.size() + 1);
        return "";
    }
    return "";
#endif
}

namespace {
std::string& SoundDirRef() {
    // Looked up once, on first use; SetSoundDir then replaces the stored value.
    static std::string d = Files::BuildTreeDir("sounds");
    return d;
}
}  // namespace
void Files::SetSoundDir(const std::string& dir) { SoundDirRef() = dir; }
const std::string& Files::SoundDir() { return SoundDirRef(); }

// The exact name wins over name.xml, and that over name.txt. A candidate that exists but cannot be
// read is passed over in favour of the next.
std::string Files::LoadTextAsset(const std::string& name) {
    for (const char* ext : {"", ".xml", ".txt"}) {
        std::string p = AssetPath(name + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) {
            if (auto t = ReadText(p)) return *t;
        }
    }
    throw std::runtime_error("Text asset '" + name + "' not found in " + AssetDir());
}

// An absolute b replaces a entirely: joining "/data" and "/x" gives "/x".
std::string Files::Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    return (fs::path(a) / b).string();
}

// lstat does not follow links, so a dangling link counts as existing. KeptName depends on this to
// avoid a name that is taken.
bool Files::Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// True only when something was removed; a missing path gives false.
bool Files::Delete(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

// Adds to the file in place without a sync, and does not consult the pause flag or the protected
// set as WriteAtomic does.
bool Files::AppendText(const std::string& path, const std::string& text) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.fd < 0) return false;
    return WriteAll(fd.fd, text.data(), text.size());
}

std::optional<std::string> Files::ReadText(const std::string& path) {
    std::error_code ec;
    // fopen can succeed on a directory in read mode, so directories are turned away first.
    if (fs::is_directory(path, ec)) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    // In blocks: a stream buffer copied into a string stream goes a character at a time,
    // which in the browser made reading the level schema a few milliseconds.
    std::string text;
    char block[16384];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
    // fread returns 0 both at the end and on an error; without this check a partly read file would
    // pass as complete.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return text;
}

FileRead Files::ReadDataFile(const std::string& path, std::size_t maxSize) {
    FileRead r;
    auto fail = [&](FileRead::Status s, std::string reason) {
        r.status = s;
        r.reason = std::move(reason);
        r.text.clear();
        // Missing and damaged paths stay writable. Denied and failed ones may hold good data
        // nobody has seen, so later saves must not replace them.
        if (s == FileRead::Status::Denied || s == FileRead::Status::Failed) Protected().insert(path);
        return r;
    };
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        // A file in place of the folder holds no data file either; the save will say so.
        if (errno == ENOENT || errno == ENOTDIR) return fail(FileRead::Status::Missing, "no such file");
        if (errno == EACCES) return fail(FileRead::Status::Denied, ErrnoText(errno));
        return fail(FileRead::Status::Failed, ErrnoText(errno));
    }
    if (!S_ISREG(st.st_mode)) return fail(FileRead::Status::Damaged, "it is " + KindOf(st.st_mode));
    if (static_cast<unsigned long long>(st.st_size) > maxSize)
        return fail(FileRead::Status::Damaged, "it is larger than " + std::to_string(maxSize) + " bytes");
    // O_NONBLOCK: a FIFO swapped in after the check must not hang the app.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.fd < 0) {
        int e = errno;
        if (e == ENOENT) return fail(FileRead::Status::Missing, "no such file");
        if (e == EACCES || e == EPERM) return fail(FileRead::Status::Denied, ErrnoText(e));
        // With O_NOFOLLOW, open reports a link as ELOOP; one can appear between the lstat and the
        // open.
        if (e == ELOOP) return fail(FileRead::Status::Damaged, "it is a symbolic link");
        return fail(FileRead::Status::Failed, ErrnoText(e));
    }
    // Checks the object actually opened, as the name may have come to mean something else since
    // the lstat.
    if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(FileRead::Status::Damaged, "it is not a regular file");
    std::string text;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(FileRead::Status::Failed, ErrnoText(errno));
        }
        if (n == 0) break;
        // The file can grow after its size was checked, so the limit is applied again while
        // reading. With a limit of 20000, a block of 16384 followed by one of 4000 is refused.
        if (text.size() + static_cast<std::size_t>(n) > maxSize)
            return fail(FileRead::Status::Damaged, "it is larger than " + std::to_string(maxSize) + " bytes");
        text.append(buf, static_cast<std::size_t>(n));
    }
    r.status = FileRead::Status::Ok;
    r.text = std::move(text);
    return r;
}

// The order is what protects the old file: write the copy, flush it, then rename it over the path.
// Failures before the rename leave the old content in place and remove the temporary file.
void Files::WriteAtomic(const std::string& path, const std::string& content) {
    if (g_savingPaused) throw SaveError(path, "Orvalis is open in another tab", EBUSY);
    if (IsProtected(path)) throw SaveError(path, "it could not be read, so it is left as it is", EACCES);
    // A file the player made read-only is meant to stay as it is; one we replace keeps its mode.
    struct stat old {};
    const bool replacing = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && (old.st_mode & S_IWUSR) == 0)
        throw SaveError(path, "it is read-only, so it is left as it is", EACCES);
    const std::string dir = Folder(path);
    // The temporary file sits beside the target because rename cannot move a file across file
    // systems.
    std::string tmp = path + ".tmp-XXXXXX";
    // mkstemp creates the file with O_CREAT|O_EXCL (mode 0600): a link planted at the name is never followed.
    Fd fd(::mkstemp(tmp.data()));
    if (fd.fd < 0) {
        const int e = errno;
        throw SaveError(path, "cannot create a temporary file in " + dir + ": " + ErrnoText(e), e);
    }
    // Must be called straight after the failing step: it reads errno first, before its own close
    // and unlink can change it.
    auto failed = [&](const std::string& step) {
        const int e = errno;
        std::string reason = step + ": " + ErrnoText(e);
        if (fd.fd >= 0) ::close(fd.Release());
        ::unlink(tmp.c_str());
        return SaveError(path, reason, e);
    };
    // mkstemp gives mode 0600, so a file that was 0644 gets its mode back here; a new file stays
    // 0600. The mask carries over the permission bits alone.
    if (replacing && ::fchmod(fd.fd, old.st_mode & 0777) != 0) throw failed("cannot set the file's mode");
    if (!WriteAll(fd.fd, content.data(), content.size())) throw failed("cannot write");
    // Without this flush, a crash after the rename could leave the new name pointing at incomplete
    // content.
    if (::fsync(fd.fd) != 0) throw failed("cannot flush to disk");
    // Some file systems report a failed write only at close. Release comes first so that neither
    // failed nor the destructor closes the descriptor again.
    if (::close(fd.Release()) != 0) throw failed("cannot write");
    // Done before the rename so that a folder that cannot be flushed is discovered while the old
    // file is still in place.
    if (!SyncFolder(dir)) throw failed("cannot flush the folder " + dir);
    if (::rename(tmp.c_str(), path.c_str()) != 0) throw failed("cannot replace the file");
    // The temporary name is gone by now, so the cleanup in failed does not apply. The new content
    // is already at the path, although the save is reported as failed because it may not survive a
    // power cut.
    if (!SyncFolder(dir)) {
        const int e = errno;
        throw SaveError(path, "cannot flush the folder " + dir + ": " + ErrnoText(e), e);
    }
}

namespace {
// FNV-1a: names kept copies by content, so one content is kept once.
std::string ContentHash(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    // Zero-padded to sixteen digits, which with the terminator fills the buffer exactly.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

struct Kept {
    std::string path;
    long long age = 0;  // nanoseconds since the epoch when it was kept
};

// The kept copies of path, oldest first.
std::vector<Kept> KeptCopies(const std::string& path) {
    std::vector<Kept> out;
    const fs::path p(path);
    const std::string prefix = p.filename().string() + ".corrupt-";
    std::error_code ec;
    for (fs::directory_iterator it(Folder(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Skips the temporary files WriteAtomic makes while CopyAside is storing a copy, since
        // their names start with the same prefix.
        if (name.rfind(prefix, 0) != 0 || name.find(".tmp-") != std::string::npos) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        out.push_back({it->path().string(), static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec});
    }
    std::sort(out.begin(), out.end(), [](const Kept& a, const Kept& b) {
        // Equal times fall back to the path, so the order, and with it the choice of what to
        // prune, is repeatable.
        return a.age != b.age ? a.age < b.age : a.path < b.path;
    });
    return out;
}

// Matches on the hash at the end of the name and does not read the copies again.
std::string FindKept(const std::string& path, const std::string& hash) {
    const std::string suffix = "-" + hash;
    for (const Kept& k : KeptCopies(path))
        if (k.path.size() > suffix.size() && k.path.compare(k.path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return k.path;
    return "";
}

std::string KeptName(const std::string& path, const std::string& hash) {
    const std::string stamp = Clock::Stamp();
    std::string target = path + ".corrupt-" + stamp + "-" + hash;
    // The counter goes before the hash, giving "-1-" and then the hash, because FindKept expects
    // the hash at the very end.
    for (int i = 1; Files::Exists(target); ++i) target = path + ".corrupt-" + stamp + "-" + std::to_string(i) + "-" + hash;
    return target;
}

void PruneKept(const std::string& path) {
    std::vector<Kept> kept = KeptCopies(path);
    // Written as an addition because subtracting the limit from a smaller unsigned size would
    // wrap. With a limit of 3 and five copies, indexes 0 and 1 are removed.
    for (std::size_t i = 0; i + Files::kMaxKeptCopies < kept.size(); ++i) {
        if (::unlink(kept[i].path.c_str()) == 0)
            Log::Warning("Removed the oldest kept copy " + kept[i].path + " (" + std::to_string(Files::kMaxKeptCopies) +
                         " are kept per file)");
    }
}

// What identifies a damaged thing at the path: its content when it is a file we can read.
std::string HashOfDamaged(const std::string& path, const struct stat& st) {
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) <= Files::kMaxDataFileSize) {
        if (FileRead r = Files::ReadDataFile(path)) return ContentHash(r.text);
    }
    // For links, folders, oversized or unreadable files, the metadata stands for the content, so
    // the same untouched object gets the same hash each time.
    return ContentHash("~" + std::to_string(st.st_mode) + ":" + std::to_string(st.st_size) + ":" +
                       std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                       std::to_string(st.st_mtim.tv_nsec));
}
}  // namespace

// Returns where the content is now kept, or an empty string when nothing was there or it could not
// be moved. The lock spans the whole sequence so that another copy of the app cannot change the
// set of kept files midway.
std::string Files::MoveAside(const std::string& path) {
    DataLock lock;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "";
    const std::string hash = HashOfDamaged(path, st);
    if (S_ISREG(st.st_mode)) {
        // The same damage may already be kept, so the file is just removed. If that fails, control
        // falls through and tries the rename.
        if (std::string kept = FindKept(path, hash); !kept.empty()) {
            if (::unlink(path.c_str()) == 0) {
                Log::Error("Damaged file " + path + " is the same as the copy kept as " + kept + "; removed");
                return kept;
            }
        }
    }
    const std::string target = KeptName(path, hash);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        // The damaged file is still at its path, so saves there are blocked to keep them from
        // overwriting it.
        Protected().insert(path);
        Log::Error("Cannot move damaged file " + path + " aside: " + ErrnoText(errno) + "; it is left as it is");
        return "";
    }
    // Kept now: the age that decides which copies go first.
    ::utimensat(AT_FDCWD, target.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
    Log::Error("Damaged file " + path + " kept as " + target);
    PruneKept(path);
    return target;
}

// Unlike MoveAside, this leaves the original in place. An empty result means it could not be read;
// a copy that cannot be written throws, so a caller does not go on to overwrite the sole original.
std::string Files::CopyAside(const std::string& path) {
    DataLock lock;
    FileRead r = ReadDataFile(path);
    if (!r) return "";
    const std::string hash = ContentHash(r.text);
    if (std::string kept = FindKept(path, hash); !kept.empty()) return kept;
    const std::string target = KeptName(path, hash);
    try {
        WriteAtomic(target, r.text);
    } catch (const SaveError& e) {
        Log::Error(std::string("Cannot keep a copy of ") + path + ": " + e.Reason() + "; the file is left as it is");
        // Thrown again under the original path, since the copy's name would mean little to the
        // caller.
        throw SaveError(path, "cannot keep a copy of what it holds: " + e.Reason(), e.Code());
    }
    Log::Error("Unreadable parts of " + path + " kept in " + target);
    PruneKept(path);
    return target;
}

bool Files::IsProtected(const std::string& path) { return Protected().count(path) > 0; }

void Files::ResetForTests() {
    Protected().clear();
    g_savingPaused = false;
}

void Files::SetSavingPaused(bool paused) { g_savingPaused = paused; }
bool Files::SavingPaused() { return g_savingPaused; }

// Registering the same function twice has no further effect.
void Files::OnDataChanged(void (*listener)()) {
    auto& l = DataListeners();
    if (std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

void Files::DataChanged() {
    for (auto* listener : DataListeners()) listener();
}

namespace {
struct LockState {
    pid_t owner = 0;  // a forked child is another copy: it does not share the parent's hold
    // Number of live DataLock objects; only the outermost one takes and releases the file lock.
    int depth = 0;
    int fd = -1;
    bool acquired = false;
    bool busy = false;
    // Not cleared on release, so a lock file that cannot be used is warned about once per process,
    // not at every save.
    bool told = false;
};
LockState& L() { static LockState l; return l; }
constexpr auto kLockWait = std::chrono::seconds(5);
}  // namespace

Files::DataLock::DataLock() {
    LockState& l = L();
    if (l.owner != ::getpid()) {
        // Closing our copy of the parent's descriptor leaves the parent's lock alone.
        if (l.fd >= 0) ::close(l.fd);
        l = LockState{};
        l.owner = ::getpid();
    }
    // A second flock through a new descriptor would conflict with our own, so nested locks reuse
    // the outcome of the outer one.
    if (l.depth++ > 0) {
        acquired_ = l.acquired;
        busy_ = l.busy;
        return;
    }
    l.acquired = l.busy = false;
#ifndef __EMSCRIPTEN__
    // The browser's file system lives in one tab; tabs are kept apart by the page (Web Locks).
    if (DataDirRef().empty()) return;
    const std::string path = Join(DataDirRef(), kLockFile);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    // flock needs no write access, so a lock file that can only be read still serves.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (!l.told) Log::Warning("Cannot open the lock " + path + ": " + ErrnoText(errno) + "; saving without it");
        l.told = true;
        return;
    }
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        // Polls every 5 ms instead of blocking, which bounds the wait to about five seconds.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            if (!l.told) Log::Warning("Cannot lock " + path + ": " + ErrnoText(errno) + "; saving without it");
            l.told = true;
            ::close(fd);
            return;
        }
        if (std::chrono::steady_clock::now() >= until) {
            Log::Error("Another copy of Orvalis kept " + path + " locked for " +
                       std::to_string(std::chrono::seconds(kLockWait).count()) + " s");
            ::close(fd);
            // Kept in the shared state so that nested locks refuse to save as well.
            l.busy = true;
            busy_ = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    l.fd = fd;
    l.acquired = acquired_ = true;
#endif
}

Files::DataLock::~DataLock() {
    LockState& l = L();
    if (--l.depth > 0) return;
    if (l.fd >= 0) {
        ::flock(l.fd, LOCK_UN);
        ::close(l.fd);
    }
    l.fd = -1;
    l.acquired = l.busy = false;
}

// The constructor does not throw on a busy lock, so code about to save calls this. It stops only
// when another holder outlasted the wait; a lock that could not be opened does not block saving.
void Files::DataLock::Require(const std::string& path) const {
    if (busy_) throw SaveError(path, "another copy of Orvalis is saving", EBUSY);
}

}  // namespace orv

#ifdef __EMSCRIPTEN__
// The page's hooks: another tab took over (0) or gave the data back (1), and its files are in.
extern "C" {
// The argument is inverted: 0 pauses saving and makes WriteAtomic throw, while other values resume
// it.
EMSCRIPTEN_KEEPALIVE void orv_web_set_saving(int on) { orv::Files::SetSavingPaused(on == 0); }
EMSCRIPTEN_KEEPALIVE void orv_web_data_changed() { orv::Files::DataChanged(); }
}
#endif
