// SPDX-License-Identifier: MIT
#include "tools/soundgen/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <numeric>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace orv::soundgen;

// Measures the synthesized effects, music and WAV output in numbers: level, fades, loop seam,
// likeness and repeatability. AllEffects() and Music() synthesize once and keep the result for the
// tests that share it, while the repeatability tests synthesize again and compare with it.
// Channel() and MonoMix() turn samples into fractions of full scale, on which the level and
// spectrum helpers work. PowerSpectrum() feeds Fingerprint() and Chroma(), and Correlation()
// compares what those return.
constexpr double kFullScale = 32768.0;

const std::vector<Pcm>& AllEffects() {
    // Built at the first call and kept until the process ends, so the references handed out stay
    // valid.
    static const std::vector<Pcm> effects = [] {
        std::vector<Pcm> v;
        for (int id = 0; id < kEffectCount; ++id) v.push_back(SynthesizeEffect(static_cast<Effect>(id)));
        return v;
    }();
    return effects;
}

const Pcm& Music(int track) {
    // A std::map keeps its entries in place when others are added, so a caller may hold track 1
    // while track 2 is being made. A container that moves its elements would break that.
    static std::map<int, Pcm> cache;
    auto it = cache.find(track);
    if (it == cache.end()) it = cache.emplace(track, SynthesizeMusic(track)).first;
    return it->second;
}

std::string Name(int id) { return std::string(EffectName(static_cast<Effect>(id))); }

std::vector<double> Channel(const Pcm& p, int channel) {
    std::vector<double> out(p.Frames());
    // Maps -32768 to 32767 onto -1 up to just under 1.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = p.At(i, channel) / kFullScale;
    return out;
}

std::vector<double> MonoMix(const Pcm& p) {
    std::vector<double> out(p.Frames(), 0.0);
    for (int c = 0; c < p.channels; ++c) {
        std::vector<double> ch = Channel(p, c);
        // Averages the channels, so the mix cannot go beyond full scale.
        for (std::size_t i = 0; i < out.size(); ++i) out[i] += ch[i] / p.channels;
    }
    return out;
}

double PeakDb(const Pcm& p) {
    int peak = 0;
    // Widened to int because 32768, the size of the lowest sample, does not fit into 16 bits.
    for (int16_t s : p.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // At least 1, so that silence gives about -90 dB and not the logarithm of zero.
    return 20.0 * std::log10(std::max(peak, 1) / kFullScale);
}

// The caller must keep from + count within x and count above zero, as neither is checked. The
// small term makes silence read as -200 dB.
double RmsDb(const std::vector<double>& x, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += x[i] * x[i];
    return 10.0 * std::log10(sum / static_cast<double>(count) + 1e-20);
}

// Transforms in place by repeated halving, so the size must be a power of two. The callers use 512
// and 8192.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the values into bit-reversed order, with j counting in mirrored bits: for n = 8, i = 1,
    // 2, 3 give j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins neighbouring blocks of half the length into blocks of len, doubling until one block
    // covers everything. Here w turns by one len-th of a circle per step.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

// Power spectrum of a Hann-windowed frame starting at `from` (zero padded past the end).
std::vector<double> PowerSpectrum(const std::vector<double>& x, std::size_t from, std::size_t size) {
    std::vector<std::complex<double>> a(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The window fades the frame to zero at its edges. A hard cut would spread energy over the
        // whole spectrum.
        double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(size));
        a[i] = from + i < x.size() ? x[from + i] * w : 0.0;
    }
    Fft(a);
    // For real input the upper half of the transform mirrors the lower one, so half is enough.
    std::vector<double> p(size / 2);
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = std::norm(a[i]);
    return p;
}

// What an ear tells apart: how the spectrum (in log-spaced bands) evolves over
// four quarters of the sound, in dB below its loudest band, down to -40 dB.
std::vector<double> Fingerprint(const Pcm& p) {
    constexpr std::size_t kFrame = 512;
    constexpr int kSlices = 4, kBands = 20;
    const std::vector<double> x = MonoMix(p);
    std::vector<double> bands(kSlices * kBands, 0.0);
    // Steps by 128 samples, so frames overlap by three quarters and short events are not lost in
    // the faded edges.
    for (std::size_t from = 0; from < x.size(); from += kFrame / 4) {
        // Maps the frame's start to a quarter of the sound: with 1000 samples, from = 512 gives
        // 2048 / 1000, so slice 2.
        int slice = std::min(kSlices - 1, static_cast<int>(kSlices * from / x.size()));
        std::vector<double> ps = PowerSpectrum(x, from, kFrame);
        // Bin 0 is the constant part. Its frequency of 0 has no logarithm.
        for (std::size_t bin = 1; bin < ps.size(); ++bin) {
            double hz = static_cast<double>(bin) * p.sampleRate / kFrame;
            // Splits 80 Hz to 16 kHz into 20 bands of equal ratio. At 44100 Hz bin 12 is about
            // 1034 Hz, which gives 9.66 and so band 9. Rounding down with floor keeps frequencies
            // just under 80 Hz at -1, where a plain cast would put them into band 0.
            int band = static_cast<int>(std::floor(kBands * std::log(hz / 80.0) / std::log(16000.0 / 80.0)));
            if (band >= 0 && band < kBands) bands[slice * kBands + band] += ps[bin];
        }
    }
    double top = *std::max_element(bands.begin(), bands.end());
    // Relative to the loudest band, so overall volume drops out of the comparison. The small term
    // keeps an empty band away from the logarithm of zero.
    for (double& b : bands) b = std::max(-40.0, 10.0 * std::log10(b / top + 1e-30));
    return bands;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    // Inputs of different length are compared over the shorter one, which must not be empty.
    const std::size_t n = std::min(a.size(), b.size());
    double ma = std::accumulate(a.begin(), a.begin() + static_cast<long>(n), 0.0) / static_cast<double>(n);
    double mb = std::accumulate(b.begin(), b.begin() + static_cast<long>(n), 0.0) / static_cast<double>(n);
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    // Gives 1 for the same shape, -1 for the inverted one. The small term turns a constant input
    // into 0 instead of a division by zero.
    return sab / std::sqrt(saa * sbb + 1e-30);
}

// Energy per pitch class between 100 Hz and 2 kHz.
std::vector<double> Chroma(const Pcm& p) {
    // At 44100 Hz a bin is about 5.4 Hz wide, just under the semitone step of some 6 Hz at 100 Hz.
    // Shorter frames would blur the low notes.
    constexpr std::size_t kFrame = 8192;
    const std::vector<double> x = MonoMix(p);
    std::vector<double> chroma(12, 0.0);
    // Takes whole frames, so a remainder at the end is left out.
    for (std::size_t from = 0; from + kFrame <= x.size(); from += kFrame) {
        std::vector<double> ps = PowerSpectrum(x, from, kFrame);
        for (std::size_t bin = 1; bin < ps.size(); ++bin) {
            double hz = static_cast<double>(bin) * p.sampleRate / kFrame;
            if (hz < 100 || hz > 2000) continue;
            // Rounds to the nearest note number, with 69 for 440 Hz, and drops the octave: 440 Hz
            // gives class 9, as 220 and 880 Hz do. Above 100 Hz the number is positive, so the
            // remainder is too.
            int pc = static_cast<int>(std::lround(69 + 12 * std::log2(hz / 440.0))) % 12;
            chroma[static_cast<std::size_t>(pc)] += ps[bin];
        }
    }
    return chroma;
}

// ---------------------------------------------------------------------------

TEST(SoundNames, FollowTheGameSoundIds) {
    const char* expected[kEffectCount] = {
        "Click1", "Click2", "Click3", "Click4", "Trash", "Hint", "Hint2", "Succes",
        "CubeError", "CubeSelect", "CubeDeselect", "CubeDrawLine", "CubeRemoveLine",
        "LevelWon", "LevelLost", "BestTimeOver",
    };
    for (int id = 0; id < kEffectCount; ++id) {
        // The position in the list is the id, so a reordering fails as well as a renaming. The
        // spelling counts too, since the file names are made from it.
        EXPECT_EQ(Name(id), expected[id]) << "id " << id;
        EXPECT_EQ(EffectFileName(static_cast<Effect>(id)), std::string("sfx_") + expected[id] + ".wav");
    }
    EXPECT_EQ(MusicFileName(1), "music_1.ogg");
    EXPECT_EQ(MusicFileName(2), "music_2.ogg");
}

// The browser's worker synthesizes the effects by name; its list must follow the game's.
TEST(SoundNames, TheBrowserWorkerListsTheEffectsInIdOrder) {
    std::ifstream in(std::string(ORVALIS_SOURCE_DIR) + "/app/web/sounds-worker.js");
    ASSERT_TRUE(in) << "app/web/sounds-worker.js";
    // The extra brackets around the first argument keep this from being read as a function
    // declaration.
    const std::string js((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t from = js.find("const effects = ["), to = js.find("];", from);
    ASSERT_NE(from, std::string::npos);
    std::vector<std::string> names;
    const std::regex quoted("'([A-Za-z0-9]+)'");
    // Kept in a variable because the regex iterators point into the string while the loop runs.
    const std::string list = js.substr(from, to - from);
    for (auto it = std::sregex_iterator(list.begin(), list.end(), quoted); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    std::vector<std::string> expected;
    for (int id = 0; id < kEffectCount; ++id) expected.push_back(Name(id));
    EXPECT_EQ(names, expected);
}

TEST(SoundNames, UnknownIdsAreRefused) {
    // The first id past the end, then one below the start. Tracks count from 1, so 0 and 3 lie
    // just outside.
    EXPECT_THROW(EffectName(static_cast<Effect>(kEffectCount)), std::out_of_range);
    EXPECT_THROW(SynthesizeEffect(static_cast<Effect>(-1)), std::out_of_range);
    EXPECT_THROW(MusicFileName(0), std::out_of_range);
    EXPECT_THROW(SynthesizeMusic(3), std::out_of_range);
}

class EffectShape : public ::testing::TestWithParam<int> {};

TEST_P(EffectShape, IsShortFadedAndWithinLevel) {
    const Pcm& p = AllEffects()[static_cast<std::size_t>(GetParam())];
    ASSERT_EQ(p.channels, 1);
    ASSERT_EQ(p.sampleRate, 44100);
    EXPECT_GT(p.Seconds(), 0.05);
    EXPECT_LT(p.Seconds(), 3.0);

    // Loud enough to hear over the music, with headroom: never at full scale.
    const double peak = PeakDb(p);
    // Together the two limits put the peak between about 0.45 and 0.75 of full scale.
    EXPECT_LE(peak, -2.5);
    EXPECT_GE(peak, -7.0);

    // A sound that starts or stops away from zero clicks.
    const std::vector<double> x = Channel(p, 0);
    // 0.005 of full scale is about 164 sample steps.
    EXPECT_LE(std::fabs(x.front()), 0.005);
    EXPECT_LE(std::fabs(x.back()), 0.005);
    const std::size_t tail = 88;  // 2 ms
    for (std::size_t i = x.size() - tail; i < x.size(); ++i) ASSERT_LE(std::fabs(x[i]), 0.05) << "at frame " << i;

    // DC offset would thump when the mixer starts and stops the sound.
    double mean = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
    EXPECT_LE(std::fabs(mean), 0.005);
}

// The end of the range is exclusive, so each id from 0 to kEffectCount - 1 runs as a test that
// carries the effect's name.
INSTANTIATE_TEST_SUITE_P(AllEffects, EffectShape, ::testing::Range(0, kEffectCount),
                         [](const ::testing::TestParamInfo<int>& info) { return Name(info.param); });

TEST(Effects, AreAudiblyDistinct) {
    std::vector<std::vector<double>> prints;
    for (const Pcm& p : AllEffects()) prints.push_back(Fingerprint(p));
    for (int a = 0; a < kEffectCount; ++a) {
        // Starting at a + 1 compares each pair once and no effect with itself.
        for (int b = a + 1; b < kEffectCount; ++b) {
            const Pcm& pa = AllEffects()[static_cast<std::size_t>(a)];
            const Pcm& pb = AllEffects()[static_cast<std::size_t>(b)];
            const double lengthRatio = std::max(pa.Seconds(), pb.Seconds()) / std::min(pa.Seconds(), pb.Seconds());
            const double similarity = Correlation(prints[static_cast<std::size_t>(a)], prints[static_cast<std::size_t>(b)]);
            // One clear difference is enough: either one sound is over a quarter longer, or the
            // spectra develop differently. Lengths of 0.6 s and 0.4 s give 1.5 and pass whatever
            // the spectra are.
            EXPECT_TRUE(lengthRatio > 1.25 || similarity < 0.9)
                << Name(a) << " and " << Name(b) << " sound alike: length ratio " << lengthRatio
                << ", spectral similarity " << similarity;
        }
    }
}

TEST(Effects, AreTheSameOnEveryRun) {
    // Compares a fresh synthesis with the kept one, sample by sample, so unseeded randomness or
    // state left over between calls would show.
    for (int id = 0; id < kEffectCount; ++id)
        EXPECT_EQ(SynthesizeEffect(static_cast<Effect>(id)).samples, AllEffects()[static_cast<std::size_t>(id)].samples) << Name(id);
}

class MusicTrack : public ::testing::TestWithParam<int> {};

TEST_P(MusicTrack, IsLongQuietAndStereo) {
    const Pcm& p = Music(GetParam());
    ASSERT_EQ(p.channels, 2);
    ASSERT_EQ(p.sampleRate, 44100);
    EXPECT_GE(p.Seconds(), 40.0);
    EXPECT_LE(p.Seconds(), 180.0);
    // Below the effects, yet clearly there.
    EXPECT_LE(PeakDb(p), -6.0);
    EXPECT_GE(PeakDb(p), -14.0);
    // Checked per channel, so that a silent side cannot hide behind a loud one.
    for (int c = 0; c < 2; ++c) EXPECT_GT(RmsDb(Channel(p, c), 0, p.Frames()), -35.0) << "channel " << c;
    EXPECT_NE(Channel(p, 0), Channel(p, 1)) << "left and right are the same";
}

TEST_P(MusicTrack, LoopsWithoutASeam) {
    const Pcm& p = Music(GetParam());
    const std::size_t n = p.Frames();
    const std::size_t window = 2205;  // 50 ms
    for (int c = 0; c < 2; ++c) {
        const std::vector<double> x = Channel(p, c);
        // Played in a loop, sample 0 follows sample n - 1. A click is a sample
        // that the two before it do not predict: compare the error of a linear
        // prediction across the seam with its usual size on both sides of it.
        auto at = [&](std::size_t i) { return x[i % n]; };  // i counts from n - window
        double sum = 0;
        for (std::size_t i = n - window + 2; i < n + window; ++i) {
            // Continues the line through the two samples before: after 0.10 and 0.12 it expects
            // 0.14, and the difference is the error.
            double e = at(i) - (2 * at(i - 1) - at(i - 2));
            sum += e * e;
        }
        // The loop covers 2 * window - 2 samples, so this is the root mean square of the error
        // around the seam.
        const double usual = std::sqrt(sum / static_cast<double>(2 * window - 2));
        // The same error for sample 0 alone, the first one after the jump back.
        const double seam = std::fabs(x[0] - (2 * x[n - 1] - x[n - 2]));
        EXPECT_LE(seam, 1.5 * usual) << "channel " << c;
        // Whatever rings at the end (notes, reverb) still rings just after the
        // seam: the start may be louder (new notes), never suddenly thinner.
        EXPECT_GE(RmsDb(x, 0, window), RmsDb(x, n - window, window) - 3.0) << "channel " << c;
    }
}

TEST_P(MusicTrack, IsTheSameOnEveryRun) {
    EXPECT_EQ(SynthesizeMusic(GetParam()).samples, Music(GetParam()).samples);
}

INSTANTIATE_TEST_SUITE_P(BothTracks, MusicTrack, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Track" + std::to_string(info.param); });

TEST(Music, TheTwoTracksDiffer) {
    const Pcm& a = Music(1);
    const Pcm& b = Music(2);
    // The absolute value is taken because an inverted copy would correlate near -1 and still be
    // the same music.
    EXPECT_LT(std::fabs(Correlation(MonoMix(a), MonoMix(b))), 0.2);
    // Different keys: their pitch-class profiles differ clearly.
    EXPECT_LT(Correlation(Chroma(a), Chroma(b)), 0.6);
}

TEST(Wav, HeaderDescribesTheSamples) {
    Pcm p;
    p.channels = 2;
    p.sampleRate = 44100;
    // Three stereo frames, 12 bytes. They include both ends of the 16-bit range, and 0x1234, whose
    // unequal bytes reveal a wrong byte order.
    p.samples = {1, -1, 32767, -32768, 0x1234, -2};
    const std::vector<uint8_t> w = EncodeWav(p);
    ASSERT_EQ(w.size(), 44u + 12u);
    // Put the numbers together byte by byte, lowest first as WAV stores them, so the result does
    // not depend on the machine's own byte order.
    auto u32 = [&](std::size_t at) { return uint32_t(w[at]) | uint32_t(w[at + 1]) << 8 | uint32_t(w[at + 2]) << 16 | uint32_t(w[at + 3]) << 24; };
    auto u16 = [&](std::size_t at) { return uint16_t(w[at] | w[at + 1] << 8); };
    auto tag = [&](std::size_t at) { return std::string(w.begin() + static_cast<long>(at), w.begin() + static_cast<long>(at) + 4); };
    EXPECT_EQ(tag(0), "RIFF");
    // The RIFF size leaves out the 8 bytes of its own tag and size field: 44 - 8 = 36, plus the
    // samples.
    EXPECT_EQ(u32(4), 36u + 12u);
    EXPECT_EQ(tag(8), "WAVE");
    EXPECT_EQ(tag(12), "fmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1u);      // PCM
    EXPECT_EQ(u16(22), 2u);      // channels
    EXPECT_EQ(u32(24), 44100u);  // frames per second
    // Bytes per second: 2 channels of 2 bytes make 4 per frame.
    EXPECT_EQ(u32(28), 44100u * 4u);
    EXPECT_EQ(u16(32), 4u);      // bytes per frame
    EXPECT_EQ(u16(34), 16u);     // bits per sample
    EXPECT_EQ(tag(36), "data");
    EXPECT_EQ(u32(40), 12u);
    // The cast back to signed turns 0xFFFF into -1 again.
    for (std::size_t i = 0; i < p.samples.size(); ++i) EXPECT_EQ(static_cast<int16_t>(u16(44 + 2 * i)), p.samples[i]) << "sample " << i;

    Pcm none;
    // A sound without channels has no valid header, so the encoder must throw and not write one.
    none.channels = 0;
    EXPECT_THROW(EncodeWav(none), std::invalid_argument);
}

}  // namespace
