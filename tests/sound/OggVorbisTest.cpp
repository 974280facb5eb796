// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

#include "tools/soundgen/OggVorbis.h"
#include "tools/soundgen/Synth.h"

namespace orv::soundgen {
namespace {

// Encodes samples to Ogg Vorbis, decodes the result in memory with libvorbisfile, and compares it
// with the input. Tone() makes a signal that is easy to check and SynthesizeMusic() the real
// tracks. Both go through EncodeOggVorbis() and then Decode(), whose result stays empty with zero
// channels when the file cannot be opened.
struct Decoded {
    int channels = 0;
    long rate = 0;
    std::vector<int16_t> samples;
};

// Reads the file back through libvorbisfile, as a player's decoder would.
Decoded Decode(const std::vector<uint8_t>& file) {
    struct Reader { const std::vector<uint8_t>* data; std::size_t at; } r{&file, 0};
    // The seek and close callbacks stay null, so the library reads the data once from front to
    // back as an unseekable stream.
    ov_callbacks cb{};
    cb.read_func = [](void* ptr, size_t size, size_t n, void* src) -> size_t {
        auto* rd = static_cast<Reader*>(src);
        // Never hands out more than is left. At the end this is 0, which the library takes as end
        // of file.
        size_t want = size * n, left = rd->data->size() - rd->at, take = std::min(want, left);
        std::memcpy(ptr, rd->data->data() + rd->at, take);
        rd->at += take;
        // Counts items, not bytes, as fread does.
        return size ? take / size : 0;
    };
    OggVorbis_File vf;
    Decoded d;
    if (ov_open_callbacks(&r, &vf, nullptr, 0, cb) != 0) return d;
    vorbis_info* vi = ov_info(&vf, -1);
    d.channels = vi->channels;
    d.rate = vi->rate;
    char buf[8192];
    int section = 0;
    // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. Zero ends the loop and
    // so does an error below zero, which then shows as a wrong sample count.
    for (long got; (got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0;) {
        auto* s = reinterpret_cast<const int16_t*>(buf);
        // The count is in bytes over all channels: 8192 bytes are 4096 samples.
        d.samples.insert(d.samples.end(), s, s + got / 2);
    }
    ov_clear(&vf);
    return d;
}

Pcm Tone(int channels, double seconds) {
    Pcm p;
    p.channels = channels;
    const auto frames = static_cast<std::size_t>(seconds * p.sampleRate);
    // Channel 0 carries 440 Hz and channel 1 550 Hz, so swapped channels would fail the noise
    // check.
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            p.samples.push_back(static_cast<int16_t>(12000 * std::sin(2 * M_PI * (440.0 + 110 * c) * i / p.sampleRate)));
    return p;
}

// The music must come back as long as it was made (it loops bar by bar), in its
// channels, close to the samples, and the same on every build.
TEST(OggVorbis, DecodesBackToTheSameLengthAndSoundAndIsReproducible) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const Pcm pcm = Tone(channels, 1.3);
        const std::vector<uint8_t> file = EncodeOggVorbis(pcm, 0.3f);
        EXPECT_EQ(file, EncodeOggVorbis(pcm, 0.3f));
        EXPECT_LT(file.size(), pcm.samples.size() * 2 / 6) << "several times smaller than WAV";
        const Decoded d = Decode(file);
        ASSERT_EQ(d.channels, channels);
        EXPECT_EQ(d.rate, pcm.sampleRate);
        // ASSERT, because the loop below reads both lists with the same index.
        ASSERT_EQ(d.samples.size(), pcm.samples.size());
        double err = 0, sig = 0;
        for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
            err += std::pow(double(d.samples[i]) - pcm.samples[i], 2);
            sig += std::pow(double(pcm.samples[i]), 2);
        }
        // 20 dB means that the error holds less than a hundredth of the signal's energy.
        EXPECT_GT(10 * std::log10(sig / err), 20.0) << "signal to noise in dB";
    }
}

TEST(OggVorbis, TheMusicTracksAreSmall) {
    std::size_t total = 0;
    for (int track = 1; track <= kMusicTrackCount; ++track) {
        const Pcm pcm = SynthesizeMusic(track);
        const std::vector<uint8_t> file = EncodeOggVorbis(pcm, kMusicQuality);
        EXPECT_EQ(Decode(file).samples.size(), pcm.samples.size()) << "track " << track;
        total += file.size();
    }
    EXPECT_LT(total, 2u << 20) << "both tracks under 2 MB";
}

}  // namespace
}  // namespace orv::soundgen
