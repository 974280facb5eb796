#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/core/Clock.h"

namespace orv {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::string> recent;
    bool quiet = false;
    bool verbose = false;
    std::string path;
    int fd = -1;
    std::size_t size = 0;
    std::vector<std::string> notes;  // said about the file itself, written once it is open
};
LogState& S() { static LogState s; return s; }

void CloseFile(LogState& s) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.size = 0;
}

// Opens the log for appending. Anything but a regular file at the path (a folder, a FIFO,
// a link) is renamed aside once; when that fails too, the run goes on without a file.
void OpenFile(LogState& s) {
    CloseFile(s);
    if (s.path.empty()) return;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NONBLOCK: opening a FIFO must not wait for a reader.
        int fd = ::open(s.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            s.fd = fd;
            s.size = static_cast<std::size_t>(st.st_size);
            return;
        }
        int err = fd >= 0 ? EINVAL : errno;
        if (fd >= 0) ::close(fd);
        if (attempt == 0 && (fd >= 0 || err == ELOOP || err == EISDIR || err == ENXIO || err == EWOULDBLOCK)) {
            std::string aside = s.path + ".corrupt-" + Clock::Stamp();
            if (::rename(s.path.c_str(), aside.c_str()) == 0) {
                s.notes.push_back("The log " + s.path + " was not a regular file; kept as " + aside);
                continue;
            }
        }
        s.notes.push_back("Cannot open the log " + s.path + ": " + std::strerror(err));
        return;
    }
}

void Rotate(LogState& s) {
    CloseFile(s);
    std::string older = s.path + ".1";
    ::rename(s.path.c_str(), older.c_str());
    OpenFile(s);
}

void WriteFile(LogState& s, char kind, const std::string& line) {
    if (s.fd < 0) return;
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::tm local {};
    localtime_r(&t, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    const char* label = kind == 'E' ? "ERROR " : kind == 'W' ? "WARN  " : kind == 'I' ? "INFO  " : "DEBUG ";
    std::string text = std::string(stamp) + ' ' + label + line + '\n';
    if (s.size + text.size() > Log::kMaxFileSize) Rotate(s);
    if (s.fd < 0) return;
    ssize_t n = ::write(s.fd, text.data(), text.size());
    if (n > 0) s.size += static_cast<std::size_t>(n);
}

void Write(char kind, const std::string& line) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.recent.size() > 2000) s.recent.erase(s.recent.begin(), s.recent.begin() + 1000);
    s.recent.push_back(std::string(1, kind) + " " + line);
    const bool loud = kind == 'E' || kind == 'W';
    if (!s.quiet && (loud || s.verbose)) {
        const char* label = kind == 'E' ? "error:" : kind == 'W' ? "warning:" : kind == 'I' ? "info:" : "debug:";
        std::fprintf(stderr, "%s %s\n", label, line.c_str());
    }
    std::vector<std::string> notes;
    notes.swap(s.notes);
    for (const std::string& n : notes) WriteFile(s, 'W', n);
    WriteFile(s, kind, line);
}
}  // namespace

void Log::Debug(const std::string& line) { Write('D', line); }
void Log::Info(const std::string& line) { Write('I', line); }
void Log::Warning(const std::string& line) { Write('W', line); }
void Log::Error(const std::string& line) { Write('E', line); }
const std::vector<std::string>& Log::Recent() { return S().recent; }
void Log::ClearRecent() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().recent.clear();
}
void Log::SetQuiet(bool quiet) { S().quiet = quiet; }
void Log::SetVerbose(bool verbose) { S().verbose = verbose; }
bool Log::Verbose() { return S().verbose; }

void Log::SetFile(const std::string& path) {
    std::vector<std::string> notes;
    {
        auto& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (path == s.path && s.fd >= 0) return;
        s.path = path;
        OpenFile(s);
        notes.swap(s.notes);
    }
    // Said on the terminal too: the player may look for the log.
    for (const std::string& n : notes) Warning(n);
}

}  // namespace orv
