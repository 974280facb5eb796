// SPDX-License-Identifier: MIT
#include "platform/services/MusicCache.h"

#ifndef __EMSCRIPTEN__

#include <sys/resource.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Turns Ogg tracks into WAV files that can be streamed, and hands out only those that pass a full
// check. WavFor hashes the Ogg, derives the entry's name from that hash, and returns the path if
// the entry proves valid; otherwise it queues a Job. WorkerLoop takes jobs one by one on its own
// thread, and Make decodes each into a temporary file, renames it and lets Sweep trim the folder.
// Both sides share the State behind S() under its mutex, but hash, check and decode with the mutex
// released. Until Use names a folder, WavFor returns "" and queues nothing. The browser build has
// stubs instead.
constexpr char kMagic[8] = {'O', 'R', 'V', 'M', 'U', 'S', '1', 0};
// RIFF header, "fmt " (16), our own chunk (magic, Ogg hash, checksum), then "data".
// Players skip a chunk they do not know.
constexpr size_t kHeader = 12 + 8 + 16 + 8 + 24 + 8;
// The cap of 512 MiB also keeps the header's 32-bit length fields from overflowing.
constexpr uint64_t kMaxData = 512u << 20;

// Numbers are written and read byte by byte, lowest first, so the file is little-endian on any
// host and the fields need no alignment.
void Put16(unsigned char* p, uint32_t v) { p[0] = v & 0xff; p[1] = (v >> 8) & 0xff; }
void Put32(unsigned char* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xff; }
void Put64(unsigned char* p, uint64_t v) { for (int i = 0; i < 8; ++i) p[i] = (v >> (8 * i)) & 0xff; }
uint32_t Get16(const unsigned char* p) { return p[0] | (p[1] << 8); }
// The top byte is widened to unsigned first: as an int, a value of 0x80 or more shifted by 24
// would reach the sign bit.
uint32_t Get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint64_t Get64(const unsigned char* p) { return Get32(p) | (uint64_t(Get32(p + 4)) << 32); }

// Over 8-byte words, fed in pieces of any length.
class Checksum {
public:
    // The sum does not depend on how the data is cut: 5 bytes and then 3 give the same word as 8
    // at once. Make feeds decoder-sized pieces and Valid feeds 64 KiB blocks, so their results
    // agree only because of this. Whole words are taken straight from the input while nothing is
    // pending; the rest goes through pend_.
    void Add(const unsigned char* p, size_t n) {
        while (n > 0) {
            if (fill_ == 0) {
                while (n >= 8) {
                    Word(Get64(p));
                    p += 8;
                    n -= 8;
                }
                if (n == 0) break;
            }
            pend_[fill_++] = *p++;
            --n;
            if (fill_ == 8) {
                Word(Get64(pend_));
                fill_ = 0;
            }
        }
    }
    // Pads a partial last word with zeros and mixes it in, so call it after the last Add. count_
    // grows by 8 for a padded word too, so the exact length is not covered here; Valid compares
    // the file size for that.
    uint64_t Value() {
        if (fill_) {
            std::memset(pend_ + fill_, 0, 8 - fill_);
            Word(Get64(pend_));
            fill_ = 0;
        }
        return h_ ^ count_;
    }
private:
    void Word(uint64_t w) {
        h_ ^= w;
        h_ *= 0x100000001b3ULL;
        h_ ^= h_ >> 29;
        count_ += 8;
    }
    uint64_t h_ = 0x9e3779b97f4a7c15ULL, count_ = 0;
    unsigned char pend_[8];
    size_t fill_ = 0;
};

// Fills all kHeader (76) bytes, the same for the same arguments, which lets Valid rebuild a header
// and compare it. The RIFF length leaves out its own first 8 bytes: with 176400 bytes of data it
// is 76 - 8 + 176400 = 176468.
void MakeHeader(unsigned char* h, int channels, long rate, uint64_t ogg, uint64_t sum, uint32_t data) {
    std::memset(h, 0, kHeader);
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, static_cast<uint32_t>(kHeader - 8 + data));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, static_cast<uint32_t>(channels));
    Put32(h + 24, static_cast<uint32_t>(rate));
    Put32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    Put16(h + 32, static_cast<uint32_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "orvm", 4);
    Put32(h + 40, 24);
    std::memcpy(h + 44, kMagic, 8);
    Put64(h + 52, ogg);
    Put64(h + 60, sum);
    std::memcpy(h + 68, "data", 4);
    Put32(h + 72, data);
}

// The whole file checked: a player must never get a short or damaged entry.
bool Valid(const std::string& path, uint64_t ogg) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char h[kHeader];
    bool ok = std::fread(h, 1, kHeader, f) == kHeader;
    std::error_code ec;
    const uint64_t size = fs::file_size(path, ec);
    if (ok) {
        const uint32_t channels = Get16(h + 22), rate = Get32(h + 24), data = Get32(h + 72);
        unsigned char want[kHeader];
        // The header is rebuilt from the file's own format, length and checksum but with the hash
        // the caller expects. One memcmp then covers every fixed byte and the Ogg hash, while the
        // values taken from the file are checked by the ranges, the file size and the checksum
        // below.
        MakeHeader(want, static_cast<int>(channels), rate, ogg, Get64(h + 60), data);
        // The channel range must come before the modulo, which would divide by zero for 0
        // channels. The data must hold whole frames: for stereo, a multiple of 4 bytes.
        ok = !ec && channels >= 1 && channels <= 8 && rate >= 8000 && rate <= 192000 && data > 0 &&
             data % (channels * 2) == 0 && size == kHeader + uint64_t(data) && std::memcmp(h, want, kHeader) == 0;
    }
    if (ok) {
        Checksum sum;
        std::vector<unsigned char> buf(1 << 16);
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) sum.Add(buf.data(), n);
        ok = !std::ferror(f) && sum.Value() == Get64(h + 60);
    }
    std::fclose(f);
    return ok;
}

// Each byte is mixed in and the length is added at the end. ok is false when the file cannot be
// opened or a read fails partway, and the result must not be used then; an empty file counts as
// read.
uint64_t HashFile(const std::string& path, bool& ok) {
    uint64_t h = 0xcbf29ce484222325ULL, size = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ok = f != nullptr;
    if (!f) return 0;
    std::vector<unsigned char> buf(1 << 16);
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
        for (size_t i = 0; i < n; ++i) {
            h ^= buf[i];
            h *= 0x100000001b3ULL;
        }
        size += n;
    }
    ok = !std::ferror(f);
    std::fclose(f);
    return h ^ size;
}

std::string StemOf(const std::string& ogg) { return fs::path(ogg).stem().string(); }

// The hash is padded to 16 hex digits, so 0xab gives "-00000000000000ab.wav" after the stem. Sweep
// relies on the last hyphen being the one before the hash.
std::string NameOf(const std::string& stem, uint64_t hash) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "-%016llx.wav", static_cast<unsigned long long>(hash));
    return stem + buf;
}

// One entry per track, kMaxEntries in all, and no temporary file a run left behind.
void Sweep(const std::string& dir, const std::string& keep) {
    const std::string keepName = fs::path(keep).filename().string();
    const std::string stem = keepName.substr(0, keepName.rfind('-') + 1);
    // Another process, or this one's worker, may still be writing a temporary file. Each write
    // renews its time, so only one untouched for ten minutes is taken as left behind.
    const auto stale = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    struct Entry { fs::file_time_type when; fs::path path; };
    std::vector<Entry> others;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) {
        std::error_code fe;
        const std::string name = e.path().filename().string();
        if (name.rfind(".tmp-", 0) == 0) {
            if (e.last_write_time(fe) < stale) fs::remove(e.path(), fe);
            continue;
        }
        if (e.path().extension() != ".wav" || name == keepName) continue;
        if (name.rfind(stem, 0) == 0) fs::remove(e.path(), fe);  // an older build's track
        else others.push_back({e.last_write_time(fe), e.path()});
    }
    std::sort(others.begin(), others.end(), [](const Entry& a, const Entry& b) { return a.when > b.when; });
    // The entry to keep is not in the list but takes one of the places. With kMaxEntries at 2,
    // others[0], the most recently written, stays and the rest from others[1] on go.
    for (size_t i = MusicCache::kMaxEntries - 1; i < others.size(); ++i) fs::remove(others[i].path, ec);
}

// Carries copies of all that Make needs, so a later call to Use does not disturb a decode under
// way.
struct Job {
    std::string ogg, dir, name;
    uint64_t hash;
};

// What WavFor has learned about one Ogg. The hash is taken once and kept until Use clears it, so a
// file replaced in the meantime is not noticed.
struct Known {
    bool hashed = false;
    uint64_t hash = 0;
    std::string wav;  // checked in this run
};

// The mutex guards all members but the atomics, which Make (stop, tmp) and Made (made) use without
// it. The destructor sets stop under the mutex, so the worker cannot miss the wake-up between
// testing its condition and going to sleep, and then joins it; Make looks at stop before each
// piece, so the wait is short.
struct State {
    std::mutex m;
    std::condition_variable cv, idle;
    std::string dir;
    std::map<std::string, Known> known;
    std::deque<Job> jobs;
    std::string busy;  // the Ogg being decoded
    std::set<std::string> failed;  // not tried again in the run (an unwritable folder, a bad file)
    std::atomic<bool> stop{false};
    std::thread worker;
    std::atomic<uint64_t> made{0}, tmp{0};
    ~State() {
        {
            std::lock_guard<std::mutex> lock(m);
            stop = true;
            jobs.clear();
        }
        cv.notify_all();
        if (worker.joinable()) worker.join();
    }
};
State& S() {
    static State s;
    return s;
}

bool Make(State& s, const Job& job) {
    OggVorbis_File vf;
    if (ov_fopen(job.ogg.c_str(), &vf) != 0) return false;
    const vorbis_info* vi = ov_info(&vf, -1);
    const int channels = vi ? vi->channels : 0;
    const long rate = vi ? vi->rate : 0;
    if (channels < 1 || channels > 8 || rate < 8000 || rate > 192000) {
        ov_clear(&vf);
        return false;
    }
    std::error_code ec;
    fs::create_directories(job.dir, ec);
    // The process id and a counter keep the name apart from those of other running copies and of
    // earlier jobs.
    const std::string tmp = job.dir + "/.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(s.tmp++);
    std::FILE* out = std::fopen(tmp.c_str(), "wb");
    bool ok = out != nullptr;
    unsigned char h[kHeader];
    // Holds the place of the real header: length and checksum are known only after the last
    // sample, when it is written again from the start of the file.
    MakeHeader(h, channels, rate, job.hash, 0, 0);
    ok = ok && std::fwrite(h, 1, kHeader, out) == kHeader;
    Checksum sum;
    uint64_t data = 0;
    std::vector<char> buf(1 << 16);
    while (ok && !s.stop) {
        int link = 0;
        // The arguments ask for little-endian, 16-bit, signed samples, which is what the header
        // declares. link receives the index of the stream the piece came from, so its format can
        // be compared with the first one.
        const long n = ov_read(&vf, buf.data(), static_cast<int>(buf.size()), 0, 2, 1, &link);
        if (n == 0) break;
        const vorbis_info* li = ov_info(&vf, link);
        // A damaged stream, or a chained one whose format changes, is not made.
        if (n < 0 || !li || li->channels != channels || li->rate != rate) {
            ok = false;
            break;
        }
        sum.Add(reinterpret_cast<unsigned char*>(buf.data()), static_cast<size_t>(n));
        data += static_cast<uint64_t>(n);
        ok = data <= kMaxData && std::fwrite(buf.data(), 1, static_cast<size_t>(n), out) == static_cast<size_t>(n);
    }
    ov_clear(&vf);
    // A decode cut short by stop ends here as a failure, so its partial file is removed and never
    // renamed.
    ok = ok && !s.stop && data > 0;
    if (ok) {
        MakeHeader(h, channels, rate, job.hash, sum.Value(), static_cast<uint32_t>(data));
        ok = std::fseek(out, 0, SEEK_SET) == 0 && std::fwrite(h, 1, kHeader, out) == kHeader;
    }
    // Buffered data may reach the disk only at the close, so a full disk can show up here first.
    if (out && std::fclose(out) != 0) ok = false;
    // Whole or not at all: a reader never sees a file being written.
    const std::string final = job.dir + "/" + job.name;
    // The temporary file lies in the same folder, so the rename stays on one file system. It also
    // sets ec afresh, clearing what create_directories may have left there.
    if (ok) fs::rename(tmp, final, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    Sweep(job.dir, final);
    return true;
}

void WorkerLoop() {
#ifdef __linux__
    // Only spare time: decoding must not take the frames' cores.
    setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
#endif
    State& s = S();
    std::unique_lock<std::mutex> lock(s.m);
    for (;;) {
        // stop is tested before the queue, so at exit waiting jobs are dropped.
        s.cv.wait(lock, [&] { return s.stop || !s.jobs.empty(); });
        if (s.stop) return;
        Job job = std::move(s.jobs.front());
        s.jobs.pop_front();
        // Set before the mutex is released: the job has left the queue, and busy is how WavFor and
        // Flush still see it.
        s.busy = job.ogg;
        lock.unlock();
        const bool made = Make(s, job);
        lock.lock();
        if (made) ++s.made;
        else s.failed.insert(job.ogg);
        s.busy.clear();
        if (s.jobs.empty()) s.idle.notify_all();
    }
}

}  // namespace

// Everything learned belongs to the old folder and is forgotten, and failed tracks get another
// try. A decode under way still finishes into the folder it was started for.
void MusicCache::Use(const std::string& dir) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.m);
    s.dir = dir.empty() ? std::string() : dir + "/music";
    s.known.clear();
    s.failed.clear();
    s.jobs.clear();
}

bool MusicCache::On() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.m);
    return !s.dir.empty();
}

std::string MusicCache::Dir() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.m);
    return s.dir;
}

// Takes the mutex twice: first to copy the folder and what is known, then to store the result and
// queue a job. The file work between them runs unlocked, as reading a whole track would otherwise
// hold up the worker and other callers.
std::string MusicCache::WavFor(const std::string& ogg) {
    State& s = S();
    std::string dir;
    Known k;
    {
        std::lock_guard<std::mutex> lock(s.m);
        if (s.dir.empty()) return "";
        dir = s.dir;
        k = s.known[ogg];
    }
    if (!k.hashed) {
        bool ok = false;
        k.hash = HashFile(ogg, ok);
        // Nothing is recorded, so the next call tries to read the Ogg again.
        if (!ok) return "";
        k.hashed = true;
    }
    const std::string name = NameOf(StemOf(ogg), k.hash);
    const std::string path = dir + "/" + name;
    std::error_code ec;
    // An entry that passed the full check in this run only has to exist still; one deleted since
    // is made again.
    const bool checked = k.wav == path && fs::exists(path, ec);
    if (!checked) {
        k.wav.clear();
        if (fs::exists(path, ec)) {
            if (Valid(path, k.hash)) {
                k.wav = path;
                Sweep(dir, path);
            } else {
                fs::remove(path, ec);
            }
        }
    }
    std::lock_guard<std::mutex> lock(s.m);
    // Use chose another folder during the file work, so neither the path nor the hash may be
    // stored.
    if (s.dir != dir) return "";
    s.known[ogg] = k;
    if (!k.wav.empty()) return k.wav;
    // A track already waiting or being decoded is not queued twice, however often it is asked for.
    const bool queued = s.busy == ogg || std::any_of(s.jobs.begin(), s.jobs.end(), [&](const Job& j) { return j.ogg == ogg; });
    if (!queued && !s.stop && !s.failed.count(ogg)) {
        s.jobs.push_back(Job{ogg, dir, name, k.hash});
        // The thread starts with the first job and then serves the whole run, so a run that finds
        // its tracks ready has none.
        if (!s.worker.joinable()) s.worker = std::thread(WorkerLoop);
        s.cv.notify_one();
    }
    return "";
}

void MusicCache::Flush() {
    State& s = S();
    std::unique_lock<std::mutex> lock(s.m);
    // Both conditions are needed: the queue is already empty while its last job is being decoded.
    s.idle.wait(lock, [&] { return s.jobs.empty() && s.busy.empty(); });
}

uint64_t MusicCache::Made() { return S().made; }

}  // namespace orv

#else  // The browser's page makes WAV music itself.

namespace orv {
// These answer as the cache above does while it is off.
void MusicCache::Use(const std::string&) {}
bool MusicCache::On() { return false; }
std::string MusicCache::Dir() { return ""; }
std::string MusicCache::WavFor(const std::string&) { return ""; }
void MusicCache::Flush() {}
uint64_t MusicCache::Made() { return 0; }
}  // namespace orv

#endif
