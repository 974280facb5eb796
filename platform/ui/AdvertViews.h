// SPDX-License-Identifier: MIT
#pragma once

namespace orv {
// Gives the advertising service its looks: the banner strip and the full-screen card,
// on their own canvas above every scene.
void InstallAdvertViews();
// While a modal panel is open the banner is dimmed like the screen below the panel.
void DimAdvertBanner(bool dim);
}  // namespace orv
