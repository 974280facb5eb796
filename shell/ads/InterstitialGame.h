// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/services/Ads.h"

namespace orv {

// Keeps one full-screen advert loaded and shows it when a screen asks; after the
// player closes it, the next one loads. Screens find it by type and never wait for it.
class InterstitialGame : public ComponentT<InterstitialGame> {
public:
    const char* TypeName() const override { return "InterstitialGame"; }
    std::string Describe() const override;

    std::unique_ptr<ads::InterstitialAd> interstitial;
    bool destroyed = false;

    void Start() override;
    void OnDestroy() override;
    void RequestInterstitial();
    void HandleOnAdClosed();
    // Shows the loaded advert, if there is one; a request is never queued.
    void ShowInterstitialAd();

    // The scene's InterstitialGame, if it has one.
    static InterstitialGame* Find();

    InterstitialGame() = default;
    InterstitialGame(const InterstitialGame&) : ComponentT<InterstitialGame>() {}
    ~InterstitialGame() override;

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Asks the scene's InterstitialGame, if it has one, to show its advert; returns at once.
void ShowFullScreenAdvert();

// After a result: `lock` (if any) takes every tap while the advert waits `seconds`, then
// the advert is asked for and the lock lifts. Start it on the screen's own component.
Routine ShowAdvertAfterLock(GameObject* lock, float seconds = 2.0f);

// The one log line of a failed advert step: a fixed tag naming the service and the step,
// then the error text.
void LogAdError(const char* step, const std::exception& e);

}  // namespace orv
