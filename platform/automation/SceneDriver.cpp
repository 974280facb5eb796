// SPDX-License-Identifier: MIT
#include "platform/ui/Caption.h"
#include "platform/automation/SceneDriver.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/services/Ads.h"
#include "platform/ui/Canvas.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Os.h"
#include "platform/services/Prefs.h"
#include "platform/services/Random.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widgets.h"
#include "platform/world/WorldSystem.h"

namespace fs = std::filesystem;

namespace orv {
namespace {
// Shared by all drivers in the process, so it must be set before a driver is constructed; while it
// is null the constructor registers no scenes.
void (*g_setup)() = nullptr;
ObjectScreenPointFn g_objectPoint = &ScreenPointOfObject;
// The length of one step. Wait counts with 60 frames per second on its own, so the two must change
// together.
constexpr float kFrame = 1.0f / 60.0f;
}  // namespace

void SceneDriver::SetAppSetup(void (*setup)()) { g_setup = setup; }
void SetObjectScreenPointHook(ObjectScreenPointFn fn) { g_objectPoint = fn; }

SceneDriver::SceneDriver() : SceneDriver(Options{}) {}

// Brings the process-wide services to a known state and then builds the app on top of them. The
// order matters: the data folder must be set before the log path is derived from it, and the
// clock, seed, language and adverts must be in place before the app starts. Because these services
// are shared, two drivers alive at once would overwrite each other's settings.
SceneDriver::SceneDriver(const Options& o) : opts_(o) {
    Log::SetQuiet(o.quiet);
    if (o.dataDir.empty()) {
        // mkdtemp: a fresh private folder, never one somebody else prepared in the shared /tmp.
        std::string tmpl = (fs::temp_directory_path() / "orvalis-driver-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so afterwards tmpl holds the name of the
        // real folder.
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("Cannot create a temporary data folder: " + tmpl);
        dataDir_ = tmpl;
        // Only a folder created here is removed by the destructor; one given by the caller stays.
        ownsDir_ = true;
    } else {
        dataDir_ = o.dataDir;
    }
    Files::ResetForTests();
    Files::SetDataDir(dataDir_);
    // An asset folder that is already set is kept.
    if (Files::AssetDir().empty()) Files::SetAssetDir(Files::BuildTreeDir("assets"));
    Log::SetFile(Files::DataPath("orvalis.log"));
    Prefs::Reload();
    Os::ResetForTests();
    Os::SetLanguageOverride(o.lang);
    Random::Seed(o.seed);
    ads::MobileAds::ResetForTests();
    ads::MobileAds::SetMode(ads::ParseMode(o.ads));
    clock_.Install();
    app_ = std::make_unique<HeadlessApp>(o.width, o.height);
    if (g_setup) g_setup();
}

// The app goes first, while the clock, log and data folder it may use still exist. The clock
// source is then detached because clock_ is a member and is about to be destroyed, and the log
// file is let go before its folder is deleted.
SceneDriver::~SceneDriver() {
    app_.reset();
    Clock::SetSource(nullptr);
    Log::SetFile("");
    if (ownsDir_) {
        std::error_code ec;
        // The error code form does not throw on a failed deletion, which matters in a destructor.
        fs::remove_all(dataDir_, ec);
    }
}

void SceneDriver::LoadScene(const std::string& name) {
    app_->engine().LoadSceneNow(name);
    Frames(1);
}

GameObject* SceneDriver::Find(const std::string& path) const { return GameObject::Find(path); }

GameObject* SceneDriver::Require(const std::string& path) const {
    GameObject* o = Find(path);
    if (!o) throw std::runtime_error("No object '" + path + "' in scene " + Scene());
    return o;
}

// UI objects answer with the centre of their rectangle; objects without one go through the
// replaceable hook. If neither gives a point, this throws rather than returning a made-up
// position.
glm::vec2 SceneDriver::CenterOf(GameObject* o) const {
    if (RectTransform* rt = o->rect()) {
        // Lay out first, so that changes made since the last frame are already in the rectangle.
        if (auto* ui = app_->engine().GetSystem<UISystem>()) ui->Layout();
        return rt->WorldCenter();
    }
    glm::vec2 p;
    if (g_objectPoint && g_objectPoint(o, p)) return p;
    throw std::runtime_error("Object '" + o->name() + "' is not on the screen");
}

// The canvas has its origin at the bottom left, so y is flipped: 0 becomes the canvas height, and
// the full height becomes 0.
glm::vec2 SceneDriver::FromTopLeft(float x, float y) { return {x, Canvas::Height() - y}; }

// The frame between press and release lets the app handle them in separate steps. Both use the
// same point, so an object that moves during that frame may no longer be under the release.
void SceneDriver::TapCanvas(glm::vec2 p) {
    app_->PointerDown(p);
    Frames(1);
    app_->PointerUp(p);
    Frames(1);
}

void SceneDriver::Click(const std::string& path) { TapCanvas(CenterOf(Require(path))); }
void SceneDriver::Tap(float x, float y) { TapCanvas(FromTopLeft(x, y)); }
void SceneDriver::Down(float x, float y) { app_->PointerDown(FromTopLeft(x, y)); Frames(1); }
void SceneDriver::Move(float x, float y) { app_->PointerMove(FromTopLeft(x, y)); Frames(1); }
void SceneDriver::Up(float x, float y) { app_->PointerUp(FromTopLeft(x, y)); Frames(1); }
void SceneDriver::Wheel(float dy) { app_->Wheel(dy); Frames(1); }
void SceneDriver::Key(const std::string& name) { app_->Key(NormalizeKeyName(name)); Frames(1); }
void SceneDriver::Close() { app_->RequestQuit(); Frames(1); }
bool SceneDriver::QuitRequested() const { return Os::QuitRequested(); }
// A missing object throws, while an object without a Button, or no current focus system, gives
// false.
bool SceneDriver::Focused(const std::string& path) const {
    auto* focus = FocusSystem::Current();
    Button* b = Require(path)->GetComponent<Button>();
    return focus && b && focus->focused() == b;
}

void SceneDriver::Frames(int n) {
    if (n < 0 || n > kMaxFrames) throw std::invalid_argument("frames must be 0 to " + std::to_string(kMaxFrames));
    for (int i = 0; i < n; ++i) {
        // The clock moves before the step, so code run in this frame reads the frame's own time.
        clock_.AdvanceFrames(1);
        app_->Step(kFrame);
    }
}

void SceneDriver::Wait(double seconds) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(seconds >= 0 && seconds <= kMaxWaitSeconds))
        throw std::invalid_argument("wait must be 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds)) + " seconds");
    // Rounds up, so the wait is never cut short by a frame: 0.5 seconds give 30 frames, 0.51
    // seconds give 30.6 and so 31. The small subtraction keeps a product that lies just above a
    // whole number from costing an extra frame.
    int n = static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
    Frames(std::max(n, 0));
}

void SceneDriver::SetLanguage(const std::string& code) { Os::ChangeDeviceLanguage(code); }
void SceneDriver::Seed(uint64_t seed) { Random::Seed(seed); }

void SceneDriver::SetDate(const std::string& date) {
    int y = 0, m = 0, d = 0;
    char extra = 0;
    // Exactly three conversions are wanted: a fourth means that a character followed the day. The
    // length check refuses short forms such as "2024-1-5".
    if (date.size() != 10 || std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) != 3 || m < 1 || m > 12 ||
        d < 1 || d > 31 || y < 1970)
        throw std::invalid_argument("date takes YYYY-MM-DD, not '" + date + "'");
    // Days since 1970-01-01 of a civil date.
    const int yy = y - (m <= 2);
    // Years are counted from March, so a leap day falls at the end of a year and January and
    // February belong to the year before. For 1970-01-01 yy is 1969, era 4 and yoe 369.
    const int era = yy / 400, yoe = yy - era * 400;
    // The day within that March-based year, from 0: March 1 gives 0, April 1 gives 31 and January
    // 1 gives 306. With era 4 and yoe 369, the next line then comes to 719468 - 719468 = 0 for
    // 1970-01-01.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t days = int64_t{era} * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
    // Twelve hours are added to reach noon: 1970-01-02 is day 1, which makes 86400 + 43200 =
    // 129600 seconds before the conversion to ticks.
    clock_ = ManualClock((days * 86400 + 12 * 3600) * TimeSpan::TicksPerSecond);
    clock_.Install();
}
void SceneDriver::SetAds(const std::string& mode) { ads::MobileAds::SetMode(ads::ParseMode(mode)); }

std::string SceneDriver::TextOf(const std::string& path) const {
    Text* t = CaptionOf(Require(path));
    if (!t) throw std::runtime_error("Object '" + path + "' has no text label");
    return t->text();
}

// Takes the parents into account: an object that is active itself but sits under a hidden parent
// is not visible. Its position on the screen is not checked.
bool SceneDriver::Visible(const std::string& path) const { return Require(path)->activeInHierarchy(); }

bool SceneDriver::Interactable(const std::string& path) const {
    GameObject* o = Require(path);
    auto* s = o->GetComponent<Selectable>();
    if (!s) throw std::runtime_error("Object '" + path + "' is not a button or slider");
    return s->interactable();
}

std::vector<std::string> SceneDriver::TakeSounds() { return app_->audio().TakePlayed(); }
int SceneDriver::Music() const { return app_->audio().PlayingMusic(); }
std::string SceneDriver::Scene() const { return app_->engine().sceneName(); }

int SceneDriver::TakeAdverts() {
    // The service keeps a running total and advertsBase_ the total at the last call. With a total
    // of 3 and a base of 1 this returns 2, and an immediate second call returns 0.
    int now = ads::MobileAds::FullScreenShown();
    int d = now - advertsBase_;
    advertsBase_ = now;
    return d;
}

bool SceneDriver::FileExists(const std::string& name) const { return Files::Exists(Files::DataPath(name)); }

std::string SceneDriver::Describe(const std::string& path) const {
    return Require(path)->Describe();
}

std::string SceneDriver::Dump() const {
    std::ostringstream ss;
    // Walks depth first, one line per object and two spaces per level. It is a std::function so
    // that it can call itself.
    std::function<void(GameObject*, int)> walk = [&](GameObject* o, int depth) {
        ss << std::string(depth * 2, ' ') << o->name();
        // Tests the object's own flag, so children of a hidden parent are listed without the mark
        // unless they are hidden themselves.
        if (!o->activeSelf()) ss << " [hidden]";
        if (auto* t = o->GetComponent<Text>()) ss << " \"" << t->text() << "\"";
        ss << "\n";
        for (auto& c : o->children()) walk(c.get(), depth + 1);
    };
    for (GameObject* r : SceneRoots()) walk(r, 0);
    return ss.str();
}

bool SceneDriver::Screenshot(const std::string& path) {
    fs::path p(path);
    // A bare file name has no folder to create. An error in creating one is not reported here; the
    // caller gets the result of the app's Screenshot.
    if (p.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(p.parent_path(), ec);
    }
    return app_->Screenshot(path);
}

}  // namespace orv
