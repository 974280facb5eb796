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
    h->backButton = back;
    return h;
}

GameObject* AddAdverts(bool banner, bool interstitial) {
    GameObject* o = GameObject::Create("GOAdverts");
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
    rt->anchorMin = {0.0f, 1.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    rt->anchoredPosition = {0.0f, 0.0f};
    rt->sizeDelta = {0.0f, 0.0f};
    auto* grid = content->AddComponent<GridLayoutGroup>();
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

}  // namespace orv::scenes
