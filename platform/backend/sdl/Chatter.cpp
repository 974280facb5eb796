// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/Chatter.h"

#include <SDL.h>

#include <csignal>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include "platform/core/Log.h"

namespace orv::sdl {

// Gathers what is written to stderr during a Chatter's life into a file and passes it on to the
// debug log, routes SDL's own log messages, and notes quit signals. The constructor points the
// stderr descriptor at the file; the destructor points it back first and then logs the text, so
// the log's own output cannot land in the file being read. If the setup fails, file_ is null and
// the destructor does nothing.
Chatter::Chatter(std::string source) : source_(std::move(source)) {
#ifndef __EMSCRIPTEN__
    if (Log::Verbose()) return;
    std::fflush(stderr);
    // A file, not a pipe: a long outpouring cannot block the writer.
    file_ = std::tmpfile();
    if (!file_) return;
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(::fileno(file_), STDERR_FILENO) < 0) {
        if (saved_ >= 0) ::close(saved_);
        saved_ = -1;
        std::fclose(file_);
        file_ = nullptr;
    }
#endif
}

Chatter::~Chatter() {
#ifndef __EMSCRIPTEN__
    if (!file_) return;
    // Flushed before the switch back, or buffered text would miss the file.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::rewind(file_);
    char buf[1024];
    while (std::fgets(buf, sizeof buf, file_)) {
        std::string line(buf);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (!line.empty()) Log::Debug(source_ + ": " + line);
    }
    std::fclose(file_);
#endif
}

void RouteSdlLog() {
    SDL_LogSetOutputFunction(
        [](void*, int, SDL_LogPriority priority, const char* message) {
            std::string line = std::string("SDL: ") + (message ? message : "");
            if (priority >= SDL_LOG_PRIORITY_CRITICAL) Log::Warning(line);
            else Log::Debug(line);
        },
        nullptr);
}

namespace {
// volatile sig_atomic_t is a type that a signal handler may write.
volatile std::sig_atomic_t g_signal = 0;
struct Chain { int sig; void (*previous)(int); };
Chain g_chain[2] = {{SIGINT, nullptr}, {SIGTERM, nullptr}};

extern "C" void Note(int sig) {
    g_signal = sig;
    for (Chain& c : g_chain)
        if (c.sig == sig && c.previous) c.previous(sig);
}
}  // namespace

void WatchQuitSignals() {
#ifndef __EMSCRIPTEN__
    for (Chain& c : g_chain) {
        // signal tells the earlier handler only by replacing it, so Note goes in first and is
        // taken out again where it does not belong. Finding Note itself means a repeated call;
        // chaining it would make it call itself without end.
        void (*previous)(int) = std::signal(c.sig, Note);
        // Only over a handler of SDL's: a signal left ignored or with its default stays so.
        if (previous == SIG_ERR || previous == SIG_IGN || previous == SIG_DFL || previous == Note) {
            if (previous != SIG_ERR && previous != Note) std::signal(c.sig, previous);
            continue;
        }
        c.previous = previous;
    }
#endif
}

const char* QuitSignal() {
    switch (g_signal) {
    case SIGINT: return "signal SIGINT";
    case SIGTERM: return "signal SIGTERM";
    default: return "";
    }
}

}  // namespace orv::sdl
