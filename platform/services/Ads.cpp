// SPDX-License-Identifier: MIT
#include "platform/services/Ads.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace orv::ads {
namespace {

// Plays an advertising service inside the app: requests become timers, and finished timers put
// adverts made from the app's own creatives on a shared canvas object. Schedule stores each
// callback on the AdClock attached to that canvas, and AdClock::Update runs it, so a caller never
// gets its callback inside its own call. The current mode decides whether a request throws, waits
// or never fills. Banners and interstitials share the state behind S(): the mode, the creative
// counter and the single full-screen overlay, which must be closed before another can show.
struct Timer {
    double due;
    std::function<void()> fn;
};

// Runs the service's delayed callbacks; lives across scene loads.
class AdClock : public ComponentT<AdClock> {
public:
    const char* TypeName() const override { return "AdService"; }
    static AdClock* instance;
    std::vector<Timer> timers;
    void Awake() override { instance = this; }
    void OnDestroy() override { if (instance == this) instance = nullptr; }
    // Due timers are moved out before the first callback runs, because a callback may call
    // Schedule, which appends to timers. Callbacks due together run in the order they were
    // scheduled, not by due time.
    void Update() override {
        double now = Time::timeAsDouble();
        std::vector<Timer> due;
        for (auto it = timers.begin(); it != timers.end();) {
            // The tolerance absorbs rounding in the frame time: a timer due at 17.0 already fires
            // at 16.9999995.
            if (it->due <= now + 1e-6) { due.push_back(std::move(*it)); it = timers.erase(it); }
            else ++it;
        }
        for (auto& t : due) Guarded("Advertising service", t.fn);
        // Polled here, so the loop must know when to come back.
        if (Engine* e = Engine::Current())
            for (auto& t : timers) e->WakeAt(t.due);
    }
    std::string Describe() const override { return "timers=" + std::to_string(timers.size()); }
};
AdClock* AdClock::instance = nullptr;

struct State {
    Mode mode = Mode::Slow;
    std::function<std::vector<Creative>()> creatives;
    int shown = 0;
    int next = 0;
    GameObject* overlay = nullptr;
    // May be null while overlay is set: the advert was destroyed with its card still open, so
    // nobody is told when it closes.
    InterstitialAd* showing = nullptr;
    AdViews views;
};
State& S() { static State s; return s; }

// A createRoot view must return an object named "AdvertCanvas", or the next call would not find it
// and would build another. Schedule relies on the canvas found here carrying an AdClock.
GameObject* Root() {
    for (GameObject* r : SceneRoots())
        if (r->name() == "AdvertCanvas" && !r->destroyed()) return r;
    GameObject* root = S().views.createRoot ? S().views.createRoot() : GameObject::Create("AdvertCanvas");
    GameObject::DontDestroyOnLoad(root);
    root->AddComponent<AdClock>();
    return root;
}

void Schedule(double delay, std::function<void()> fn) {
    if (!Engine::Current()) throw AdError("Advertising service has no engine");
    double due = Time::timeAsDouble() + delay;
    Root()->GetComponent<AdClock>()->timers.push_back({due, std::move(fn)});
    Engine::Current()->WakeAt(due);
}

void ThrowIfFailing(const char* op) {
    if (S().mode == Mode::Failing) throw AdError(std::string("Advertising service unavailable (") + op + ")");
}

double LoadDelay() { return S().mode == Mode::Slow ? 5.0 : 0.0; }

// The provider is asked again each time, so the list may change length between adverts. One
// counter serves banners and interstitials alike: with three creatives, a counter of 4 picks index
// 1.
Creative NextCreative() {
    std::vector<Creative> list;
    if (S().creatives) list = S().creatives();
    if (list.empty()) list.push_back({"Orvalis", "Three puzzle games for spatial thinking", 0x3a7bd5});
    return list[static_cast<size_t>(S().next++) % list.size()];
}

}  // namespace

Mode ParseMode(const std::string& s) {
    if (s == "instant") return Mode::Instant;
    if (s == "slow") return Mode::Slow;
    if (s == "empty") return Mode::Empty;
    if (s == "failing") return Mode::Failing;
    throw std::invalid_argument("Unknown advert mode '" + s + "' (instant, slow, empty, failing)");
}

AdSize AdSize::FullWidth() { return AdSize{720.0f, 100.0f}; }

void MobileAds::Initialize(std::function<void()> onDone) {
    ThrowIfFailing("initialise");
    // Even a zero delay goes through the clock, so onDone is not run before Initialize returns.
    double delay = S().mode == Mode::Slow ? 1.0 : 0.0;
    Schedule(delay, [onDone = std::move(onDone)] { if (onDone) onDone(); });
}

void MobileAds::SetMode(Mode m) { S().mode = m; }
Mode MobileAds::GetMode() { return S().mode; }
void MobileAds::SetCreatives(std::function<std::vector<Creative>()> p) { S().creatives = std::move(p); }
void MobileAds::SetViews(AdViews v) { S().views = std::move(v); }
int MobileAds::FullScreenShown() { return S().shown; }
bool MobileAds::IsShowingFullScreen() { return S().overlay != nullptr; }

void MobileAds::CloseFullScreen() {
    auto& s = S();
    if (!s.overlay) return;
    GameObject::Destroy(s.overlay);
    // Both fields are cleared before the event fires, so a handler that shows another advert is
    // not turned away by the overlay check in InterstitialAd::Show.
    s.overlay = nullptr;
    InterstitialAd* ad = s.showing;
    s.showing = nullptr;
    if (ad) ad->OnAdClosed.Invoke();
}

// The creative provider and the views stay installed.
void MobileAds::ResetForTests() {
    auto& s = S();
    s.mode = Mode::Instant;
    s.shown = 0;
    s.next = 0;
    s.overlay = nullptr;
    s.showing = nullptr;
}

// ---- banner ----

BannerView::BannerView(const std::string& unit, AdSize size, AdPosition pos) : unit_(unit), size_(size), pos_(pos) {
    ThrowIfFailing("create banner");
}

// The strip is a child of the advert canvas, which may already be gone (engine shut down).
static bool StripAlive(GameObject* v) {
    // The pointer is only compared, never read through, because the strip may have been freed
    // along with the canvas.
    if (!v) return false;
    for (GameObject* r : SceneRoots())
        if (r->name() == "AdvertCanvas")
            for (auto& c : r->children())
                if (c.get() == v) return true;
    return false;
}

BannerView::~BannerView() {
    // Never throws: a destructor runs after a failed Destroy() too.
    destroyed_ = true;
    loaded_ = false;
    if (StripAlive(view_)) GameObject::Destroy(view_);
    view_ = nullptr;
}

void BannerView::LoadAd(const AdRequest&) {
    ThrowIfFailing("load banner");
    if (destroyed_) throw AdError("Banner was destroyed");
    // Counts accepted requests, not filled ones: in Empty mode it still goes up.
    ++loads_;
    if (S().mode == Mode::Empty) return;
    // The token expires with the banner. The callback tests it before touching a member, since the
    // timer can outlive the object.
    std::weak_ptr<int> alive = alive_;
    Schedule(LoadDelay(), [this, alive] {
        if (alive.expired() || destroyed_) return;
        loaded_ = true;
        Show();
    });
}

void BannerView::Show() {
    if (StripAlive(view_)) GameObject::Destroy(view_);
    view_ = nullptr;
    Creative c = NextCreative();
    GameObject* root = Root();
    view_ = S().views.banner ? S().views.banner(root, c, size_, pos_) : GameObject::Create("AdvertBanner", root);
}

void BannerView::Destroy() {
    ThrowIfFailing("destroy banner");
    destroyed_ = true;
    loaded_ = false;
    if (StripAlive(view_)) GameObject::Destroy(view_);
    view_ = nullptr;
}

// ---- full-screen ----

InterstitialAd::InterstitialAd(const std::string& unit) : unit_(unit) { ThrowIfFailing("create interstitial"); }

InterstitialAd::~InterstitialAd() {
    if (S().showing == this) S().showing = nullptr;
}

void InterstitialAd::LoadAd(const AdRequest&) {
    ThrowIfFailing("load interstitial");
    if (destroyed_) throw AdError("Interstitial was destroyed");
    // A new request drops the advert already loaded, so in Empty mode the interstitial ends up not
    // loaded.
    loaded_ = false;
    if (S().mode == Mode::Empty) return;
    std::weak_ptr<int> alive = alive_;
    Schedule(LoadDelay(), [this, alive] {
        if (alive.expired() || destroyed_) return;
        loaded_ = true;
    });
}

bool InterstitialAd::IsLoaded() const {
    ThrowIfFailing("query interstitial");
    return loaded_ && !destroyed_;
}

void InterstitialAd::Show() {
    ThrowIfFailing("show interstitial");
    if (!loaded_ || destroyed_) return;
    auto& s = S();
    if (s.overlay) return;
    // A loaded advert is good for one showing; the next needs another LoadAd. The earlier returns
    // leave it loaded, so a Show refused because a card is up can be repeated.
    loaded_ = false;
    ++s.shown;
    s.showing = this;
    Creative c = NextCreative();
    GameObject* root = Root();
    s.overlay = s.views.fullScreen ? s.views.fullScreen(root, c) : GameObject::Create("AdvertOverlay", root);
}

void InterstitialAd::Destroy() {
    ThrowIfFailing("destroy interstitial");
    destroyed_ = true;
    loaded_ = false;
    // The card itself stays up until CloseFullScreen; it just no longer reports to this object.
    if (S().showing == this) S().showing = nullptr;
}

}  // namespace orv::ads
