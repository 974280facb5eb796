// SPDX-License-Identifier: MIT
#include "platform/ui/PictureDiskCache.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/PixelRuns.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Turns finished rasters into checked files in the background and reads them back on request.
// Store copies the pixels into a queue; one writer thread, started by the first Store, packs each
// job, writes it and trims the folder. Load reads on the caller's thread and hands back pixels
// only after header, length and checksum agree. Both share one State, whose mutex is released
// while files are packed, written and read but held while Trim runs.
constexpr char kMagic[8] = {'O', 'R', 'V', 'P', 'X', '1', 0, 0};

// Written to disk as it lies in memory: 56 bytes, in the machine's own byte order. The reserved
// field fills up the 32-bit fields so that no padding falls before packedWords. A new layout needs
// a new kMagic, or old files would be read into the wrong fields.
struct Header {
    char magic[8];
    uint64_t content;
    int32_t w, h;    // the size asked for (the key)
    int32_t rw, rh;  // the raster's own (the rasteriser may round up a pixel)
    uint32_t tint, reserved;
    uint64_t packedWords;
    uint64_t checksum;
};

// Taken over the unpacked pixels, so it catches a wrong unpacking as well as damaged bytes. The
// shift brings high bits back down, since multiplying only carries upwards.
uint64_t Checksum(const uint32_t* px, size_t n) {
    uint64_t h = 0x9e3779b97f4a7c15ULL ^ n;
    for (size_t i = 0; i < n; ++i) {
        h ^= px[i];
        h *= 0x100000001b3ULL;
        h ^= h >> 29;
    }
    return h;
}

std::vector<uint32_t> Pack(const uint32_t* px, size_t n) { return PackPixelRuns(px, n); }
bool Unpack(const uint32_t* in, size_t words, uint32_t* px, size_t n) { return UnpackPixelRuns(in, words, px, n); }

struct Job {
    uint64_t content;
    uint32_t tint;
    int w, h, rw, rh;
    std::vector<uint32_t> px;
};

// The writing flag covers the job taken off the queue but not yet finished. The destructor joins
// the writer before the members it uses go away, and the writer returns only once jobs is empty.
struct State {
    std::mutex m;
    std::condition_variable cv, idle;
    std::string dir;
    size_t maxBytes = PictureDiskCache::kDefaultBytes;
    size_t bytes = 0;        // on disk, as last counted and written since
    bool counted = false;
    std::deque<Job> jobs;
    bool writing = false;
    bool stop = false;
    std::thread writer;
    std::atomic<uint64_t> hits{0}, writes{0}, tmp{0};
    // What waits is still written: the next run reads it.
    ~State() {
        {
            std::lock_guard<std::mutex> lock(m);
            stop = true;
        }
        cv.notify_all();
        if (writer.joinable()) writer.join();
    }
};
State& S() {
    static State s;
    return s;
}

// Content 1f at 64x32 with tint ffffff gives 000000000000001f-64x32-ffffff.px. Trim counts only
// files with this extension.
std::string NameOf(uint64_t content, int w, int h, uint32_t tint) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%016llx-%dx%d-%06x.px", static_cast<unsigned long long>(content), w, h, tint);
    return buf;
}

// Past the bound, the entries read or written longest ago go (the caller holds the lock).
void Trim(State& s) {
    std::error_code ec;
    if (!s.counted || s.bytes > s.maxBytes) {
        struct File { fs::file_time_type when; size_t size; fs::path path; };
        std::vector<File> files;
        size_t total = 0;
        const auto stale = fs::file_time_type::clock::now() - std::chrono::minutes(10);
        for (auto& e : fs::directory_iterator(s.dir, ec)) {
            std::error_code fe;
            // A run that ended while writing leaves its temporary file.
            if (e.path().filename().string().rfind(".tmp-", 0) == 0 && e.last_write_time(fe) < stale) {
                fs::remove(e.path(), fe);
                continue;
            }
            if (e.path().extension() != ".px") continue;
            size_t size = e.file_size(fe);
            if (fe) continue;
            files.push_back({e.last_write_time(fe), size, e.path()});
            total += size;
        }
        std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.when < b.when; });
        for (const File& f : files) {
            if (total <= s.maxBytes) break;
            // Only a removal that happened lowers the total. With a bound of 100 and files of 50,
            // 40 and 30 from oldest to newest, 120 drops to 70 and the loop stops.
            if (fs::remove(f.path, ec)) total -= f.size;
        }
        s.bytes = total;
        s.counted = true;
    }
}

void Write(State& s, const Job& job, const std::string& dir) {
    std::vector<uint32_t> packed = Pack(job.px.data(), job.px.size());
    Header hd{};
    std::memcpy(hd.magic, kMagic, sizeof kMagic);
    hd.content = job.content;
    hd.w = job.w;
    hd.h = job.h;
    hd.rw = job.rw;
    hd.rh = job.rh;
    hd.tint = job.tint;
    hd.packedWords = packed.size();
    hd.checksum = Checksum(job.px.data(), job.px.size());
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string final = dir + "/" + NameOf(job.content, job.w, job.h, job.tint);
    // The process id and counter keep names apart between processes and jobs. The file lies in the
    // same folder because a rename cannot cross file systems.
    const std::string tmp = dir + "/.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(s.tmp++);
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(&hd), sizeof hd);
        f.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size() * 4));
        f.close();
        // Checked after close, since a full disk may show only when the buffer is flushed.
        if (!f) {
            fs::remove(tmp, ec);
            return;
        }
    }
    // Whole or not at all: a reader never sees a file being written.
    fs::rename(tmp, final, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return;
    }
    ++s.writes;
    std::lock_guard<std::mutex> lock(s.m);
    // Replacing an entry adds its size again, so the count may run high until Trim next recounts
    // the folder.
    s.bytes += sizeof hd + packed.size() * 4;
    Trim(s);
}

void WriterLoop() {
#ifdef __linux__
    // Behind the frames: packing a big picture must not take their cores.
    setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
#endif
    State& s = S();
    std::unique_lock<std::mutex> lock(s.m);
    for (;;) {
        s.cv.wait(lock, [&] { return s.stop || !s.jobs.empty(); });
        // Woken with nothing queued means stop; jobs still waiting at stop are written first.
        if (s.jobs.empty()) return;
        Job job = std::move(s.jobs.front());
        s.jobs.pop_front();
        // Set under the same lock as the pop, so Flush never sees an empty queue while a job is
        // still in hand.
        s.writing = true;
        const std::string dir = s.dir;
        lock.unlock();
        if (!dir.empty()) Write(s, job, dir);
        lock.lock();
        s.writing = false;
        if (s.jobs.empty()) s.idle.notify_all();
    }
}

}  // namespace

void PictureDiskCache::Use(const std::string& dir, size_t maxBytes) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.m);
    s.dir = dir.empty() ? std::string() : dir + "/pictures";
    s.maxBytes = maxBytes;
    s.counted = false;
    // Waiting jobs would otherwise land in the new folder, since the writer reads dir when it
    // takes a job.
    s.jobs.clear();
}

bool PictureDiskCache::On() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.m);
    return !s.dir.empty();
}

const std::string& PictureDiskCache::Dir() { return S().dir; }

uint64_t PictureDiskCache::ContentHash(std::string_view svg) {
    uint64_t h = 0xcbf29ce484222325ULL;
    // Read as unsigned so that bytes above 127 are not sign-extended and a text's key does not
    // depend on the platform's char.
    for (unsigned char c : svg) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h ^ svg.size();
}

RasterPtr PictureDiskCache::Load(uint64_t content, int w, int h, uint32_t tint) {
    State& s = S();
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(s.m);
        dir = s.dir;
    }
    if (dir.empty() || w <= 0 || h <= 0) return nullptr;
    const std::string path = dir + "/" + NameOf(content, w, h, tint);
    std::ifstream f(path, std::ios::binary);
    if (!f) return nullptr;
    auto bad = [&] {
        f.close();
        std::error_code ec;
        fs::remove(path, ec);
        return nullptr;
    };
    Header hd{};
    // The key fields must repeat those asked for, so a renamed file does not pass. For a width of
    // 100, rw may be 1 to 102.
    if (!f.read(reinterpret_cast<char*>(&hd), sizeof hd) || std::memcmp(hd.magic, kMagic, sizeof kMagic) != 0 ||
        hd.content != content || hd.w != w || hd.h != h || hd.tint != tint || hd.rw < 1 || hd.rh < 1 ||
        hd.rw > w + 2 || hd.rh > h + 2)
        return bad();
    const size_t n = static_cast<size_t>(hd.rw) * hd.rh;
    // Checked before the allocation, so a damaged count cannot ask for huge memory: 100 pixels
    // allow at most 202 words.
    if (hd.packedWords == 0 || hd.packedWords > 2 * n + 2) return bad();
    std::vector<uint32_t> packed(hd.packedWords);
    if (!f.read(reinterpret_cast<char*>(packed.data()), static_cast<std::streamsize>(packed.size() * 4)) || f.peek() != EOF)
        return bad();
    auto px = std::make_unique<Raster>(hd.rw, hd.rh);
    if (!Unpack(packed.data(), packed.size(), px->argb.data(), n) || Checksum(px->argb.data(), n) != hd.checksum)
        return bad();
    // Read now: it stays among the last to go.
    ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
    px->Measure();
    ++s.hits;
    return px;
}

void PictureDiskCache::Store(uint64_t content, int w, int h, uint32_t tint, const Raster& px) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.m);
    if (s.dir.empty() || s.stop) return;
    // A queue longer than the bound is not worth keeping up with.
    size_t queued = 0;
    // Counts unpacked bytes without the new picture, so the queue may pass the bound by one
    // picture.
    for (const Job& j : s.jobs) queued += j.px.size() * 4;
    if (queued > s.maxBytes) return;
    // Written aside: the frame that made the picture does not wait for the disk.
    s.jobs.push_back(Job{content, tint, w, h, px.width, px.height, px.argb});
    if (!s.writer.joinable()) s.writer = std::thread(WriterLoop);
    s.cv.notify_one();
}

void PictureDiskCache::Flush() {
    State& s = S();
    std::unique_lock<std::mutex> lock(s.m);
    s.idle.wait(lock, [&] { return s.jobs.empty() && !s.writing; });
}

uint64_t PictureDiskCache::Hits() { return S().hits; }
uint64_t PictureDiskCache::Writes() { return S().writes; }

// An empty result given to Use turns the cache off; otherwise Use appends its own subfolder.
std::string PictureDiskCache::UserCacheDir(const char* xdg, const char* home) {
    if (xdg && *xdg == '/') return std::string(xdg) + "/orvalis";
    if (!home || *home != '/') return "";
    return std::string(home) + "/.cache/orvalis";
}

}  // namespace orv
