/*
 * Reads and writes files through POSIX calls and holds the data, asset and sound folders as
 * process-wide state. ReadDataFile sorts what went wrong into a status and remembers the path when
 * the failure was one of permission or I/O. WriteAtomic consults that same memory and refuses such
 * a path, so a file that could not be read is not replaced. MoveAside and CopyAside keep damaged
 * content under a new name. SetDataDir must run before DataDir, which throws while no folder is
 * set.
 */
#include "platform/services/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace orv {

SaveError::SaveError(const std::string& path, const std::string& reason, int code)
    : std::runtime_error("Cannot save " + path + ": " + reason), path_(path), reason_(reason), code_(code) {}

namespace {
std::string& DataDirRef() { static std::string d; return d; }
std::string& AssetDirRef() { static std::string d; return d; }
std::set<std::string>& Protected() { static std::set<std::string> s; return s; }

std::string ErrnoText(int e) { return std::strerror(e); }

// "/data/prefs.xml" gives "/data"; a bare "prefs.xml" has no parent and gives ".", which can be
// opened as a folder.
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
    // Hands the descriptor over and leaves -1 behind, so the destructor does not close a number
    // that may belong to another file by then.
    int Release() { int f = fd; fd = -1; return f; }
};

// write() may take fewer bytes than asked, so the loop moves on by n and repeats: of 10 bytes with
// 4 taken, 6 remain. A call interrupted by a signal is repeated; on any other error errno is left
// for the caller to report.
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

bool Files::CheckWritable(const std::string& dir, std::string* why) {
    std::string tmpl = Join(dir, ".orvalis-probe-XXXXXX");
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        if (why) *why = ErrnoText(errno);
        return false;
    }
    bool ok = WriteAll(fd, "x", 1);
    // Saved before close and unlink, which can overwrite errno.
    int err = errno;
    ::close(fd);
    ::unlink(tmpl.c_str());
    if (!ok && why) *why = ErrnoText(err);
    return ok;
}

bool Files::SetDataDir(const std::string& dir, std::string* why) {
    DataDirRef() = dir;
    std::error_code ec;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) == 0) {
        // lstat describes the link itself, so a link is accepted only once is_directory has
        // followed it to a folder.
        if (S_ISDIR(st.st_mode) || (S_ISLNK(st.st_mode) && fs::is_directory(dir, ec))) return true;
        if (why) *why = "it is " + KindOf(st.st_mode) + ", not a folder";
        return false;
    }
    // Parents the user lacks are made as usual; the data folder itself is private.
    fs::path p(dir);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return true;
    if (why) *why = ErrnoText(errno);
    return false;
}

const std::string& Files::DataDir() {
    if (DataDirRef().empty()) throw std::logic_error("The data folder is used before it was chosen");
    return DataDirRef();
}

void Files::SetAssetDir(const std::string& dir) { AssetDirRef() = dir; }
const std::string& Files::AssetDir() { return AssetDirRef(); }

namespace {
std::string& SoundDirRef() {
    static std::string d =
#ifdef ORVALIS_SOUND_DIR_BUILD
        ORVALIS_SOUND_DIR_BUILD;
#else
        "";
#endif
    return d;
}
}  // namespace
void Files::SetSoundDir(const std::string& dir) { SoundDirRef() = dir; }
const std::string& Files::SoundDir() { return SoundDirRef(); }

std::string Files::LoadTextAsset(const std::string& name) {
    // The bare name is tried first, so "a.txt" finds itself before "a.txt.xml". A candidate that
    // exists but cannot be read is passed over for the next.
    for (const char* ext : {"", ".xml", ".txt"}) {
        std::string p = AssetPath(name + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) {
            if (auto t = ReadText(p)) return *t;
        }
    }
    throw std::runtime_error("Text asset '" + name + "' not found in " + AssetDir());
}

std::string Files::Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    return (fs::path(a) / b).string();
}

bool Files::Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool Files::Delete(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool Files::AppendText(const std::string& path, const std::string& text) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.fd < 0) return false;
    return WriteAll(fd.fd, text.data(), text.size());
}

std::optional<std::string> Files::ReadText(const std::string& path) {
    std::error_code ec;
    // Opening a folder as a stream can succeed on Linux, so it is ruled out first.
    if (fs::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // For an empty file this sets the fail bit on ss, which is not checked: the caller gets an
    // empty string, distinct from nothing.
    ss << in.rdbuf();
    return ss.str();
}

FileRead Files::ReadDataFile(const std::string& path, std::size_t maxSize) {
    FileRead r;
    auto fail = [&](FileRead::Status s, std::string reason) {
        r.status = s;
        r.reason = std::move(reason);
        r.text.clear();
        // The path is kept exactly as spelled, so IsProtected must be asked with the same string.
        // A later successful read does not lift the protection.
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
        if (e == ELOOP) return fail(FileRead::Status::Damaged, "it is a symbolic link");
        return fail(FileRead::Status::Failed, ErrnoText(e));
    }
    // Checked again on the open descriptor, because the path could have come to name something
    // else since lstat.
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
        // The size from lstat is not enough, as the file may grow while it is read. With a limit
        // of 10 and 8 bytes held, a chunk of 2 is accepted and one of 3 is Damaged.
        if (text.size() + static_cast<std::size_t>(n) > maxSize)
            return fail(FileRead::Status::Damaged, "it is larger than " + std::to_string(maxSize) + " bytes");
        text.append(buf, static_cast<std::size_t>(n));
    }
    r.status = FileRead::Status::Ok;
    r.text = std::move(text);
    return r;
}

void Files::WriteAtomic(const std::string& path, const std::string& content) {
    if (IsProtected(path)) throw SaveError(path, "it could not be read, so it is left as it is", EACCES);
    const std::string dir = Folder(path);
    // Beside the target, because rename() works only within one file system.
    std::string tmp = path + ".tmp-XXXXXX";
    // mkstemp creates the file with O_CREAT|O_EXCL (mode 0600): a link planted at the name is never followed.
    Fd fd(::mkstemp(tmp.data()));
    if (fd.fd < 0) {
        const int e = errno;
        throw SaveError(path, "cannot create a temporary file in " + dir + ": " + ErrnoText(e), e);
    }
    auto failed = [&](const std::string& step) {
        // Read first: building the text, close and unlink may all change errno.
        const int e = errno;
        std::string reason = step + ": " + ErrnoText(e);
        if (fd.fd >= 0) ::close(fd.Release());
        ::unlink(tmp.c_str());
        return SaveError(path, reason, e);
    };
    if (!WriteAll(fd.fd, content.data(), content.size())) throw failed("cannot write");
    // The content must reach the disk before the rename does, or a crash could leave the target's
    // name on an empty or partial file.
    if (::fsync(fd.fd) != 0) throw failed("cannot flush to disk");
    // close() can report a delayed write error. Release comes first, so neither failed() nor the
    // destructor closes the descriptor again.
    if (::close(fd.Release()) != 0) throw failed("cannot write");
    if (!SyncFolder(dir)) throw failed("cannot flush the folder " + dir);
    if (::rename(tmp.c_str(), path.c_str()) != 0) throw failed("cannot replace the file");
    // The temporary name no longer exists here, so failed() with its unlink is not used. This sync
    // makes the new folder entry durable.
    if (!SyncFolder(dir)) {
        const int e = errno;
        throw SaveError(path, "cannot flush the folder " + dir + ": " + ErrnoText(e), e);
    }
}

std::string Files::MoveAside(const std::string& path) {
    std::string target = path + ".corrupt-" + Clock::Stamp();
    // rename() would silently replace an existing target, so a free name is sought: the stamp
    // alone, then with "-1", "-2" and so on for files set aside in the same second.
    for (int i = 1; Exists(target); ++i) target = path + ".corrupt-" + Clock::Stamp() + "-" + std::to_string(i);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        Log::Error("Cannot move damaged file " + path + " aside: " + ErrnoText(errno));
        return "";
    }
    Log::Error("Damaged file " + path + " kept as " + target);
    return target;
}

std::string Files::CopyAside(const std::string& path) {
    // A read that ends in Denied or Failed also protects the path, so a WriteAtomic to it
    // afterwards throws.
    FileRead r = ReadDataFile(path);
    if (!r) return "";
    std::string target = path + ".corrupt-" + Clock::Stamp();
    for (int i = 1; Exists(target); ++i) target = path + ".corrupt-" + Clock::Stamp() + "-" + std::to_string(i);
    try {
        WriteAtomic(target, r.text);
    } catch (const SaveError& e) {
        Log::Error(std::string("Cannot keep a copy of ") + path + ": " + e.Reason());
        return "";
    }
    Log::Error("Unreadable parts of " + path + " kept in " + target);
    return target;
}

bool Files::IsProtected(const std::string& path) { return Protected().count(path) > 0; }

void Files::ResetForTests() {
    Protected().clear();
}

}  // namespace orv
