// SPDX-License-Identifier: MIT
#include "platform/core/Engine.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/RoutineState.h"
#include "platform/core/Log.h"
#include "platform/core/Workers.h"

namespace orv {
namespace {
Engine* g_current = nullptr;
std::map<std::string, Engine::SceneBuilder>& Registry() {
    static std::map<std::string, Engine::SceneBuilder> r;
    return r;
}
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Guarded(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + ": unknown error");
    }
}

float Time::time() { return g_current ? g_current->time() : 0.0f; }
float Time::deltaTime() { return g_current ? g_current->deltaTime() : 0.0f; }
double Time::timeAsDouble() { return g_current ? g_current->timeD() : 0.0; }
uint64_t Time::frameCount() { return g_current ? g_current->frameCount() : 0; }

std::string KeyChord(bool ctrl, bool alt, bool shift, const std::string& key) {
    return std::string(ctrl ? "Ctrl+" : "") + (alt ? "Alt+" : "") + (shift ? "Shift+" : "") + key;
}

std::string NormalizeKeyName(const std::string& name) {
    if (name.size() > kMaxKeyNameLength) return "";
    auto lower = [](std::string_view s) {
        std::string l(s);
        for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return l;
    };
    // One pass over the name: each modifier is looked at where it starts, nothing is copied.
    auto startsWith = [](std::string_view s, std::string_view prefix) {
        if (s.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
        return true;
    };
    bool ctrl = false, alt = false, shift = false;
    std::string_view rest = name;
    for (bool more = true; more;) {
        more = false;
        for (auto [prefix, flag] : {std::pair{std::string_view("ctrl+"), &ctrl}, {std::string_view("control+"), &ctrl},
                                    {std::string_view("alt+"), &alt}, {std::string_view("shift+"), &shift}}) {
            if (startsWith(rest, prefix)) {
                *flag = true;
                rest.remove_prefix(prefix.size());
                more = true;
            }
        }
    }
    std::string key(rest);
    const std::string l = lower(rest);
    if (l == "enter") key = "Return";
    else if (l == "esc") key = "Escape";
    else if (!key.empty()) {
        // SDL names start with a capital ("Tab", "Left", "Return"); one letter is all capital.
        key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    }
    return KeyChord(ctrl, alt, shift, key);
}

const InputFrame& Input::Frame() {
    static InputFrame empty;
    return g_current ? g_current->input() : empty;
}

Engine::Engine() {
    if (g_current) throw std::logic_error("Only one engine may run at a time");
    g_current = this;
    spreadLoads = WorkerThreads() < 2;
#if defined(__GLIBC__)
    // Pictures come and go with the screens: each large one gets pages of its own, given
    // back when it is freed. By default the allocator raises this bar to the largest
    // block freed so far, and later pictures then fragment the heap, held for good.
    // Helper threads that rasterise pictures share one arena of their own: each would
    // otherwise keep its freed pages.
    static const bool once = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0 && mallopt(M_ARENA_MAX, 2) != 0;
    (void)once;
#endif
}

Engine::~Engine() {
    // Scene objects go first, with their OnDestroy, while the engine is still current.
    for (auto& r : Roots()) DestroyTree(r);
    CompactDestroyed();
    routines_.clear();
    systems_.clear();
    g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

void Engine::AddSystem(std::unique_ptr<EngineSystem> s) {
    systems_.push_back(std::move(s));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { Registry()[name] = std::move(builder); }
bool Engine::SceneRegistered(const std::string& name) { return Registry().count(name) > 0; }
std::vector<std::string> Engine::SceneNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Registry()) names.push_back(name);
    return names;
}

namespace {
std::map<std::string, std::vector<std::string>>& NextScenes() {
    static std::map<std::string, std::vector<std::string>> n;
    return n;
}
// Per idle frame, for building a scene ahead and preparing its pictures.
constexpr double kAheadBudgetMs = 6.0;
// A loaded scene's pictures and texts are made in slices until this far into a frame;
// its first frame is drawn in a frame of its own (a whole screen at 1080 x 1920 takes
// about 10 ms in software), or in the last slice's when that took under kDrawAfterMs.
// A scene whose making takes longer than kSettleFrames slices is drawn as it is.
constexpr double kSliceMs = 9.0;
constexpr double kDrawAfterMs = 3.0;
constexpr int kSettleFrames = 30;
// On one thread a big picture is made in bands, over more slices.
constexpr int kSettleFramesOneThread = 90;
}  // namespace

void Engine::SetNextScenes(const std::string& name, std::vector<std::string> next) { NextScenes()[name] = std::move(next); }
std::vector<std::string> Engine::NextScenesOf(const std::string& name) {
    auto it = NextScenes().find(name);
    return it != NextScenes().end() ? it->second : std::vector<std::string>{};
}

void Engine::LoadScene(const std::string& name) {
    if (!SceneRegistered(name)) throw std::runtime_error("Scene '" + name + "' is not registered");
    pendingScene_ = name;
}

void Engine::LoadSceneNow(const std::string& name) {
    if (!SceneRegistered(name)) throw std::runtime_error("Scene '" + name + "' is not registered");
    pendingScene_ = name;
    DoSceneLoad();
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

void Engine::AddRoot(std::unique_ptr<GameObject> o) { roots_.push_back(std::move(o)); }

std::unique_ptr<GameObject> Engine::TakeRoot(GameObject* o) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [o](auto& p) { return p.get() == o; });
    if (it == roots_.end()) return nullptr;
    auto self = std::move(*it);
    roots_.erase(it);
    return self;
}

void Engine::OnComponentAdded(Component* c) {
    c->serial_ = ++serial_;
    all_.push_back(c);
    alive_.insert(c);
    toStart_.push_back(c);
    sortDirty_ = true;
    if (!c->gameObject()->activeInHierarchy()) return;
    if (building_) {
        toAwake_.push_back(c);
        return;
    }
    c->awoken_ = true;
    Guarded(c->TypeName(), [c] { c->Awake(); });
    if (c->enabled_ && !c->destroyed_) Guarded(c->TypeName(), [c] { c->OnEnable(); });
}

void Engine::FlushAwakes() {
    auto list = std::move(toAwake_);
    toAwake_.clear();
    std::stable_sort(list.begin(), list.end(),
                     [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    if (!list.empty()) GameObject::NoteHierarchyChange();  // what wakes may start
    for (Component* c : list) {
        if (c->destroyed_ || c->awoken_ || !c->gameObject()->activeInHierarchy()) continue;
        c->awoken_ = true;
        Guarded(c->TypeName(), [c] { c->Awake(); });
    }
    for (Component* c : list)
        if (c->awoken_ && !c->destroyed_ && c->enabled_ && c->gameObject()->activeInHierarchy())
            Guarded(c->TypeName(), [c] { c->OnEnable(); });
}

void Engine::OnActivated(GameObject* o) {
    std::vector<Component*> list;
    struct Walk {
        static void Go(GameObject* g, std::vector<Component*>& out) {
            for (auto& c : g->components()) out.push_back(c.get());
            for (auto& ch : g->children())
                if (ch->activeSelf()) Go(ch.get(), out);
        }
    };
    Walk::Go(o, list);
    if (building_) {
        for (Component* c : list)
            if (!c->awoken_) toAwake_.push_back(c);
        return;
    }
    for (Component* c : list) {
        if (c->awoken_ || c->destroyed_) continue;
        c->awoken_ = true;
        Guarded(c->TypeName(), [c] { c->Awake(); });
    }
    for (Component* c : list)
        if (c->awoken_ && c->enabled_ && !c->destroyed_) Guarded(c->TypeName(), [c] { c->OnEnable(); });
}

void Engine::OnDeactivated(GameObject* o) {
    for (auto& st : routines_)
        if (!st->finished && st->owner && !st->owner->gameObject()->activeInHierarchy()) StopRoutine(st.get());
    struct Walk {
        static void Go(GameObject* g, std::vector<Component*>& out) {
            for (auto& c : g->components()) out.push_back(c.get());
            for (auto& ch : g->children())
                if (ch->activeSelf()) Go(ch.get(), out);
        }
    };
    std::vector<Component*> list;
    Walk::Go(o, list);
    for (Component* c : list)
        if (c->awoken_ && c->enabled_ && !c->destroyed_) Guarded(c->TypeName(), [c] { c->OnDisable(); });
}

void Engine::QueueDestroy(GameObject* o) { toDestroy_.push_back(o); }

void Engine::CollectDestroyCalls(GameObject* o, std::vector<Component*>& out) {
    for (auto& c : o->components()) out.push_back(c.get());
    for (auto& ch : o->children()) CollectDestroyCalls(ch.get(), out);
}

void Engine::DestroyNow(GameObject* o) {
    DestroyTree(o);
    CompactDestroyed();
}

// Destroys a subtree (OnDestroy, routines, freeing); the engine's component lists are
// compacted once afterwards, so destroying many objects in a row stays linear.
void Engine::DestroyTree(GameObject* o) {
    if (!o) return;
    GameObject::NoteHierarchyChange();
    std::vector<Component*> comps;
    CollectDestroyCalls(o, comps);
    std::unordered_set<Component*> gone(comps.begin(), comps.end());
    for (Component* c : comps) c->destroyed_ = true;
    for (auto& st : routines_)
        if (!st->finished && st->owner && gone.count(st->owner)) StopRoutine(st.get());
    for (Component* c : comps)
        if (c->awoken_) Guarded(c->TypeName(), [c] { c->OnDestroy(); });
    for (Component* c : comps) alive_.erase(c);
    for (auto& st : routines_)
        if (st->owner && gone.count(st->owner)) st->owner = nullptr;
    for (auto& d : toDestroy_)
        if (d && d->IsDescendantOf(o)) d = nullptr;
    gone_.insert(comps.begin(), comps.end());
    if (GameObject* p = o->parent()) {
        auto& list = const_cast<std::vector<std::unique_ptr<GameObject>>&>(p->children());
        auto it = std::find_if(list.begin(), list.end(), [o](auto& q) { return q.get() == o; });
        if (it != list.end()) {
            auto keep = std::move(*it);  // freed here, after it left the list
            list.erase(it);
        }
    } else {
        auto self = TakeRoot(o);
    }
}

void Engine::CompactDestroyed() {
    if (gone_.empty()) return;
    auto isGone = [this](Component* c) { return gone_.count(c) > 0; };
    std::erase_if(all_, isGone);
    std::erase_if(toStart_, isGone);
    std::erase_if(toAwake_, isGone);
    std::replace_if(updateOrder_.begin(), updateOrder_.end(), isGone, nullptr);
    gone_.clear();
}

namespace {

// A routine that ran to its end or was stopped before its first wait: an error it threw
// is logged, its frame freed.
void EndRoutine(RoutineState& st) {
    if (st.root.done() && st.root.promise().error) {
        try { std::rethrow_exception(st.root.promise().error); }
        catch (const std::exception& e) { Log::Error(std::string("Routine: ") + e.what()); }
        catch (...) { Log::Error("Routine: unknown error"); }
    }
    st.finished = true;
    st.root.destroy();
    st.root = {};
}

}  // namespace

RoutineRef Engine::Start(Component* owner, Routine r) {
    if (!r.Valid()) return RoutineRef{};
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
        Log::Error(std::string("Cannot start a routine on an inactive object") +
                   (owner ? " " + owner->gameObject()->Path() : std::string()));
        return RoutineRef{};
    }
    auto st = std::make_shared<RoutineState>();
    st->owner = owner;
    st->root = r.Release();
    st->root.promise().root = st.get();
    st->leaf = st->root;
    st->readyFrame = 0;
    routines_.push_back(st);
    RoutineRef ref(st);
    // Runs at once up to its first wait.
    st->running = true;
    st->leaf.resume();
    st->running = false;
    if (st->root.done() || st->killRequested) EndRoutine(*st);
    return ref;
}

void Engine::StopRoutine(RoutineState* st) {
    if (st->finished) return;
    if (st->running) {
        st->killRequested = true;
        return;
    }
    st->finished = true;
    if (st->root) {
        st->root.destroy();
        st->root = {};
    }
}

void Engine::StopRoutinesOf(Component* owner) {
    for (auto& st : routines_)
        if (st->owner == owner && !st->finished) StopRoutine(st.get());
}

void Engine::ResumeAfterWait(RoutineState* st, double wakeTime) {
    st->wake = wakeTime;
    st->readyFrame = frame_ + 1;
}

bool Engine::HasActiveRoutines() const {
    for (auto& st : routines_)
        if (!st->finished) return true;
    return false;
}

void Engine::WakeAt(double gameTime) {
    if (timerWake_ < 0 || gameTime < timerWake_) timerWake_ = std::max(gameTime, 0.0);
}

double Engine::SecondsUntilNextWake() const {
    double best = std::numeric_limits<double>::max();
    if (timerWake_ >= 0) best = std::max(0.0, timerWake_ - time_);
    for (auto& st : routines_) {
        if (st->finished) continue;
        best = std::min(best, std::max(0.0, st->wake - time_));
    }
    return best;
}

void Engine::RunStarts(uint64_t fromSerial) {
    if (toStart_.empty()) return;
    // What waits (on hidden objects, or switched off) can start only after some object
    // or component changed.
    if (fromSerial == 0 && startsSeen_ == GameObject::HierarchyChanges()) return;
    const uint64_t seen = GameObject::HierarchyChanges();  // what a Start adds is looked at next frame
    auto list = toStart_;
    std::erase_if(list, [fromSerial](Component* c) { return c->serial_ <= fromSerial; });
    std::stable_sort(list.begin(), list.end(),
                     [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    std::vector<Component*> later;
    std::unordered_set<Component*> started;
    for (Component* c : list) {
        if (c->destroyed_ || c->started_) { started.insert(c); continue; }
        if (!c->awoken_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        started.insert(c);
        Guarded(c->TypeName(), [c] { c->Start(); });
    }
    std::erase_if(toStart_, [&](Component* c) { return started.count(c) > 0; });
    if (fromSerial == 0) startsSeen_ = seen;
}

void Engine::RunUpdates() {
    if (sortDirty_) {
        updateOrder_.clear();
        for (Component* c : all_)
            if (c->HasUpdate()) updateOrder_.push_back(c);
        std::stable_sort(updateOrder_.begin(), updateOrder_.end(), [](Component* a, Component* b) {
            int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
            return oa != ob ? oa < ob : a->serial_ < b->serial_;
        });
        sortDirty_ = false;
    }
    for (size_t i = 0; i < updateOrder_.size(); ++i) {
        Component* c = updateOrder_[i];
        if (!c || c->destroyed_ || !c->started_ || !c->IsActiveAndEnabled()) continue;
        Guarded(c->TypeName(), [c] { c->Update(); });
    }
}

void Engine::RunRoutines() {
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        auto st = routines_[i];
        if (st->finished) continue;
        if (!st->owner || !st->owner->gameObject()->activeInHierarchy()) {
            StopRoutine(st.get());
            continue;
        }
        if (frame_ < st->readyFrame || time_ + kTimeEpsilon < st->wake) continue;
            st->running = true;
        st->leaf.resume();
        st->running = false;
        if (st->root.done()) {
            EndRoutine(*st);
        } else if (st->killRequested) {
            st->killRequested = false;
            StopRoutine(st.get());
        }
    }
    std::erase_if(routines_, [](auto& st) { return st->finished; });
}

void Engine::FlushDestroys() {
    while (!toDestroy_.empty()) {
        auto list = std::move(toDestroy_);
        toDestroy_.clear();
        // An entry below another destroyed object goes with that one.
        for (auto& o : list) {
            if (!o) continue;
            for (GameObject* a = o->parent(); a; a = a->parent())
                if (a->destroyed()) { o = nullptr; break; }
        }
        for (GameObject* o : list)
            if (o) DestroyTree(o);
        CompactDestroyed();
    }
}

void Engine::DoSceneLoad() {
    std::string name = pendingScene_;
    pendingScene_.clear();
    for (auto& s : systems_) s->OnSceneUnload();
    for (GameObject* r : Roots())
        if (!r->keptAcrossLoads()) DestroyTree(r);
    CompactDestroyed();
    // What the outgoing scene's OnDestroy asked to destroy among the kept objects (an
    // advert strip, say) goes now; entries of the destroyed scene were cleared by DestroyNow.
    FlushDestroys();
    previousScene_ = sceneName_;
    sceneName_ = name;
    building_ = true;
    try {
        Registry().at(name)();
    } catch (const std::exception& e) {
        Log::Error("Building scene " + name + ": " + e.what());
    }
    building_ = false;
    FlushAwakes();
    auto next = NextScenes().find(name);
    PrepareAhead(next != NextScenes().end() ? next->second : std::vector<std::string>{});
    Log::Info("Scene " + name + " loaded");
}

void Engine::PrepareAhead(std::vector<std::string> scenes) {
    ahead_ = std::move(scenes);
    std::erase_if(ahead_, [](const std::string& s) { return !SceneRegistered(s); });
    aheadWork_ = !ahead_.empty();
}

// Builds a scene beside the live one, lets the systems note what it would draw, and
// takes it down again. Nothing of it wakes: no Awake, Start or OnDestroy runs.
void Engine::StageAhead(const std::string& name) {
    auto live = std::move(roots_);
    roots_.clear();
    auto liveAwake = std::move(toAwake_);
    toAwake_.clear();
    building_ = true;
    try {
        Registry().at(name)();
    } catch (const std::exception& e) {
        Log::Info("Looking ahead at scene " + name + ": " + e.what());
    }
    // Set up as its screens' Starts would, in the order they would run (still building:
    // what they create or show does not wake either).
    std::vector<Component*> comps;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        if (!o->activeSelf()) return;
        for (auto& c : o->components())
            if (c->enabled()) comps.push_back(c.get());
        for (auto& ch : o->children()) collect(ch.get());
    };
    for (GameObject* r : Roots()) collect(r);
    std::stable_sort(comps.begin(), comps.end(),
                     [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    for (Component* c : comps)
        if (!c->destroyed_) Guarded("Look ahead", [c] { c->LookAhead(); });
    building_ = false;
    toAwake_.clear();
    if (renderer_)
        for (auto& s : systems_) {
            EngineSystem* sys = s.get();
            Guarded("Look ahead", [&] { sys->QueueAhead(*renderer_); });
        }
    for (GameObject* r : Roots()) DestroyTree(r);
    CompactDestroyed();
    roots_ = std::move(live);
    toAwake_ = std::move(liveAwake);
    sortDirty_ = true;
}

bool Engine::StepPrepareAhead(double budgetMs) {
    if (!aheadWork_ || !renderer_) return false;
    auto began = std::chrono::steady_clock::now();
    bool staged = false;
    if (!ahead_.empty()) {
        std::string name = ahead_.front();
        ahead_.erase(ahead_.begin());
        StageAhead(name);
        staged = true;
    }
    double spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    bool more = false;
    // A scene that took half the budget to build leaves its pictures to the next idle frame.
    if (staged && spent > budgetMs * 0.5) more = true;
    else
        for (auto& s : systems_)
            if (s->PrepareAhead(*renderer_, std::max(0.5, budgetMs - spent))) more = true;
    aheadWork_ = more || !ahead_.empty();
#if defined(__GLIBC__)
    // The outgoing scene's memory goes back to the system once the new one rests.
    if (!aheadWork_) malloc_trim(0);
#endif
    return aheadWork_;
}

void Engine::Render() {
    presentNeeded_ = false;
    for (auto& s : systems_) s->PrepareFrame();
    if (!renderer_ || !renderEnabled) return;
    uint64_t sig = 0x51ed270b27f3a1ULL;
    std::vector<uint64_t>& sigs = sigsNow_;
    sigs.clear();
    for (auto& s : systems_) {
        sigs.push_back(s->Signature());
        sig = sig * 1099511628211ULL ^ sigs.back();
    }
    const int w = renderer_->OutputWidth(), h = renderer_->OutputHeight();
    sig ^= static_cast<uint64_t>(w) << 32 | static_cast<uint64_t>(h);
    if (sig == lastSignature_ && !forceRedraw_) return;
    renderer_->SetTarget(nullptr);
    // Only what changed is drawn again when every system that changed can say where.
    std::optional<PixelRect> region;
    if (!forceRedraw_ && renderer_->SupportsPartialRedraw() && sigs.size() == lastSigs_.size() && w == lastW_ &&
        h == lastH_) {
        bool ok = true, any = false;
        int x0 = w, y0 = h, x1 = 0, y1 = 0;
        for (size_t i = 0; i < sigs.size() && ok; ++i) {
            if (sigs[i] == lastSigs_[i]) continue;
            auto d = systems_[i]->DirtyRegion(*renderer_);
            if (!d) { ok = false; break; }
            if (d->w <= 0 || d->h <= 0) continue;
            any = true;
            x0 = std::min(x0, d->x); y0 = std::min(y0, d->y);
            x1 = std::max(x1, d->x + d->w); y1 = std::max(y1, d->y + d->h);
        }
        if (ok && any) region = PixelRect{x0, y0, x1 - x0, y1 - y0};
        else if (ok) region = PixelRect{0, 0, 0, 0};
    }
    lastSignature_ = sig;
    std::swap(lastSigs_, sigs);
    lastW_ = w;
    lastH_ = h;
    forceRedraw_ = false;
    lastRegion_ = region;
    if (region && (region->w <= 0 || region->h <= 0)) return;  // nothing visible changed
    renderer_->SetFrameClip(region);
    renderer_->SetClip(std::nullopt);
    // Whatever a system that covers the target draws over hides the clear.
    bool covered = false;
    for (auto& s : systems_) covered = covered || s->CoversTarget(*renderer_);
    if (!covered) renderer_->Clear(clearColor);
    for (auto& s : systems_) {
        EngineSystem* sys = s.get();
        Guarded("Render", [&] { sys->Render(*renderer_); });
    }
    presentNeeded_ = true;
}

// One slice of making a loaded scene ready; true while its first frame should wait.
// A frame costs its slice or its drawing, not both: a screen with many new pictures
// appears a few frames later instead of in one long frame.
bool Engine::Settle(std::chrono::steady_clock::time_point frameBegan) {
    auto spent = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameBegan).count(); };
    for (auto& s : systems_) s->PrepareFrame();
    bool more = false;
    for (auto& s : systems_) {
        EngineSystem* sys = s.get();
        Guarded("Prepare", [&] { more = sys->PrepareShown(*renderer_, kSliceMs - spent()) || more; });
    }
    if (--settleFrames_ <= 0 || (!more && spent() <= kDrawAfterMs)) {
        settleFrames_ = 0;
        return false;
    }
    return true;
}

namespace {
std::string& QuitReasonStore() { static std::string why; return why; }
}
const std::string& Engine::QuitReason() { return QuitReasonStore(); }

void Engine::RequestQuit(const std::string& why) {
    if (quitting_) return;
    quitting_ = true;
    QuitReasonStore() = why.empty() ? "asked by the app" : why;
    // A copy: a handler may create or destroy components.
    std::vector<Component*> list = all_;
    for (Component* c : list) {
        if (c->destroyed_ || !c->awoken_ || !c->IsActiveAndEnabled()) continue;
        Guarded(c->TypeName(), [c] { c->OnApplicationQuit(); });
    }
    Log::Info("Quit requested: " + QuitReasonStore());
    SetQuitFlag(true);
}

namespace {
bool& QuitFlagStore() { static bool flag = false; return flag; }
}
bool Engine::QuitFlag() { return QuitFlagStore(); }
void Engine::SetQuitFlag(bool on) {
    QuitFlagStore() = on;
    if (!on) QuitReasonStore().clear();
}

void Engine::Frame(float dt, const InputFrame& input) {
    if (audio_) audio_->Tick();
    // Nothing of a closing frame's input acts after the quit step has saved.
    // Ctrl+Q leaves from anywhere, the same way as closing the window.
    if (input.quitRequested || input.keysPressed.count("Ctrl+Q")) {
        RequestQuit(input.quitRequested ? (input.quitWhy ? input.quitWhy : "the window's close button") : "Ctrl+Q");
        return;
    }
    const auto began = std::chrono::steady_clock::now();
    // A screen not shown yet stands still: its time starts with its first frame.
    if (settleFrames_ > 0) dt = 0.0f;
    ++frame_;
    timerWake_ = -1.0;
    dt_ = dt;
    time_ += dt;
    input_ = input;
    FitCanvas();
    for (auto& s : systems_) {
        EngineSystem* sys = s.get();
        Guarded("Input", [&] { sys->HandleInput(input_); });
    }
    RunStarts();
    RunUpdates();
    RunRoutines();
    FlushDestroys();
    if (!pendingScene_.empty()) {
        // The new scene's screens set themselves up before anything of it is drawn
        // (its first frame would otherwise show panels that Start hides).
        uint64_t before = serial_;
        DoSceneLoad();
        RunStarts(before);
        if (renderer_ && renderEnabled) settleFrames_ = spreadLoads ? kSettleFramesOneThread : kSettleFrames;
        // A load that took its slice already leaves even the first look at the new screen
        // (its layout, its texts' sizes) to the next frame.
        const double loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        if (settleFrames_ > 0 && spreadLoads && loadMs >= kSliceMs) {
            presentNeeded_ = false;
            WakeAt(time_);
            return;
        }
    }
    if (settleFrames_ > 0 && renderer_ && renderEnabled && Settle(began)) {
        presentNeeded_ = false;
        WakeAt(time_);
        return;
    }
    Render();
    // A frame with nothing to draw and no input is idle: it prepares the next scenes,
    // and the loop comes back soon for more.
    if (renderEnabled && !presentNeeded_ && !input.any && aheadWork_ && pendingScene_.empty()) {
        if (StepPrepareAhead(kAheadBudgetMs)) WakeAt(time_);
    }
}

}  // namespace orv
