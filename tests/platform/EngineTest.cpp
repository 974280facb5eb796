// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/world/Systems.h"
#include "platform/core/Log.h"
#include "platform/services/Os.h"

using namespace orv;

namespace {

// One log shared by the Probes of a test, so the order of its entries shows the order of calls
// across objects. It outlives each test, which is why SetUp empties it; tests also clear it midway
// to look at one phase alone.
std::vector<std::string> g_calls;

// Writes its lifecycle calls to g_calls as the tag plus the step, such as "early.Awake". The tag
// is read when the call comes, so it has to be set by then. Update only counts, which keeps frames
// out of the log and lets tests compare the whole list.
class Probe : public ComponentT<Probe> {
public:
    const char* TypeName() const override { return "Probe"; }
    std::string tag;
    int order = 0;
    int updates = 0;
    int ExecutionOrder() const override { return order; }
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { ++updates; }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
    // Makes the quit step throw after it has logged itself, so the entry shows that the step was
    // reached even though it failed.
    bool quitFails = false;
    void OnApplicationQuit() override {
        g_calls.push_back(tag + ".Quit");
        if (quitFails) throw std::runtime_error("quit step failed");
    }
};

// Counts before it throws, so the count tells how often Update was called although no call returns
// normally.
class Thrower : public ComponentT<Thrower> {
public:
    const char* TypeName() const override { return "Thrower"; }
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("update failed");
    }
};

class EngineTest : public ::testing::Test {
protected:
    // Clears what is kept outside the fixture: the call log, the Os state (a quit request from one
    // test would show in the next) and the recent log lines, which ErrorLines counts. The engine
    // member is already built when this runs and gets its systems last.
    void SetUp() override {
        g_calls.clear();
        Os::ResetForTests();
        Log::SetQuiet(true);
        Log::ClearRecent();
        AddEngineSystems(engine);
    }
    // Runs n frames of exactly 1/60 s with empty input, so game time can be counted in frames: 120
    // steps are 2 s.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f, InputFrame{});
    }
    // Counts recent lines that start with "E " and contain the needle; rfind with position 0
    // matches at the start of the line only. A test that expects 40 errors needs the recent log to
    // hold at least that many lines.
    int ErrorLines(const std::string& needle) {
        int n = 0;
        for (auto& l : Log::Recent())
            if (l.rfind("E ", 0) == 0 && l.find(needle) != std::string::npos) ++n;
        return n;
    }
    Engine engine;
};

// Sets tag and order only once AddComponent has returned; both must be in place before the frame
// that runs Start.
Probe* AddProbe(GameObject* o, const std::string& tag, int order = 0) {
    auto* p = o->AddComponent<Probe>();
    p->tag = tag;
    p->order = order;
    return p;
}

TEST_F(EngineTest, SceneBuildDefersAwakeAndStartRunsByExecutionOrder) {
    Engine::RegisterScene("T1", [] {
        GameObject* a = GameObject::Create("A");
        // Fields are set after AddComponent in a builder; Awake must come after the builder.
        Probe* late = a->AddComponent<Probe>();
        late->tag = "late";
        late->order = 10;
        // Added second but with order -5 against 10, so it has to come first in both lists;
        // running in the order of adding would give "late" first.
        Probe* early = a->AddComponent<Probe>();
        early->tag = "early";
        early->order = -5;
        GameObject* hidden = GameObject::Create("Hidden", a);
        // Switched off before its probe is added, so loading the scene and the first frame leave
        // no entry from it.
        hidden->SetActive(false);
        Probe* h = hidden->AddComponent<Probe>();
        h->tag = "hidden";
    });
    engine.LoadSceneNow("T1");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"early.Awake", "late.Awake"}));
    g_calls.clear();
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"early.Start", "late.Start"}));
    g_calls.clear();
    // The path finds an object that is switched off. Awake runs inside SetActive, before another
    // frame, while Start waits for the next Step.
    GameObject::Find("A/Hidden")->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"hidden.Awake"}));
    Step();
    EXPECT_EQ(g_calls.back(), "hidden.Start");
}

// Adds a probe to its object when it starts.
class Spawner : public ComponentT<Spawner> {
public:
    const char* TypeName() const override { return "Spawner"; }
    void Start() override { AddProbe(gameObject(), "spawned"); }
};

// What waits to start (added by another's Start, or switched off) starts in the first
// frame after it can, however many quiet frames came before.
TEST_F(EngineTest, WaitingComponentsStartOnceTheyCan) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Spawner>();
    Probe* off = AddProbe(a, "off");
    off->SetEnabled(false);
    Step();
    // Cleared between the two frames: had the spawned probe started in the frame that added it,
    // its entry would be lost here and the next list would be empty.
    g_calls.clear();
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"spawned.Start"}));
    Step(5);
    g_calls.clear();
    off->SetEnabled(true);
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"off.Start"}));
}

TEST_F(EngineTest, SceneLoadDestroysOldObjectsButKeepsKeptOnes) {
    Engine::RegisterScene("T2a", [] {
        AddProbe(GameObject::Create("Old"), "old");
        GameObject* keep = GameObject::Create("Keeper");
        AddProbe(keep, "keep");
        // The kept probe must add nothing to the list checked after the load: no OnDestroy, and no
        // second Awake or Start.
        GameObject::DontDestroyOnLoad(keep);
    });
    Engine::RegisterScene("T2b", [] { AddProbe(GameObject::Create("New"), "new"); });
    engine.LoadSceneNow("T2a");
    Step();
    g_calls.clear();
    engine.LoadScene("T2b");
    EXPECT_NE(GameObject::Find("Old"), nullptr);  // the load waits for the end of the frame
    Step();
    EXPECT_EQ(GameObject::Find("Old"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("New"), nullptr);
    // The new scene starts in the frame that loads it, before that frame is drawn; its
    // first Update comes with the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"old.OnDestroy", "new.Awake", "new.Start"}));
    EXPECT_EQ(engine.sceneName(), "T2b");
    auto* probe = GameObject::Find("New")->GetComponent<Probe>();
    EXPECT_EQ(probe->updates, 0);
    Step();
    EXPECT_EQ(probe->updates, 1);
}

TEST_F(EngineTest, FindByPathAndClonesAreNumberedWithRemappedReferences) {
    struct Holder : ComponentT<Holder> {
        GameObject* target = nullptr;
        // Hands the field to the visitor by name and as a reference, which lets cloning replace a
        // pointer into the template by the matching object of the copy.
        void References(orv::RefVisitor& visit) override { visit("target", target); }
    };
    GameObject* root = GameObject::Create("Root");
    GameObject* panel = GameObject::Create("PanelUp", root);
    GameObject::Create("TextGameTitle", panel);
    GameObject* tpl = GameObject::Create("ButtonLevelTemplate", root);
    GameObject* label = GameObject::Create("Text", tpl);
    // Points inside the template's own subtree; a plain copy of the pointer would leave both
    // clones aiming at the template's Text.
    tpl->AddComponent<Holder>()->target = label;
    tpl->SetActive(false);
    // The first segment need not be a root object: PanelUp is found below Root.
    EXPECT_EQ(GameObject::Find("PanelUp/TextGameTitle")->parent(), panel);
    EXPECT_EQ(GameObject::Find("Root/TextGameTitle"), panel->child(0));  // later segments search all descendants
    EXPECT_EQ(root->FindChild("PanelUp/TextGameTitle"), panel->child(0));
    EXPECT_EQ(root->FindChild("TextGameTitle"), nullptr);  // a child lookup is direct only
    GameObject* c1 = GameObject::Instantiate(tpl, root);
    GameObject* c2 = GameObject::Instantiate(tpl, root);
    EXPECT_EQ(c1->name(), "ButtonLevelTemplate#1");
    EXPECT_EQ(c2->name(), "ButtonLevelTemplate#2");
    // A clone takes over the template's switched-off state, and the path lookup below still finds
    // its child.
    EXPECT_FALSE(c2->activeSelf());
    EXPECT_EQ(c2->GetComponent<Holder>()->target, c2->child(0));
    EXPECT_EQ(GameObject::Find("ButtonLevelTemplate#2/Text"), c2->child(0));
}

class Timed : public ComponentT<Timed> {
public:
    const char* TypeName() const override { return "Timed"; }
    std::vector<std::string> log;
    // Stamps each stage with the frame it ran in. Started in frame 1, the 2 s wait takes 120
    // frames of 1/60 s and ends in frame 121; NextFrame then gives 122.
    Routine Wait2() {
        log.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitSeconds(2.0f);
        log.push_back("after2s@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        log.push_back("next@" + std::to_string(Time::frameCount()));
    }
    Routine Inner() {
        co_await WaitSeconds(0.5f);
        log.push_back("inner");
        throw std::runtime_error("inner broke");
    }
    // The exception thrown in Inner comes out of this co_await, so the line after it is not
    // reached and the outer routine ends too, with one error logged for the pair.
    Routine Outer() {
        co_await Inner();
        log.push_back("never");
    }
    // The name is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary string would dangle after the first suspension. It waits before it logs,
    // so starting it adds no entry.
    Routine Forever(std::string name) {
        for (;;) {
            co_await NextFrame();
            log.push_back(name);
        }
    }
};

TEST_F(EngineTest, RoutineRunsAtOnceThenWaitsGameTime) {
    GameObject* o = GameObject::Create("O");
    auto* t = o->AddComponent<Timed>();
    Step();  // frame 1
    t->StartRoutine(t->Wait2());
    EXPECT_EQ(t->log, (std::vector<std::string>{"begin@1"}));
    Step(119);  // frames 2..120: 1.983 s after the start
    EXPECT_EQ(t->log.size(), 1u);
    Step();  // frame 121: 2 s passed
    ASSERT_EQ(t->log.size(), 2u);
    EXPECT_EQ(t->log[1], "after2s@121");
    Step();
    EXPECT_EQ(t->log[2], "next@122");
}

TEST_F(EngineTest, DeactivationStopsRoutinesButHidingAChildDoesNot) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    auto* pt = parent->AddComponent<Timed>();
    auto* ct = child->AddComponent<Timed>();
    RoutineRef pr = pt->StartRoutine(pt->Forever("p"));
    RoutineRef cr = ct->StartRoutine(ct->Forever("c"));
    Step();
    child->SetActive(false);
    Step(2);
    EXPECT_TRUE(pr.Running());
    EXPECT_FALSE(cr.Running());
    // One frame before the child was hidden and two after it make three entries: the parent's
    // routine missed none.
    EXPECT_EQ(std::count(pt->log.begin(), pt->log.end(), "p"), 3);
    parent->SetActive(false);
    EXPECT_FALSE(pr.Running());
    parent->SetActive(true);
    Step();
    EXPECT_EQ(std::count(pt->log.begin(), pt->log.end(), "p"), 3);  // not resumed after reactivation
    RoutineRef again = pt->StartRoutine(pt->Forever("q"));
    pt->StopRoutines();
    EXPECT_FALSE(again.Running());
}

TEST_F(EngineTest, RoutinesResumeInStartOrder) {
    GameObject* o = GameObject::Create("O");
    auto* t = o->AddComponent<Timed>();
    t->StartRoutine(t->Forever("first"));
    t->StartRoutine(t->Forever("second"));
    // Neither routine logs when started, so two frames give two entries each, in the order they
    // were started.
    Step(2);
    EXPECT_EQ(t->log, (std::vector<std::string>{"first", "second", "first", "second"}));
}

TEST_F(EngineTest, AnExceptionEndsOnlyItsRoutineOrUpdate) {
    GameObject* o = GameObject::Create("O");
    auto* t = o->AddComponent<Timed>();
    auto* th = o->AddComponent<Thrower>();
    auto* p = AddProbe(o, "p");
    RoutineRef bad = t->StartRoutine(t->Outer());
    RoutineRef good = t->StartRoutine(t->Forever("alive"));
    // Inner's 0.5 s wait is over after about 30 frames, so 40 frames cover the failure and leave
    // several more in which the other routine and the updates must carry on.
    Step(40);
    EXPECT_FALSE(bad.Running());
    EXPECT_TRUE(good.Running());
    EXPECT_EQ(std::count(t->log.begin(), t->log.end(), "never"), 0);
    EXPECT_EQ(ErrorLines("inner broke"), 1);
    EXPECT_EQ(th->updates, 40);  // Update keeps being called every frame
    EXPECT_EQ(p->updates, 40);   // and the others are not disturbed
    EXPECT_EQ(ErrorLines("update failed"), 40);
}

TEST_F(EngineTest, DestroyHappensAtTheEndOfTheFrameWithOnDestroy) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    AddProbe(a, "a");
    AddProbe(b, "b");
    auto* t = b->AddComponent<Timed>();
    RoutineRef r = t->StartRoutine(t->Forever("x"));
    // Destroy only marks the object, as the lookup below still finds it. The child is marked
    // before its parent, so it is due both by itself and as part of the parent, yet its OnDestroy
    // must run once.
    GameObject::Destroy(b);
    GameObject::Destroy(a);  // the parent too: freed once
    EXPECT_NE(GameObject::Find("B"), nullptr);
    Step();
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    // The routine handle can still be asked after the object that ran the routine is gone.
    EXPECT_FALSE(r.Running());
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b.OnDestroy"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.OnDestroy"), 1);
}

// Closing the app: each active component's quit step runs once, in creation order, a
// failing one does not stop the others, and the frame that asked does nothing else.
TEST_F(EngineTest, AQuitRequestRunsTheActiveComponentsQuitStepsOnceThenQuits) {
    GameObject* kept = GameObject::Create("Kept");
    AddProbe(kept, "kept");
    GameObject::DontDestroyOnLoad(kept);
    GameObject* a = GameObject::Create("A");
    // Its quit step throws between those of "kept" and "b", so "b.Quit" in the list proves that
    // the pass went on.
    AddProbe(a, "a")->quitFails = true;
    Probe* off = AddProbe(a, "off");
    // Two ways of being inactive are covered: a disabled component here and a switched-off object
    // below. Neither may get a quit step.
    off->SetEnabled(false);
    GameObject* hidden = GameObject::Create("Hidden", a);
    hidden->SetActive(false);
    AddProbe(hidden, "hidden");
    Probe* b = AddProbe(GameObject::Create("B"), "b");
    Step();
    g_calls.clear();
    // Taken after a normal frame, so an equal count later means that the closing frame itself ran
    // no Update.
    const int updates = b->updates;

    InputFrame quit;
    quit.quitRequested = true;
    quit.pointerPressed = true;
    EXPECT_FALSE(Os::QuitRequested());
    engine.Frame(1.0f / 60.0f, quit);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"kept.Quit", "a.Quit", "b.Quit"}));
    EXPECT_EQ(ErrorLines("quit step failed"), 1);
    EXPECT_TRUE(Os::QuitRequested());
    EXPECT_TRUE(engine.quitting());
    EXPECT_EQ(b->updates, updates) << "the closing frame runs no updates";

    // Asks again both ways, by a direct call and by the input flag; the log must stay at its three
    // entries.
    engine.RequestQuit();
    engine.Frame(1.0f / 60.0f, quit);
    EXPECT_EQ(g_calls.size(), 3u) << "a second request saves nothing again";
}

}  // namespace
