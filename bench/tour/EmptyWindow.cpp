// SPDX-License-Identifier: MIT
// The yardstick for the app's start: an empty SDL window, sized and drawn the way the
// app opens its own (software renderer, portrait, nine tenths of the screen height),
// that reports its first presented frame on the descriptor in ORVALIS_FIRST_FRAME_FD.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    int h = std::max(480, static_cast<int>(usable.h * 0.9));
    SDL_Window* win = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, h * 720 / 1280, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 0x14, 0x16, 0x1f, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    if (const char* fd = std::getenv("ORVALIS_FIRST_FRAME_FD")) (void)!::write(std::atoi(fd), "frame\n", 6);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
