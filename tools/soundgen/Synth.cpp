// SPDX-License-Identifier: MIT
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace orv::soundgen {
namespace {

// Synthesizes the sound effects and two looping music tracks from sines, filtered noise and
// plucked strings, and packs samples as WAV. Effect voices add themselves into a mono float
// buffer, which Finish filters, fades and levels before conversion to 16 bits. Music voices are
// rendered one at a time into a scratch buffer and panned into a stereo mix; FoldLoop then wraps
// the tails round, and MasterLoop adds reverb and sets the level. Noise comes from generators with
// fixed seeds, so the number and order of draws are part of the sound.
constexpr double kSr = kSampleRate;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// Rounds to the nearest frame; zero or negative times give 0. At 44100 frames a second, 0.02 s is
// 882 frames.
std::size_t ToFrames(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kSr));
}

// Note 69 is 440 Hz and 12 steps double it, so 81 is 880 Hz. Fractions of a note work too;
// LosePhrase glides to 59.6.
double MidiToHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// For amplitudes, not power: -20 dB is 0.1 and -3 dB about 0.708.
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Own generator, so the noise is the same whatever the standard library does.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    // The state only advances by a constant; the mixing works on a copy and does not feed back.
    // One extra call therefore shifts each later value drawn from the same generator.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, which gives a value from 0 up to
    // but not including 1.
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    float Bipolar() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

private:
    uint64_t state_;
};

// One sine of a voice, written in lists as {ratio, gain, decayScale}. The ratio multiplies the
// voice's frequency and decayScale its decay time: with a decay of 0.045 s, a scale of 0.45 leaves
// about 0.02 s.
struct Partial {
    double ratio = 1;
    double gain = 1;
    double decayScale = 1;  // higher partials die sooner, as in struck or plucked bodies
};

// One cycle of a harmonic mix, read with linear interpolation: cheap enough for
// the many long pad and bass voices of the music.
class Wavetable {
public:
    static constexpr int kSize = 4096;

    // The loop includes i = kSize, one entry past the cycle, so that interpolation at the end has
    // a right neighbour. Ratios must be whole numbers, or the cycle would not close and would
    // click at each wrap. A table holds one fixed mix, so decayScale has no effect here.
    explicit Wavetable(const std::vector<Partial>& partials) {
        for (int i = 0; i <= kSize; ++i) {
            double x = 2.0 * kPi * i / kSize;
            double v = 0;
            for (const Partial& p : partials) v += p.gain * std::sin(p.ratio * x);
            table_[static_cast<std::size_t>(i)] = static_cast<float>(v);
        }
    }

    // phase in cycles, any value (std::floor is a library call on plain x86-64)
    float operator()(double phase) const {
        // The cast cuts towards zero, so a negative phase leaves a negative rest: -1.25 gives
        // -0.25, and adding 1 gives 0.75.
        double f = phase - static_cast<double>(static_cast<int64_t>(phase));
        if (f < 0) f += 1.0;
        return At01(f);
    }

    // phase already in [0, 1)
    float At01(double phase) const {
        double f = phase * kSize;
        int i = static_cast<int>(f);
        // A tiny negative phase plus 1 can round to exactly 1.0. The index then stays at the last
        // cell with frac = 1, which reads the extra entry instead of running past the table.
        if (i >= kSize) i = kSize - 1;
        float frac = static_cast<float>(f - i);
        float a = table_[static_cast<std::size_t>(i)];
        return a + (table_[static_cast<std::size_t>(i) + 1] - a) * frac;
    }

private:
    std::array<float, kSize + 1> table_{};
};

const Wavetable kSineTable({{1, 1, 1}});

// The phase is in cycles, not radians: Sin(0.25) is 1.
inline float Sin(double phase) { return kSineTable(phase); }

// RBJ biquad; state in double so slow sweeps stay clean.
class Biquad {
public:
    enum class Kind { Lowpass, Highpass, Bandpass };

    // Replaces the coefficients but keeps the past samples, so a sweep can call it in mid-signal
    // without a restart. The frequency is held between 10 Hz and 0.45 of the sample rate, below
    // the half where the formulas break down; q must be above zero.
    void Set(Kind kind, double freq, double q) {
        freq = std::clamp(freq, 10.0, kSr * 0.45);
        double w = 2.0 * kPi * freq / kSr;
        double cw = std::cos(w), sw = std::sin(w);
        double alpha = sw / (2.0 * q);
        double a0 = 1 + alpha;
        double b0, b1, b2;
        switch (kind) {
        case Kind::Lowpass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
        case Kind::Highpass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
        // Bandpass, in the form whose gain at the centre frequency is 1 whatever the q.
        default: b0 = alpha; b1 = 0; b2 = -alpha; break;
        }
        b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
        a1_ = -2 * cw / a0; a2_ = (1 - alpha) / a0;
    }

    // Each output depends on the two previous inputs and outputs, so one object serves one signal,
    // fed in order.
    float Process(float xf) {
        double x = xf;
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_; x1_ = x; y2_ = y1_; y1_ = y;
        return static_cast<float>(y);
    }

private:
    // Until Set is called, these values pass the signal through unchanged.
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Only lengthens, with silence, and keeps what is there. Voices can thus overlap in one buffer in
// any order of start times.
void Grow(Buffer& b, std::size_t n) {
    if (b.size() < n) b.resize(n, 0.0f);
}

// Raised-cosine ramps: they start and end on exactly zero.
// cos(pi x) = sin(pi x + pi / 2), read from the table.
inline float CosPi(double x) { return Sin(0.5 * x + 0.25); }

// Gain over the first n frames. For n = 4 it runs 0, 0.146, 0.5, 0.854 and then stays at 1. With n
// = 0 it is 1 at once, without a division.
[[gnu::always_inline]] inline float RampIn(std::size_t i, std::size_t n) {
    if (i >= n) return 1.0f;
    return 0.5f - 0.5f * CosPi(static_cast<double>(i) / static_cast<double>(n));
}
// Gain over the last n of total frames. For total = 100 and n = 4, frame 95 still has 1, frame 96
// has 0.854 and frame 99 has 0. The test comes first because i + n - total is unsigned and would
// wrap.
[[gnu::always_inline]] inline float RampOut(std::size_t i, std::size_t total, std::size_t n) {
    if (n == 0 || i + n < total) return 1.0f;
    std::size_t k = i + n - total;  // 0 ... n - 1
    return 0.5f + 0.5f * CosPi(static_cast<double>(k + 1) / static_cast<double>(n));
}

// ---------------------------------------------------------------------------
// Voices

const std::vector<Partial> kPure{{1, 1, 1}};

// A pitched voice: a sum of decaying partials with an optional glide and vibrato. Times are in
// seconds.
struct Tone {
    double start = 0;
    double freq = 440;
    double freqEnd = 0;  // 0: no glide
    double glide = 0;    // seconds to reach freqEnd (exponential)
    double attack = 0.003;
    double decay = 0.3;    // time constant of the fundamental
    // Whole duration, release included; whatever still sounds at this point is cut.
    double length = 0.5;
    // Fade at the end of length, not time added after it.
    double release = 0.02;
    double gain = 1;
    double vibratoRate = 0;
    double vibratoDepth = 0;  // semitones
    // The vibrato starts after this time and takes another 0.25 s to reach its full depth.
    double vibratoDelay = 0;
    std::vector<Partial> partials = kPure;
};

// Adds to what the buffer holds and lengthens it if needed, so several tones can be layered. One
// running phase drives all partials, while each has its own decay.
void AddTone(Buffer& out, const Tone& t) {
    std::size_t begin = ToFrames(t.start);
    std::size_t n = ToFrames(t.length);
    Grow(out, begin + n);
    // The higher end of the glide decides which partials are kept, so none is let in that would
    // rise past the limit, 0.42 of the sample rate, on the way.
    double topFreq = std::max(t.freq, t.freqEnd);
    struct Live { double ratio; float gain; float env; float mul; };
    std::vector<Live> parts;
    for (const Partial& p : t.partials) {
        if (p.ratio * topFreq > kSr * 0.42) continue;  // would alias
        // Factor per frame that brings the partial down to 1/e after decay * decayScale seconds.
        float mul = static_cast<float>(std::exp(-1.0 / (t.decay * p.decayScale * kSr)));
        parts.push_back({p.ratio, static_cast<float>(p.gain), 1.0f, mul});
    }
    // At least one frame, so that even an attack of 0 starts from silence.
    std::size_t na = std::max<std::size_t>(1, ToFrames(t.attack));
    std::size_t nr = std::max<std::size_t>(1, ToFrames(t.release));
    std::size_t nGlide = ToFrames(t.glide);
    double freq = t.freq;
    // The nGlide-th root of the whole change, applied once a frame, gives a glide even in pitch.
    // From 880 to 820 Hz in 0.02 s, that is 882 equal steps; the pitch then stays at freqEnd.
    double glideMul = (t.freqEnd > 0 && nGlide > 0) ? std::pow(t.freqEnd / t.freq, 1.0 / static_cast<double>(nGlide)) : 1.0;
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double f = freq;
        if (i < nGlide) freq *= glideMul;
        if (t.vibratoDepth > 0) {
            double time = static_cast<double>(i) / kSr;
            double depth = t.vibratoDepth * std::clamp((time - t.vibratoDelay) / 0.25, 0.0, 1.0);
            // 0.0577623 is ln 2 / 12, the first-order change in frequency for one semitone. A
            // depth of 0.12 moves the pitch by at most 0.7 percent.
            f *= 1.0 + 0.0577623 * depth * Sin(t.vibratoRate * time);
        }
        // Summing the phase, rather than multiplying frequency by time, keeps the wave continuous
        // while the frequency changes.
        phase += f / kSr;
        float s = 0;
        for (Live& p : parts) {
            s += p.gain * p.env * Sin(phase * p.ratio);
            p.env *= p.mul;
        }
        out[begin + i] += static_cast<float>(t.gain) * RampIn(i, na) * RampOut(i, n, nr) * s;
    }
}

// White noise through a filter that may sweep. Times are in seconds, and length includes the
// release.
struct NoiseBurst {
    double start = 0;
    double length = 0.1;
    double attack = 0.002;
    double decay = 0;  // 0: held until the release
    double release = 0.02;
    // Replaces attack, decay and release, which then have no effect.
    bool swell = false;  // sine-shaped rise and fall over the whole length
    Biquad::Kind kind = Biquad::Kind::Bandpass;
    double freq = 1000;
    double freqEnd = 0;  // 0: fixed
    double q = 0.7;
    double gain = 1;
    uint64_t seed = 1;
};

// Like AddTone, adds to the buffer and lengthens it. The same seed gives the same raw noise, so
// bursts meant to differ need different seeds.
void AddNoise(Buffer& out, const NoiseBurst& nb) {
    std::size_t begin = ToFrames(nb.start);
    std::size_t n = ToFrames(nb.length);
    Grow(out, begin + n);
    Rng rng(nb.seed);
    Biquad filter;
    std::size_t na = std::max<std::size_t>(1, ToFrames(nb.attack));
    std::size_t nr = std::max<std::size_t>(1, ToFrames(nb.release));
    // A decay of 0 gives the factor 1, so the level holds.
    float decayMul = nb.decay > 0 ? static_cast<float>(std::exp(-1.0 / (nb.decay * kSr))) : 1.0f;
    float env = 1.0f;
    double fEnd = nb.freqEnd > 0 ? nb.freqEnd : nb.freq;
    for (std::size_t i = 0; i < n; ++i) {
        // New coefficients each 16 frames are smooth enough for the ear and spare most of the
        // costly maths.
        if (i % 16 == 0) {
            double u = static_cast<double>(i) / static_cast<double>(n);
            // Sweeps by ratio, not by difference: from 700 to 3500 Hz the midpoint is about 1565
            // Hz.
            filter.Set(nb.kind, nb.freq * std::pow(fEnd / nb.freq, u), nb.q);
        }
        float shape;
        if (nb.swell) {
            // The half-frame offset keeps the sine above zero, as the fractional power needs. The
            // exponent narrows the hump, for a gentler start and end.
            shape = static_cast<float>(std::pow(std::sin(kPi * (static_cast<double>(i) + 0.5) / static_cast<double>(n)), 1.6));
        } else {
            shape = RampIn(i, na) * RampOut(i, n, nr) * env;
            env *= decayMul;
        }
        out[begin + i] += static_cast<float>(nb.gain) * shape * filter.Process(rng.Bipolar());
    }
}

// ---------------------------------------------------------------------------
// Effect finishing

void RemoveDc(Buffer& b) {
    // One-pole DC blocker (corner near 15 Hz).
    double x1 = 0, y1 = 0;
    const double r = 0.998;
    for (float& s : b) {
        // Outputs the change of the input plus 0.998 of the previous output, so a constant offset
        // dies away while audible changes pass.
        double y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = static_cast<float>(y);
    }
}

// Filters in place from a silent start. The length stays the same, so filter ringing past the last
// sample is dropped.
void Lowpass(Buffer& b, double freq, double q = 0.707) {
    Biquad f;
    f.Set(Biquad::Kind::Lowpass, freq, q);
    for (float& s : b) s = f.Process(s);
}

void Highpass(Buffer& b, double freq, double q = 0.707) {
    Biquad f;
    f.Set(Biquad::Kind::Highpass, freq, q);
    for (float& s : b) s = f.Process(s);
}

void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    std::size_t n = b.size();
    // Each fade is at least one frame and at most the whole buffer, so the first and last samples
    // end up at zero even for a fade time of 0.
    std::size_t ni = std::min(n, std::max<std::size_t>(1, ToFrames(inSeconds)));
    std::size_t no = std::min(n, std::max<std::size_t>(1, ToFrames(outSeconds)));
    for (std::size_t i = 0; i < n; ++i) b[i] *= RampIn(i, ni) * RampOut(i, n, no);
}

void NormalizePeak(Buffer& b, double peakDb) {
    float peak = 0;
    for (float s : b) peak = std::max(peak, std::fabs(s));
    // Silence is left alone; scaling it would divide by zero.
    if (peak <= 0) return;
    float g = static_cast<float>(DbToGain(peakDb) / peak);
    for (float& s : b) s *= g;
}

// 1.0 becomes 32767, and louder samples are clipped. The lower limit is -32767, so that both signs
// have the same range.
int16_t ToInt16(float s) {
    long v = std::lround(static_cast<double>(s) * 32767.0);
    return static_cast<int16_t>(std::clamp<long>(v, -32767, 32767));
}

// Leaves the sample rate at the default of Pcm, so the buffer has to be at that rate.
Pcm MonoPcm(const Buffer& b) {
    Pcm pcm;
    pcm.channels = 1;
    pcm.samples.reserve(b.size());
    for (float s : b) pcm.samples.push_back(ToInt16(s));
    return pcm;
}

// Common last step of the effects. Levelling comes last because the filters and fades change the
// peak; fading follows the filters so that the ends are still zero. A lowpassHz of 0 or less skips
// the lowpass.
Buffer Finish(Buffer b, double peakDb, double lowpassHz) {
    RemoveDc(b);
    if (lowpassHz > 0) Lowpass(b, lowpassHz);
    FadeEdges(b, 0.001, 0.008);
    NormalizePeak(b, peakDb);
    return b;
}

// ---------------------------------------------------------------------------
// The sixteen effects

// A small wooden bar: inharmonic partials that die fast.
const std::vector<Partial> kWoodBar{{1, 1, 1}, {2.76, 0.22, 0.45}, {5.40, 0.07, 0.25}};
// A bell: near-harmonic with a stretched top, long shimmer.
const std::vector<Partial> kBell{{1, 1, 1}, {2.0, 0.32, 0.65}, {3.0, 0.12, 0.45}, {4.16, 0.07, 0.3}, {5.43, 0.035, 0.2}, {1.003, 0.45, 0.9}};
// Glassy: almost pure, a faint twelfth.
const std::vector<Partial> kGlass{{1, 1, 1}, {3.0, 0.08, 0.4}, {1.0015, 0.5, 1.0}};
// Soft mallet, for the arpeggio of a solved task.
const std::vector<Partial> kMallet{{1, 1, 1}, {2.0, 0.25, 0.5}, {4.0, 0.08, 0.3}, {3.9, 0.05, 0.2}};

// A tone gives the pitch, and 12 ms of noise around 3000 Hz, started with it, gives the knock. The
// tone falls slightly from 880 to 820 Hz within the first 20 ms.
Buffer ClickMain() {
    // Warm wooden "tock" for the main actions.
    Buffer b;
    Tone t;
    t.freq = 880; t.freqEnd = 820; t.glide = 0.02;
    t.attack = 0.0015; t.decay = 0.045; t.length = 0.16; t.release = 0.03;
    t.partials = kWoodBar;
    AddTone(b, t);
    NoiseBurst n;
    n.length = 0.012; n.attack = 0.0008; n.decay = 0.003; n.release = 0.004;
    n.freq = 3000; n.q = 1.0; n.gain = 0.5; n.seed = 11;
    AddNoise(b, n);
    return Finish(std::move(b), -3.0, 9000);
}

// Built like ClickMain, but with shorter times and higher frequencies in both layers.
Buffer ClickSecondary() {
    // Lighter and higher than the main click.
    Buffer b;
    Tone t;
    t.freq = 1320; t.freqEnd = 1280; t.glide = 0.015;
    t.attack = 0.001; t.decay = 0.028; t.length = 0.1; t.release = 0.02;
    t.partials = {{1, 1, 1}, {2.0, 0.18, 0.5}};
    AddTone(b, t);
    NoiseBurst n;
    n.length = 0.008; n.attack = 0.0006; n.decay = 0.002; n.release = 0.003;
    n.freq = 5200; n.q = 1.2; n.gain = 0.35; n.seed = 12;
    AddNoise(b, n);
    return Finish(std::move(b), -3.5, 11000);
}

// The second tick starts 35 ms after the first, is higher and louder, and has its own noise seed,
// so the two are not copies.
Buffer ClickView() {
    // Two quick ticks rising, like turning a dial one notch.
    Buffer b;
    for (int k = 0; k < 2; ++k) {
        Tone t;
        t.start = 0.035 * k;
        t.freq = k == 0 ? 1500 : 2000;
        t.attack = 0.001; t.decay = 0.018; t.length = 0.08; t.release = 0.02;
        t.gain = k == 0 ? 0.7 : 1.0;
        t.partials = {{1, 1, 1}, {2.3, 0.2, 0.4}};
        AddTone(b, t);
        NoiseBurst n;
        n.start = t.start; n.length = 0.006; n.attack = 0.0005; n.decay = 0.0015; n.release = 0.002;
        n.freq = 4000; n.q = 1.5; n.gain = 0.25; n.seed = 20 + static_cast<uint64_t>(k);
        AddNoise(b, n);
    }
    return Finish(std::move(b), -4.0, 10000);
}

Buffer ClickClose() {
    // Lower and falling: going back, closing something.
    Buffer b;
    Tone t;
    t.freq = 620; t.freqEnd = 420; t.glide = 0.05;
    t.attack = 0.002; t.decay = 0.06; t.length = 0.2; t.release = 0.04;
    t.partials = {{1, 1, 1}, {2.0, 0.15, 0.5}, {3.0, 0.05, 0.3}};
    AddTone(b, t);
    NoiseBurst n;
    n.length = 0.014; n.attack = 0.001; n.decay = 0.004; n.release = 0.005;
    // Lowpass noise instead of the default bandpass gives a dull thump that suits the falling
    // tone.
    n.kind = Biquad::Kind::Lowpass; n.freq = 1500; n.gain = 0.3; n.seed = 13;
    AddNoise(b, n);
    return Finish(std::move(b), -3.0, 7000);
}

// Works in stages: scatter the grains, filter them, saturate, apply the decay, add the thud. The
// decay comes after the saturation, which would otherwise lift the quiet end again.
Buffer Trash() {
    // Crumpled paper: a dense rain of tiny noise grains under a closing filter,
    // and a soft thud when it lands.
    const double length = 0.62;
    // Longer than the grains need, since the last one starts before 0.45 s. The rest leaves room
    // for the filters to ring and for the thud, which ends at 0.6 s.
    Buffer grains(ToFrames(length), 0.0f);
    Rng rng(404);
    double t = 0.004;
    while (t < 0.45) {
        // 300 grains a second at the very start, about 136 at 0.22 s. The step at the end of the
        // loop averages one grain per 1 / density seconds, with a random spread.
        double density = 260.0 * std::exp(-t / 0.22) + 40.0;  // grains per second
        std::size_t at = ToFrames(t);
        std::size_t len = ToFrames(rng.Range(0.0008, 0.005));
        double fade = t < 0.3 ? 1.0 : 0.5 + 0.5 * std::cos(kPi * (t - 0.3) / 0.15);  // the crumpling settles
        // About one grain in eight is 1.8 times as loud, which makes the single cracks.
        float amp = static_cast<float>(fade * rng.Range(0.15, 1.0) * (rng.Uniform() < 0.12 ? 1.8 : 1.0));
        for (std::size_t i = 0; i < len && at + i < grains.size(); ++i) {
            // A half-sine window lets each grain start and end near zero.
            float w = static_cast<float>(std::sin(kPi * (static_cast<double>(i) + 0.5) / static_cast<double>(len)));
            grains[at + i] += amp * w * rng.Bipolar();
        }
        t += rng.Range(0.3, 1.7) / density;
    }
    Biquad band;
    Biquad low;
    for (std::size_t i = 0; i < grains.size(); ++i) {
        if (i % 16 == 0) {
            double u = static_cast<double>(i) / static_cast<double>(grains.size());
            // Both filters close together: the band moves from 3600 towards 1100 Hz, the lowpass
            // from 7000 towards 2500 Hz.
            band.Set(Biquad::Kind::Bandpass, 3600 * std::pow(1100.0 / 3600.0, u), 0.8);
            low.Set(Biquad::Kind::Lowpass, 7000 * std::pow(2500.0 / 7000.0, u), 0.707);
        }
        // The band is the main sound; a quarter of the raw grains keeps some crispness.
        grains[i] = low.Process(band.Process(grains[i]) * 1.6f + grains[i] * 0.25f);
    }
    // Soft saturation evens out the grains so the crunch is heard, not just its cracks.
    NormalizePeak(grains, 0.0);
    // Dividing by tanh(drive) keeps a peak of 1 at 1, while quiet samples grow: 0.1 becomes about
    // 0.25. This counts on the peak having just been set to 0 dB.
    const float drive = 2.5f, norm = std::tanh(drive);
    for (float& s : grains) s = std::tanh(drive * s) / norm;
    Buffer b = std::move(grains);
    float env = 1.0f;
    const float envMul = static_cast<float>(std::exp(-1.0 / (0.3 * kSr)));
    for (float& s : b) { s *= env; env *= envMul; }
    Tone thud;
    thud.start = 0.3; thud.freq = 140; thud.freqEnd = 70; thud.glide = 0.08;
    thud.attack = 0.004; thud.decay = 0.07; thud.length = 0.3; thud.release = 0.08;
    thud.gain = 0.5;
    thud.partials = {{1, 1, 1}, {2.0, 0.2, 0.5}};
    AddTone(b, thud);
    // Takes out rumble below the thud, whose glide ends at 70 Hz.
    Highpass(b, 60);
    return Finish(std::move(b), -3.0, 8000);  // the saturation's own fizz goes too
}

Buffer HintChime() {
    // Two bell notes rising a fifth: "here is a hint".
    Buffer b;
    const double notes[] = {MidiToHz(79), MidiToHz(86)};  // G5, D6
    for (int k = 0; k < 2; ++k) {
        Tone t;
        t.start = 0.12 * k;
        t.freq = notes[k];
        // Subtracting the start makes both notes end together at 1.3 s.
        t.attack = 0.002; t.decay = 0.45; t.length = 1.3 - t.start; t.release = 0.25;
        t.gain = k == 0 ? 0.8 : 1.0;
        // The bell's partial at 1.003 beats slowly against the fundamental, about 2.4 times a
        // second for the 784 Hz note. This is its shimmer.
        t.partials = kBell;
        AddTone(b, t);
    }
    return Finish(std::move(b), -3.0, 9000);
}

Buffer HintSparkle() {
    // A quick glassy strum up an E major chord, high above the other chimes.
    Buffer b;
    const int notes[] = {88, 92, 95, 100};  // E6 G#6 B6 E7
    for (int k = 0; k < 4; ++k) {
        Tone t;
        t.start = 0.045 * k;
        t.freq = MidiToHz(notes[k]);
        // Later and higher notes ring longer, with decays from 0.3 to 0.45 s, and the gain below
        // also climbs, so the strum leans on its top note. All four end at 1.1 s.
        t.attack = 0.003; t.decay = 0.3 + 0.05 * k; t.length = 1.1 - t.start; t.release = 0.25;
        t.gain = 0.6 + 0.12 * k;
        t.vibratoRate = 5.5; t.vibratoDepth = 0.06; t.vibratoDelay = 0.05;
        t.partials = kGlass;
        AddTone(b, t);
    }
    return Finish(std::move(b), -3.0, 12000);
}

Buffer Success() {
    // C major arpeggio on soft mallets, the top note left to ring.
    Buffer b;
    const int notes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) {
        Tone t;
        t.start = 0.08 * k;
        t.freq = MidiToHz(notes[k]);
        t.attack = 0.003;
        // The last note decays more slowly and is louder, so it rings on after the others.
        t.decay = k == 3 ? 0.5 : 0.22;
        t.length = 1.05 - t.start; t.release = 0.2;
        t.gain = k == 3 ? 1.0 : 0.8;
        t.partials = kMallet;
        AddTone(b, t);
    }
    return Finish(std::move(b), -3.0, 10000);
}

// Odd harmonics with gains near 1/3, 1/5 and so on make a square-like buzz, and the two detuned
// partials roughen it. The decay of 0.6 s is long against the 0.12 s length, so each buzz sounds
// held. The 1300 Hz lowpass takes off the edge.
Buffer ErrorBuzz() {
    // Two low, muffled buzzes falling a step: clearly "no", never harsh.
    Buffer b;
    for (int k = 0; k < 2; ++k) {
        double f = k == 0 ? 165 : 147;
        Tone t;
        t.start = 0.15 * k;
        t.freq = f;
        t.attack = 0.008; t.decay = 0.6; t.length = 0.12; t.release = 0.04;
        t.partials = {{1, 1, 1}, {3, 0.33, 1}, {5, 0.2, 1}, {7, 0.14, 1}, {9, 0.1, 1}, {1.012, 0.7, 1}, {3.036, 0.2, 1}};
        AddTone(b, t);
    }
    return Finish(std::move(b), -6.0, 1300);
}

// Select and deselect share this voice: a rising glide for one, a falling one for the other. The
// glide is over in 55 ms of the 140 ms.
Buffer Blip(double from, double to, double decay) {
    Buffer b;
    Tone t;
    t.freq = from; t.freqEnd = to; t.glide = 0.055;
    t.attack = 0.004; t.decay = decay; t.length = 0.14; t.release = 0.04;
    t.partials = {{1, 1, 1}, {2.0, 0.15, 0.6}};
    AddTone(b, t);
    return Finish(std::move(b), -4.5, 9000);
}

// A swell of noise with a faint sine moving under it. The times of the tone follow from length: it
// reaches toneTo at 80 percent and fades over the last half.
Buffer Swish(double from, double to, double length, double toneFrom, double toneTo, double toneGain, uint64_t seed) {
    Buffer b;
    NoiseBurst n;
    n.length = length; n.swell = true;
    n.freq = from; n.freqEnd = to; n.q = 2.2; n.seed = seed;
    AddNoise(b, n);
    Tone t;
    t.freq = toneFrom; t.freqEnd = toneTo; t.glide = length * 0.8;
    t.attack = length * 0.35; t.decay = length; t.length = length; t.release = length * 0.5;
    t.gain = toneGain;
    AddTone(b, t);
    return Finish(std::move(b), -3.0, 9000);
}

// A soft brass-like voice: harmonics that fall away, the top ones sooner.
std::vector<Partial> BrassPartials() {
    std::vector<Partial> p;
    // Harmonic 2 gets a gain of about 0.41 and 0.74 of the decay time; harmonic 8 gets about 0.07
    // and 0.29.
    for (int k = 1; k <= 8; ++k) p.push_back({static_cast<double>(k), 1.0 / std::pow(k, 1.3), 1.0 / (1.0 + 0.35 * (k - 1))});
    return p;
}

// The lead notes start 0.11 s apart, the fourth at 0.33 s. That one lasts until 0.63 s and so
// overlaps the chord, which begins at 0.55 s, leaving no gap.
Buffer Fanfare() {
    // Rising G-C-E-G, then a held C major chord with a bell on top.
    Buffer b;
    const std::vector<Partial> brass = BrassPartials();
    const int lead[] = {67, 72, 76};
    for (int k = 0; k < 3; ++k) {
        Tone t;
        t.start = 0.11 * k;
        t.freq = MidiToHz(lead[k]);
        t.attack = 0.012; t.decay = 0.35; t.length = 0.2; t.release = 0.06;
        t.gain = 0.7;
        t.partials = brass;
        AddTone(b, t);
    }
    Tone g;
    g.start = 0.33; g.freq = MidiToHz(79);
    g.attack = 0.012; g.decay = 0.4; g.length = 0.3; g.release = 0.1;
    g.gain = 0.75; g.partials = brass;
    AddTone(b, g);
    const int chord[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) {
        Tone t;
        // 12 ms between the voices makes the chord open up rather than strike as one block.
        t.start = 0.55 + 0.012 * k;
        t.freq = MidiToHz(chord[k]);
        t.attack = 0.03; t.decay = 1.4; t.length = 1.75; t.release = 0.6;
        t.gain = 0.45;
        t.vibratoRate = 5.0; t.vibratoDepth = 0.07; t.vibratoDelay = 0.3;
        t.partials = brass;
        AddTone(b, t);
    }
    for (int k = 0; k < 2; ++k) {
        Tone t;
        t.start = 0.55 + 0.06 * k;
        // C7 and E7, above the chord and much quieter.
        t.freq = MidiToHz(k == 0 ? 96 : 100);
        t.attack = 0.002; t.decay = 0.5; t.length = 1.6; t.release = 0.5;
        t.gain = 0.25;
        t.partials = kBell;
        AddTone(b, t);
    }
    return Finish(std::move(b), -3.0, 6000);
}

Buffer LosePhrase() {
    // G, E-flat, C falling, the last one sinking a little: gentle, not mocking.
    Buffer b;
    const std::vector<Partial> soft{{1, 1, 1}, {2, 0.12, 0.6}, {3, 0.11, 0.6}, {5, 0.04, 0.4}};
    const int notes[] = {67, 63, 60};
    for (int k = 0; k < 3; ++k) {
        Tone t;
        t.start = 0.3 * k;
        t.freq = MidiToHz(notes[k]);
        t.attack = 0.02;
        if (k < 2) {
            // As long as the step between notes, so each one ends just as the next begins.
            t.decay = 0.5; t.length = 0.3; t.release = 0.08;
        } else {
            // Less than half a semitone down from 60, spread over 0.8 s: heard as sinking, not as
            // a new note.
            t.freqEnd = MidiToHz(59.6); t.glide = 0.8;
            t.decay = 0.8; t.length = 1.0; t.release = 0.5;
            t.vibratoRate = 4.5; t.vibratoDepth = 0.12; t.vibratoDelay = 0.2;
        }
        t.partials = soft;
        AddTone(b, t);
    }
    return Finish(std::move(b), -5.0, 3000);
}

Buffer WarningTick() {
    // Tick-tock-tick of a clock: the best time has just gone by.
    Buffer b;
    for (int k = 0; k < 3; ++k) {
        Tone t;
        t.start = 0.14 * k;
        // The middle tick is lower, which makes the tock.
        t.freq = k == 1 ? 1450 : 1950;
        t.attack = 0.0008; t.decay = 0.012; t.length = 0.07; t.release = 0.02;
        t.partials = {{1, 1, 1}, {2.7, 0.35, 0.4}, {4.1, 0.12, 0.25}};
        AddTone(b, t);
        NoiseBurst n;
        n.start = t.start; n.length = 0.005; n.attack = 0.0004; n.decay = 0.0012; n.release = 0.002;
        n.freq = 6000; n.q = 1.0; n.gain = 0.3; n.seed = 30 + static_cast<uint64_t>(k);
        AddNoise(b, n);
    }
    return Finish(std::move(b), -3.5, 12000);
}

// ---------------------------------------------------------------------------
// Music

struct Stereo {
    // Both sides must have the same length: FoldLoop and MasterLoop take the size from l alone.
    // Grow keeps this so.
    Buffer l, r;
    void Grow(std::size_t n) {
        // The qualified name is needed, since the member Grow hides the free function.
        soundgen::Grow(l, n);
        soundgen::Grow(r, n);
    }
};

// Equal-power pan; pan in -1 ... 1.
void AddPanned(Stereo& out, std::size_t at, const Buffer& mono, double pan, double gain) {
    out.Grow(at + mono.size());
    // Maps the pan to an angle from 0 to 90 degrees. The squares of cosine and sine add up to 1,
    // so the power stays even: the centre gives 0.707 on each side, and -0.35 gives about 0.87
    // left and 0.49 right.
    double a = (pan + 1.0) * kPi / 4.0;
    float gl = static_cast<float>(std::cos(a) * gain), gr = static_cast<float>(std::sin(a) * gain);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        out.l[at + i] += gl * mono[i];
        out.r[at + i] += gr * mono[i];
    }
}

// Everything that rings past the end of the loop is folded back onto its start,
// so the track can repeat without a seam.
void FoldLoop(Stereo& s, std::size_t loopFrames) {
    // The remainder also places tails longer than one loop. With a loop of 2116800 frames, frame
    // 2116900 is added to frame 100. loopFrames must not be 0.
    for (std::size_t i = loopFrames; i < s.l.size(); ++i) {
        s.l[i % loopFrames] += s.l[i];
        s.r[i % loopFrames] += s.r[i];
    }
    s.l.resize(loopFrames, 0.0f);
    s.r.resize(loopFrames, 0.0f);
}

// Freeverb-style room: eight damped combs and four allpasses per side. It runs
// on blocks so that each filter's state stays in registers.
class Reverb {
public:
    // Largest count that Run accepts; the size of its stack buffer.
    static constexpr std::size_t kBlock = 512;

    Reverb(double room, double damp) {
        static constexpr int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr int kPasses[4] = {556, 441, 341, 225};
        static constexpr int kSpread = 23;
        // A room of 0.8 gives a feedback of 0.924. It has to stay below 1, or the combs would grow
        // instead of decay.
        float feedback = static_cast<float>(room * 0.28 + 0.7);
        float d = static_cast<float>(damp * 0.4);
        for (int side = 0; side < 2; ++side) {
            // The right side uses delays 23 frames longer, so the two sides differ although both
            // get the same input.
            for (int c : kCombs) combs_[side].push_back(Comb(static_cast<std::size_t>(c + side * kSpread), feedback, d));
            for (int p : kPasses) passes_[side].push_back(Allpass(static_cast<std::size_t>(p + side * kSpread)));
        }
    }

    // count <= kBlock
    void Run(const float* inL, const float* inR, float* outL, float* outR, std::size_t count) {
        float in[kBlock];
        // Both inputs are mixed to mono and made small, since eight combs with strong feedback add
        // up.
        for (std::size_t i = 0; i < count; ++i) in[i] = (inL[i] + inR[i]) * 0.015f;
        float* outs[2] = {outL, outR};
        for (int side = 0; side < 2; ++side) {
            float* out = outs[side];
            // The combs add to the output, so it has to start at zero. They run side by side; the
            // allpasses then rework the sum one after another, in place.
            std::fill(out, out + count, 0.0f);
            for (Comb& c : combs_[side]) c.Run(in, out, count);
            for (Allpass& a : passes_[side]) a.Run(out, count);
        }
    }

private:
    struct Comb {
        Comb(std::size_t n, float fb, float d) : buf(n, 0.0f), feedback(fb), damp(d) {}
        // A delay line whose output returns through a small lowpass, so high tones die sooner at
        // each round. The delayed sample is read before its slot is overwritten, which makes the
        // delay exactly the buffer size.
        void Run(const float* in, float* acc, std::size_t count) {
            float* data = buf.data();
            const std::size_t size = buf.size();
            std::size_t i0 = idx;
            float st = store;
            for (std::size_t i = 0; i < count; ++i) {
                float y = data[i0];
                st = y * (1 - damp) + st * damp;
                data[i0] = in[i] + st * feedback;
                if (++i0 == size) i0 = 0;
                acc[i] += y;
            }
            idx = i0;
            store = st;
        }
        Buffer buf;
        std::size_t idx = 0;
        float store = 0;
        float feedback, damp;
    };
    struct Allpass {
        explicit Allpass(std::size_t n) : buf(n, 0.0f) {}
        // Spreads echoes in time without favouring a pitch. The read and write order is the same
        // as in Comb, but the result replaces the input.
        void Run(float* io, std::size_t count) {
            float* data = buf.data();
            const std::size_t size = buf.size();
            std::size_t i0 = idx;
            for (std::size_t i = 0; i < count; ++i) {
                float b = data[i0];
                data[i0] = io[i] + b * 0.5f;
                if (++i0 == size) i0 = 0;
                io[i] = b - io[i];
            }
            idx = i0;
        }
        Buffer buf;
        std::size_t idx = 0;
    };
    // Index 0 is left, 1 is right.
    std::vector<Comb> combs_[2];
    std::vector<Allpass> passes_[2];
};

struct MasterSettings {
    double room = 0.8;
    double damp = 0.5;
    double wet = 3.0;  // the reverb's own output is small
    double lowpassHz = 9000;
    // Level of the loudest sample of either side after mastering.
    double peakDb = -9.0;
};

// Reverb and filters are first run over the end of the loop, then over the
// whole of it: their state at the start is then the state the end leaves, and
// the track repeats without a seam. Eight seconds is long past the reverb's decay.
Pcm MasterLoop(const Stereo& dry, const MasterSettings& m) {
    const std::size_t n = dry.l.size();
    // The reverb and the four filters live through both passes below; creating them anew for the
    // second would bring back the seam.
    Reverb reverb(m.room, m.damp);
    Biquad lowL, lowR, highL, highR;
    lowL.Set(Biquad::Kind::Lowpass, m.lowpassHz, 0.707);
    lowR.Set(Biquad::Kind::Lowpass, m.lowpassHz, 0.707);
    highL.Set(Biquad::Kind::Highpass, 35, 0.707);
    highR.Set(Biquad::Kind::Highpass, 35, 0.707);
    Stereo out;
    out.l.assign(n, 0.0f);
    out.r.assign(n, 0.0f);
    const float wet = static_cast<float>(m.wet);
    // A loop shorter than eight seconds is run through once as a whole.
    const std::size_t prime = std::min(n, ToFrames(8.0));
    float wl[Reverb::kBlock], wr[Reverb::kBlock];
    // The end of the loop once (output dropped), then the whole loop.
    const std::pair<std::size_t, bool> segments[2] = {{n - prime, false}, {0, true}};
    for (auto [from, keep] : segments) {
        for (std::size_t i0 = from; i0 < n; i0 += Reverb::kBlock) {
            // The last block may be shorter than kBlock.
            const std::size_t count = std::min(Reverb::kBlock, n - i0);
            reverb.Run(&dry.l[i0], &dry.r[i0], wl, wr, count);
            for (std::size_t j = 0; j < count; ++j) {
                // Each side has its own pair of filters, as their history belongs to one signal.
                // The dry signal stays at full level, with the reverb added on top.
                float l = highL.Process(lowL.Process(dry.l[i0 + j] + wet * wl[j]));
                float r = highR.Process(lowR.Process(dry.r[i0 + j] + wet * wr[j]));
                if (keep) {
                    out.l[i0 + j] = l;
                    out.r[i0 + j] = r;
                }
            }
        }
    }
    float peak = 0;
    // One peak for both sides, so that levelling does not shift the stereo balance.
    for (std::size_t i = 0; i < n; ++i) peak = std::max({peak, std::fabs(out.l[i]), std::fabs(out.r[i])});
    float g = peak > 0 ? static_cast<float>(DbToGain(m.peakDb) / peak) : 1.0f;
    Pcm pcm;
    pcm.channels = 2;
    pcm.samples.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        // Samples alternate left, right, giving 2 * n values for n frames.
        pcm.samples.push_back(ToInt16(out.l[i] * g));
        pcm.samples.push_back(ToInt16(out.r[i] * g));
    }
    return pcm;
}

// Electric-piano-like FM voice: the bright attack mellows within a beat.
void FmKey(Buffer& b, double freq, double seconds, double velocity) {
    // Unlike AddTone, this replaces the contents of b, so one buffer can serve note after note.
    // Sustained and Pluck do the same.
    std::size_t n = ToFrames(seconds);
    b.assign(n, 0.0f);
    std::size_t na = ToFrames(0.004), nr = ToFrames(0.35);
    // The modulation depth sets the brightness. It starts higher for harder notes and falls
    // towards 0.25, so some colour remains in the tail.
    float index = 2.2f * static_cast<float>(velocity), indexFloor = 0.25f;
    const float indexMul = static_cast<float>(std::exp(-1.0 / (0.22 * kSr)));
    // Two decays that add up to 1 at the start: the fast part gives the strike, the slow part the
    // ringing.
    float fast = 0.6f, slow = 0.4f;
    const float fastMul = static_cast<float>(std::exp(-1.0 / (0.32 * kSr)));
    const float slowMul = static_cast<float>(std::exp(-1.0 / (1.6 * kSr)));
    double phase = 0;
    const double inc = freq / kSr;
    for (std::size_t i = 0; i < n; ++i) {
        phase += inc;
        // One subtraction is enough while freq is below the sample rate, and it keeps the phase in
        // the range that At01 requires.
        if (phase >= 1.0) phase -= 1.0;
        float mod = (index + indexFloor) * kSineTable.At01(phase);
        // The carrier is read at the same pitch as the modulator. mod is in radians, so it is
        // divided by 2 pi for Sin, which takes cycles.
        float s = Sin(phase + mod / (2.0 * kPi));
        b[i] = s * (fast + slow) * RampIn(i, na) * RampOut(i, n, nr);
        index *= indexMul;
        fast *= fastMul;
        slow *= slowMul;
    }
}

// A sustained voice read from a wavetable; attack and release are slow.
void Sustained(Buffer& b, const Wavetable& wave, double freq, double seconds, double attack, double release, double tremoloRate, double phase0) {
    std::size_t n = ToFrames(seconds);
    b.assign(n, 0.0f);
    std::size_t na = ToFrames(attack), nr = ToFrames(release);
    // Brings any starting phase, negative ones too, into 0 to 1. Different starts keep layered
    // voices from lining up.
    double phase = phase0 - std::floor(phase0);
    const double inc = freq / kSr;
    float trem = 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        phase += inc;
        if (phase >= 1.0) phase -= 1.0;
        // A slow change of level between 0.88 and 1, renewed only each 32 frames. A rate of 0
        // holds it constant.
        if (i % 32 == 0) trem = 1.0f - 0.12f * (0.5f + 0.5f * Sin(tremoloRate * static_cast<double>(i) / kSr + phase0));
        b[i] = wave.At01(phase) * trem * RampIn(i, na) * RampOut(i, n, nr);
    }
}

// Plucked string (Karplus-Strong) with an allpass for exact tuning.
void Pluck(Buffer& out, double freq, double seconds, double t60, double brightness, double pluckPos, uint64_t seed) {
    // The loop time must equal one period, which is rarely whole. The line holds the whole part,
    // the averaging adds half a frame, and the allpass supplies the rest. At 100 Hz the period is
    // 441, so delay = 440, frac = 0.5 and c = 1/3. Taking off 0.6 before rounding down keeps frac
    // between 0.1 and 1.1, away from 0, where c would near 1.
    const double period = kSr / freq;
    const std::size_t delay = static_cast<std::size_t>(std::floor(period - 0.6));
    const double frac = period - 0.5 - static_cast<double>(delay);
    const double c = (1.0 - frac) / (1.0 + frac);
    // Loss per round, chosen to give -60 dB after t60 seconds, that is t60 * freq rounds. At 100
    // Hz and 3 s it is 0.977 for each of 300 rounds. The averaging shortens high harmonics
    // further.
    const double loss = std::pow(10.0, -3.0 / (t60 * freq));

    Buffer line(delay);
    Rng rng(seed);
    float lp = 0;
    const float a = static_cast<float>(std::clamp(brightness, 0.05, 1.0));
    for (float& s : line) {
        // A one-pole lowpass over the noise: a smaller a gives a duller string.
        lp += a * (rng.Bipolar() - lp);
        s = lp;
    }
    // Plucking away from the end removes the harmonics with a node there.
    std::size_t shift = std::max<std::size_t>(1, static_cast<std::size_t>(pluckPos * static_cast<double>(delay)));
    Buffer shaped(line);
    // Subtracts from the unshaped line, not from values already changed. With delay = 440 and
    // pluckPos = 0.18 the shift is 79.
    for (std::size_t i = shift; i < delay; ++i) shaped[i] = line[i] - line[i - shift];
    // A constant offset would circulate in the string like a tone, so it is taken out before the
    // start.
    double mean = 0;
    for (float s : shaped) mean += s;
    mean /= static_cast<double>(delay);
    float peak = 0;
    for (float& s : shaped) { s -= static_cast<float>(mean); peak = std::max(peak, std::fabs(s)); }
    // Equal peaks make the loudness independent of the seed and the brightness.
    if (peak > 0) for (float& s : shaped) s /= peak;
    line = std::move(shaped);

    std::size_t n = ToFrames(seconds);
    out.assign(n, 0.0f);
    std::size_t na = ToFrames(0.002), nr = ToFrames(0.12);
    std::size_t idx = 0;
    double last = 0, apX = 0, apY = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double x = line[idx];
        // The mean of two neighbouring samples damps high tones more than low ones, which gives
        // the string its natural fading.
        double avg = 0.5 * (x + last) * loss;
        last = x;
        double y = c * avg + apX - c * apY;
        apX = avg;
        apY = y;
        // The filtered value goes back into the slot just read and is heard again one period
        // later; the output takes the value as read.
        line[idx] = static_cast<float>(y);
        if (++idx == delay) idx = 0;
        out[i] = static_cast<float>(x) * RampIn(i, na) * RampOut(i, n, nr);
    }
}

// Renders note after note into one scratch voice and pans it into the mix, then folds and masters.
// Bars 8 to 15 repeat the chords with other patterns and a melody.
Pcm MusicDrift() {
    // Track 1: D major pentatonic arpeggios over a soft pad, 80 bpm, 16 bars of 4/4.
    constexpr std::size_t kBeat = 33075;  // 0.75 s
    constexpr int kBars = 16;
    // 33075 * 4 * 16 = 2116800 frames, 48 s.
    const std::size_t loop = kBeat * 4 * kBars;
    const double beatSec = static_cast<double>(kBeat) / kSr;

    // MIDI notes: bass for beats one and three, pad for the held voices, arp as the set from which
    // the patterns pick by index.
    struct Chord { int bass[2]; int pad[4]; int arp[6]; };
    const Chord chords[4] = {
        {{50, 45}, {50, 57, 64, 66}, {62, 66, 69, 71, 74, 76}},  // D add9
        {{47, 54}, {47, 54, 57, 62}, {59, 62, 66, 69, 71, 74}},  // Bm7
        {{43, 50}, {55, 59, 62, 66}, {59, 62, 66, 69, 71, 74}},  // Gmaj9
        {{45, 52}, {52, 57, 59, 64}, {64, 69, 71, 76, 78, 81}},  // A sus2
    };
    const int patterns[4][8] = {
        {0, 2, 4, 2, 3, 5, 4, 2},
        {1, 3, 5, 3, 4, 2, 3, 1},
        {0, 3, 5, 4, 2, 4, 5, 3},
        {1, 4, 5, 3, 4, 2, 1, 2},
    };

    Stereo mix;
    mix.Grow(loop + ToFrames(12.0));  // room for the tails that fold back
    Buffer v;  // one scratch voice, reused: fresh pages per note cost more than the synthesis
    Rng rng(1001);
    const Wavetable padWave({{1, 1, 1}, {2, 0.32, 1}, {3, 0.14, 1}, {4, 0.07, 1}, {5, 0.03, 1}});
    const Wavetable bassWave({{1, 1, 1}, {2, 0.3, 1}, {3, 0.1, 1}});

    for (int bar = 0; bar < kBars; ++bar) {
        // Each chord lasts two bars and the four repeat after eight: bar 5 has chord 2, bar 8 is
        // back at 0.
        const Chord& ch = chords[(bar / 2) % 4];
        const bool second = bar >= 8;
        const std::size_t barStart = kBeat * 4 * static_cast<std::size_t>(bar);

        // Arpeggio, eighth notes, alternating a little left and right.
        const int* pat = patterns[(second ? 2 : 0) + bar % 2];
        for (int e = 0; e < 8; ++e) {
            int note = ch.arp[pat[e]];
            if (second && e == 6 && bar % 2 == 1) note += 12;  // a lift in the second half
            double vel = (e % 4 == 0 ? 1.0 : e % 2 == 0 ? 0.8 : 0.62) * rng.Range(0.92, 1.05);
            // The jitter of up to 6 ms only delays notes, so none falls before its bar. kBeat / 2
            // drops half a frame, but counting from barStart keeps this from adding up over the
            // bars.
            std::size_t at = barStart + kBeat / 2 * static_cast<std::size_t>(e) + ToFrames(rng.Range(0.0, 0.006));
            // Notes last 2.1 s but follow each 0.375 s, so they ring into one another.
            FmKey(v, MidiToHz(note), 2.1, vel);
            AddPanned(mix, at, v, e % 2 == 0 ? -0.35 : 0.35, 0.24 * vel);
        }

        // Bass: root on beat one, fifth below on beat three.
        for (int h = 0; h < 2; ++h) {
            // Slightly longer than the two beats up to the next bass note, so the release overlaps
            // its start.
            Sustained(v, bassWave, MidiToHz(ch.bass[h]), 2 * beatSec + 0.1, 0.02, 0.35, 0.0, 0.0);
            // let the note die away like a soft plucked bass
            float env = 1.0f;
            const float mul = static_cast<float>(std::exp(-1.0 / (1.0 * kSr)));
            for (float& s : v) { s *= env; env *= mul; }
            AddPanned(mix, barStart + 2 * kBeat * static_cast<std::size_t>(h), v, 0.0, 0.18);
        }

        // Pad: one chord per two bars, voices spread across the stereo field.
        if (bar % 2 == 0) {
            // Each note sounds twice, tuned a little up and a little down and placed on opposite
            // sides. At 220 Hz the pair beats about once a second, which gives width and slow
            // movement.
            for (int k = 0; k < 4; ++k) {
                double f = MidiToHz(ch.pad[k]);
                // 7.8 s for a chord that lasts 6 s: the release of one chord crosses the attack of
                // the next.
                double len = 8 * beatSec + 1.8;
                Sustained(v, padWave, f * 1.0023, len, 1.4, 2.0, 0.17 + 0.03 * k, 0.1 * k);
                AddPanned(mix, barStart, v, -0.6 + 0.15 * k, 0.032);
                Sustained(v, padWave, f / 1.0023, len, 1.4, 2.0, 0.21 + 0.02 * k, 0.37 + 0.1 * k);
                AddPanned(mix, barStart, v, 0.6 - 0.15 * k, 0.032);
            }
        }
    }

    // Second half: a slow bell-like melody in half notes.
    const int melody[16] = {81, 78, 76, 78, 74, 71, 74, 78, 83, 81, 78, 74, 76, 76, 69, 71};
    // In beats. The entry 0 has no note of its own: the 4-beat note before it fills that slot.
    const double melodyLen[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 0, 2, 2};
    for (int k = 0; k < 16; ++k) {
        if (melodyLen[k] == 0) continue;
        std::size_t at = kBeat * 4 * 8 + kBeat * 2 * static_cast<std::size_t>(k);
        // The buffer has to be cleared here, since AddTone adds to it and would otherwise sound on
        // top of the last voice.
        v.assign(ToFrames(melodyLen[k] * beatSec + 2.0), 0.0f);
        Tone t;
        t.freq = MidiToHz(melody[k]);
        t.attack = 0.01; t.decay = 0.9; t.length = melodyLen[k] * beatSec + 2.0; t.release = 0.8;
        t.vibratoRate = 4.8; t.vibratoDepth = 0.05; t.vibratoDelay = 0.3;
        t.partials = {{1, 1, 1}, {2, 0.2, 0.6}, {3, 0.06, 0.4}, {1.002, 0.5, 1.1}};
        AddTone(v, t);
        AddPanned(mix, at, v, 0.15, 0.16);
    }

    // Comes before mastering, because MasterLoop takes the length of the mix as the length of the
    // loop.
    FoldLoop(mix, loop);
    MasterSettings m;
    m.room = 0.82; m.damp = 0.5; m.wet = 2.6; m.lowpassHz = 8000; m.peakDb = -9.0;
    return MasterLoop(mix, m);
}

// Same procedure as MusicDrift, but most voices are plucked strings, and there is one chord per
// bar.
Pcm MusicHarbor() {
    // Track 2: harp-like plucked strings in F major, 60 bpm, 16 bars of 3/4.
    constexpr std::size_t kBeat = 44100;  // 1 s
    constexpr int kBars = 16;
    // 44100 * 3 * 16 = 2116800 frames, 48 s.
    const std::size_t loop = kBeat * 3 * kBars;
    const double beatSec = static_cast<double>(kBeat) / kSr;

    struct Chord { int bass; int arp[5]; };
    const Chord chords[kBars] = {
        {41, {53, 60, 65, 69, 72}},  // F
        {40, {55, 60, 64, 67, 72}},  // C/E
        {38, {57, 62, 65, 69, 74}},  // Dm
        {45, {57, 60, 64, 69, 72}},  // Am
        {46, {58, 62, 65, 70, 74}},  // Bb
        {45, {57, 60, 65, 69, 72}},  // F/A
        {43, {55, 58, 62, 65, 70}},  // Gm7
        {48, {55, 60, 64, 67, 70}},  // C7
        {41, {53, 60, 65, 69, 72}},  // F
        {45, {57, 60, 64, 69, 72}},  // Am
        {38, {57, 62, 65, 69, 74}},  // Dm
        {46, {58, 62, 65, 70, 74}},  // Bb
        {43, {55, 58, 62, 67, 70}},  // Gm
        {48, {58, 62, 65, 70, 74}},  // Bb/C
        {48, {55, 60, 65, 67, 72}},  // Csus4
        {48, {55, 60, 64, 67, 72}},  // C
    };
    const int patterns[2][6] = {{1, 2, 3, 4, 3, 2}, {0, 2, 4, 3, 1, 2}};

    // bar and beat count from 0, beats is the length, and note is written an octave below what is
    // played.
    struct Note { int bar; double beat; int note; double beats; };
    const Note melody[] = {
        {0, 0, 72, 2}, {0, 2, 69, 1}, {1, 0, 67, 3}, {2, 0, 65, 2}, {2, 2, 69, 1}, {3, 0, 64, 3},
        {4, 0, 62, 1}, {4, 1, 65, 1}, {4, 2, 70, 1}, {5, 0, 69, 3}, {6, 0, 67, 2}, {6, 2, 65, 1},
        {7, 0, 64, 2}, {7, 2, 67, 1},
        {8, 0, 72, 2}, {8, 2, 74, 1}, {9, 0, 76, 2}, {9, 2, 72, 1}, {10, 0, 74, 3},
        {11, 0, 70, 1}, {11, 1, 74, 1}, {11, 2, 77, 1}, {12, 0, 74, 2}, {12, 2, 70, 1},
        {13, 0, 72, 3}, {14, 0, 67, 2}, {14, 2, 65, 1}, {15, 0, 64, 2}, {15, 2, 67, 1},
    };

    Stereo mix;
    mix.Grow(loop + ToFrames(12.0));  // room for the tails that fold back
    Buffer v;  // one scratch voice, reused: fresh pages per note cost more than the synthesis
    Rng rng(2002);
    // Raised for each pluck, so no two strings start from the same noise. An added or removed
    // pluck changes the seeds of those after it.
    uint64_t seed = 5000;
    const Wavetable padWave({{1, 1, 1}, {2, 0.18, 1}, {3, 0.05, 1}});

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& ch = chords[bar];
        const std::size_t barStart = kBeat * 3 * static_cast<std::size_t>(bar);
        const int* pat = patterns[bar >= 8 ? 1 : 0];

        Pluck(v, MidiToHz(ch.bass), 3.4, 3.2, 0.35, 0.3, seed++);
        AddPanned(mix, barStart, v, 0.0, 0.5);
        if (bar % 4 == 3) {  // a soft second bass note to close each phrase
            // Seven semitones, a fifth, above the bass, on the third beat of bars 3, 7, 11 and 15.
            Pluck(v, MidiToHz(ch.bass + 7), 1.8, 2.2, 0.3, 0.3, seed++);
            AddPanned(mix, barStart + 2 * kBeat, v, 0.0, 0.32);
        }

        for (int e = 0; e < 6; ++e) {
            int note = ch.arp[pat[e]];
            double vel = (e == 0 ? 1.0 : e % 2 == 0 ? 0.78 : 0.66) * rng.Range(0.9, 1.05);
            std::size_t at = barStart + kBeat / 2 * static_cast<std::size_t>(e) + ToFrames(rng.Range(0.004, 0.018));
            // Louder notes are also brighter, as on a real string: brightness is 0.45 at a
            // velocity of 1.
            Pluck(v, MidiToHz(note), 3.0, 2.6, 0.3 + 0.15 * vel, 0.18, seed++);
            AddPanned(mix, at, v, -0.3 + 0.08 * (e % 3), 0.3 * vel);
        }

        // Barely-there strings under each bar, for warmth.
        for (int k = 0; k < 3; ++k) {
            // Takes the middle three notes of the chord's arpeggio set, spread from left over
            // centre to right.
            double f = MidiToHz(ch.arp[k + 1]);
            Sustained(v, padWave, f, 3 * beatSec + 1.6, 1.2, 1.6, 0.15 + 0.04 * k, 0.3 * k);
            AddPanned(mix, barStart, v, -0.5 + 0.5 * k, 0.03);
        }
    }

    for (const Note& n : melody) {
        std::size_t at = kBeat * 3 * static_cast<std::size_t>(n.bar) + static_cast<std::size_t>(n.beat * static_cast<double>(kBeat));
        double len = n.beats * beatSec + 2.5;
        // Brighter and plucked nearer the end than the accompaniment, so the tune stands out; the
        // 2.5 s added to len let it ring.
        Pluck(v, MidiToHz(n.note + 12), len, 3.0, 0.7, 0.12, seed++);
        AddPanned(mix, at, v, 0.3, 0.36);
    }

    FoldLoop(mix, loop);
    MasterSettings m;
    m.room = 0.88; m.damp = 0.62; m.wet = 3.2; m.lowpassHz = 7000; m.peakDb = -9.0;
    return MasterLoop(mix, m);
}

// Indexed by the number of the Effect, so the list has to keep the order of the enumerators.
constexpr std::string_view kEffectNames[kEffectCount] = {
#define ORV_SOUND_EFFECT(name) #name,
#include "shell/audio/SoundEffects.def"
#undef ORV_SOUND_EFFECT
};

// Throws for a number outside the list, before it is used as an index or in a switch.
int CheckedEffect(Effect effect) {
    int id = static_cast<int>(effect);
    if (id < 0 || id >= kEffectCount) throw std::out_of_range("no sound effect with id " + std::to_string(id));
    return id;
}

// Low byte first, as WAV requires: 0x1234 is written as 34 12. Higher bits of v are dropped.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
// Takes exactly four characters, without the closing zero; hence the space in "fmt ".
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

// The view points to a string literal, so it stays valid for the whole run.
std::string_view EffectName(Effect effect) { return kEffectNames[CheckedEffect(effect)]; }

std::string EffectFileName(Effect effect) { return "sfx_" + std::string(EffectName(effect)) + ".wav"; }

// Tracks count from 1, as in SynthesizeMusic: 2 gives music_2.ogg.
std::string MusicFileName(int track) {
    if (track < 1 || track > kMusicTrackCount) throw std::out_of_range("no music track " + std::to_string(track));
    return "music_" + std::to_string(track) + ".ogg";
}

// The id is checked first, so an invalid one throws instead of falling through the switch to an
// empty result.
Pcm SynthesizeEffect(Effect effect) {
    Buffer b;
    switch (static_cast<Effect>(CheckedEffect(effect))) {
    case Effect::Click1: b = ClickMain(); break;
    case Effect::Click2: b = ClickSecondary(); break;
    case Effect::Click3: b = ClickView(); break;
    case Effect::Click4: b = ClickClose(); break;
    case Effect::Trash: b = Trash(); break;
    case Effect::Hint: b = HintChime(); break;
    case Effect::Hint2: b = HintSparkle(); break;
    case Effect::Succes: b = Success(); break;
    case Effect::CubeError: b = ErrorBuzz(); break;
    case Effect::CubeSelect: b = Blip(660, 990, 0.07); break;
    case Effect::CubeDeselect: b = Blip(990, 620, 0.06); break;
    // Drawing sweeps noise and tone upwards; removing, below, sweeps both down.
    case Effect::CubeDrawLine: b = Swish(700, 3500, 0.24, 520, 1040, 0.12, 41); break;
    case Effect::CubeRemoveLine: b = Swish(3200, 500, 0.22, 900, 420, 0.1, 42); break;
    case Effect::LevelWon: b = Fanfare(); break;
    case Effect::LevelLost: b = LosePhrase(); break;
    case Effect::BestTimeOver: b = WarningTick(); break;
    }
    return MonoPcm(b);
}

Pcm SynthesizeMusic(int track) {
    switch (track) {
    case 1: return MusicDrift();
    case 2: return MusicHarbor();
    default: throw std::out_of_range("no music track " + std::to_string(track));
    }
}

// Writes a 44-byte header, then the samples in the order in which Pcm holds them.
std::vector<uint8_t> EncodeWav(const Pcm& pcm) {
    if (pcm.channels < 1 || pcm.sampleRate < 1) throw std::invalid_argument("PCM without channels or rate");
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    const uint32_t channels = static_cast<uint32_t>(pcm.channels);
    const uint32_t rate = static_cast<uint32_t>(pcm.sampleRate);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts the bytes after this field, the file size minus 8. For 1000 samples, dataBytes is
    // 2000, this is 2036 and the file has 2044 bytes.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second: 176400 for stereo at 44100 Hz. The next field is the size of one frame, 4
    // bytes for stereo.
    PutU32(out, rate * channels * 2);
    PutU16(out, channels * 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    // The cast keeps the bits of negative samples, so -1 is written as FF FF.
    for (int16_t s : pcm.samples) PutU16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace orv::soundgen
