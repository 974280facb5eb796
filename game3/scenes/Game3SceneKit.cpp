// SPDX-License-Identifier: MIT
#include <algorithm>

#include "game3/scenes/Game3SceneBuilders.h"
#include "platform/ui/RectTransform.h"

namespace orv::game3::scenes {

using namespace orv;
using namespace orv::style;

// Gives the game's scene builders two shared helpers: a picture lookup that turns "cell" into
// "sprites/game3/cell.svg", and a slider put together from plain UI objects. The slider grows from
// the back forwards, with the touch area first, then the track, the fill and the knob. The Slider
// component comes after them because it needs the finished fill and handle rects. The caller still
// has to place the result, as only its size is set here.
SpritePtr Game3Picture(const std::string& name) { return Picture("sprites/game3/" + name + ".svg"); }

Slider* MakeSlider(GameObject* parent, const std::string& name, glm::vec2 size, float minValue, float maxValue,
                   bool wholeNumbers, bool interactive) {
    const float track = 18.0f;
    // The knob stops at 52 units: a slider 100 high gets a taller touch area, not a bigger knob.
    const float knob = std::min(size.y, 52.0f);
    // The slider's own rect is the touch area; the track runs through its middle.
    GameObject* o = GameObject::CreateUI(name, parent);
    o->rect()->sizeDelta = size;
    auto* area = o->AddComponent<Image>();
    area->color = Color::Clear();
    area->raycastTarget = interactive;

    auto band = [&](const std::string& n) {
        GameObject* b = GameObject::CreateUI(n, o);
        RectTransform* rt = b->rect();
        rt->anchorMin = {0.0f, 0.5f};
        rt->anchorMax = {1.0f, 0.5f};
        rt->sizeDelta = {0.0f, track};
        return b;
    };
    GameObject* background = band("Background");
    auto* bg = background->AddComponent<Image>();
    bg->sprite = RoundedSprite({size.x, track}, track * 0.5f, colors::Soft, colors::Soft, 0.0f);
    bg->color = Color::RGB(0xdfe4ee);
    bg->raycastTarget = false;

    // The fill is a plain bar (its width changes every frame while it glides); a round
    // cap gives it the track's rounded start.
    GameObject* cap = GameObject::CreateUI("FillCap", background);
    Place(cap, {0.0f, 0.5f}, {0.0f, 0.0f}, {track, track});
    auto* capImg = cap->AddComponent<Image>();
    capImg->sprite = Game3Picture("slider_cap");
    capImg->color = colors::Coral;
    capImg->raycastTarget = false;
    GameObject* fillArea = band("FillArea");
    // Half the track is 9 units, so the fill runs from 9 to the width less 9, and from -9 to 9
    // around the middle line.
    fillArea->rect()->SetOffsets({track * 0.5f, -track * 0.5f}, {-track * 0.5f, track * 0.5f});
    GameObject* fill = GameObject::CreateUI("Fill", fillArea);
    fill->rect()->sizeDelta = {0.0f, 0.0f};
    auto* fillImg = fill->AddComponent<Image>();
    fillImg->color = colors::Coral;
    fillImg->raycastTarget = false;

    GameObject* handleArea = GameObject::CreateUI("HandleArea", o);
    // Inset by the same 9 units as the fill area, so knob and fill travel over the same width.
    handleArea->rect()->Stretch(track * 0.5f, track * 0.5f, 0.0f, 0.0f);
    GameObject* handle = GameObject::CreateUI("Handle", handleArea);
    // The height is relative to the handle area and counts on the handle spanning it: at a height
    // of 100 this is 52 - 100 = -48, which leaves 52.
    handle->rect()->sizeDelta = {knob, knob - size.y};
    auto* handleImg = handle->AddComponent<Image>();
    handleImg->sprite = Game3Picture("slider_handle");
    handleImg->preserveAspect = true;
    handleImg->raycastTarget = interactive;

    auto* s = o->AddComponent<Slider>();
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->wholeNumbers = wholeNumbers;
    s->fillRect = fill->rect();
    s->handleRect = handle->rect();
    s->targetGraphic = handleImg;
    if (!interactive) {
        s->transition = Selectable::Transition::None;
        s->SetInteractable(false);
    }
    // Set once the range is known, and without a notification, so building the scene does not look
    // like a user's change.
    s->SetValueWithoutNotify(minValue);
    return s;
}

}  // namespace orv::game3::scenes
