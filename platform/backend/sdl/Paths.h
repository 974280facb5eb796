// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace orv::sdl {
// The user's data directory for the app (e.g. ~/.local/share/orvalis), "" when unknown;
// *note tells why XDG_DATA_HOME was not used.
std::string UserDataDir(std::string* note = nullptr);
// The folder of the running program, "" when unknown.
std::string ProgramDir();
}  // namespace orv::sdl
