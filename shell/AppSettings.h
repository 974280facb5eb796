#pragma once

// Everything about the app that its owner configures, in one place.
namespace orv::AppSettings {

// The maker's web page, opened by the settings panel's web page button.
inline constexpr const char* kMakerWebPage = "https://orvalis.example.org/";
// The game-1 help video, opened from the help panel of the task selection.
inline constexpr const char* kGame1HelpVideo = "https://orvalis.example.org/videos/tressly-how-to-play";
// Named in the credit line of the settings panel: our music and sounds are made by
// this project's own sound generator, documented there.
inline constexpr const char* kSoundLibraryUrl = "https://orvalis.example.org/sounds";

// Advert units, passed to the advertising service unchanged.
inline constexpr const char* kBannerAdUnitId = "orvalis-banner-bottom-1";
inline constexpr const char* kInterstitialAdUnitId = "orvalis-interstitial-1";

// Seconds between two banner loads.
inline constexpr float kBannerReloadSeconds = 100.0f;

}  // namespace orv::AppSettings
