// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Graphics.h"

namespace orv {

// Rasterised pictures kept on disk across runs, so that a second start reads its
// pictures instead of drawing them from their SVGs. An entry is keyed by a hash of the
// picture's SVG text, its pixel size (which carries the screen's density) and its tint;
// it holds the pixels, run-length packed, with a checksum. A damaged or foreign entry
// is removed and the picture drawn again, never shown. Entries are written to a private
// temporary file and renamed into place; past the size bound the least recently used go.
// Off until a folder is given (tests and measurements choose their own or none).
// Every call may come from any thread.
class PictureDiskCache {
public:
    // The folder for the cache ("" turns it off) and its bound in bytes.
    static void Use(const std::string& dir, size_t maxBytes = kDefaultBytes);
    static bool On();
    static const std::string& Dir();
    static constexpr size_t kDefaultBytes = 32u << 20;

    // The key of a picture from its SVG text.
    static uint64_t ContentHash(std::string_view svg);
    // The pixels kept for the key (w x h is the size asked for; the raster may be a
    // pixel larger, as the rasteriser made it), measured; null when none are, or the
    // entry is bad.
    static RasterPtr Load(uint64_t content, int w, int h, uint32_t tint);
    // Keeps the pixels under the key (errors are dropped: the cache is only a help).
    static void Store(uint64_t content, int w, int h, uint32_t tint, const Raster& px);
    // Waits until what was stored is on disk.
    static void Flush();
    // Entries read and written so far in the run (for tests and measurements).
    static uint64_t Hits();
    static uint64_t Writes();

    // The user's cache folder by the XDG rules: XDG_CACHE_HOME when it is an absolute
    // path, else HOME/.cache; then "orvalis". "" when neither gives a folder.
    static std::string UserCacheDir(const char* xdgCacheHome, const char* home);
};

}  // namespace orv
