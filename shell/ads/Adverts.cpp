// SPDX-License-Identifier: MIT
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "shell/AppSettings.h"
#include "shell/ads/BannerGame.h"
#include "shell/ads/InterstitialGame.h"

namespace orv {

// Runs a banner that is reloaded at a fixed interval and a full-screen advert that is loaded ahead
// and shown on demand. Each component initializes the advert service in Start and requests its
// advert from the callback. After that the banner reloads through a routine that is started anew
// each round, and the full-screen advert reloads when it is closed. Standard exceptions from the
// service are caught at each step, so a failed advert does not interrupt the caller.
void LogAdError(const char* step, const std::exception& e) {
    Log::Error(std::string("[MobileAds ") + step + "] " + e.what());
}

// ---- banner ----

BannerGame::~BannerGame() = default;

void BannerGame::Start() {
    try {
        // The callback captures a raw this, so it tests the weak token before touching any member;
        // if the component is gone by then, it returns.
        std::weak_ptr<int> alive = alive_;
        ads::MobileAds::Initialize([this, alive] {
            if (alive.expired()) return;
            RequestBanner();
        });
    } catch (const std::exception& e) {
        LogAdError("BannerGame.Start", e);
    }
}

void BannerGame::RequestBanner() {
    try {
        if (bannerView) {
            bannerView->Destroy();
            bannerView.reset();
        }
        // Tested after the old view is freed, so a call on a destroyed component still cleans up
        // but makes no new banner.
        if (destroyed) return;
        bannerView = std::make_unique<ads::BannerView>(AppSettings::kBannerAdUnitId, ads::AdSize::FullWidth(),
                                                       ads::AdPosition::Bottom);
        bannerView->LoadAd(ads::AdRequest{});
    } catch (const std::exception& e) {
        LogAdError("BannerGame.RequestBanner", e);
    }
    // A banner whose first load failed still gets the regular reload.
    if (bannerView && !destroyed && gameObject()->activeInHierarchy()) StartRoutine(bannerAdTime());
}

// One wait and one reload per routine; RequestNewBanner starts the next one, so the rounds form a
// chain instead of a loop.
Routine BannerGame::bannerAdTime() {
    co_await WaitSeconds(AppSettings::kBannerReloadSeconds);
    RequestNewBanner();
}

void BannerGame::RequestNewBanner() {
    if (destroyed) return;
    try {
        // Loads into the existing view instead of building a new one. If this throws, the next
        // round is still scheduled below.
        if (bannerView) bannerView->LoadAd(ads::AdRequest{});
    } catch (const std::exception& e) {
        LogAdError("BannerGame.RequestNewBanner", e);
    }
    // The chain goes on only while the object is active in the hierarchy.
    if (gameObject()->activeInHierarchy()) StartRoutine(bannerAdTime());
}

void BannerGame::OnDestroy() {
    // Set first, so RequestBanner and RequestNewBanner, if still called from here on, neither
    // create nor reload a banner.
    destroyed = true;
    StopRoutines();
    if (!bannerView) return;
    try {
        bannerView->Destroy();
    } catch (const std::exception& e) {
        LogAdError("BannerGame.OnDestroy", e);
    }
    // Reached even when Destroy throws a standard exception, so the view is released either way.
    bannerView.reset();
}

// Gives one line of state, such as "banner=yes loaded=no loads=1", or "banner=no destroyed" after
// OnDestroy.
std::string BannerGame::Describe() const {
    std::string s = std::string("banner=") + (bannerView ? "yes" : "no");
    if (bannerView) s += std::string(" loaded=") + (bannerView->loaded() ? "yes" : "no") + " loads=" + std::to_string(bannerView->loads());
    return s + (destroyed ? " destroyed" : "");
}

// ---- full-screen ----

InterstitialGame::~InterstitialGame() = default;

InterstitialGame* InterstitialGame::Find() { return GameObject::FindObjectOfType<InterstitialGame>(true); }

void ShowFullScreenAdvert() {
    if (InterstitialGame* ads = InterstitialGame::Find()) ads->ShowInterstitialAd();
}

// The lock stays active through the wait and until the show call has returned. It may be null,
// which leaves just the delay, but otherwise it must outlive the wait because the pointer is used
// again afterwards.
Routine ShowAdvertAfterLock(GameObject* lock, float seconds) {
    if (lock) lock->SetActive(true);
    co_await WaitSeconds(seconds);
    ShowFullScreenAdvert();
    if (lock) lock->SetActive(false);
}

void InterstitialGame::Start() {
    try {
        std::weak_ptr<int> alive = alive_;
        ads::MobileAds::Initialize([this, alive] {
            if (alive.expired()) return;
            RequestInterstitial();
        });
    } catch (const std::exception& e) {
        LogAdError("InterstitialGame.Start", e);
    }
}

void InterstitialGame::RequestInterstitial() {
    try {
        if (interstitial) {
            interstitial->Destroy();
            interstitial.reset();
        }
        if (destroyed) return;
        interstitial = std::make_unique<ads::InterstitialAd>(AppSettings::kInterstitialAdUnitId);
        std::weak_ptr<int> alive = alive_;
        // Added before LoadAd and once per advert object, since a replaced object takes its
        // listener with it.
        interstitial->OnAdClosed.AddListener([this, alive] {
            if (alive.expired()) return;
            HandleOnAdClosed();
        });
        interstitial->LoadAd(ads::AdRequest{});
    } catch (const std::exception& e) {
        LogAdError("InterstitialGame.RequestInterstitial", e);
    }
}

void InterstitialGame::HandleOnAdClosed() {
    if (destroyed) return;
    try {
        // The same object is loaded again, so its close listener stays in place and the next close
        // leads to another load.
        if (interstitial) interstitial->LoadAd(ads::AdRequest{});
    } catch (const std::exception& e) {
        LogAdError("InterstitialGame.HandleOnAdClosed", e);
    }
}

void InterstitialGame::ShowInterstitialAd() {
    try {
        // With no advert ready this returns at once; it neither waits nor starts a load.
        if (!interstitial || !interstitial->IsLoaded()) return;
        interstitial->Show();
    } catch (const std::exception& e) {
        LogAdError("InterstitialGame.ShowInterstitialAd", e);
    }
}

void InterstitialGame::OnDestroy() {
    // Set before Destroy, so a close event raised during teardown would return early from
    // HandleOnAdClosed instead of loading again.
    destroyed = true;
    StopRoutines();
    if (!interstitial) return;
    try {
        interstitial->Destroy();
    } catch (const std::exception& e) {
        LogAdError("InterstitialGame.OnDestroy", e);
    }
    interstitial.reset();
}

std::string InterstitialGame::Describe() const {
    std::string s = std::string("interstitial=") + (interstitial ? "yes" : "no");
    if (interstitial) {
        bool loaded = false;
        // An exception here counts as not loaded and is not logged, so the description is still
        // produced.
        try { loaded = interstitial->IsLoaded(); } catch (const std::exception&) {}
        s += std::string(" loaded=") + (loaded ? "yes" : "no");
    }
    return s + (destroyed ? " destroyed" : "");
}

}  // namespace orv
