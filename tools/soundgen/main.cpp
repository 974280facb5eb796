// SPDX-License-Identifier: MIT
// orvalis-soundgen OUTDIR: writes the app's sound effects as WAV and its music as Ogg Vorbis files.
// Runs at build time, so it must stay quick.

#include "tools/soundgen/OggVorbis.h"
#include "tools/soundgen/Synth.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace orv::soundgen;

namespace {

// Written under a temporary name first: an interrupted run never leaves a
// truncated file that the build would take as up to date.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvalis-soundgen OUTDIR\n");
        return 2;
    }
    try {
        const fs::path dir = argv[1];
        fs::create_directories(dir);
        // The two music tracks take most of the time; make them side by side.
        std::vector<std::function<void()>> jobs;
        jobs.push_back([&] {
            for (int id = 0; id < kEffectCount; ++id) {
                const Effect effect = static_cast<Effect>(id);
                WriteFile(dir / EffectFileName(effect), EncodeWav(SynthesizeEffect(effect)));
            }
        });
        for (int track = 1; track <= kMusicTrackCount; ++track) {
            // Music of older builds, stored as WAV, would be found first by nothing but wasted room.
            fs::remove(dir / ("music_" + std::to_string(track) + ".wav"));
            jobs.push_back([&dir, track] {
                WriteFile(dir / MusicFileName(track), EncodeOggVorbis(SynthesizeMusic(track), kMusicQuality));
            });
        }
        std::vector<std::exception_ptr> failures(jobs.size());
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            threads.emplace_back([&, i] {
                try {
                    jobs[i]();
                } catch (...) {
                    failures[i] = std::current_exception();
                }
            });
        }
        for (std::thread& t : threads) t.join();
        for (const std::exception_ptr& f : failures)
            if (f) std::rethrow_exception(f);
        std::printf("orvalis-soundgen: %d files in %s\n", kEffectCount + kMusicTrackCount, dir.string().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvalis-soundgen: %s\n", e.what());
        return 1;
    }
}
