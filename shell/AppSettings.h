// SPDX-License-Identifier: MIT
#pragma once

// Everything about the app that its owner configures, in one place.
namespace orv::AppSettings {

// The app's own pages, shipped in the asset folder ("pages/"); opened as file:
// addresses inside it, and served beside the page of the browser build.
// About the app, opened by the settings panel's web page button.
inline constexpr const char* kMakerWebPage = "pages/about.html";
// How to play Tressly, with pictures of its screens, opened from its help panel.
inline constexpr const char* kGame1HelpPage = "pages/tressly.html";
// Named in the credit line of the settings panel: our music and sounds are made by
// this project's own sound generator (tools/soundgen), as the page behind the line tells.
inline constexpr const char* kSoundLibraryName = "Orvalis Soundgen";
inline constexpr const char* kSoundCreditsPage = "pages/credits.html";

// What F1 opens on a screen without a "How to play" button of its own: the app's page
// on the menu, the game's how-to-play page on its play screen.
inline constexpr struct { const char* scene; const char* page; } kHelpPages[] = {
    {"MainScene", "pages/about.html"},
    {"Game1SceneGame", "pages/tressly.html"},
    {"Game2SceneGame", "pages/pellow.html"},
    {"Game3SceneGame", "pages/zumbit.html"},
};

// Advert units, passed to the advertising service unchanged.
inline constexpr const char* kBannerAdUnitId = "orvalis-banner-bottom-1";
inline constexpr const char* kInterstitialAdUnitId = "orvalis-interstitial-1";

// Seconds between two banner loads.
inline constexpr float kBannerReloadSeconds = 100.0f;

}  // namespace orv::AppSettings
