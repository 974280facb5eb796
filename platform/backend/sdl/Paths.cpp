// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/Paths.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/services/Files.h"

namespace orv::sdl {

std::string UserDataDir(std::string* note) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Our own XDG reading: SDL takes a relative or empty XDG_DATA_HOME as it is.
    return Files::UserDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), note);
#endif
    (void)note;
    char* p = SDL_GetPrefPath("", "orvalis");
    if (!p) return "";
    std::string out(p);
    SDL_free(p);
    return out;
}

std::string ProgramDir() {
    char* p = SDL_GetBasePath();
    if (!p) return "";
    std::string out(p);
    SDL_free(p);
    return out;
}

}  // namespace orv::sdl
