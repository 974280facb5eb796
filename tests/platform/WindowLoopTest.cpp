// SPDX-License-Identifier: MIT
#include <limits>
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "EngineTestScene.h"
#include "platform/backend/headless/Headless.h"
#include "platform/backend/sdl/FramePacing.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/WindowLoop.h"
#include "platform/backend/sdl/WindowPlace.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/automation/SceneDriver.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "platform/core/GameObject.h"
#include "platform/services/Os.h"

using namespace orv;
using namespace orv::sdl;

namespace {

// Checks how SDL events become canvas input, how long the loop sleeps, where a saved window
// reappears and how fullscreen toggles. Hand-built events go through TranslateEvent, which puts
// one frame's results in an InputFrame and what must outlast the frame in a PointerState.
// BeginFrameInput starts the next frame from that state, and EndFrameInput adds the fingers that
// sent no event, so tests spanning frames must reuse one PointerState and keep this order. The
// later tests drive a headless engine, the preference store and a window on SDL's dummy driver.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Passing SDL_TOUCH_MOUSEID as `which` marks the motion as one SDL made from a touch, which must
// not move the mouse pointer.
SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Positions and movements are fractions of the window, 0 to 1 with y down, as SDL reports touches.
// The movement is not derived from earlier calls, so a caller must pass dx and dy that fit the
// positions it gives.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    return e;
}

// Builds key presses only. Zeroing the event first leaves the fields not set here at known values.
SDL_Event Key(SDL_Keycode sym, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Half a canvas unit of tolerance on each axis absorbs float rounding from the scaling; `what`
// names the table row or step that failed.
void ExpectNear(glm::vec2 a, glm::vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.5f) << what;
    EXPECT_NEAR(a.y, b.y, 0.5f) << what;
}

// Canvas y runs upwards while window y runs down, so each expected y is measured from the bottom
// of the canvas. At half size, the window point (180, 160) is (360, 320) from the top left, which
// gives (360, 1280 - 320) = (360, 960).
TEST(TranslateEventTest, MousePointsMapThroughTheLetterboxToCanvasUnits) {
    struct Case {
        const char* what;
        WindowGeometry g;
        int x, y;
        glm::vec2 canvas;
    };
    // The geometry lists window points first, then output pixels. In the wide window the 720-wide
    // canvas is centred in 1000, so x = 140 is its left edge. At 720 x 1780 the canvas stops
    // growing at 9:21, which is 1680 tall, leaving 50 above it: y = 100 lies 50 into the canvas,
    // at 1680 - 50 = 1630.
    const Case cases[] = {
        {"exact fit, top left", {720, 1280, 720, 1280}, 0, 0, {0, 1280}},
        {"exact fit, bottom right", {720, 1280, 720, 1280}, 720, 1280, {720, 0}},
        {"half size", {360, 640, 360, 640}, 180, 160, {360, 960}},
        {"wide window: bars left and right", {1000, 1280, 1000, 1280}, 140, 640, {0, 640}},
        {"taller window: the canvas grows", {720, 1480, 720, 1480}, 360, 100, {360, 1380}},
        {"taller than 9:21: room above and below", {720, 1780, 720, 1780}, 360, 100, {360, 1630}},
        {"high-density output twice the window points", {360, 640, 720, 1280}, 90, 320, {180, 640}},
    };
    for (const auto& c : cases) {
        // A new state for each row, so that no position or held button carries over from the row
        // before.
        PointerState ptr;
        InputFrame in;
        TranslateEvent(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y), c.g, ptr, in);
        EXPECT_TRUE(in.pointerPressed) << c.what;
        ExpectNear(in.pointer, c.canvas, c.what);
        // The position must also reach the lasting state, because the next frame's pointer starts
        // from there.
        ExpectNear(ptr.last, c.canvas, c.what);
    }
}

TEST(TranslateEventTest, OnlyTheRealLeftMouseButtonPresses) {
    const WindowGeometry g{720, 1280, 720, 1280};
    // The right and middle buttons press nothing: they are held for dragging the view.
    struct Case { const char* what; SDL_Event ev; bool presses, secondary; };
    // Touches arrive as finger events of their own, so the mouse event SDL makes from the same
    // touch has to count for nothing, or one tap would press twice.
    const Case cases[] = {
        {"left button", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), true, false},
        {"right button", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), false, true},
        {"middle button", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_MIDDLE), false, true},
        {"mouse made from a touch", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), false, false},
    };
    for (const auto& c : cases) {
        PointerState ptr;
        InputFrame in;
        TranslateEvent(c.ev, g, ptr, in);
        EXPECT_EQ(in.pointerPressed, c.presses) << c.what;
        EXPECT_EQ(ptr.held, c.presses) << c.what;
        EXPECT_EQ(in.secondaryHeld, c.secondary) << c.what;
        // A held button sends no further events, so the next frame can learn of it only through
        // PointerState.
        EXPECT_EQ(BeginFrameInput(ptr).secondaryHeld, c.secondary) << c.what << ", in the next frame";
        EXPECT_EQ(in.any, c.presses || c.secondary) << c.what;
    }
    // A touch-made release or motion leaves a held mouse alone.
    PointerState ptr;
    InputFrame in;
    // The real press comes first, so the touch-made events that follow have a held state and a
    // position they could wrongly change.
    TranslateEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), g, ptr, in);
    TranslateEvent(Motion(300, 300, SDL_TOUCH_MOUSEID), g, ptr, in);
    TranslateEvent(MouseButton(SDL_MOUSEBUTTONUP, 300, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), g, ptr, in);
    EXPECT_TRUE(ptr.held);
    EXPECT_FALSE(in.pointerReleased);
    // The press at window y = 100 gives 1280 - 100 = 1180; had the touch-made motion counted, the
    // pointer would be at (300, 980).
    ExpectNear(ptr.last, {100, 1180}, "touch-made events do not move the mouse pointer");
}

// Millimetres on the display in canvas units: from the display's dots per inch, else from
// the 96 points per inch a window point stands for, through the canvas's scale.
TEST(TranslateEventTest, UnitsPerMillimetreFollowTheDisplayDensity) {
    struct Case { const char* what; WindowGeometry g; float dpi, expected; };
    // 254 dpi is 10 pixels a millimetre, and at half size each pixel covers 2 canvas units, hence
    // 20. Without a usable density, 96 / 25.4 is about 3.78 points a millimetre, doubled when each
    // point is two pixels.
    const Case cases[] = {
        {"254 dpi, canvas at 1:1", {720, 1280, 720, 1280}, 254.0f, 10.0f},
        {"254 dpi, canvas at half size", {360, 640, 360, 640}, 254.0f, 20.0f},
        {"unknown density", {720, 1280, 720, 1280}, 0.0f, 96.0f / 25.4f},
        {"unknown, two pixels a point", {360, 640, 720, 1280}, 0.0f, 2.0f * 96.0f / 25.4f},
        {"an unbelievable figure is not taken", {720, 1280, 720, 1280}, 20000.0f, 96.0f / 25.4f},
    };
    for (const auto& c : cases) EXPECT_NEAR(UnitsPerMillimetre(c.g, c.dpi), c.expected, 1e-3f) << c.what;
}

TEST(TranslateEventTest, ADragAddsUpMovementAndHoverIsNoActivity) {
    const WindowGeometry g{720, 1280, 720, 1280};
    PointerState ptr;
    InputFrame hover;
    // With no button down, a motion updates the position but leaves `any` unset, so moving the
    // mouse alone does not count as activity.
    TranslateEvent(Motion(100, 100), g, ptr, hover);
    EXPECT_FALSE(hover.any);
    ExpectNear(hover.pointer, {100, 1180}, "hover still moves the pointer");

    InputFrame in = BeginFrameInput(ptr);
    TranslateEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), g, ptr, in);
    TranslateEvent(Motion(110, 100), g, ptr, in);
    TranslateEvent(Motion(130, 90), g, ptr, in);
    EXPECT_TRUE(in.any);
    // The motions of one frame add up: x goes 100 to 110 to 130, which is 30, and window y falls
    // from 100 to 90, which is 10 upwards on the canvas.
    ExpectNear(in.pointerDelta, {30, 10}, "drag delta, y up");
    // No event has arrived in this frame yet, so the held flag can come only from PointerState.
    // The release then clears it both in this frame and for the next.
    InputFrame next = BeginFrameInput(ptr);
    EXPECT_TRUE(next.pointerHeld);
    TranslateEvent(MouseButton(SDL_MOUSEBUTTONUP, 130, 90), g, ptr, next);
    EXPECT_TRUE(next.pointerReleased);
    EXPECT_FALSE(next.pointerHeld);
    EXPECT_FALSE(BeginFrameInput(ptr).pointerHeld);
}

// The window here has two pixels a point, yet finger positions are fractions and scale straight to
// the canvas: (0.25, 0.25) becomes (0.25 x 720, 1280 - 0.25 x 1280) = (180, 960).
TEST(TranslateEventTest, TheFirstFingerDrivesThePointerAndEveryFingerIsATouch) {
    const WindowGeometry g{360, 640, 720, 1280};
    PointerState ptr;
    InputFrame in;
    TranslateEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), g, ptr, in);
    TranslateEvent(Finger(SDL_FINGERDOWN, 8, 0.25f, 0.25f), g, ptr, in);
    EXPECT_TRUE(in.pointerPressed);
    ExpectNear(in.pointer, {360, 640}, "first finger");
    ASSERT_EQ(in.touches.size(), 2u);
    EXPECT_EQ(in.touches[1].id, 8);
    ExpectNear(in.touches[1].position, {180, 960}, "second finger");

    InputFrame move = BeginFrameInput(ptr);
    TranslateEvent(Finger(SDL_FINGERMOTION, 8, 0.3f, 0.25f, 0.05f, 0.0f), g, ptr, move);
    ExpectNear(move.pointerDelta, {0, 0}, "a second finger does not move the pointer");
    // Just the finger that moved is listed, since EndFrameInput, which adds the resting ones, is
    // not called here.
    ASSERT_EQ(move.touches.size(), 1u);
    // The movement is scaled like a position: 0.05 of the 720-unit width is 36. Below, -0.05 of
    // the height becomes 64 units upwards.
    ExpectNear(move.touches[0].delta, {36, 0}, "touch delta in canvas units");
    TranslateEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.45f, 0.0f, -0.05f), g, ptr, move);
    ExpectNear(move.pointerDelta, {0, 64}, "first finger moving up");

    InputFrame up = BeginFrameInput(ptr);
    // The second finger lifts first to show that it does not release the pointer; only the finger
    // that pressed it does.
    TranslateEvent(Finger(SDL_FINGERUP, 8, 0.3f, 0.25f), g, ptr, up);
    EXPECT_FALSE(up.pointerReleased);
    TranslateEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.45f), g, ptr, up);
    EXPECT_TRUE(up.pointerReleased);
    EXPECT_FALSE(ptr.held);
    // A lifted finger is not reported as a touch in the frame in which it goes.
    EXPECT_TRUE(up.touches.empty());
}

TEST(TranslateEventTest, AFingerHeldStillStaysATouchInLaterFrames) {
    const WindowGeometry g{720, 1280, 720, 1280};
    PointerState ptr;
    InputFrame in;
    TranslateEvent(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), g, ptr, in);
    InputFrame later = BeginFrameInput(ptr);
    // No event is translated in this frame, so the touch listed below comes from EndFrameInput,
    // which takes it from the fingers kept in PointerState.
    EndFrameInput(ptr, later);
    ASSERT_EQ(later.touches.size(), 1u);
    EXPECT_EQ(later.touches[0].id, 3);
    EXPECT_TRUE(later.pointerHeld);
    ExpectNear(later.touches[0].delta, {0, 0}, "no movement");
    EXPECT_FALSE(later.pointerPressed);
}

// A pinch where one finger moves and the other rests lists both fingers in every frame,
// the resting one where it was last, whichever finger came first; a finger lifted goes.
TEST(TranslateEventTest, EveryFingerDownIsATouchInEveryFrame) {
    const WindowGeometry g{720, 1280, 720, 1280};
    // Both roles are tried because the first finger also drives the pointer, and it must not be
    // tracked differently as a touch.
    for (bool primaryMoves : {true, false}) {
        SCOPED_TRACE(primaryMoves ? "the first finger moves" : "the second finger moves");
        PointerState ptr;
        InputFrame in;
        TranslateEvent(Finger(SDL_FINGERDOWN, 1, 0.3f, 0.5f), g, ptr, in);
        TranslateEvent(Finger(SDL_FINGERDOWN, 2, 0.7f, 0.5f), g, ptr, in);
        // Both fingers are already listed by their down events, so ending the frame must not add
        // them a second time; the count stays at two.
        EndFrameInput(ptr, in);
        ASSERT_EQ(in.touches.size(), 2u);
        const int mover = primaryMoves ? 1 : 2, still = primaryMoves ? 2 : 1;
        const float stillX = primaryMoves ? 0.7f : 0.3f;
        for (int frame = 1; frame <= 3; ++frame) {
            InputFrame f = BeginFrameInput(ptr);
            TranslateEvent(Finger(SDL_FINGERMOTION, mover, primaryMoves ? 0.3f - 0.02f * frame : 0.7f + 0.02f * frame,
                                  0.5f, primaryMoves ? -0.02f : 0.02f),
                           g, ptr, f);
            EndFrameInput(ptr, f);
            ASSERT_EQ(f.touches.size(), 2u) << "frame " << frame;
            // Looked up by id because the order of the touches is not part of the rule: a finger
            // that moved may be listed before one that rests.
            auto rest = std::find_if(f.touches.begin(), f.touches.end(), [&](const Touch& t) { return t.id == still; });
            ASSERT_NE(rest, f.touches.end());
            ExpectNear(rest->position, {stillX * 720.0f, 640.0f}, "the resting finger stays where it was");
            ExpectNear(rest->delta, {0, 0}, "and does not move");
        }
        InputFrame lift = BeginFrameInput(ptr);
        // When the second finger is the mover, this lifts the first one, and the remaining finger
        // must still be listed.
        TranslateEvent(Finger(SDL_FINGERUP, still, stillX, 0.5f), g, ptr, lift);
        EndFrameInput(ptr, lift);
        ASSERT_EQ(lift.touches.size(), 1u);
        EXPECT_EQ(lift.touches[0].id, mover);
        InputFrame none = BeginFrameInput(ptr);
        TranslateEvent(Finger(SDL_FINGERUP, mover, 0.5f, 0.5f), g, ptr, none);
        EndFrameInput(ptr, none);
        EXPECT_TRUE(none.touches.empty());
        // The lasting list must end up empty, or a lifted finger would return as a resting touch
        // in later frames.
        EXPECT_TRUE(ptr.fingers.empty());
    }
}

TEST(TranslateEventTest, KeysWheelWindowAndQuit) {
    const WindowGeometry g{720, 1280, 720, 1280};
    struct Case { const char* what; SDL_Event ev; const char* key; };
    // A null name means the event must add no key and not count as activity. Left and right
    // modifiers give the same prefix, and several are joined in the fixed order Ctrl, Alt, Shift.
    const Case keys[] = {
        {"escape", Key(SDLK_ESCAPE), "Escape"},
        {"phone back key", Key(SDLK_AC_BACK), "Escape"},
        {"return", Key(SDLK_RETURN), "Return"},
        {"a letter", Key(SDLK_q), "Q"},
        {"a held key repeating", Key(SDLK_ESCAPE, true), nullptr},
        {"ctrl and a letter", Key(SDLK_z, false, KMOD_LCTRL), "Ctrl+Z"},
        {"shift and tab", Key(SDLK_TAB, false, KMOD_RSHIFT), "Shift+Tab"},
        {"alt and return", Key(SDLK_RETURN, false, KMOD_LALT), "Alt+Return"},
        {"ctrl, alt and shift", Key(SDLK_F1, false, KMOD_CTRL | KMOD_ALT | KMOD_SHIFT), "Ctrl+Alt+Shift+F1"},
        {"caps lock is no modifier", Key(SDLK_u, false, KMOD_CAPS), "U"},
        {"a modifier alone", Key(SDLK_LCTRL, false, KMOD_LCTRL), nullptr},
    };
    for (const auto& c : keys) {
        PointerState ptr;
        InputFrame in;
        TranslateEvent(c.ev, g, ptr, in);
        // Comparing the whole set also catches an extra name, such as a plain "Z" reported beside
        // "Ctrl+Z".
        if (c.key) EXPECT_EQ(in.keysPressed, std::set<std::string>{c.key}) << c.what;
        else EXPECT_TRUE(in.keysPressed.empty() && !in.any) << c.what;
    }

    PointerState ptr;
    InputFrame in;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    TranslateEvent(wheel, g, ptr, in);
    wheel.wheel.preciseY = -0.5f;
    TranslateEvent(wheel, g, ptr, in);
    // Wheel steps within a frame add up with their signs: 1.5 - 0.5 = 1.0.
    EXPECT_FLOAT_EQ(in.wheel, 1.0f);

    SDL_Event win{};
    win.type = SDL_WINDOWEVENT;
    // After these events the window's contents may be stale although nothing in the scene changed,
    // so the caller is told to redraw. A plain move asks for nothing.
    for (Uint8 e : {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_RESTORED}) {
        win.window.event = e;
        EXPECT_EQ(TranslateEvent(win, g, ptr, in), EventEffect::Redraw) << int(e);
    }
    win.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_EQ(TranslateEvent(win, g, ptr, in), EventEffect::None);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Checked before the quit event, so that the flag seen afterwards can have come from that
    // event alone.
    EXPECT_FALSE(in.quitRequested);
    TranslateEvent(quit, g, ptr, in);
    EXPECT_TRUE(in.quitRequested);
}

TEST(FramePacingTest, WaitsOnlyAtRestAndNoLongerThanTheNextWakeUp) {
    struct Case { const char* what; PacingState s; int waitMs; };
    // The fields are: frame just drawn, seconds to the next wake-up, a routine running every
    // frame, and slices of loading left. Sleep is capped at 60000 ms and is at least 8 ms, or 16
    // ms with a routine running every frame; that is a floor, not a cap, so a wake-up in 0.05 s
    // still waits 50 ms. A drawn frame or pending slices give 0.
    const Case cases[] = {
        {"a frame was just drawn: poll and go on", {true, 0.0, true}, 0},
        {"at rest, nothing waiting: sleep until input", {false, 1e9, false}, 60000},
        {"at rest, a timer due in 3 s", {false, 3.0, false}, 3000},
        {"a routine wakes in 40 ms", {false, 0.04, false}, 40},
        {"a routine wakes at once: still a short sleep", {false, 0.0, false}, 8},
        {"a routine runs every frame", {false, 0.0, true}, 16},
        {"a routine runs every frame, another wakes later", {false, 0.05, true}, 50},
        {"a loaded screen is made ready in slices: straight on", {false, 0.0, false, true}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(EventWaitMs(c.s), c.waitMs) << c.what;
}

TEST(FramePacingTest, FrameTimeAndPresentSleep) {
    EXPECT_FLOAT_EQ(FrameSeconds(0.016), 0.016f);
    EXPECT_FLOAT_EQ(FrameSeconds(3.0), 0.25f);   // a stalled window does not jump far ahead
    EXPECT_FLOAT_EQ(FrameSeconds(-1.0), 0.0f);   // a clock stepping back gives no negative time
    using us = std::chrono::microseconds;
    // 6600 microseconds already spent leave 10000 of a 16600 microsecond frame. A frame that
    // overran sleeps 0, never a negative time, and a first argument of true turns the sleep off.
    EXPECT_EQ(PresentSleep(false, us(6600)), us(10000));
    EXPECT_EQ(PresentSleep(false, us(20000)), us(0));
    EXPECT_EQ(PresentSleep(true, us(1000)), us(0));
}

TEST(IdleRuleTest, AtRestNoFrameIsDrawnUntilSomethingChanges) {
    Os::ResetForTests();
    RegisterEngineTestScene();
    HeadlessApp app;
    app.engine().renderEnabled = true;
    app.engine().LoadSceneNow("EngineTestScene");
    app.Step();
    EXPECT_TRUE(app.engine().presentNeeded());
    for (int i = 0; i < 5; ++i) app.Step();  // layouts and the first pictures settle
    for (int i = 0; i < 30; ++i) {
        app.Step();
        // Asserted rather than expected, so the run stops at the first frame drawn at rest and the
        // message names it.
        ASSERT_FALSE(app.engine().presentNeeded()) << "frame " << i << " at rest was drawn";
    }
    GameObject* button = GameObject::Find("ButtonCount");
    // Fails here if the scene has no such button, instead of later as a click that seems to draw
    // nothing.
    ASSERT_NE(button, nullptr);
    app.PointerDown({360, 460});  // the count button
    app.Step();
    app.PointerUp({360, 460});
    app.Step();
    bool drawn = app.engine().presentNeeded();
    // The new caption may take some frames to be drawn. The loop stops at the first drawn frame
    // because a further step would replace the answer with that of a later, resting frame.
    for (int i = 0; i < 10 && !drawn; ++i) {
        app.Step();
        drawn = app.engine().presentNeeded();
    }
    EXPECT_TRUE(drawn) << "a click that changes the caption draws a frame";
    app.engine().ForceRedraw();
    app.Step();
    EXPECT_TRUE(app.engine().presentNeeded()) << "an exposed window draws again";
}

}  // namespace

namespace orv::sdl {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WindowPlace, outside the unnamed one. Failed comparisons then print a readable place instead of
// raw bytes.
void PrintTo(const WindowPlace& p, std::ostream* os) {
    *os << p.x << "," << p.y << " " << p.width << "x" << p.height << (p.fullscreen ? " full" : "") << " frame "
        << p.frameLeft << "," << p.frameTop << (p.positioned ? "" : " unplaced");
}
namespace {

TEST(WindowPlaceTest, ASavedPlaceComesBackOnTodaysDisplays) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const std::vector<DisplayArea> one{{0, 0, 1920, 1050}};
    const std::vector<DisplayArea> two{{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
    // Displays left of the first have negative coordinates, so a negative x alone does not mean
    // off-screen.
    const std::vector<DisplayArea> left{{-1280, 200, 1280, 800}, {0, 0, 1920, 1050}};
    // `fl` and `ft` are the widths of the window frame at the left and top; x and y are the corner
    // inside that frame.
    auto at = [](int x, int y, int w, int h, int fl = 0, int ft = 0) { return WindowPlace{x, y, w, h, false, fl, ft}; };
    WindowPlace unplaced = at(0, 0, 540, 960);
    unplaced.positioned = false;
    struct Case { const char* what; WindowPlace saved; std::vector<DisplayArea> displays; std::optional<WindowPlace> placed; };
    // Moving onto the 1920-wide display puts a 540-wide window at 1920 - 540 = 1380, or 1376 with
    // a 4-wide frame. Centring gives (1920 - 540) / 2 = 690 and (1050 - 960) / 2 = 45. Huge frame
    // sizes are cut to 256, which leaves 1050 - 256 = 794 of height.
    const Case cases[] = {
        {"on screen: unchanged", at(100, 50, 540, 960), one, at(100, 50, 540, 960)},
        {"fullscreen kept", {100, 50, 540, 960, true}, one, WindowPlace{100, 50, 540, 960, true}},
        {"on the second display", at(2000, 20, 540, 960), two, at(2000, 20, 540, 960)},
        {"half off the right edge, title bar on: unchanged", at(1650, 50, 540, 960), one, at(1650, 50, 540, 960)},
        {"second display gone: onto the nearest", at(2000, 20, 540, 960), one, at(1380, 20, 540, 960)},
        {"less than half on: wholly onto it", at(1900, 50, 540, 960), one, at(1380, 50, 540, 960)},
        {"title bar above the screen", at(100, -100, 540, 960), one, at(100, 0, 540, 960)},
        {"framed: the title bar above the window counts", at(100, 10, 540, 960, 4, 30), one, at(100, 30, 540, 960, 4, 30)},
        {"framed and wholly onto a display: the frame too", at(5000, 5000, 540, 960, 4, 30), one,
         at(1376, 90, 540, 960, 4, 30)},
        {"on a display left of the first", at(-1000, 300, 540, 600), left, at(-1000, 300, 540, 600)},
        {"taller than the display: shrunk, from its top", at(100, 300, 540, 1400), one, at(100, 0, 540, 1050)},
        {"x = INT_MAX", at(kMax, 50, 540, 960), one, at(1380, 50, 540, 960)},
        {"x = INT_MIN, y = INT_MIN", at(kMin, kMin, 540, 960), one, at(0, 0, 540, 960)},
        {"width = INT_MAX", at(100, 50, kMax, 960), one, at(0, 50, 1920, 960)},
        {"everything INT_MAX", at(kMax, kMax, kMax, kMax, kMax, kMax), one, at(0, 256, 1920, 1050 - 256, 256, 256)},
        {"wholly off-screen, wider than it", at(-3000, 100, 3600, 900), one, at(0, 100, 1920, 900)},
        {"corner unreadable: centred", unplaced, one, at(690, 45, 540, 960)},
        {"below the minimum size: not used", at(100, 50, 100, 100), one, std::nullopt},
        {"negative size: not used", at(100, 50, kMin, 960), one, std::nullopt},
        {"no displays known", at(100, 50, 540, 960), {}, std::nullopt},
        {"a display past the int range is none", at(100, 50, 540, 960), {{0, kMax - 100, 1920, 1080}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 270 x 480 is the smallest size accepted; a saved place below it gives no result rather
        // than being enlarged.
        std::optional<WindowPlace> p = PlaceOnScreen(c.saved, c.displays, 270, 480);
        EXPECT_EQ(p, c.placed);
        // An independent check of the rule itself, beside the exact results. Places without a
        // saved corner are left to the comparison above.
        if (p && c.saved.positioned && !c.displays.empty()) {
            // Half of it at least on a display, its top edge never above that display.
            bool on = false;
            for (const DisplayArea& d : c.displays) {
                // Computed in long long so that sums and areas cannot overflow int; the outer max
                // turns a negative overlap, meaning none, into 0.
                const long long ox = std::max(0LL, std::min<long long>(p->x + p->width, d.x + 0LL + d.width) - std::max(p->x, d.x));
                const long long oy = std::max(0LL, std::min<long long>(p->y + p->height, d.y + 0LL + d.height) - std::max(p->y, d.y));
                // Doubling the overlap avoids a division. At x = 1650, 270 of the 540 columns are
                // visible, so 2 x 270 x 960 equals 540 x 960 and just passes. One and the same
                // display must meet both conditions.
                on = on || (2 * ox * oy >= 1LL * p->width * p->height && p->y - p->frameTop >= d.y);
            }
            EXPECT_TRUE(on);
        }
    }
}

TEST(WindowPlaceTest, ThePlaceIsKeptInTheKeyValueStore) {
    SceneDriver d;  // a fresh data folder
    EXPECT_EQ(LoadWindowPlace(), std::nullopt);
    SaveWindowPlace({12, 34, 560, 990, true});
    // Reloaded between saving and loading so that the values are read back from the store, not
    // from memory.
    Prefs::Reload();
    EXPECT_EQ(LoadWindowPlace(), (WindowPlace{12, 34, 560, 990, true}));
    // A corner the store cannot read leaves the size and asks for the centre.
    Files::WriteAtomic(Files::DataPath("prefs.xml"),
                       R"(<prefs><int key="WindowX">12x</int><int key="WindowY">34</int>)"
                       R"(<int key="WindowWidth">560</int><int key="WindowHeight">990</int></prefs>)");
    // The file was replaced without going through Prefs, so it takes effect only after a reload.
    Prefs::Reload();
    std::optional<WindowPlace> p = LoadWindowPlace();
    // Must hold before the fields are read, since the optional may be empty.
    ASSERT_TRUE(p.has_value());
    EXPECT_FALSE(p->positioned);
    EXPECT_EQ(p->width, 560);
}

}  // namespace
}  // namespace orv::sdl

namespace orv::sdl {
namespace {

// F11 and Alt+Enter go to fullscreen and back; the windowed place survives the round trip.
TEST(WindowLoopTest, FullscreenKeysToggleAndTheWindowedPlaceIsKept) {
    // A real window, without needing a display (the dummy driver loads no GL libraries).
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The driver is chosen when the video subsystem starts, so the override can go now and does
    // not reach whatever starts video later.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // The position and size given here are the ones the last check expects after all the toggles.
    SDL_Window* win = SDL_CreateWindow("t", 40, 30, 300, 500, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(win, nullptr) << SDL_GetError();
    SDL_Renderer* ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(ren, nullptr) << SDL_GetError();
    {
        // The inner block ends the lives of the loop, engine and renderer before the SDL renderer
        // and window they use are destroyed.
        SdlRenderer renderer(ren, nullptr);
        Engine engine;
        engine.SetRenderer(&renderer);
        WindowLoop loop(win, renderer, engine, false, 0.0);
        // The key goes through SDL's own queue and one pass of the loop, as real input would. The
        // answer is read from the window's flags, so it shows what SDL did and not just what the
        // loop recorded.
        auto press = [&](SDL_Keycode k, Uint16 mod) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = k;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
            loop.Iterate(false);
            return (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        };
        // Each press starts from the state the one before left: on, off, on, still on after plain
        // Enter, then off.
        EXPECT_TRUE(press(SDLK_F11, KMOD_NONE));
        EXPECT_TRUE(loop.Place().fullscreen);
        EXPECT_FALSE(press(SDLK_RETURN, KMOD_LALT));
        EXPECT_TRUE(press(SDLK_RETURN, KMOD_RALT));
        EXPECT_TRUE(press(SDLK_RETURN, KMOD_NONE)) << "plain Enter is no toggle";
        EXPECT_FALSE(press(SDLK_F11, KMOD_NONE));
        // Fullscreen changes the window's size, so this fails if the loop takes that size for the
        // windowed place.
        EXPECT_EQ(loop.Place(), (WindowPlace{40, 30, 300, 500, false}));
    }
    // Released in the reverse order of creation, the renderer before the window it draws to.
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace orv::sdl
