// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/Libraries.h"

#include <atomic>
#include <mutex>
#include <string>

#include "platform/core/Log.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

// The names SDL 2's libraries give themselves (a build may name others).
#ifndef ORV_SONAME_SDL2_IMAGE
#define ORV_SONAME_SDL2_IMAGE "libSDL2_image-2.0.so.0"
#endif
#ifndef ORV_SONAME_SDL2_TTF
#define ORV_SONAME_SDL2_TTF "libSDL2_ttf-2.0.so.0"
#endif
#ifndef ORV_SONAME_SDL2_MIXER
#define ORV_SONAME_SDL2_MIXER "libSDL2_mixer-2.0.so.0"
#endif

namespace orv::sdl {
namespace {

// Opens each helper library at its first use and hands out a table of its functions. Images, Texts
// and Mixer all go through Get, which has Open fill the table under call_once: threads arriving
// together wait for the first and then see table, ok and error complete. A failure is final too,
// so later calls get null without another attempt.
template <class Table>
struct Opened {
    std::once_flag once;
    Table table;
    bool ok = false;
    std::string error;
    std::atomic<bool> told{false};
};

Opened<ImageLibrary> g_images;
Opened<TextLibrary> g_texts;
Opened<MixerLibrary> g_mixer;

#if defined(__EMSCRIPTEN__)

#define ORV_LINKED(prefix, name) t.name = &prefix##_##name;
void Fill(ImageLibrary& t, std::string&) { ORV_IMAGE_FUNCTIONS(ORV_LINKED) }
void Fill(TextLibrary& t, std::string&) { ORV_TEXT_FUNCTIONS(ORV_LINKED) }
void Fill(MixerLibrary& t, std::string&) { ORV_MIXER_FUNCTIONS(ORV_LINKED) }
#undef ORV_LINKED

// Linked-in functions cannot be missing, so ok is set without a check and the library name is
// ignored.
template <class Table>
void Open(Opened<Table>& o, const char*) {
    std::call_once(o.once, [&] {
        Fill(o.table, o.error);
        o.ok = true;
    });
}

#else

// Takes one function from an opened library; notes the first that is missing.
template <class Fn>
void Take(void* lib, const char* symbol, Fn& out, std::string& missing) {
    // Fn is deduced from the table's field, so the cast follows the type in the library's own
    // header.
    out = reinterpret_cast<Fn>(dlsym(lib, symbol));
    if (!out && missing.empty()) missing = symbol;
}

// X(IMG, Load) looks up "IMG_Load" and stores it in t.Load. The macro relies on the names lib, t
// and missing in Fill.
#define ORV_TAKE(prefix, name) Take(lib, #prefix "_" #name, t.name, missing);
void Fill(void* lib, ImageLibrary& t, std::string& missing) { ORV_IMAGE_FUNCTIONS(ORV_TAKE) }
void Fill(void* lib, TextLibrary& t, std::string& missing) { ORV_TEXT_FUNCTIONS(ORV_TAKE) }
void Fill(void* lib, MixerLibrary& t, std::string& missing) { ORV_MIXER_FUNCTIONS(ORV_TAKE) }
#undef ORV_TAKE

template <class Table>
void Open(Opened<Table>& o, const char* soname) {
    std::call_once(o.once, [&] {
        // Bound at once: the first picture or sound then pays for no lookups.
        void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            // dlerror may return null and forgets its message once read, so it is called once and
            // kept.
            const char* why = dlerror();
            o.error = std::string("Cannot open ") + soname + ": " + (why ? why : "not found");
            return;
        }
        std::string missing;
        Fill(lib, o.table, missing);
        if (!missing.empty()) {
            o.error = std::string(soname) + " has no " + missing;
            // The pointers already taken are dead after this; ok stays false, so Get never hands
            // out the table.
            dlclose(lib);
            return;
        }
        o.ok = true;  // kept open for the run
    });
}

#endif

template <class Table>
const Table* Get(Opened<Table>& o, const char* soname) {
    Open(o, soname);
    if (o.ok) return &o.table;
    // exchange returns the old value, so only one of several failing callers logs the error.
    if (!o.told.exchange(true)) Log::Error(o.error);
    return nullptr;
}

}  // namespace

const ImageLibrary* Images() { return Get(g_images, ORV_SONAME_SDL2_IMAGE); }
const TextLibrary* Texts() { return Get(g_texts, ORV_SONAME_SDL2_TTF); }
const MixerLibrary* Mixer() { return Get(g_mixer, ORV_SONAME_SDL2_MIXER); }

}  // namespace orv::sdl
