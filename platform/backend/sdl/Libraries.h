// SPDX-License-Identifier: MIT
#pragma once
// Internal to the SDL back end: SDL_image, SDL_ttf and SDL_mixer reached through tables
// of their functions. On the desktop each library is opened when first needed, not when
// the program starts: with what they pull in (decoders, FreeType and HarfBuzz, synthesizers)
// they are some thirty libraries, which the window's first frame would otherwise wait for,
// sound included, though it starts only after that frame. The browser build links them
// in, and the tables point at them directly.
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace orv::sdl {

// The functions used, each list once: the tables and their loading are made from them.
// (SVGs are read by SDL_image's own SVG reader, linked in from its static library: the
// pictures of the first frame need no library opened.)
#define ORV_IMAGE_FUNCTIONS(X) X(IMG, Load) X(IMG, SavePNG)
#define ORV_TEXT_FUNCTIONS(X)                                                                               \
    X(TTF, Init) X(TTF, WasInit) X(TTF, OpenFont) X(TTF, CloseFont) X(TTF, SetFontHinting)     \
    X(TTF, SetFontWrappedAlign) X(TTF, SizeUTF8) X(TTF, RenderUTF8_Blended) X(TTF, RenderUTF8_Blended_Wrapped)
#define ORV_MIXER_FUNCTIONS(X)                                                                              \
    X(Mix, OpenAudio) X(Mix, CloseAudio) X(Mix, QuerySpec) X(Mix, AllocateChannels) X(Mix, LoadWAV_RW)      \
    X(Mix, QuickLoad_RAW) X(Mix, FreeChunk) X(Mix, LoadMUS) X(Mix, FreeMusic) X(Mix, MusicDuration)         \
    X(Mix, PlayChannelTimed) X(Mix, PlayMusic) X(Mix, Volume) X(Mix, VolumeMusic) X(Mix, HaltChannel)       \
    X(Mix, HaltMusic) X(Mix, Playing) X(Mix, PlayingMusic) X(Mix, GetChunk) X(Mix, Pause) X(Mix, Resume)          \
    X(Mix, PauseMusic) X(Mix, ResumeMusic)

#define ORV_LIBRARY_FIELD(prefix, name) decltype(&prefix##_##name) name = nullptr;
struct ImageLibrary { ORV_IMAGE_FUNCTIONS(ORV_LIBRARY_FIELD) };
struct TextLibrary { ORV_TEXT_FUNCTIONS(ORV_LIBRARY_FIELD) };
struct MixerLibrary { ORV_MIXER_FUNCTIONS(ORV_LIBRARY_FIELD) };
#undef ORV_LIBRARY_FIELD

// The library's functions, opened on the first call (from any thread); null when it
// cannot be opened, which is logged once with the reason.
const ImageLibrary* Images();
const TextLibrary* Texts();
const MixerLibrary* Mixer();

}  // namespace orv::sdl
