// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace orv {
class GameObject;
}

// The offline advertising service. Its adverts are the app's own: a full-screen card
// the player closes (button "AdvertClose") and a banner strip along the bottom.
// Callbacks arrive on the main thread in a later frame, as a network service's would.
namespace orv::ads {

class AdError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Mode {
    Instant,  // initialises and loads at the service's next update (this frame or the next)
    Slow,     // initialises after 1 s, loads after 5 s (the default in the window)
    Empty,    // initialises, but no advert ever fills
    Failing,  // every call raises AdError
};
Mode ParseMode(const std::string& s);  // throws std::invalid_argument

// What an advert shows; the app supplies these (already in the player's language).
struct Creative {
    std::string title;
    std::string line;
    unsigned color = 0x3a7bd5;
};

struct AdRequest {};  // adverts are requested with no keywords or parameters

struct AdSize {
    float width = 720, height = 100;  // canvas units
    // The banner size for the full screen width in the current orientation.
    static AdSize FullWidth();
};

enum class AdPosition { Bottom, Top };

// How adverts look. The UI layer above this service supplies them (InstallAdvertViews);
// without them the service still runs, with bare objects in place of the views.
struct AdViews {
    // The layer adverts sit on; it lives across scene loads.
    std::function<GameObject*()> createRoot;
    std::function<GameObject*(GameObject* root, const Creative&, AdSize, AdPosition)> banner;
    // A full-screen card whose close button calls MobileAds::CloseFullScreen.
    std::function<GameObject*(GameObject* root, const Creative&)> fullScreen;
};

class MobileAds {
public:
    static void Initialize(std::function<void()> onDone);
    static void SetMode(Mode m);
    static Mode GetMode();
    static void SetCreatives(std::function<std::vector<Creative>()> provider);
    static void SetViews(AdViews views);
    // Full-screen adverts shown since start (tests and scripts read it).
    static int FullScreenShown();
    static bool IsShowingFullScreen();
    // Closes a shown full-screen advert, as the player's close button does.
    static void CloseFullScreen();
    static void ResetForTests();
};

class BannerView {
public:
    BannerView(const std::string& adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    void LoadAd(const AdRequest& request);
    void Destroy();
    bool loaded() const { return loaded_; }
    int loads() const { return loads_; }
private:
    void Show();
    std::string unit_;
    AdSize size_;
    AdPosition pos_;
    GameObject* view_ = nullptr;
    bool loaded_ = false;
    bool destroyed_ = false;
    int loads_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class InterstitialAd {
public:
    explicit InterstitialAd(const std::string& adUnitId);
    ~InterstitialAd();
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    void Destroy();
    Event<> OnAdClosed;
private:
    std::string unit_;
    bool loaded_ = false;
    bool destroyed_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace orv::ads
