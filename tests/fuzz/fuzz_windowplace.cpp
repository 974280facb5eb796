// SPDX-License-Identifier: MIT
// The saved window place on any bytes: the first 32 bytes make two displays, the rest is
// prefs.xml (and, read as raw values, a place of its own). Reading the place and bringing
// it onto the displays must never overflow, and a place it gives must be at least half on
// a display, title bar included.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/sdl/WindowPlace.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "tests/fuzz/FuzzDataDir.h"

namespace fs = std::filesystem;

namespace {
const std::string& Dir() { return orv::fuzz::DataDir("place"); }

int Int(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 32) return 0;
    std::vector<orv::sdl::DisplayArea> displays;
    for (int i = 0; i < 2; ++i) {
        const uint8_t* d = data + 16 * i;
        // Sizes as displays have them (room for the smallest window and a frame); corners anywhere.
        orv::sdl::DisplayArea a{Int(d), Int(d + 4), 800 + (Int(d + 8) & 0x7fff), 800 + (Int(d + 12) & 0x7fff)};
        displays.push_back(a);
    }
    const std::string& dir = Dir();
    {
        std::ofstream out(fs::path(dir) / "prefs.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 32), static_cast<std::streamsize>(size - 32));
    }
    orv::Files::ResetForTests();
    orv::Prefs::Reload();
    std::optional<orv::sdl::WindowPlace> saved = orv::sdl::LoadWindowPlace();
    for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    // The same bytes also as a place of raw values, whatever the file made of them.
    if (size >= 32 + 24) {
        const uint8_t* r = data + 32;
        orv::sdl::WindowPlace raw{Int(r), Int(r + 4), Int(r + 8), Int(r + 12), false, Int(r + 16), Int(r + 20)};
        if (!saved || (data[0] & 1)) saved = raw;
    }
    if (!saved) return 0;
    std::optional<orv::sdl::WindowPlace> p = orv::sdl::PlaceOnScreen(*saved, displays, 270, 480);
    if (!p || !saved->positioned) return 0;
    bool on = false;
    for (const auto& d : displays) {
        const long long ox = std::max(0LL, std::min<long long>(1LL * p->x + p->width, 1LL * d.x + d.width) - std::max(p->x, d.x));
        const long long oy = std::max(0LL, std::min<long long>(1LL * p->y + p->height, 1LL * d.y + d.height) - std::max(p->y, d.y));
        const bool fits = p->width <= std::max(270, d.width) && p->height <= std::max(480, d.height);
        on = on || (fits && 2 * ox * oy >= 1LL * p->width * p->height && 1LL * p->y - p->frameTop >= d.y);
    }
    if (!on) abort();
    return 0;
}
