/*
 * Sends each line through one function, Write, which keeps it in memory, prints it to stderr and
 * appends it to a file, in that order. The setters change shared state that Write reads on each
 * call, so quiet mode and a new file path apply from the next line.
 */
#include "platform/services/Log.h"

#include <cstdio>
#include <ctime>
#include <fstream>

namespace orv {
namespace {
struct LogState {
    std::vector<std::string> recent;
    bool quiet = false;
    std::string file;
};
LogState& S() { static LogState s; return s; }

void Write(char kind, const std::string& line) {
    auto& s = S();
    // Above 2000 lines the oldest 1000 go: 2001 become 1001, and the new line makes 1002.
    if (s.recent.size() > 2000) s.recent.erase(s.recent.begin(), s.recent.begin() + 1000);
    s.recent.push_back(std::string(1, kind) + " " + line);
    if (!s.quiet) std::fprintf(stderr, "%s %s\n", kind == 'E' ? "error:" : "info:", line.c_str());
    if (!s.file.empty()) {
        std::ofstream out(s.file, std::ios::app);
        if (out) {
            char stamp[32];
            std::time_t t = std::time(nullptr);
            std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
            out << stamp << ' ' << (kind == 'E' ? "ERROR " : "INFO  ") << line << '\n';
        }
    }
}
}  // namespace

void Log::Info(const std::string& line) { Write('I', line); }
void Log::Error(const std::string& line) { Write('E', line); }
const std::vector<std::string>& Log::Recent() { return S().recent; }
void Log::ClearRecent() { S().recent.clear(); }
void Log::SetQuiet(bool quiet) { S().quiet = quiet; }
void Log::SetFile(const std::string& path) { S().file = path; }

}  // namespace orv
