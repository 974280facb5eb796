// SPDX-License-Identifier: MIT
#pragma once
#include <cstdio>
#include <string>

namespace orv::sdl {

// What SDL and the libraries under it (the sound system's, the display's) print on the
// terminal while one of these is held goes to the log file instead, one line each, and
// reaches the terminal only with --verbose. The app says what matters in its own words.
class Chatter {
public:
    explicit Chatter(std::string source);
    ~Chatter();
    Chatter(const Chatter&) = delete;
    Chatter& operator=(const Chatter&) = delete;

private:
    std::string source_;
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// SDL's own log lines go to our log (the file; the terminal with --verbose).
void RouteSdlLog();

// SIGINT and SIGTERM are still turned into a quit by SDL; this notes which one
// came, so the log can say why the app ended. Empty when none came.
void WatchQuitSignals();
const char* QuitSignal();

}  // namespace orv::sdl
