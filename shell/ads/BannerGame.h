// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/services/Ads.h"

namespace orv {

// The banner along the bottom of the screen of its scene, reloaded every 100 seconds.
// Errors of the advertising service are logged, never passed on.
class BannerGame : public ComponentT<BannerGame> {
public:
    const char* TypeName() const override { return "BannerGame"; }
    std::string Describe() const override;

    std::unique_ptr<ads::BannerView> bannerView;
    bool destroyed = false;

    void Start() override;
    void OnDestroy() override;
    void RequestBanner();
    void RequestNewBanner();

    BannerGame() = default;
    // A copy starts with no banner of its own.
    BannerGame(const BannerGame&) : ComponentT<BannerGame>() {}
    ~BannerGame() override;

private:
    Routine bannerAdTime();
    // Late callbacks of the service check it before touching this component.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace orv
