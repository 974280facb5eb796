// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// Music is installed as Ogg Vorbis to keep the package small, but decoding it while it
// plays costs the sound thread several times what streaming plain PCM does. So each
// track is decoded once, on a low-priority thread, into a WAV file in the user's cache
// folder, and streamed from there from then on. An entry is named after the Ogg's
// content hash (a new build's music is decoded again), written to a temporary file and
// renamed into place, and checked whole (header, length, checksum) before it is used:
// a short or damaged one is removed and made again, never played. One entry per track
// is kept, and at most kMaxEntries in all. Off until a folder is given.
class MusicCache {
public:
    // The cache folder ("" turns it off); entries go into its "music" folder.
    static void Use(const std::string& dir);
    static bool On();
    static std::string Dir();
    static constexpr int kMaxEntries = 2;

    // The sound WAV made from the Ogg Vorbis file `ogg`, to stream instead of it; "" when
    // there is none yet (one is then made aside, for the next start) or the cache is off.
    static std::string WavFor(const std::string& ogg);
    // Waits until every track asked for so far is made (or failed).
    static void Flush();
    // Entries made so far in the run (for tests and measurements).
    static uint64_t Made();
};

}  // namespace orv
