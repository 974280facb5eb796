#pragma once
#include <string>

namespace orv::sdl {
// The user's data directory for the app (e.g. ~/.local/share/orvalis/), "" when unknown.
std::string UserDataDir();
// The folder of the running program, "" when unknown.
std::string ProgramDir();
}  // namespace orv::sdl
