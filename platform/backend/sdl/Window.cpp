// SPDX-License-Identifier: MIT
#include "platform/ui/Caption.h"
#include "platform/backend/sdl/Chatter.h"
#include "platform/backend/sdl/Window.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <functional>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/backend/sdl/DeferredAudio.h"
#include "platform/backend/sdl/FramePacing.h"
#include "platform/backend/sdl/Libraries.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/WindowLoop.h"
#include "platform/backend/sdl/WindowPlace.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/world/Systems.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Os.h"
#include "platform/services/MusicCache.h"
#include "platform/ui/PictureDiskCache.h"
#include "platform/ui/Sprite.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/backend/web/WebAudio.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widgets.h"
#include "platform/world/WorldSystem.h"
#endif

namespace orv {
namespace {

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> out;
    if (SDL_Locale* l = SDL_GetPreferredLocales()) {
        for (SDL_Locale* p = l; p->language; ++p) out.push_back(p->language);
        SDL_free(l);
    }
    return out;
}

// Without a GPU render node the GL driver is a software rasteriser: SDL's own
// software renderer then draws as fast and costs a fraction of the memory.
bool HasGpu() {
#ifdef __linux__
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

bool StartVideo() {
    // Touches arrive as touches only; the window maps them to the pointer itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    sdl::RouteSdlLog();
    bool started = false;
    {
        // What the display libraries print (no XDG_RUNTIME_DIR, no Wayland) goes to the log.
        sdl::Chatter quiet("video");
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    sdl::WatchQuitSignals();
    if (!started) {
        // Without any display the caller says so in one line; the details go to the file.
        const std::string line = std::string("Cannot start the video system: ") + SDL_GetError();
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) Log::Info(line);
        else Log::Error(line);
        return false;
    }
    Os::SetPreferredLocalesSource(PreferredLocales);
    Os::SetOpenUrlHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    return true;
}

[[maybe_unused]] void StopVideo() {
    SDL_Quit();
}

constexpr int kMinWidth = 270, kMinHeight = 480;

// Where the window was at the end of the last run, brought onto today's displays.
std::optional<sdl::WindowPlace> RestoredPlace() {
    std::optional<sdl::WindowPlace> saved = sdl::LoadWindowPlace();
    if (!saved) return std::nullopt;
    std::vector<sdl::DisplayArea> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    return sdl::PlaceOnScreen(*saved, displays, kMinWidth, kMinHeight);
}

// The windowed place (a fullscreen window keeps the place it had before).
void KeepPlace(SDL_Window* win, sdl::WindowPlace& place) {
    bool full = (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    place.fullscreen = full;
    if (full || (SDL_GetWindowFlags(win) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) return;
    SDL_GetWindowPosition(win, &place.x, &place.y);
    SDL_GetWindowSize(win, &place.width, &place.height);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(win, &top, &left, &bottom, &right) == 0) {
        place.frameLeft = left;
        place.frameTop = top;
    }
}

// Some window managers put the frame, not the window, where it was asked to be: the
// window would then come back lower by its title bar on every run. Seen once, the frame is
// moved so the window itself is where it was.
void KeepRequestedCorner(SDL_Window* win, int x, int y) {
    int ax = 0, ay = 0, top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowPosition(win, &ax, &ay);
    if (SDL_GetWindowBordersSize(win, &top, &left, &bottom, &right) != 0 || (top == 0 && left == 0)) return;
    if (ax == x + left && ay == y + top) SDL_SetWindowPosition(win, x - left, y - top);
}

// SDL falls back to a driver without a screen when there is no display at all.
bool HasDisplay() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && std::strcmp(d, "offscreen") != 0 && std::strcmp(d, "dummy") != 0;
}

// Where the last run left it, else portrait, nine tenths of the usable screen height.
// Made there at once: a window moved after it is made is drawn twice, and the move costs
// a round trip to the display. `fullscreen` is whether it was (applied once the loop
// knows the windowed place).
[[maybe_unused]] SDL_Window* CreateMainWindow(const std::string& title, bool& fullscreen, std::optional<SDL_Point>& corner) {
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    int h = std::max(480, static_cast<int>(usable.h * 0.9));
    int w = h * 720 / 1280;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    fullscreen = false;
    if (std::optional<sdl::WindowPlace> p = RestoredPlace()) {
        x = p->x;
        y = p->y;
        w = p->width;
        h = p->height;
        fullscreen = p->fullscreen;
        corner = SDL_Point{x, y};
    }
    SDL_Window* win = SDL_CreateWindow(title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(win, kMinWidth, kMinHeight);
    return win;
}

// Set once the first frame is on the screen: drawing the picture and handing it to the
// window manager would hold that frame back by a few milliseconds. Drawn from its SVG by
// the reader the pictures use, so playing opens no other picture library.
[[maybe_unused]] void SetIcon(SDL_Window* win) {
    SDL_RWops* rw = SDL_RWFromFile(Files::AssetPath("icons/orvalis.svg").c_str(), "rb");
    if (!rw) return;
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 256, 256);
    SDL_RWclose(rw);
    if (icon) {
        SDL_SetWindowIcon(win, icon);
        SDL_FreeSurface(icon);
    }
}

struct RendererChoice {
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
};

[[maybe_unused]] RendererChoice CreateMainRenderer(SDL_Window* win) {
    RendererChoice out;
    if (!HasGpu() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        out.renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!out.renderer)
        out.renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                       SDL_RENDERER_TARGETTEXTURE);
    if (!out.renderer) out.renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!out.renderer) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return out;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(out.renderer, &info);
    std::string name = info.name ? info.name : "?";
    out.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && name != "software";
    Log::Info("Renderer: " + name + (out.vsync ? " (vsync)" : ""));
    return out;
}

const char* kNoDisplay = "no display found: run it on a desktop, or use --headless --script FILE";

// A start-up measurement asks to hear of the first presented frame on a descriptor.
void ReportFirstFrame() {
    const char* fd = std::getenv("ORVALIS_FIRST_FRAME_FD");
    if (!fd) return;
    (void)!::write(std::atoi(fd), "frame\n", 6);
}

}  // namespace

namespace sdl {

WindowPlace WindowLoop::Place() {
    KeepPlace(window_, place_);
    return place_;
}

WindowLoop::WindowLoop(SDL_Window* window, SdlRenderer& renderer, Engine& engine, bool vsync, double runSeconds)
    : window_(window), renderer_(renderer), engine_(engine), vsync_(vsync), runSeconds_(runSeconds) {
    last_ = began_ = std::chrono::steady_clock::now();
    KeepPlace(window_, place_);
}

bool WindowLoop::Iterate(bool mayWait) {
    InputFrame in = BeginFrameInput(ptr_);
    PacingState pacing{engine_.presentNeeded(), engine_.SecondsUntilNextWake(), engine_.HasActiveRoutines(), engine_.settling()};
    // The first frame is drawn at once: nothing is on the screen to wait with.
    const bool first = engine_.frameCount() == 0;
    int waitMs = mayWait && !first ? EventWaitMs(pacing) : 0;
    if (runSeconds_ > 0 && waitMs > 0) {
        double left = runSeconds_ - std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
        waitMs = std::clamp(static_cast<int>(left * 1000.0) + 1, 1, waitMs);
    }
    SDL_Event ev;
    auto waitStart = std::chrono::steady_clock::now();
    bool got = waitMs > 0 ? SDL_WaitEventTimeout(&ev, waitMs) : SDL_PollEvent(&ev);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStart).count();
    WindowGeometry geo;
    geo.outputWidth = renderer_.OutputWidth();
    geo.outputHeight = renderer_.OutputHeight();
    SDL_GetWindowSize(window_, &geo.windowWidth, &geo.windowHeight);
    while (got) {
        if (TranslateEvent(ev, geo, ptr_, in) == EventEffect::Redraw) engine_.ForceRedraw();
        got = SDL_PollEvent(&ev);
    }
    EndFrameInput(ptr_, in);
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), nullptr, &dpi, nullptr) != 0) dpi = 0.0f;
    in.unitsPerMm = UnitsPerMillimetre(geo, dpi);
    // (Looked up only with keys: a name past the short-string size costs an allocation.)
    if (!in.keysPressed.empty() &&
        (in.keysPressed.count("F11") || in.keysPressed.count("Alt+Return") || in.keysPressed.count("Alt+Keypad Enter"))) {
        bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (!full) KeepPlace(window_, place_);
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Back to the windowed place, also where the system does not restore it.
        if (full && place_.width > 0) {
            SDL_SetWindowSize(window_, place_.width, place_.height);
            SDL_SetWindowPosition(window_, place_.x, place_.y);
        }
        engine_.ForceRedraw();
    }

    auto now = std::chrono::steady_clock::now();
    // A rest may be long (until the next due timer): its time all counts, so timers on
    // game time come due when the clock says; only working time is bounded.
    double elapsed = std::chrono::duration<double>(now - last_).count();
    float dt = FrameSeconds(elapsed - waited) + static_cast<float>(waited);
    last_ = now;
    engine_.Frame(dt, in);
    if (engine_.presentNeeded()) {
        renderer_.Present();
        if (mayWait && !first) {
            auto spent = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - now);
            auto pause = PresentSleep(vsync_, spent);
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
        }
    }
    if (in.quitRequested || Os::QuitRequested()) return false;
    if (runSeconds_ > 0 && std::chrono::duration<double>(now - began_).count() > runSeconds_) return false;
    return true;
}

}  // namespace sdl

#ifdef __EMSCRIPTEN__
namespace {

// Everything the browser's frame callback needs; it outlives RunWindow, whose
// stack the browser's main loop unwinds.
struct WebRun : EngineRun<sdl::SdlRenderer, web::WebAudio> {
    explicit WebRun(std::unique_ptr<sdl::SdlRenderer> r) : EngineRun(std::move(r), std::make_unique<web::WebAudio>()) {}
    SDL_Window* window = nullptr;
    std::unique_ptr<sdl::WindowLoop> loop;
    // Animation frames seen, engine frames run, pictures drawn (for measurements).
    double callbacks = 0, frames = 0, drawn = 0;
    double sumMs = 0, maxMs = 0;  // time spent in engine frames
    double nextDueMs = 0;         // when the next frame is due without input
    bool software = false;        // no WebGL: the window is in device pixels
    bool keepsScreen = false;     // the WebGL canvas preserves its drawing buffer
    double partial = 0, partialPixels = 0;  // pictures drawn as a region only, and their pixels
};
WebRun* g_web = nullptr;

int DevicePixels(int css) {
    return std::max(1, static_cast<int>(std::lround(css * emscripten_get_device_pixel_ratio())));
}

// One animation frame. At rest (nothing drawn last time, no event, no routine
// due) it does nothing at all, as the window sleeps.
void WebFrame(void* arg) {
    auto& w = *static_cast<WebRun*>(arg);
    SDL_PumpEvents();
    if (w.software) {
        // A resize gives the window the canvas's CSS size again: back to device pixels.
        const int cw = EM_ASM_INT({ return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().width)); });
        const int ch = EM_ASM_INT({ return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().height)); });
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w.window, &ww, &wh);
        if (ww != DevicePixels(cw) || wh != DevicePixels(ch)) {
            SDL_SetWindowSize(w.window, DevicePixels(cw), DevicePixels(ch));
            w.engine->ForceRedraw();
        }
    }
    // Setting a canvas's size (even to the same one) clears what it kept: the page marks
    // resizes and the like, and the next picture is drawn whole.
    const bool redraw = w.keepsScreen && EM_ASM_INT({
        const r = Module.redrawWanted | 0;
        Module.redrawWanted = 0;
        return r;
    });
    if (redraw) w.engine->ForceRedraw();
    SDL_Event peek[8];
    int n = SDL_PeepEvents(peek, 8, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    Engine& e = *w.engine;
    ++w.callbacks;
    // The window's own pacing: an event or the due time of the next frame wakes it.
    double t0 = emscripten_get_now();
    if (n == 0 && !redraw && t0 < w.nextDueMs) return;
    ++w.frames;
    bool going = w.loop->Iterate(false);
    double ms = emscripten_get_now() - t0;
    w.maxMs = std::max(w.maxMs, ms);
    w.sumMs += ms;
    if (e.presentNeeded())
        if (const auto& r = e.lastRedrawRegion()) {
            ++w.partial;
            w.partialPixels += static_cast<double>(r->w) * r->h;
        }
    sdl::PacingState pacing{e.presentNeeded(), e.SecondsUntilNextWake(), e.HasActiveRoutines(), e.settling()};
    // A waiting routine is woken at least every quarter second: a frame's game time is
    // bounded by that much, so its wait keeps to the clock.
    double waitMs = sdl::EventWaitMs(pacing);
    if (pacing.secondsUntilWake < 1e6) waitMs = std::min(waitMs, 250.0);
    w.nextDueMs = e.presentNeeded() ? 0.0 : t0 + ms + waitMs;
    if (e.presentNeeded() && w.drawn++ == 0) EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    if (!going) {
        emscripten_cancel_main_loop();
        EM_ASM({ if (Module.onAppQuit) Module.onAppQuit(); });
    }
}

}  // namespace

extern "C" void orv_web_keep();
extern "C" void orv_web_preserve_drawing_buffer();
// Switches to a target already seen complete do not wait for the GPU (web-library.js).
extern "C" void orv_web_remember_complete_targets();

// Probes for the page's tests: where an object is on the page, in CSS pixels
// from the canvas's top left, and what its label says.
extern "C" {
EMSCRIPTEN_KEEPALIVE int orv_web_locate(const char* path, float* xy) {
    if (!g_web) return 0;
    GameObject* o = GameObject::Find(path);
    if (!o || !o->activeInHierarchy()) return 0;
    glm::vec2 c;
    if (RectTransform* rt = o->rect()) {
        if (auto* ui = g_web->engine->GetSystem<UISystem>()) ui->Layout();
        c = rt->WorldCenter();
    } else if (!ScreenPointOfObject(o, c)) {
        return 0;
    }
    int ow = g_web->renderer->OutputWidth(), oh = g_web->renderer->OutputHeight();
    const double cw = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().width; });
    const double ch = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().height; });
    glm::vec2 px = ScreenMapping::For(ow, oh).ToPixels(c);
    xy[0] = static_cast<float>(px.x * cw / ow);
    xy[1] = static_cast<float>(px.y * ch / oh);
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* orv_web_text(const char* path) {
    static std::string out;
    GameObject* o = g_web ? GameObject::Find(path) : nullptr;
    Text* t = o ? CaptionOf(o) : nullptr;
    if (!t) return nullptr;
    out = t->text();
    return out.c_str();
}

// What the components of an object say about their state (as the script's describe).
EMSCRIPTEN_KEEPALIVE const char* orv_web_describe(const char* path) {
    static std::string out;
    GameObject* o = g_web ? GameObject::Find(path) : nullptr;
    if (!o) return nullptr;
    out = o->Describe();
    return out.c_str();
}

// The path of the first shown object below `root` whose own label reads `caption`
// (copies of a template share a name; their captions tell them apart).
EMSCRIPTEN_KEEPALIVE const char* orv_web_find_caption(const char* root, const char* caption) {
    static std::string out;
    GameObject* r = g_web ? GameObject::Find(root) : nullptr;
    if (!r) return nullptr;
    std::function<GameObject*(GameObject*)> walk = [&](GameObject* o) -> GameObject* {
        if (!o->activeInHierarchy()) return nullptr;
        if (o->GetComponent<Button>())
            if (Text* t = CaptionOf(o); t && t->text() == caption) return o;
        for (auto& ch : o->children())
            if (GameObject* hit = walk(ch.get())) return hit;
        return nullptr;
    };
    GameObject* hit = walk(r);
    if (!hit) return nullptr;
    out = hit->Path();
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE void orv_web_counts(double* out) {
    out[0] = g_web ? g_web->callbacks : 0;
    out[1] = g_web ? g_web->frames : 0;
    out[2] = g_web ? g_web->drawn : 0;
    out[3] = g_web ? g_web->sumMs : 0;
    out[4] = g_web ? g_web->maxMs : 0;
    out[5] = g_web ? g_web->partial : 0;
    out[6] = g_web ? g_web->partialPixels : 0;
    if (g_web) g_web->maxMs = 0;  // each reading starts a new maximum
}

// For measurements and checks: every picture drawn whole (on), or regions where the
// canvas keeps the rest (off); and one whole picture at the next frame.
EMSCRIPTEN_KEEPALIVE void orv_web_whole_frames(int on) {
    if (!g_web) return;
    g_web->renderer->SetKeepsScreen(!on && g_web->keepsScreen);
    g_web->engine->ForceRedraw();
}
EMSCRIPTEN_KEEPALIVE void orv_web_redraw_all() {
    EM_ASM({ Module.redrawWanted = 1; });
}
// For checks: the wall clock stands still (on) or runs again, so clocks on the screen
// hold their figures.
EMSCRIPTEN_KEEPALIVE void orv_web_hold_clock(int on) {
    if (!on) return Clock::SetSource({});
    const int64_t now = Clock::NowTicks();
    Clock::SetSource([now] { return now; });
}

EMSCRIPTEN_KEEPALIVE const char* orv_web_scene() {
    return g_web ? g_web->engine->sceneName().c_str() : "";
}
}

// The page's canvas is the window: it fills the viewport, and SDL follows its
// size and the device pixel ratio, so the letterboxing is the window's own.
int RunWindow(const WindowOptions& opts) {
    orv_web_keep();
    if (!StartVideo()) return 1;
    Os::SetOpenUrlHandler([](const std::string& url) {
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
        return true;
    });
    int cw = EM_ASM_INT({ return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().width)); });
    int ch = EM_ASM_INT({ return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().height)); });
    const bool webgl = EM_ASM_INT({
        const c = document.createElement('canvas');
        return c.getContext('webgl') || c.getContext('experimental-webgl') ? 1 : 0;
    });
    // Without WebGL SDL draws into a surface of the window's size: that window is made in
    // device pixels (the canvas's CSS size stays the page's), so the picture fills the
    // canvas sharply and SDL's pointer scaling lands taps where it is drawn.
    SDL_Window* win = webgl ? SDL_CreateWindow(opts.title.c_str(), 0, 0, cw, ch, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI)
                            : SDL_CreateWindow(opts.title.c_str(), 0, 0, DevicePixels(cw), DevicePixels(ch), SDL_WINDOW_RESIZABLE);
    if (!win) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return 1;
    }
    // A canvas that keeps its pixels lets a frame draw only what changed (a running clock
    // redraws its chip, not the screen).
    if (webgl) orv_web_preserve_drawing_buffer();
    SDL_Renderer* sr = webgl ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (sr) orv_web_remember_complete_targets();
    const bool keepsScreen = sr && EM_ASM_INT({
        const a = Module.ctx && Module.ctx.getContextAttributes ? Module.ctx.getContextAttributes() : null;
        if (!a || !a.preserveDrawingBuffer) return 0;
        const again = () => { Module.redrawWanted = 1; };
        window.addEventListener('resize', again);
        document.addEventListener('visibilitychange', again);
        Module.canvas.addEventListener('webglcontextrestored', again);
        return 1;
    });
    if (!sr) {
        Log::Info("No WebGL: drawing in software");
        sr = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sr) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return 1;
    }
    auto renderer = std::make_unique<sdl::SdlRenderer>(sr, nullptr);
    renderer->TakeOwnership();
    auto* w = new WebRun(std::move(renderer));
    w->window = win;
    w->software = !webgl;
    w->keepsScreen = keepsScreen;
    w->renderer->SetKeepsScreen(keepsScreen);
    if (opts.start) opts.start();
    w->loop = std::make_unique<sdl::WindowLoop>(win, *w->renderer, *w->engine, true, 0.0);
    g_web = w;
    emscripten_set_main_loop_arg(WebFrame, w, 0, 1);
    return 0;
}
#else
int RunWindow(const WindowOptions& opts) {
    // The first frame's texts need the text library, which needs no display: opened before
    // the video start, it takes no time after the display server's first answers, which
    // come late while the server is still busy (with a window just closed, say).
    if (const sdl::TextLibrary* ttf = sdl::Texts(); ttf && !ttf->WasInit()) ttf->Init();
    if (!StartVideo()) {
        if (opts.requireDisplay && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            std::cerr << kNoDisplay << "\n";
            return 2;
        }
        return 1;
    }
    if (opts.requireDisplay && !HasDisplay()) {
        std::cerr << kNoDisplay << "\n";
        StopVideo();
        return 2;
    }
    // Pictures drawn by an earlier run are read from the user's cache folder.
    // So is the music decoded from its Ogg Vorbis files.
    const std::string cacheDir = PictureDiskCache::UserCacheDir(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
    PictureDiskCache::Use(cacheDir);
    MusicCache::Use(cacheDir);
    bool fullscreen = false;
    std::optional<SDL_Point> corner;
    SDL_Window* win = CreateMainWindow(opts.title, fullscreen, corner);
    if (!win) {
        SDL_Quit();
        return 1;
    }
    RendererChoice rc = CreateMainRenderer(win);
    if (!rc.renderer) {
        SDL_DestroyWindow(win);
        SDL_Quit();
        return 1;
    }
    {
        auto renderer = std::make_unique<sdl::SdlRenderer>(rc.renderer, nullptr);
        renderer->TakeOwnership();
        // The sound device opens after the first frame is on screen (it takes a while);
        // the menu's music waits for it.
        EngineRun<sdl::SdlRenderer, sdl::DeferredAudio> run(std::move(renderer), std::make_unique<sdl::DeferredAudio>());
        Engine& engine = *run.engine;
        sdl::DeferredAudio* audio = run.audio.get();
        {
            if (opts.start) opts.start();
            sdl::WindowLoop loop(win, *run.renderer, engine, rc.vsync, opts.runSeconds);
            if (fullscreen) SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN_DESKTOP);
            bool reported = false, away = false;
            while (loop.Iterate()) {
                // Nothing to hear from a window out of sight.
                const bool hidden = (SDL_GetWindowFlags(win) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
                if (hidden != away) audio->SetPaused(away = hidden);
                if (!reported && engine.presentNeeded()) {
                    reported = true;
                    ReportFirstFrame();
                    if (corner && !fullscreen) KeepRequestedCorner(win, corner->x, corner->y);
                    SetIcon(win);
                    audio->Start();
                }
            }
            sdl::SaveWindowPlace(loop.Place());
        }
    }
    SDL_DestroyWindow(win);
    StopVideo();
    return 0;
}

#endif

}  // namespace orv
