// SPDX-License-Identifier: MIT
// Random play over every screen: seeded taps on what is on screen, blind taps, drags,
// the wheel, keys, waits, advert modes and restarts (one run with a data folder that takes
// no saves). It fails on a crash, a hang (the watchdog), or an exception that escaped into
// the engine's log; it prints the seed and the event, and ORVALIS_MONKEY_SEED=<seed>
// replays that run alone (ORVALIS_MONKEY_TRACE=1 prints every event).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game1/Game1Scenes.h"
#include "game1/model/Game1Context.h"
#include "game1/model/Game1LevelsStateStorage.h"
#include "game2/Game2Scenes.h"
#include "game2/model/Game2LevelsSaveddataService.h"
#include "game2/screens/Game2GameController.h"
#include "game3/Game3Scenes.h"
#include "game3/model/Game3LevelDataService.h"
#include "game3/screens/Game3GameController.h"
#include "platform/automation/SceneDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Os.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "shell/AppScenes.h"
#include "tests/support/AllScenes.h"
#include "shell/GameContext.h"

namespace orv::test::monkey {
namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 8;             // ctest cases
constexpr int kEventsPerRun = 2600;  // 8 x 2600 events in all
constexpr int kHangSeconds = 60;     // one event taking this long is a hang

const char* const kAdModes[] = {"instant", "slow", "empty", "failing"};
const char* const kKeys[] = {"Escape", "Escape", "Escape", "Return", "Space", "Tab",    "Shift+Tab", "Left",
                             "Right",  "Up",     "Down",   "F1",     "Ctrl+Z", "Ctrl+U", "+",         "-",
                             "1",      "2",      "3",      "Ctrl+Q"};

// Where a run is, for the crash and hang reports.
std::atomic<uint64_t> g_seed{0};
std::atomic<long> g_event{-1};
std::atomic<bool> g_running{false};

void WriteWhere(const char* what) {
    char line[160];
    int n = std::snprintf(line, sizeof line, "\nmonkey: %s at seed %llu, event %ld (replay: ORVALIS_MONKEY_SEED=%llu)\n",
                          what, static_cast<unsigned long long>(g_seed.load()), g_event.load(),
                          static_cast<unsigned long long>(g_seed.load()));
    if (n > 0) (void)!::write(2, line, static_cast<size_t>(std::min<int>(n, sizeof line - 1)));
}

void OnFatalSignal(int sig) {
    WriteWhere(sig == SIGSEGV ? "SIGSEGV" : sig == SIGABRT ? "SIGABRT" : sig == SIGFPE ? "SIGFPE" : "a fatal signal");
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace
}  // namespace orv::test::monkey

// Called by AddressSanitizer before it reports (unused in other builds).
extern "C" void __asan_on_error() { orv::test::monkey::WriteWhere("a sanitizer report"); }

namespace orv::test::monkey {
namespace {

class Monkey {
public:
    // unwritable: the data folder's path names a file, so every save fails.
    Monkey(uint64_t seed, bool unwritable) : seed_(seed), unwritable_(unwritable), rng_(seed) {
        dataDir_ = (fs::temp_directory_path() / ("orv-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(seed)))
                       .string();
        fs::remove_all(dataDir_);
        if (unwritable) std::ofstream(dataDir_) << "not a folder";
        else fs::create_directories(dataDir_);
    }
    ~Monkey() {
        d_.reset();
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }

    // Plays `events` random events; returns "" or what went wrong (with the event index).
    std::string Play(int events) {
        Start(Chance(0.4));
        for (long i = 0; i < events; ++i) {
            g_event = i;
            try {
                Event();
            } catch (const std::exception& e) {
                return Where(i) + ": the driver threw: " + e.what();
            }
            if (std::string err = EscapedError(); !err.empty()) return Where(i) + ": " + err;
            if (orv::Os::QuitRequested()) Start(false);  // the app closed: start it again
            if (trace_) std::printf("%ld %s | %s\n", i, d_->Scene().c_str(), last_.c_str());
        }
        return "";
    }

private:
    std::string Where(long i) const {
        return "seed " + std::to_string(seed_) + ", event " + std::to_string(i) + " (" + last_ +
               ", scene " + (d_ ? d_->Scene() : std::string("-")) + "; replay: ORVALIS_MONKEY_SEED=" +
               std::to_string(seed_) + ")";
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // Any registered scene: a new screen is played by the monkey once it is registered.
    std::string AnyScene() {
        const std::vector<std::string> scenes = orv::Engine::SceneNames();
        return scenes[static_cast<size_t>(Below(static_cast<int>(scenes.size())))];
    }
    float Between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

    // A new run of the app on the same data folder (a restart keeps the progress so far).
    void Start(bool withProgress) {
        d_.reset();
        orv::SceneDriver::SetAppSetup(&RegisterAllScenes);
        orv::SceneDriver::Options o;
        o.dataDir = dataDir_;
        o.seed = rng_();
        o.lang = std::vector<std::string>{"en", "de", "ru"}[static_cast<size_t>(Below(3))];
        o.ads = kAdModes[Below(4)];
        d_ = std::make_unique<orv::SceneDriver>(o);
        orv::Log::ClearRecent();
        if (withProgress && !unwritable_) WriteProgress();
        last_ = "start in MainScene";
        d_->LoadScene(Chance(0.5) ? std::string("MainScene") : AnyScene());
    }

    void WriteProgress() {
        orv::game1::Game1LevelsStateStorage tressly;
        for (int k = 1; k <= 1 + Below(12); ++k) tressly.SaveIsDone("Tressly_" + std::string(k < 10 ? "0" : "") + std::to_string(k));
        orv::game2::Game2LevelsSaveddata won;
        won.Name = "easy_level_01";
        won.BestTime = orv::TimeSpan::FromSeconds(Between(5.0f, 90.0f));
        won.IsDone = true;
        orv::game2::Game2LevelsSaveddataService().SaveData(won);
        orv::game3::Game3LevelDataService zumbit;
        for (int level = 2; level <= 1 + Below(6); ++level) zumbit.SaveLevelDataIsOpen(level);
        zumbit.SaveLevelDataBestResult(1, Below(9));
    }

    // What a player can reach now: interactable controls on screen, and on the Tressly
    // play screen the lattice points.
    std::vector<orv::GameObject*> Controls() {
        std::vector<orv::GameObject*> out;
        for (orv::Selectable* s : orv::GameObject::FindObjectsOfType<orv::Selectable>(false)) {
            if (!s->IsActiveAndEnabled() || !s->interactable() || !s->gameObject()->rect()) continue;
            glm::vec2 c = d_->CenterOf(s->gameObject());
            if (c.x < 0 || c.y < 0 || c.x > 720 || c.y > 1280) continue;
            out.push_back(s->gameObject());
        }
        if (orv::GameObject* cube = orv::GameObject::Find("GOCube"))
            for (auto& ch : cube->children())
                if (ch->name().size() == 2 && ch->activeInHierarchy()) out.push_back(ch.get());
        return out;
    }

    void Event() {
        const int kind = Below(100);
        if (kind < 45) {
            auto controls = Controls();
            if (controls.empty()) return Event();
            orv::GameObject* o = controls[static_cast<size_t>(Below(static_cast<int>(controls.size())))];
            // Now and then the same control again: a confirming second tap, a double tap.
            if (Chance(0.3))
                for (orv::GameObject* c : controls)
                    if (c->Path() == lastClicked_) o = c;
            lastClicked_ = o->Path();
            last_ = "click " + o->Path();
            glm::vec2 c;
            try {
                c = d_->CenterOf(o);
            } catch (const std::exception&) {
                return;  // a 3D point that no camera shows now
            }
            d_->Tap(c.x, 1280.0f - c.y);
        } else if (kind < 52) {
            Knowing();
        } else if (kind < 60) {
            float x = Between(0, 720), y = Between(0, 1280);
            last_ = "tap " + std::to_string(int(x)) + "," + std::to_string(int(y));
            d_->Tap(x, y);
        } else if (kind < 68) {
            float x = Between(0, 720), y = Between(0, 1280);
            last_ = "drag from " + std::to_string(int(x)) + "," + std::to_string(int(y));
            d_->Down(x, y);
            for (int n = 2 + Below(10); n > 0; --n) {
                x = std::clamp(x + Between(-80, 80), 0.0f, 720.0f);
                y = std::clamp(y + Between(-80, 80), 0.0f, 1280.0f);
                d_->Move(x, y);
            }
            d_->Up(x, y);
        } else if (kind < 72) {
            float dy = Between(-6, 6);
            last_ = "wheel " + std::to_string(dy);
            d_->Wheel(dy);
        } else if (kind < 80) {
            const char* key = kKeys[Below(static_cast<int>(std::size(kKeys)))];
            last_ = std::string("key ") + key;
            d_->Key(key);
        } else if (kind < 95) {
            double s = Chance(0.7) ? Between(0.02f, 0.6f) : Between(0.6f, 3.5f);
            last_ = "wait " + std::to_string(s);
            d_->Wait(s);
        } else if (kind < 97) {
            const char* mode = kAdModes[Below(4)];
            last_ = std::string("ads ") + mode;
            d_->SetAds(mode);
        } else if (kind < 99) {
            const std::string scene = AnyScene();
            last_ = "load " + scene;
            d_->LoadScene(scene);
        } else {
            last_ = "close the window";
            d_->app().RequestQuit();
            d_->Frames(1);
        }
    }

    // A player who knows the answer, so that wins, unlocks and end panels come up too.
    void Knowing() {
        const std::string scene = d_->Scene();
        auto tap = [this](orv::GameObject* o) {
            glm::vec2 c = d_->CenterOf(o);
            d_->Tap(c.x, 1280.0f - c.y);
        };
        if (scene == "Game1SceneGame") {
            auto task = orv::GameContext::Instance().Game1Context().CurrentTask;
            if (!task) return;
            last_ = "draw the solution of " + task->TaskName;
            for (const auto& p : task->PointsList) {
                try {
                    d_->Click("GOCube/" + p.Name);
                } catch (const std::exception&) {
                    return;  // covered or turned away
                }
                d_->Wait(0.45);
            }
        } else if (scene == "Game2SceneGame") {
            auto* c = orv::GameObject::FindObjectOfType<orv::game2::Game2GameController>(true);
            orv::GameObject* b = c ? d_->Find("ButtonAnswer" + std::to_string(c->RightAnswerIndex())) : nullptr;
            if (!b || !b->activeInHierarchy()) return;
            const std::string name = b->name();
            last_ = "confirm the right answer " + name;
            c->SnapTo(b->rect());
            d_->Frames(1);
            // Each tap may end the screen; look the button up again.
            for (int i = 0; i < 2; ++i)
                if (orv::GameObject* again = d_->Find(name); again && again->activeInHierarchy()) tap(again);
        } else if (scene == "Game3SceneGame") {
            auto* g = orv::game3::Game3GameController::Find();
            if (!g) return;
            orv::game3::Point e = g->CurrentGameModel().EndPosition;
            orv::Button* b = g->CellButton(e.X - 1, e.Y - 1);
            if (!b) return;
            last_ = "tap where the fly ends";
            tap(b->gameObject());
        }
    }

    // Error lines show an exception that ended a handler, an update or a routine; the
    // advert components' own error lines (failing adverts) are expected.
    std::string EscapedError() {
        std::string found;
        for (const std::string& line : orv::Log::Recent()) {
            if (line.rfind("E ", 0) != 0) continue;
            if (line.rfind("E [MobileAds ", 0) == 0) continue;
            if (unwritable_ && line.rfind("E Progress could not be saved: ", 0) == 0) continue;
            found = line;
            break;
        }
        orv::Log::ClearRecent();
        return found;
    }

    uint64_t seed_;
    bool unwritable_;
    bool trace_ = std::getenv("ORVALIS_MONKEY_TRACE") != nullptr;
    std::string lastClicked_;
    std::mt19937_64 rng_;
    std::string dataDir_;
    std::unique_ptr<orv::SceneDriver> d_;
    std::string last_;
};

// Aborts the process when an event stalls: the printed seed and event replay it.
class Watchdog {
public:
    Watchdog() : thread_([this] { Watch(); }) {}
    ~Watchdog() {
        stop_ = true;
        thread_.join();
    }

private:
    void Watch() {
        long seen = -2;
        auto since = std::chrono::steady_clock::now();
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            long now = g_event.load();
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
            } else if (g_running && std::chrono::steady_clock::now() - since > std::chrono::seconds(kHangSeconds)) {
                WriteWhere("a hang");
                std::_Exit(3);
            }
        }
    }
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

uint64_t SeedFromEnv() {
    const char* s = std::getenv("ORVALIS_MONKEY_SEED");
    if (!s || !*s) return 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s, &end, 10);
    return end && *end == '\0' ? v : 0;
}

class MonkeyRun : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyRun, RandomPlayNeverCrashesHangsOrLetsAnExceptionOut) {
    uint64_t seed = 1000 + static_cast<uint64_t>(GetParam());
    if (uint64_t chosen = SeedFromEnv()) {
        if (GetParam() != 0) GTEST_SKIP() << "replaying seed " << chosen << " in run 0";
        seed = chosen;
    }
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS}) ::signal(sig, OnFatalSignal);
    g_seed = seed;
    g_event = -1;
    std::printf("monkey: seed %llu\n", static_cast<unsigned long long>(seed));
    Watchdog watchdog;
    g_running = true;
    std::string failure;
    {
        // The last run plays with a data folder that takes no saves.
        Monkey m(seed, GetParam() == kRuns - 1);
        failure = m.Play(kEventsPerRun);
    }
    g_running = false;
    EXPECT_EQ(failure, "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::Range(0, kRuns));

}  // namespace
}  // namespace orv::test::monkey
