// SPDX-License-Identifier: MIT
#include "shell/scenes/SceneKit.h"

#include "platform/core/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "shell/ads/BannerGame.h"
#include "shell/ads/InterstitialGame.h"
#include "shell/audio/GlobalManager.h"
#include "shell/audio/SFXManager.h"
#include "shell/audio/SoundBank.h"
#include "shell/ui/BackKeyHandler.h"
#include "shell/ui/Style.h"

namespace orv::scenes {

// Builds the objects that the app's scenes have in common: the sound object, the back key, the
// adverts, a scrolling entry list and the ready-made panels. The functions keep no state of their
// own; what they return is what the caller fills or wires next. Titles, captions and messages are
// created empty and need their text set afterwards. For a list, the content object from
// AddEntryList becomes the parent given to AddEntryTemplate. In AddSoundObjects the managers are
// added after their audio sources, so the sources are already in place by then.
GameObject* AddSoundObjects() {
    GameObject* root = GameObject::Create("GOGlobalManager");
    for (int track = 1; track <= 2; ++track) {
        auto* music = root->AddComponent<AudioSource>();
        music->loop = true;
        music->volume = 0.55f;
        // The clip is loaded when the track first plays.
    }
    root->AddComponent<GlobalManager>();
    GameObject* sfx = GameObject::Create("GOSFXManager", root);
    // The loop index doubles as the AudioClip value, so the source at position n holds effect n;
    // adding another source in between would shift that match.
    for (int i = 0; i < kAudioClipCount; ++i) {
        auto* src = sfx->AddComponent<AudioSource>();
        src->clip = SoundBank::Effect(static_cast<AudioClip>(i));
    }
    sfx->AddComponent<SFXManager>();
    return root;
}

BackKeyHandler* AddBackKey(Button* back) {
    GameObject* o = GameObject::Create("GOBackKey");
    auto* h = o->AddComponent<BackKeyHandler>();
    // A null button is kept as null: the handler then looks up "PanelUp/ButtonClose" at each key
    // press, so that object may be created after this call.
    h->backButton = back;
    return h;
}

GameObject* AddAdverts(bool banner, bool interstitial) {
    GameObject* o = GameObject::Create("GOAdverts");
    // With both flags false the object is still created and returned, just without an advert
    // component.
    if (banner) o->AddComponent<BannerGame>();
    if (interstitial) o->AddComponent<InterstitialGame>();
    return o;
}

GameObject* AddEntryList(GameObject* canvas, float top, glm::vec2 entrySize) {
    GameObject* scroll = GameObject::CreateUI("ScrollLevels", canvas);
    scroll->rect()->Stretch(30.0f, 30.0f, top, style::metrics::kBannerHeight + 12.0f);
    auto* area = scroll->AddComponent<Image>();
    area->color = Color::Clear();  // drags in the gaps between entries scroll too
    scroll->AddComponent<RectMask2D>();
    auto* sr = scroll->AddComponent<ScrollRect>();

    GameObject* content = GameObject::CreateUI("PanelLevelsContent", scroll);
    RectTransform* rt = content->rect();
    // Both anchors lie on the parent's top edge and the pivot is at the top, so added height
    // extends downwards and the first entry stays put. The zero sizeDelta gives the content the
    // viewport's full width but no height until it is sized.
    rt->anchorMin = {0.0f, 1.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    rt->anchoredPosition = {0.0f, 0.0f};
    rt->sizeDelta = {0.0f, 0.0f};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    // Rows repeat every entrySize.y + 10: with entries 100 high, the third starts 2 + 2 * 110 =
    // 222 below the content's top.
    grid->cellSize = entrySize;
    grid->spacing = {0.0f, 10.0f};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    grid->childAlignment = ChildAlign::UpperCenter;
    grid->padding.top = 2.0f;
    sr->content = rt;
    sr->viewport = scroll->rect();
    return content;
}

Button* AddEntryTemplate(GameObject* content, glm::vec2 size) {
    style::ButtonStyle look;
    look.size = size;
    look.kind = style::ButtonKind::Secondary;
    Button* b = style::MakeButton(content, "ButtonLevelTemplate", "", look);
    // The empty caption is taken out so that a first-label lookup such as ui::FirstText cannot
    // land on it instead of the entry's own label.
    if (GameObject* caption = b->gameObject()->FindChild("Text")) GameObject::DestroyImmediate(caption);
    return b;
}

Button* AddTopRowButton(GameObject* canvas, const std::string& name, const std::string& icon, float width, float x,
                        int fontSize) {
    using namespace style;
    ButtonStyle look;
    look.size = {width, 100.0f};
    look.kind = ButtonKind::Secondary;
    look.fontSize = fontSize;
    look.icon = icon;
    look.iconScale = 0.5f;
    Button* b = MakeButton(canvas, name, "", look);
    // x counts from the canvas's centre line, so two buttons share the row by taking offsets of
    // opposite sign.
    Place(b->gameObject(), {0.5f, 1.0f}, {x, -166.0f}, look.size);
    if (GameObject* img = b->gameObject()->FindChild("Image")) img->rect()->anchoredPosition.x = 22.0f;
    // The caption keeps clear of the icon and of the button's right edge.
    if (GameObject* text = b->gameObject()->FindChild("Text"))
        text->rect()->Stretch(84.0f, 24.0f, 6.0f, metrics::kLip + 6.0f);
    return b;
}

Button* AddHowToPlayButton(GameObject* canvas, float width, float x) {
    return AddTopRowButton(canvas, "ButtonHowToPlay", "sprites/shell/icon_help.svg", width, x, 36);
}

// The body label takes what the fixed parts leave over: a card 900 high with bottomRoom 50 gives
// it 900 - 312 - 50 = 538. cardHeight must therefore exceed 312 + bottomRoom.
RulesPanel AddRulesPanel(GameObject* canvas, float cardHeight, SpritePtr picture, glm::vec2 pictureSize,
                         const std::string& bodyName, float bottomRoom) {
    using namespace style;
    RulesPanel r;
    r.controller = GameObject::CreateUI("GOControllerGameRules", canvas);
    r.panel = MakePanel(r.controller, {650.0f, cardHeight});
    AddPicture(r.panel.card, "ImageRules", std::move(picture), {0.5f, 1.0f}, {0.0f, -44.0f}, pictureSize);
    r.title = MakeLabel(r.panel.card, "TextTitle", "", 46, colors::Ink, Text::Align::MiddleCenter, true);
    r.title->wrap = false;
    Place(r.title->gameObject(), {0.5f, 1.0f}, {0.0f, -214.0f}, {520.0f, 70.0f});
    r.body = MakeLabel(r.panel.card, bodyName, "", 32, colors::Ink, Text::Align::UpperCenter);
    r.body->gameObject()->rect()->Stretch(46.0f, 46.0f, 312.0f, bottomRoom);
    return r;
}

// The message gets the card height less 196 above and 176 below, so a card 600 high leaves it 228.
// The action button gets no click listener here.
MessagePanel AddMessagePanel(GameObject* canvas, const std::string& name, float cardHeight,
                             const std::string& pictureName, SpritePtr picture, const Color* tint, const std::string& actionName, const std::string& actionIcon,
                             style::ButtonKind kind) {
    using namespace style;
    MessagePanel m;
    m.controller = GameObject::CreateUI(name, canvas);
    m.panel = MakePanel(m.controller, {630.0f, cardHeight});
    Image* img = AddPicture(m.panel.card, pictureName, std::move(picture), {0.5f, 1.0f}, {0.0f, -48.0f}, {124.0f, 124.0f});
    // The colour is copied during the call and the pointer is not kept, so it may point to a
    // local; null leaves the picture's colour as AddPicture set it.
    if (tint) img->color = *tint;
    m.message = MakeLabel(m.panel.card, "TextMessage", "", 32, colors::Ink, Text::Align::MiddleCenter);
    m.message->gameObject()->rect()->Stretch(46.0f, 46.0f, 196.0f, 176.0f);
    m.action = MakePanelAction(m.panel.card, actionName, actionIcon, kind);
    return m;
}

}  // namespace orv::scenes
