#include "shell/scenes/SceneKit.h"

#include "platform/core/AudioSource.h"
#include "shell/ads/BannerGame.h"
#include "shell/ads/InterstitialGame.h"
#include "shell/audio/GlobalManager.h"
#include "shell/audio/SFXManager.h"
#include "shell/audio/SoundBank.h"
#include "shell/ui/BackKeyHandler.h"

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

void AddBackKey(Button* back) {
    GameObject* o = GameObject::Create("GOBackKey");
    o->AddComponent<BackKeyHandler>()->backButton = back;
}

GameObject* AddAdverts(bool banner, bool interstitial) {
    GameObject* o = GameObject::Create("GOAdverts");
    if (banner) o->AddComponent<BannerGame>();
    if (interstitial) o->AddComponent<InterstitialGame>();
    return o;
}

}  // namespace orv::scenes
