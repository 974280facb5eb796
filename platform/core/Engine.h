// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Graphics.h"
#include "platform/core/Input.h"

namespace orv {

struct RoutineState;

// A piece of the engine that hooks into the frame (the UI event system, the 3D world).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int Order() const { return 0; }
    // Step 2 of the frame: deliver pointer input.
    virtual void HandleInput(const InputFrame&) {}
    // Before drawing: bring layouts and matrices up to date.
    virtual void PrepareFrame() {}
    // Drawing, in Order(): the world's cameras first, then the canvases.
    virtual void Render(Renderer&) {}
    // The outgoing scene is about to be destroyed.
    virtual void OnSceneUnload() {}
    // Hash of what this system would draw (after PrepareFrame).
    virtual uint64_t Signature() const { return 0; }
    // A scene built only to look ahead (never shown, no Awake or Start): note what
    // drawing it would need.
    virtual void QueueAhead(Renderer&) {}
    // Prepare some of that within `budgetMs`; true while more waits.
    virtual bool PrepareAhead(Renderer&, double /*budgetMs*/) { return false; }
    // After PrepareFrame, while a loaded scene waits for its first frame: make some of
    // what that frame draws (pictures, texts) within `budgetMs`; true while more waits.
    virtual bool PrepareShown(Renderer&, double /*budgetMs*/) { return false; }
    // After PrepareFrame: the pixels that changed since the last drawn frame, when this
    // system can tell (empty: nothing); nullopt when everything must be drawn.
    virtual std::optional<PixelRect> DirtyRegion(Renderer&) const { return std::nullopt; }
    // After PrepareFrame: whether this system's drawing begins with an opaque clear of the
    // whole target (then, as the first system that draws, the engine's own clear is left out).
    virtual bool CoversTarget(Renderer&) const { return false; }
};

class Time {
public:
    static float time();          // game time since start, seconds
    static float deltaTime();     // duration of this frame
    static double timeAsDouble();
    static uint64_t frameCount();
};

class Engine {
public:
    Engine();
    ~Engine();
    static Engine* Current();

    // Back end hooks (not owned).
    void SetRenderer(Renderer* r) { renderer_ = r; FitCanvas(); }
    // The canvas's height follows the screen's shape (read at every frame's start).
    void FitCanvas() {
        if (!renderer_) return;
        glm::ivec2 s = renderer_->ScreenSize();
        CanvasShape::SetScreen(s.x, s.y);
    }
    void SetAudio(AudioDevice* a) { audio_ = a; }
    Renderer* renderer() const { return renderer_; }
    AudioDevice* audio() const { return audio_; }
    void AddSystem(std::unique_ptr<EngineSystem> s);
    template <class T> T* GetSystem() const {
        for (auto& s : systems_) if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Scenes.
    using SceneBuilder = std::function<void()>;
    static void RegisterScene(const std::string& name, SceneBuilder builder);  // global registry
    static bool SceneRegistered(const std::string& name);
    // Every registered scene, by name.
    static std::vector<std::string> SceneNames();
    // Where a player can go from a scene: looked ahead at while it rests.
    static void SetNextScenes(const std::string& name, std::vector<std::string> next);
    static std::vector<std::string> NextScenesOf(const std::string& name);
    // The load happens at the end of the current frame.
    void LoadScene(const std::string& name);
    // Loads at once (outside a frame: start-up, tests).
    void LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    // The scene shown before the current one (empty at the start).
    const std::string& previousSceneName() const { return previousScene_; }
    const std::string& pendingScene() const { return pendingScene_; }

    // The one way out of the app: every active component of the scene gets OnApplicationQuit
    // (screens save there what their close button saves), then Os::QuitRequested() turns true.
    // A frame whose input asks to quit calls it; later requests do nothing. `why` goes
    // to the log ("Exit", "Ctrl+Q", "the window's close button", a signal, an error).
    void RequestQuit(const std::string& why = "");
    // Why the app is leaving (the first request's reason), empty until then.
    static const std::string& QuitReason();
    bool quitting() const { return quitting_; }
    // The app is leaving (the window loop stops on it); kept here, read and set through Os.
    static bool QuitFlag();
    static void SetQuitFlag(bool on);

    // One frame: input, UI events, Starts, Updates, routines, destroys, scene load, render.
    void Frame(float dt, const InputFrame& input);
    // Scenes to look ahead at in idle frames (those the player can go to next), so the
    // pictures they need are ready when they load. Replaces the earlier list.
    void PrepareAhead(std::vector<std::string> scenes);
    // Work of one idle frame on that, within the budget; true while more waits.
    bool StepPrepareAhead(double budgetMs);
    // Seconds until the next waiting routine or timer is due (large when none is).
    double SecondsUntilNextWake() const;
    // A component's own timer, polled in its Update (not a routine): the loop wakes at
    // this game time. Declared again in every frame while the timer runs.
    void WakeAt(double gameTime);
    bool HasActiveRoutines() const;
    // A scene just loaded is being made ready for its first frame, a slice of work per
    // frame, while the window still shows the last one: the loop should come back at once.
    bool settling() const { return settleFrames_ > 0; }

    const InputFrame& input() const { return input_; }
    // A key handled by an engine system (the keyboard focus) is gone for the components.
    void ConsumeKey(const std::string& name) { input_.keysPressed.erase(name); }
    float time() const { return static_cast<float>(time_); }
    double timeD() const { return time_; }
    float deltaTime() const { return dt_; }
    uint64_t frameCount() const { return frame_; }

    std::vector<GameObject*> Roots() const;
    template <class F> void ForEachRoot(F&& f) const {
        for (size_t i = 0; i < roots_.size(); ++i) f(roots_[i].get());
    }

    // Internal: used by GameObject, Component and routines.
    void AddRoot(std::unique_ptr<GameObject> o);
    std::unique_ptr<GameObject> TakeRoot(GameObject* o);
    void OnComponentAdded(Component* c);
    void OnActivated(GameObject* o);    // became active in hierarchy
    void OnDeactivated(GameObject* o);  // became inactive in hierarchy
    void QueueDestroy(GameObject* o);
    void DestroyNow(GameObject* o);
    RoutineRef Start(Component* owner, Routine r);
    void StopRoutinesOf(Component* owner);
    void StopRoutine(RoutineState* st);
    void ResumeAfterWait(RoutineState* st, double wakeTime);  // from awaiters
    bool IsAlive(const Component* c) const { return alive_.count(const_cast<Component*>(c)) > 0; }
    // Skip drawing (the headless back end draws only for screenshots).
    bool renderEnabled = true;
    // On one thread (the browser) a loaded scene is made thinner: a load frame that spent
    // its slice leaves all the making to later frames, and more of them may be taken.
    bool spreadLoads = false;  // from WorkerThreads() when the engine is made

    // Whether the last frame drew something new (the back end presents only then).
    bool presentNeeded() const { return presentNeeded_; }
    // Prepares and draws a frame now, whether or not it changed.
    void RenderNow() { forceRedraw_ = true; settleFrames_ = 0; bool keep = renderEnabled; renderEnabled = true; Render(); renderEnabled = keep; }
    // Draw the next frame even if nothing changed (window exposed or resized).
    void ForceRedraw() { forceRedraw_ = true; }
    // What shows where nothing is drawn (beside the canvas on a wide screen); an app sets
    // its own for every engine made after.
    Color clearColor = DefaultClearColor();
    static Color& DefaultClearColor() { static Color c = Color::RGB(0x14161f); return c; }

private:
    // Pending Starts (of components created after `fromSerial` only, when given).
    void RunStarts(uint64_t fromSerial = 0);
    void RunUpdates();
    void RunRoutines();
    void FlushDestroys();
    void CompactDestroyed();
    void DoSceneLoad();
    void Render();
    void DestroyTree(GameObject* o);
    void CollectDestroyCalls(GameObject* o, std::vector<Component*>& out);
    void FlushAwakes();

    Renderer* renderer_ = nullptr;
    AudioDevice* audio_ = nullptr;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> all_;       // every live component, creation order
    std::vector<Component*> toStart_;
    uint64_t startsSeen_ = 0;  // GameObject::HierarchyChanges() when what waits was last looked at
    std::vector<Component*> toAwake_;   // deferred while a scene is being built
    std::vector<GameObject*> toDestroy_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    bool building_ = false;
    bool sortDirty_ = true;
    std::string sceneName_;
    std::string previousScene_;
    std::string pendingScene_;
    InputFrame input_;
    double time_ = 0.0;
    float dt_ = 0.0f;
    uint64_t frame_ = 0;
    uint64_t serial_ = 0;
    std::vector<Component*> updateOrder_;
    std::unordered_set<Component*> alive_;
    std::unordered_set<Component*> gone_;  // destroyed, still to be dropped from the lists
    double timerWake_ = -1.0;  // < 0: no timer declared in this frame
    std::vector<std::string> ahead_;
    bool aheadWork_ = false;
    void StageAhead(const std::string& name);
    uint64_t lastSignature_ = 0;
    std::vector<uint64_t> lastSigs_, sigsNow_;
    int lastW_ = 0, lastH_ = 0;
    std::optional<PixelRect> lastRegion_;
public:
    // The region the last drawn frame redrew (nullopt: the whole screen).
    const std::optional<PixelRect>& lastRedrawRegion() const { return lastRegion_; }
private:
    bool presentNeeded_ = false;
    bool forceRedraw_ = true;
    bool quitting_ = false;
    int settleFrames_ = 0;  // frames left before a loaded scene is drawn, ready or not
    bool Settle(std::chrono::steady_clock::time_point frameBegan);
};

// Runs a call and logs, instead of propagating, an exception: it ends only that call.
void Guarded(const char* what, const std::function<void()>& fn);

}  // namespace orv
