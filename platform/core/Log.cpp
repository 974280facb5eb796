// SPDX-License-Identifier: MIT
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
    bool rotationFailed = false;
    int fd = -1;
    std::size_t size = 0;
    std::vector<std::string> notes;  // said about the file itself, written once it is open
    // The last line's time stamp: made again only when the second changes (in the browser
    // the local time and its formatting cost a few milliseconds a line).
    std::time_t stampTime = -1;
    char stamp[32] = {};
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
            // Text left by earlier runs counts towards the rotation limit.
            s.size = static_cast<std::size_t>(st.st_size);
            return;
        }
        // A descriptor here means the open worked but the target was not confirmed as a regular
        // file, so errno may say nothing useful. It is read before close can change it.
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

// After one failed rename the file keeps its size for the rest of the run: every later
// line would otherwise try again, and the file would grow without a cap.
void Rotate(LogState& s) {
    std::string older = s.path + ".1";
    if (::rename(s.path.c_str(), older.c_str()) != 0) {
        const int err = errno;
        const std::string why = "The log " + s.path + " cannot be rotated (" + std::strerror(err) +
                                "): no more lines go to it in this run";
        CloseFile(s);
        s.rotationFailed = true;
        if (!s.quiet) std::fprintf(stderr, "warning: %s\n", why.c_str());
        s.recent.push_back("W " + why);
        return;
    }
    CloseFile(s);
    OpenFile(s);
}

std::string Cut(std::string line) {
    if (line.size() <= Log::kMaxLineBytes) return line;
    const std::size_t total = line.size();
    std::size_t keep = Log::kMaxLineBytes - 40;
    // Not inside a UTF-8 letter.
    while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) --keep;
    line.resize(keep);
    return line + "... (" + std::to_string(total - keep) + " bytes cut)";
}

void WriteFile(LogState& s, char kind, const std::string& line) {
    if (s.fd < 0) return;
    const std::time_t t = std::time(nullptr);
    if (t != s.stampTime) {
        std::tm local {};
        localtime_r(&t, &local);
        std::strftime(s.stamp, sizeof s.stamp, "%Y-%m-%d %H:%M:%S", &local);
        s.stampTime = t;
    }
    const char* stamp = s.stamp;
    const char* label = kind == 'E' ? "ERROR " : kind == 'W' ? "WARN  " : kind == 'I' ? "INFO  " : "DEBUG ";
    std::string text = std::string(stamp) + ' ' + label + line + '\n';
    if (s.size + text.size() > Log::kMaxFileSize) Rotate(s);
    if (s.fd < 0) return;
    ssize_t n = ::write(s.fd, text.data(), text.size());
    if (n > 0) s.size += static_cast<std::size_t>(n);
}

void Write(char kind, const std::string& raw) {
    // Text from files and scripts may hold anything: one line, nothing a terminal acts on.
    const std::string line = Cut(Log::Printable(raw));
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

std::string Log::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char hex[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // The C1 controls (U+0080 to U+009F) in UTF-8: some terminals act on them too.
            std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned char>(text[i + 1]));
            out += hex;
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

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
        s.rotationFailed = false;
        OpenFile(s);
        notes.swap(s.notes);
    }
    // Said on the terminal too: the player may look for the log.
    for (const std::string& n : notes) Warning(n);
}

}  // namespace orv
