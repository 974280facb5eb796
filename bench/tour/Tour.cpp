// SPDX-License-Identifier: MIT
// The app's own measurements, one at a time (bench/report.sh runs them all and prints
// one table). Each prints "key value" lines.
//   bench_tour frames window|headless W H   worst frame of every screen change, first and second tour
//   bench_tour idle SCENE SECONDS            CPU share of the window at rest on a scene
//                                            (idle-ogg: the music streamed from its Ogg Vorbis file,
//                                            as before its WAV copy is made; idle-quiet: no sound)
//   bench_tour rss W H                       resident memory at start and after each of three tours
//   bench_tour drag W H                      frame work while dragging the Tressly figure
//   bench_tour redraw SCENE W H N            mean work of drawing a settled screen whole, headless
//   bench_tour start APP EMPTY RUNS          spawn to first presented frame: the app beside an empty window
//   bench_tour click W H ROUNDS [disk]       click to the new screen shown (menu > Pellow list > first
//                                            level), cold, warm and after a rest on the menu (what it
//                                            keeps given back), beside an empty window's present
//   bench_tour resize W H                    live-resize steps and the redraws after the size rests,
//                                            beside an empty window resized the same way
// The window runs with SDL's software renderer (as on a machine without a GPU).
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <csignal>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game1/Game1Scenes.h"
#include "game2/Game2Scenes.h"
#include "game1/model/Game1Context.h"
#include "game2/model/Game2Context.h"
#include "game2/model/Game2LevelsService.h"
#include "game3/Game3Scenes.h"
#include "game3/model/Game3Context.h"
#include "game3/model/Game3LevelDataService.h"
#include "platform/backend/headless/Headless.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/WindowLoop.h"
#include "platform/core/Engine.h"
#include "platform/world/Systems.h"
#include "platform/services/Files.h"
#include "platform/services/MusicCache.h"
#include "platform/core/Log.h"
#include "platform/ui/PictureDiskCache.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UISystem.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "shell/AppScenes.h"
#include "shell/GameContext.h"
#include "shell/audio/GlobalManager.h"
#include "shell/settings/SettingsModel.h"

extern char** environ;

// The replaced operators below pair malloc with free; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Allocations counted while `g_countAllocs` is set (a drag frame should make none).
namespace {
bool g_countAllocs = false;
size_t g_allocs = 0;
}  // namespace
void* operator new(size_t n) {
    if (g_countAllocs) ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

// SDL's own allocations (a texture's pixels) are counted too.
namespace {
SDL_malloc_func g_sdlMalloc;
SDL_calloc_func g_sdlCalloc;
SDL_realloc_func g_sdlRealloc;
SDL_free_func g_sdlFree;
void CountSdlAllocations() {
    SDL_GetMemoryFunctions(&g_sdlMalloc, &g_sdlCalloc, &g_sdlRealloc, &g_sdlFree);
    SDL_SetMemoryFunctions(
        [](size_t n) { g_allocs += g_countAllocs; return g_sdlMalloc(n); },
        [](size_t n, size_t k) { g_allocs += g_countAllocs; return g_sdlCalloc(n, k); },
        [](void* p, size_t n) { g_allocs += g_countAllocs; return g_sdlRealloc(p, n); }, [](void* p) { g_sdlFree(p); });
}
}  // namespace

using namespace orv;
using Steady = std::chrono::steady_clock;

namespace {

namespace fs = std::filesystem;

double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Median(std::vector<double> v);

void Prepare() {
    Log::SetQuiet(true);
    fs::path data = fs::temp_directory_path() / ("orvalis-tour-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    Files::SetDataDir(data.string());
    Files::SetAssetDir(ORVALIS_ASSET_DIR_BUILD);
    RegisterShellScenes();
    game1::RegisterGame1Scenes();
    game2::RegisterGame2Scenes();
    game3::RegisterGame3Scenes();
}

// A figure of /proc/self/status in kB ("VmRSS", "RssAnon", ...); -1 when absent.
long StatusKb(const std::string& key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key + ":", 0) == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

long RssKb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// What the tour chooses before a play screen: Tressly's first task, Pellow's hardest
// level (forty answers), Zumbit's first level.
void ChooseFor(const std::string& scene) {
    auto& gc = GameContext::Instance();
    if (scene == "Game1SceneGame") gc.Game1Context().CurrentTask = gc.Game1Context().LoadAllTasks().at(0).Task;
    if (scene == "Game2SceneGame") gc.Game2Context().CurrentLevel = orv::game2::Game2LevelsService().GetLevels(gc.Game2Context()).back();
    if (scene == "Game3SceneGame") gc.Game3Context().LevelData = orv::game3::Game3LevelDataService().GetLevels().at(0);
}

// Every screen the menu leads to, and the screen each of those leads on to, there and
// back, from the scene list: a new screen joins the tour when it is registered.
std::vector<std::string> Tour() {
    std::vector<std::string> tour;
    for (const std::string& list : Engine::NextScenesOf("MainScene")) {
        tour.push_back(list);
        for (const std::string& next : Engine::NextScenesOf(list))
            if (next != "MainScene") tour.insert(tour.end(), {next, list});
        tour.push_back("MainScene");
    }
    return tour;
}

std::string Short(const std::string& scene) {
    if (scene == "MainScene") return "Menu";
    std::string s = scene;
    for (auto [from, to] : {std::pair{"Game1Scene", "Tressly"}, {"Game2Scene", "Pellow"}, {"Game3Scene", "Zumbit"}})
        if (s.rfind(from, 0) == 0) s = to + s.substr(std::string(from).size());
    return s;
}

// A way to run frames: one call is one frame, returning its work in milliseconds.
struct Runner {
    std::function<double()> frame;
    Engine* engine = nullptr;
};

// A window of the given size with the software renderer, as the app opens it.
struct WindowRun {
    SDL_Window* win = nullptr;
    std::unique_ptr<EngineRun<sdl::SdlRenderer, sdl::SdlAudio>> run;
    sdl::SdlRenderer* renderer = nullptr;  // run's
    Engine* engine = nullptr;
    std::unique_ptr<sdl::WindowLoop> loop;

    WindowRun(int w, int h) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "no video: %s\n", SDL_GetError());
            std::exit(2);
        }
        win = SDL_CreateWindow("Orvalis", 0, 0, w, h, 0);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
        if (!win || !r) {
            std::fprintf(stderr, "no window: %s\n", SDL_GetError());
            std::exit(2);
        }
        auto owned = std::make_unique<sdl::SdlRenderer>(r, nullptr);
        owned->TakeOwnership();
        run = std::make_unique<EngineRun<sdl::SdlRenderer, sdl::SdlAudio>>(std::move(owned), std::make_unique<sdl::SdlAudio>());
        renderer = run->renderer.get();
        engine = run->engine.get();
        engine->LoadSceneNow("MainScene");
        loop = std::make_unique<sdl::WindowLoop>(win, *renderer, *engine, false, 0.0);
    }
    ~WindowRun() {
        loop.reset();
        run.reset();
        SDL_DestroyWindow(win);
        SDL_Quit();
    }
    Runner runner() {
        return {[this] {
                    auto t0 = Steady::now();
                    loop->Iterate(false);
                    return Ms(Steady::now() - t0);
                },
                engine};
    }
};

struct HeadlessRun {
    std::unique_ptr<HeadlessApp> app;
    HeadlessRun(int w, int h) {
        app = std::make_unique<HeadlessApp>(w, h);
        app->engine().renderEnabled = true;
        app->engine().LoadSceneNow("MainScene");
    }
    Runner runner() {
        return {[this] {
                    auto t0 = Steady::now();
                    app->Step();
                    if (app->engine().presentNeeded()) app->renderer().Present();
                    return Ms(Steady::now() - t0);
                },
                &app->engine()};
    }
};

// Frames of a screen change: the one that loads the scene and those of the next half second.
double WorstFrameOfChange(Runner& r, const std::string& scene) {
    ChooseFor(scene);
    r.engine->LoadScene(scene);
    double worst = 0;
    auto began = Steady::now();
    for (int i = 0; i < 30 && (i < 3 || Ms(Steady::now() - began) < 500); ++i) worst = std::max(worst, r.frame());
    return worst;
}

void Settle(Runner& r, double ms) {
    auto began = Steady::now();
    while (Ms(Steady::now() - began) < ms) {
        r.frame();
        SDL_Delay(5);
    }
}

int Frames(Runner& r) {
    Settle(r, 300);
    std::vector<double> cold, warm;
    const std::vector<std::string> tour = Tour();
    for (auto* out : {&cold, &warm})
        for (auto& s : tour) {
            out->push_back(WorstFrameOfChange(r, s));
            Settle(r, 1000);  // a player looks at each screen a while: its idle time
        }
    std::string from = "Menu";
    double wc = 0, ww = 0;
    for (size_t i = 0; i < tour.size(); ++i) {
        std::string to = Short(tour[i]);
        std::printf("change %s>%s %.1f %.1f\n", from.c_str(), to.c_str(), cold[i], warm[i]);
        wc = std::max(wc, cold[i]);
        ww = std::max(ww, warm[i]);
        from = to;
    }
    std::printf("worst %.1f %.1f\n", wc, ww);
    return 0;
}

// What the music streams from at rest: the WAV copy in the cache, as from the second
// start on; the Ogg Vorbis file, as before the copy is made; or nothing.
enum class IdleMusic { Cached, Ogg, Off };

int Idle(const std::string& scene, double secs, int wd = 518, int ht = 921, IdleMusic music = IdleMusic::Cached) {
    if (music == IdleMusic::Off) {
        SettingsModel::Instance().SetPlayMusicInt(0);
        SettingsModel::Instance().SetSoundEffects(false);
    }
    MusicCache::Use(music == IdleMusic::Cached ? Files::DataDir() + "/cache" : "");
    WindowRun w(wd, ht);
    Runner r = w.runner();
    ChooseFor(scene);
    w.engine->LoadScene(scene);
    if (music == IdleMusic::Cached && GlobalManager::instance) {
        MusicCache::Flush();
        GlobalManager::instance->UpdatePlayMusicBySettings();
    }
    // Start-up and the first frames are not "at rest".
    auto began = Steady::now();
    while (Ms(Steady::now() - began) < 2000) w.loop->Iterate(true);
    double c0 = CpuSeconds();
    uint64_t f0 = w.engine->frameCount();
    began = Steady::now();
    while (Ms(Steady::now() - began) < secs * 1000) w.loop->Iterate(true);
    double c1 = CpuSeconds();
    double wall = Ms(Steady::now() - began) / 1000.0;
    std::printf("cpu %.2f\nframes %llu\n", (c1 - c0) / wall * 100.0,
                static_cast<unsigned long long>(w.engine->frameCount() - f0));
    std::printf("threads %ld\n", static_cast<long>(std::distance(fs::directory_iterator("/proc/self/task"), {})));
    std::printf("music_made %llu\n", static_cast<unsigned long long>(MusicCache::Made()));
    if (music == IdleMusic::Cached) {
        // 8 MB a track: not left behind in the run's folder.
        const std::string dir = MusicCache::Dir();
        MusicCache::Use("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return 0;
}

double Mb(double bytes) { return bytes / (1024.0 * 1024.0); }

// What the memory is made of (MB): the caches, the decoded sound, the allocator's
// heap in use and held free, and the resident pages by kind (the shared ones are
// the window's pixels).
void PrintParts(const std::string& tag, WindowRun& w) {
    std::printf("parts_%s pictures %.1f thumbnails %.1f texts %.1f fonts %zu sound %.1f", tag.c_str(),
                Mb(PictureCache::Get().HeldBytes()), Mb(RememberedSpriteBytes()), Mb(w.renderer->TextCacheBytes()),
                w.renderer->OpenFonts(), Mb(sdl::SdlAudio::DecodedBytes()));
#if defined(__GLIBC__)
    struct mallinfo2 mi = mallinfo2();
    std::printf(" heap_used %.1f heap_free %.1f", Mb(mi.uordblks + mi.hblkhd), Mb(mi.fordblks));
#endif
    std::printf(" rss_anon %.1f rss_file %.1f rss_shared %.1f\n", StatusKb("RssAnon") / 1024.0,
                StatusKb("RssFile") / 1024.0, StatusKb("RssShmem") / 1024.0);
}

int Rss(int wd, int ht) {
    WindowRun w(wd, ht);
    Runner r = w.runner();
    Settle(r, 500);
    std::printf("rss_start %.1f\n", RssKb() / 1024.0);
    PrintParts("start", w);
    for (int t = 1; t <= 3; ++t) {
        for (auto& s : Tour()) {
            WorstFrameOfChange(r, s);
            Settle(r, 100);
        }
        std::printf("rss_tour%d %.1f\n", t, RssKb() / 1024.0);
        PrintParts("tour" + std::to_string(t), w);
    }
    // Then at rest on the menu a while: what is given back.
    auto began = Steady::now();
    while (Ms(Steady::now() - began) < 7000) w.loop->Iterate(true);
    std::printf("rss_rest %.1f\n", RssKb() / 1024.0);
    PrintParts("rest", w);
    // No tear-down: under heaptrack, what is still held then shows as leaked, by call site.
    std::fflush(stdout);
    ::_exit(0);
}

// The figure turned by a drag across the middle of the screen, one step a frame.
int Drag(int wd, int ht) {
    WindowRun w(wd, ht);
    Runner r = w.runner();
    WorstFrameOfChange(r, "Game1SceneGame");
    Settle(r, 500);
    auto push = [&](Uint32 type, int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(w.win);
            e.motion.x = x; e.motion.y = y; e.motion.xrel = dx; e.motion.yrel = dy;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(w.win);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x; e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    int x = wd / 2, y = ht / 2;
    push(SDL_MOUSEBUTTONDOWN, x, y, 0, 0);
    r.frame();
    std::vector<double> ms;
    ms.reserve(120);
    size_t allocs = 0;
    for (int i = 0; i < 120; ++i) {
        int dx = (i / 30) % 2 ? -6 : 6;
        x += dx;
        push(SDL_MOUSEMOTION, x, y, dx, 0);
        // The first sweep right and back may size working memory once (the largest picture).
        g_allocs = 0;
        g_countAllocs = i >= 60;
        ms.push_back(r.frame());
        g_countAllocs = false;
        allocs += g_allocs;
    }
    push(SDL_MOUSEBUTTONUP, x, y, 0, 0);
    r.frame();
    // Then at rest: the figure is drawn smooth once and the loop goes quiet.
    int drawn = 0;
    uint64_t f0 = w.engine->frameCount();
    auto began = Steady::now();
    while (Ms(Steady::now() - began) < 1500) {
        w.loop->Iterate(true);
        drawn += w.engine->presentNeeded();
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    std::printf("drag_mean %.1f\ndrag_p95 %.1f\n", sum / ms.size(), ms[ms.size() * 95 / 100]);
    std::printf("drag_allocs_per_frame %.1f\n", allocs / 60.0);
    std::printf("drag_rest_frames %llu\ndrag_rest_drawn %d\n",
                static_cast<unsigned long long>(w.engine->frameCount() - f0), drawn);
    return 0;
}


// An empty window of the same size, cleared and presented: what any frame costs at least.
struct EmptyWindow {
    SDL_Window* win = nullptr;
    SDL_Renderer* r = nullptr;
    EmptyWindow(int w, int h) {
        win = SDL_CreateWindow("empty", 0, 0, w, h, SDL_WINDOW_RESIZABLE);
        r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!r) {
            std::fprintf(stderr, "no empty window: %s\n", SDL_GetError());
            std::exit(2);
        }
    }
    ~EmptyWindow() {
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(win);
    }
    double Present() {
        auto t0 = Steady::now();
        SDL_PumpEvents();
        SDL_SetRenderDrawColor(r, 20, 22, 31, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        return Ms(Steady::now() - t0);
    }
};

void PushButton(WindowRun& w, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(w.win);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// Milliseconds from a click on `path` to the end of the frame that shows `target` whole
// (its first presented frame once it has settled); -1 when it did not come within 5 s.
double ClickToShown(WindowRun& w, const std::string& path, const std::string& target) {
    if (auto* ui = w.engine->GetSystem<UISystem>()) ui->Layout();
    GameObject* o = GameObject::Find(path);
    if (!o || !o->rect()) {
        std::fprintf(stderr, "no %s on %s\n", path.c_str(), w.engine->sceneName().c_str());
        return -1;
    }
    ScreenMapping m = ScreenMapping::For(w.renderer->OutputWidth(), w.renderer->OutputHeight());
    glm::vec2 p = m.ToPixels(o->rect()->WorldCenter());
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    auto t0 = Steady::now();
    PushButton(w, SDL_MOUSEBUTTONDOWN, x, y);
    w.loop->Iterate(false);
    PushButton(w, SDL_MOUSEBUTTONUP, x, y);
    while (Ms(Steady::now() - t0) < 5000) {
        w.loop->Iterate(false);
        if (w.engine->sceneName() == target && !w.engine->settling() && w.engine->presentNeeded())
            return Ms(Steady::now() - t0);
    }
    return -1;
}

void Rest(WindowRun& w, double ms) {
    auto began = Steady::now();
    while (Ms(Steady::now() - began) < ms) w.loop->Iterate(true);
}

// Each round starts on the menu with no pictures made: cold clicks the level on the
// list's first frame (nothing ahead had time), warm after a second's rest there. With
// `disk`, the pictures are kept in a cache folder of the run's own, as by an earlier run
// of the app (the first round fills it and is left out).
int Click(int wd, int ht, int rounds, bool disk) {
    if (disk) PictureDiskCache::Use(Files::DataDir() + "/cache");
    WindowRun w(wd, ht);
    EmptyWindow empty(wd, ht);
    Rest(w, 500);
    std::vector<double> e, listCold, playCold, listWarm, playWarm, listRested;
    for (int i = disk ? -1 : 0; i < rounds; ++i) {
        if (i == 0) e.clear(), listCold.clear(), playCold.clear(), listWarm.clear(), playWarm.clear(), listRested.clear();
        for (bool warm : {false, true}) {
            w.engine->LoadScene("MainScene");
            Rest(w, 300);
            ClearSpriteCache();
            PictureDiskCache::Flush();
            Rest(w, warm ? 1000 : 50);
            e.push_back(empty.Present());
            (warm ? listWarm : listCold).push_back(ClickToShown(w, "ButtonGame2", "Game2SceneLevels"));
            Rest(w, warm ? 1000 : 0);
            (warm ? playWarm : playCold).push_back(ClickToShown(w, "ButtonLevel1", "Game2SceneGame"));
            e.push_back(empty.Present());
        }
        // At rest on the menu long enough for what it keeps to be given back or packed.
        w.engine->LoadScene("MainScene");
        Rest(w, 300);
        ClearSpriteCache();
        PictureDiskCache::Flush();
        Rest(w, UISystem::kGiveBackSeconds * 1000 + 1000);
        listRested.push_back(ClickToShown(w, "ButtonGame2", "Game2SceneLevels"));
    }
    std::printf("empty_present %.1f\n", Median(e));
    std::printf("click_list_rested %.1f\n", Median(listRested));
    std::printf("click_list_cold %.1f\nclick_play_cold %.1f\n", Median(listCold), Median(playCold));
    std::printf("click_list_warm %.1f\nclick_play_warm %.1f\n", Median(listWarm), Median(playWarm));
    return 0;
}

// Ten steps of a window edge dragged in by 8 px a step, one frame each, then 1.5 s with
// the size at rest: what each step costs, and how many whole redraws follow.
int Resize(int wd, int ht, const std::string& scene) {
    WindowRun w(wd, ht);
    EmptyWindow empty(wd, ht);
    ChooseFor(scene);
    w.engine->LoadScene(scene);
    Rest(w, 1500);
    std::vector<double> app, bare, after;
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 10; ++i) {
            int nw = wd - 8 * (round * 10 + i);
            SDL_SetWindowSize(empty.win, nw, ht);
            bare.push_back(empty.Present());
            SDL_SetWindowSize(w.win, nw, ht);
            auto t0 = Steady::now();
            w.loop->Iterate(false);
            app.push_back(Ms(Steady::now() - t0));
            SDL_Delay(16);
        }
        // The size rests: redraws that follow, and what each costs (the loop's own
        // waiting left out: it is run without waiting, as often as it would wake).
        auto began = Steady::now();
        while (Ms(Steady::now() - began) < 1500) {
            auto t0 = Steady::now();
            w.loop->Iterate(false);
            if (w.engine->presentNeeded() && !w.engine->lastRedrawRegion()) after.push_back(Ms(Steady::now() - t0));
            SDL_Delay(4);
        }
    }
    std::sort(app.begin(), app.end());
    std::printf("resize_step_median %.1f\nresize_step_p95 %.1f\n", Median(app), app[app.size() * 95 / 100]);
    std::printf("resize_empty_median %.1f\n", Median(bare));
    std::printf("resize_redraws_after %.1f\n", after.size() / 2.0);
    std::printf("resize_redraw_after_ms %.1f\n", after.empty() ? 0.0 : Median(after));
    return 0;
}

// Milliseconds from spawning `exe` to its report of a first presented frame; -1 when none came.
// `extraEnv` adds variables; with `letEnd` the program ends by itself (its run of a
// second) instead of being stopped after the frame, so that what it writes is written.
double SpawnToFirstFrame(const std::string& exe, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {}, bool letEnd = false) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("ORVALIS_FIRST_FRAME_FD=" + std::to_string(fds[1]));
    env.push_back("ORVALIS_RUN_SECONDS=1");
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore{exe};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argStore) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = Steady::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    ::close(fds[1]);
    if (rc != 0) { ::close(fds[0]); return -1; }
    std::string out;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') out += c;
    double ms = Ms(Steady::now() - t0);
    ::close(fds[0]);
    if (!letEnd) ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out == "frame" ? ms : -1;
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each round: the empty window, the app with an empty picture cache folder (a first
// run), then again with what that run kept there.
int Start(const std::string& app, const std::string& empty, int runs) {
    std::vector<double> a, warm, e;
    std::string data = Files::DataDir();
    for (int i = 0; i < runs; ++i) {
        const std::string cache = data + "/cache-" + std::to_string(i);
        e.push_back(SpawnToFirstFrame(empty, {}));
        a.push_back(SpawnToFirstFrame(app, {"--data-dir", data}, {"XDG_CACHE_HOME=" + cache}, true));
        warm.push_back(SpawnToFirstFrame(app, {"--data-dir", data}, {"XDG_CACHE_HOME=" + cache}));
    }
    std::printf("start_app %.1f\nstart_app_warm %.1f\nstart_empty %.1f\n", Median(a), Median(warm), Median(e));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    if (a.empty()) {
        std::fprintf(stderr, "usage: bench_tour frames window|headless W H | idle SCENE SECONDS | rss W H | drag W H\n");
        return 2;
    }
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    CountSdlAllocations();
    Prepare();
    if (a[0] == "frames" && a.size() == 4) {
        int w = std::atoi(a[2].c_str()), h = std::atoi(a[3].c_str());
        if (a[1] == "window") {
            WindowRun run(w, h);
            Runner r = run.runner();
            return Frames(r);
        }
        HeadlessRun run(w, h);
        Runner r = run.runner();
        return Frames(r);
    }
    if (a[0] == "redraw" && a.size() == 5) {
        HeadlessRun h(std::atoi(a[2].c_str()), std::atoi(a[3].c_str()));
        Runner r = h.runner();
        ChooseFor(a[1]);
        h.app->engine().LoadScene(a[1]);
        Settle(r, 3000);
        auto t0 = Steady::now();
        int n = std::atoi(a[4].c_str());
        for (int i = 0; i < n; ++i) h.app->engine().RenderNow();
        std::printf("redraw_ms %.2f\n", Ms(Steady::now() - t0) / n);
        return 0;
    }
    if (a[0] == "idle" && a.size() == 3) return Idle(a[1], std::atof(a[2].c_str()));
    if (a[0] == "idle-ogg" && a.size() == 3) return Idle(a[1], std::atof(a[2].c_str()), 518, 921, IdleMusic::Ogg);
    if (a[0] == "idle-quiet" && a.size() == 3) return Idle(a[1], std::atof(a[2].c_str()), 518, 921, IdleMusic::Off);
    if (a[0] == "idle-size" && a.size() == 5)
        return Idle(a[1], std::atof(a[2].c_str()), std::atoi(a[3].c_str()), std::atoi(a[4].c_str()));
    if (a[0] == "rss" && a.size() == 3) return Rss(std::atoi(a[1].c_str()), std::atoi(a[2].c_str()));
    if (a[0] == "start" && a.size() == 4) return Start(a[1], a[2], std::atoi(a[3].c_str()));
    if (a[0] == "click" && (a.size() == 4 || a.size() == 5))
        return Click(std::atoi(a[1].c_str()), std::atoi(a[2].c_str()), std::atoi(a[3].c_str()), a.size() == 5 && a[4] == "disk");
    if (a[0] == "resize" && a.size() >= 3)
        return Resize(std::atoi(a[1].c_str()), std::atoi(a[2].c_str()), a.size() > 3 ? a[3] : "MainScene");
    if (a[0] == "drag" && a.size() == 3) return Drag(std::atoi(a[1].c_str()), std::atoi(a[2].c_str()));
    std::fprintf(stderr, "bench_tour: unknown arguments\n");
    return 2;
}
