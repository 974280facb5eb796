// SPDX-License-Identifier: MIT
#include "platform/ui/ScrollTo.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace orv {

void ScrollTo(RectTransform* view, RectTransform* content, const RectTransform* target, ScrollRect* scroll) {
    if (!view || !content || !target) return;
    // Both points in the view's own space: the content goes back by the target's offset in it.
    const glm::vec2 c = view->CanvasToLocal(glm::vec2(content->WorldMatrix() * glm::vec4(0, 0, 0, 1)));
    const glm::vec2 t = view->CanvasToLocal(glm::vec2(target->WorldMatrix() * glm::vec4(0, 0, 0, 1)));
    const glm::vec2 from = content->anchoredPosition;
    const glm::vec2 to = c - t;
    if (!scroll || scroll->horizontal) content->anchoredPosition.x = to.x;
    if (!scroll || scroll->vertical) content->anchoredPosition.y = to.y;
    content->localPosition += glm::vec3(content->anchoredPosition - from, 0.0f);
    if (scroll) scroll->Clamp();
}

}  // namespace orv
