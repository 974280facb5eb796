/*
 * Copies the paths SDL allocates into strings and frees SDL's buffers, turning a null result into
 * an empty string.
 */
#include "platform/backend/sdl/Paths.h"

#include <SDL.h>

namespace orv::sdl {

std::string UserDataDir() {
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
