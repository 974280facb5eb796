// SPDX-License-Identifier: MIT
#include "shell/settings/SettingsController.h"

#include <functional>

#include "platform/services/Text.h"
#include "platform/ui/Graphic.h"
#include "shell/AppSettings.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/audio/GlobalManager.h"
#include "shell/settings/SettingsModel.h"
#include "shell/ui/ButtonToggle.h"
#include "shell/ui/SaveNotice.h"

namespace orv {
namespace {

// Connects the settings panel's buttons to the stored settings, the audio and the web pages.
// WireButtons adds the click listeners and shows the stored state on the sound toggle and the
// music button. A change then goes through SaveNotice::Try into SettingsModel, and a music change
// also refreshes the icon and tells GlobalManager. LocalizeUI sets the texts separately. The
// credit label is found by a depth-first search that ignores case and returns the first match, or
// null.
GameObject* FindIgnoringCase(GameObject* root, const std::string& name) {
    for (auto& c : root->children()) {
        if (text::EqualsIgnoreCase(c->name(), name)) return c.get();
        if (GameObject* d = FindIgnoringCase(c.get(), name)) return d;
    }
    return nullptr;
}

void SetCaption(Button* b, const std::string& text) {
    if (!b) return;
    if (auto* t = b->gameObject()->GetComponentInChildren<Text>(true)) t->SetText(text);
}

}  // namespace

// The listeners hold a bare pointer to this controller, so it must live as long as the buttons can
// be clicked. Nothing is removed first, so a second call would add the listeners again.
void SettingsController::WireButtons() {
    if (ButtonWebPage) ButtonWebPage->onClick.AddListener([this] { ButtonWebPage_onClick(); });
    // The credit line names a page of ours; a tap on it opens that page.
    if (PanelBackground)
        if (GameObject* credit = FindIgnoringCase(PanelBackground, "TextZapsplat"))
            if (auto* link = credit->GetComponent<Button>())
                link->onClick.AddListener([] {
                    PlaySFX(AudioClip::Click2);
                    GameContext::Instance().OpenSoundCredits();
                });
    if (ButtonSounds)
        if (auto* toggle = ButtonSounds->GetComponent<ButtonToggle>()) {
            toggle->OnValueChanged.AddListener([this](bool v) { ButtonToggleSounds_OnValueChanged(v); });
            // Initialize raises no event, so showing the stored state neither plays a click nor
            // writes the setting back.
            toggle->Initialize(SettingsModel::Instance().SoundEffects());
        }
    if (ButtonMusic) ButtonMusic->onClick.AddListener([this] { ButtonMusic_onClick(); });
    UpdateButtonMusicBySett();
}

void SettingsController::UpdateButtonMusicBySett() {
    if (!ButtonMusic) return;
    GameObject* o = ButtonMusic->gameObject()->FindChild("Image");
    auto* img = o ? o->GetComponent<Image>() : nullptr;
    if (!img) return;
    int m = SettingsModel::Instance().PlayMusicInt();
    // Any value other than 1 or 2 shows the mute picture, in line with how ButtonMusic_onClick
    // treats unknown values.
    img->SetSprite(m == 2 ? SpriteAudioTrack2 : m == 1 ? SpriteAudioTrack1 : SpriteAudioTrackMute);
}

void SettingsController::ButtonMusic_onClick() {
    PlaySFX(AudioClip::Click2);
    int current = SettingsModel::Instance().PlayMusicInt();
    // 0 -> 1 -> 2 -> 0; a stored value the app never writes plays as silence and moves on to track 1.
    int next = current >= 0 && current <= 2 ? (current + 1) % 3 : 1;
    // The choice holds for the run even when it cannot be stored.
    SaveNotice::Try([next] { SettingsModel::Instance().SetPlayMusicInt(next); });
    // Both calls come after the write because they take no argument: the icon is chosen by reading
    // the setting again from SettingsModel.
    UpdateButtonMusicBySett();
    if (GlobalManager::instance) GlobalManager::instance->UpdatePlayMusicBySettings();
}

void SettingsController::ButtonToggleSounds_OnValueChanged(bool value) {
    // Played under the setting as it still is: switching off clicks, switching on is silent.
    PlaySFX(AudioClip::Click2);
    // The toggle's picture is not touched here; ButtonToggle::UpdateValue sets it once this
    // listener has returned.
    SaveNotice::Try([value] { SettingsModel::Instance().SetSoundEffects(value); });
}

void SettingsController::ButtonWebPage_onClick() {
    PlaySFX(AudioClip::Click2);
    GameContext::Instance().OpenWebPageMaker();
}

// Parts that are missing are skipped, so a panel without a credit line or title still gets its
// other texts. The credit is joined from two translated halves around the library name, so the
// first half must keep its trailing space.
void SettingsController::LocalizeUI() {
    if (PanelBackground)
        if (GameObject* credit = FindIgnoringCase(PanelBackground, "TextZapsplat"))
            if (auto* t = credit->GetComponent<Text>())
                t->SetText(ResMngr::SelectString("Music and sounds from ", "Musik und Sounds von ", "Музыка и звуки от ") +
                           AppSettings::kSoundLibraryName +
                           ResMngr::SelectString(", our own synthesizer", ", unserem eigenen Synthesizer",
                                                 ", нашего собственного синтезатора"));
    SetCaption(ButtonMusic, ResMngr::SelectString("Music", "Musik", "Музыка"));
    SetCaption(ButtonSounds, ResMngr::SelectString("Sounds", "Sounds", "Звуки"));
    SetCaption(ButtonWebPage, ResMngr::SelectString("Visit Webpage", "Webseite", "Веб-страница"));
    if (PanelBackground)
        if (GameObject* title = PanelBackground->FindDescendant("TextSettingsTitle"))
            if (auto* t = title->GetComponent<Text>())
                t->SetText(ResMngr::SelectString("Settings", "Einstellungen", "Настройки"));
}

void SettingsController::References(RefVisitor& visit) {
    // The base class visits its own references first; a new button field needs its own line below
    // to be visited too.
    PanelController::References(visit);
    visit("ButtonSounds", ButtonSounds);
    visit("ButtonMusic", ButtonMusic);
    visit("ButtonWebPage", ButtonWebPage);
}

}  // namespace orv
