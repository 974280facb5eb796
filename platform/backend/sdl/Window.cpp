#include "platform/backend/sdl/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <memory>

#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Systems.h"
#include "platform/services/Files.h"
#include "platform/services/Log.h"
#include "platform/services/Os.h"
#include "platform/ui/Sprite.h"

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

struct Pointer {
    glm::vec2 last{0.0f};
    bool held = false;
    SDL_FingerID finger = -1;
    bool fingerActive = false;
};

}  // namespace

int RunWindow(const WindowOptions& opts) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    Os::SetPreferredLocalesSource(PreferredLocales);
    Os::SetOpenUrlHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });

    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    int h = std::max(480, static_cast<int>(usable.h * 0.9));
    int w = h * 720 / 1280;
    SDL_Window* win = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(win, 270, 480);
    if (SDL_Surface* icon = IMG_Load(Files::AssetPath("icons/orvalis.png").c_str())) {
        SDL_SetWindowIcon(win, icon);
        SDL_FreeSurface(icon);
    }
    SDL_Renderer* sr = nullptr;
    if (!HasGpu() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sr = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sr) sr = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!sr) sr = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sr, &info);
    bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::string(info.name ? info.name : "") != "software";
    Log::Info(std::string("Renderer: ") + (info.name ? info.name : "?") + (vsync ? " (vsync)" : ""));
    if (!sr) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(win);
        SDL_Quit();
        return 1;
    }
    int code = 0;
    {
        auto renderer = std::make_unique<sdl::SdlRenderer>(sr, nullptr);
        renderer->TakeOwnership();
        auto audio = std::make_unique<sdl::SdlAudio>();
        {
            Engine engine;
            engine.SetRenderer(renderer.get());
            engine.SetAudio(audio.get());
            AddEngineSystems(engine);
            if (opts.start) opts.start();

            Pointer ptr;
            auto last = std::chrono::steady_clock::now();
            auto began = last;
            bool running = true;
            while (running) {
                InputFrame in;
                in.pointer = ptr.last;
                in.pointerHeld = ptr.held;
                // Idle: nothing drawn last frame and no routine due; sleep until an event.
                int waitMs = 0;
                if (!engine.presentNeeded()) {
                    double wake = engine.SecondsUntilNextWake();
                    waitMs = static_cast<int>(std::clamp(wake * 1000.0, 0.0, 100.0));
                    if (engine.HasActiveRoutines() && wake < 0.02) waitMs = 16;
                    waitMs = std::max(waitMs, 8);
                }
                SDL_Event ev;
                bool got = waitMs > 0 ? SDL_WaitEventTimeout(&ev, waitMs) : SDL_PollEvent(&ev);
                ScreenMapping map = ScreenMapping::For(renderer->OutputWidth(), renderer->OutputHeight());
                int ww = 1, wh = 1, ow = renderer->OutputWidth(), oh = renderer->OutputHeight();
                SDL_GetWindowSize(win, &ww, &wh);
                auto toCanvas = [&](float x, float y) { return map.ToCanvas({x * ow / ww, y * oh / wh}); };
                while (got) {
                    switch (ev.type) {
                        case SDL_QUIT: in.quitRequested = true; break;
                        case SDL_WINDOWEVENT:
                            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                                engine.ForceRedraw();
                                in.any = true;
                            }
                            break;
                        case SDL_MOUSEBUTTONDOWN:
                            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                            ptr.last = toCanvas(float(ev.button.x), float(ev.button.y));
                            ptr.held = true;
                            in.pointerPressed = in.pointerHeld = true;
                            in.pointer = ptr.last;
                            in.any = true;
                            break;
                        case SDL_MOUSEBUTTONUP:
                            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                            ptr.last = toCanvas(float(ev.button.x), float(ev.button.y));
                            ptr.held = false;
                            in.pointerReleased = true;
                            in.pointerHeld = false;
                            in.pointer = ptr.last;
                            in.any = true;
                            break;
                        case SDL_MOUSEMOTION: {
                            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                            glm::vec2 p = toCanvas(float(ev.motion.x), float(ev.motion.y));
                            in.pointerDelta += p - ptr.last;
                            ptr.last = p;
                            in.pointer = p;
                            in.any = in.any || ptr.held;
                            break;
                        }
                        case SDL_MOUSEWHEEL:
                            in.wheel += ev.wheel.preciseY;
                            in.any = true;
                            break;
                        case SDL_FINGERDOWN: case SDL_FINGERMOTION: case SDL_FINGERUP: {
                            glm::vec2 p = map.ToCanvas({ev.tfinger.x * ow, ev.tfinger.y * oh});
                            glm::vec2 d = glm::vec2(ev.tfinger.dx * ow, -ev.tfinger.dy * oh) / map.scale;
                            in.any = true;
                            auto it = std::find_if(in.touches.begin(), in.touches.end(),
                                                   [&](const Touch& t) { return t.id == int(ev.tfinger.fingerId); });
                            if (ev.type != SDL_FINGERUP) {
                                if (it == in.touches.end()) in.touches.push_back(Touch{int(ev.tfinger.fingerId), p, d});
                                else { it->position = p; it->delta += d; }
                            }
                            // The first finger drives the primary pointer.
                            if (ev.type == SDL_FINGERDOWN && !ptr.fingerActive && !ptr.held) {
                                ptr.finger = ev.tfinger.fingerId;
                                ptr.fingerActive = true;
                                ptr.held = true;
                                ptr.last = p;
                                in.pointerPressed = in.pointerHeld = true;
                                in.pointer = p;
                            } else if (ptr.fingerActive && ev.tfinger.fingerId == ptr.finger) {
                                in.pointerDelta += p - ptr.last;
                                ptr.last = p;
                                in.pointer = p;
                                if (ev.type == SDL_FINGERUP) {
                                    ptr.fingerActive = false;
                                    ptr.held = false;
                                    in.pointerReleased = true;
                                    in.pointerHeld = false;
                                }
                            }
                            break;
                        }
                        case SDL_KEYDOWN:
                            if (!ev.key.repeat) {
                                const char* k = SDL_GetKeyName(ev.key.keysym.sym);
                                if (ev.key.keysym.sym == SDLK_AC_BACK) k = "Escape";
                                in.keysPressed.insert(k);
                                in.any = true;
                            }
                            break;
                        default: break;
                    }
                    got = SDL_PollEvent(&ev);
                }
                // Keep touches that are still down, with no movement, in later frames.
                if (ptr.fingerActive && in.touches.empty()) in.touches.push_back(Touch{int(ptr.finger), ptr.last, {0, 0}});

                auto now = std::chrono::steady_clock::now();
                float dt = std::chrono::duration<float>(now - last).count();
                last = now;
                // Longer than the longest idle wait, so game time keeps up with the clock;
                // still bounded, so a stalled window does not jump far ahead.
                dt = std::clamp(dt, 0.0f, 0.25f);
                engine.Frame(dt, in);
                if (engine.presentNeeded()) {
                    renderer->Present();
                    // Without vsync, keep to about 60 frames a second.
                    if (!vsync) {
                        auto spent = std::chrono::steady_clock::now() - now;
                        auto frame = std::chrono::microseconds(16600);
                        if (spent < frame) std::this_thread::sleep_for(frame - spent);
                    }
                }
                if (in.quitRequested || Os::QuitRequested()) running = false;
                if (opts.runSeconds > 0 && std::chrono::duration<double>(now - began).count() > opts.runSeconds) running = false;
            }
        }
        ClearSpriteCache();
    }
    SDL_DestroyWindow(win);
    IMG_Quit();
    SDL_Quit();
    return code;
}

}  // namespace orv
