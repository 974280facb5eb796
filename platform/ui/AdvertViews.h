#pragma once

namespace orv {
// Gives the advertising service its looks: the banner strip and the full-screen card,
// on their own canvas above every scene.
void InstallAdvertViews();
}  // namespace orv
