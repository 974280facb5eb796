// SPDX-License-Identifier: MIT
// Start-up of the app: from process start to the first rendered frame of the main menu
// (headless, sounds and music included), and the resident memory of the window back end
// at the menu. The process figures come from child processes of this program that start
// the app the way orvalis does and report back through a pipe.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/backend/sdl/Window.h"
#include "platform/services/Ads.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/ui/Sprite.h"
#include "shell/AppScenes.h"

extern char** environ;

using namespace orv;

namespace {

namespace fs = std::filesystem;

std::string TempDataDir() {
    fs::path p = fs::temp_directory_path() / ("orvalis-bench-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p.string();
}

void Prepare() {
    Log::SetQuiet(true);
    Files::SetDataDir(TempDataDir());
    Files::SetAssetDir(ORVALIS_ASSET_DIR_BUILD);
}

// What orvalis --headless does before its first frame: an engine, the scenes, the menu.
void FirstFrame() {
    HeadlessApp app;
    RegisterShellScenes();
    app.engine().LoadSceneNow("MainScene");
    app.Step();
    app.engine().RenderNow();
}

long PeakRssKb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void Report(const std::string& s) {
    const char* fd = std::getenv("ORVALIS_PROBE_FD");
    std::string line = s + "\n";
    if (fd) (void)!::write(std::atoi(fd), line.data(), line.size());
}

// Child side: started with ORVALIS_PROBE set, does one thing and exits.
void Probe(benchmark::State& state) {
    std::string what = std::getenv("ORVALIS_PROBE");
    Prepare();
    if (what == "headless") {
        FirstFrame();
        Report("frame");
    } else {
        ads::MobileAds::SetMode(ads::Mode::Instant);
        WindowOptions o;
        o.runSeconds = 2.0;
        o.start = [] {
            RegisterShellScenes();
            Engine::Current()->LoadSceneNow("MainScene");
        };
        RunWindow(o);
        Report(std::to_string(PeakRssKb()));
    }
    std::_Exit(0);
    for (auto _ : state) {}
}

const int g_probe = [] {
    if (std::getenv("ORVALIS_PROBE")) benchmark::RegisterBenchmark("Probe", Probe)->Iterations(1);
    return 0;
}();

// Starts this program again as a probe and returns its first line and the time to it.
std::string RunProbe(const char* what, double* seconds) {
    int fds[2];
    if (::pipe(fds) != 0) return "";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string("ORVALIS_PROBE=") + what);
    env.push_back("ORVALIS_PROBE_FD=" + std::to_string(fds[1]));
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) env.push_back("SDL_VIDEODRIVER=offscreen");
    if (!std::getenv("SDL_AUDIODRIVER")) env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--benchmark_filter=^Probe/";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    auto t0 = std::chrono::steady_clock::now();
    // The child's own benchmark report would mix into ours.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (rc != 0) return "";
    ::close(fds[1]);
    std::string out;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') out += c;
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

// Spawn to the first drawn frame of the menu: exec, loading, static set-up, scene, sounds, drawing.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        double s = 0;
        std::string r = RunProbe("headless", &s);
        if (r != "frame") {
            state.SkipWithError("the probe did not report a frame");
            break;
        }
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_ProcessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same inside one process, from a new engine to the first drawn frame (pictures and
// sounds loaded anew: the caches belong to the engine's renderer and audio device).
void BM_EngineToFirstFrame(benchmark::State& state) {
    Prepare();
    for (auto _ : state) FirstFrame();
}
BENCHMARK(BM_EngineToFirstFrame)->Unit(benchmark::kMillisecond);

// A second visit of the menu in a running app: the scene alone.
void BM_MenuSceneLoad(benchmark::State& state) {
    Prepare();
    HeadlessApp app;
    RegisterShellScenes();
    app.engine().LoadSceneNow("MainScene");
    app.Step();
    for (auto _ : state) {
        app.engine().LoadSceneNow("MainScene");
        app.Step();
    }
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMicrosecond);

// Peak resident memory of the window back end showing the menu for two seconds.
void BM_WindowMenuPeakMemory(benchmark::State& state) {
    long kb = -1;
    for (auto _ : state) {
        double s = 0;
        kb = std::atol(RunProbe("window", &s).c_str());
        state.SetIterationTime(s);
    }
    if (kb <= 0) state.SkipWithError("the window probe did not report");
    state.counters["peak_rss_MB"] = kb / 1024.0;
}
BENCHMARK(BM_WindowMenuPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
