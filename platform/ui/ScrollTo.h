// SPDX-License-Identifier: MIT
#pragma once

namespace orv {

class RectTransform;
class ScrollRect;

// Scrolls `content` inside `view` so that `target` (within the content) stands where the
// content's origin stands when not scrolled, wherever it is scrolled to now. Only along the axes `scroll` moves (both without one): the
// other would push the content sideways. Kept inside the view by `scroll` afterwards.
void ScrollTo(RectTransform* view, RectTransform* content, const RectTransform* target, ScrollRect* scroll);

}  // namespace orv
