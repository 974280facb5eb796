// SPDX-License-Identifier: MIT
#include "shell/ui/Notice.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shell/ui/SaveNotice.h"
#include "shell/ui/Style.h"

namespace orv {

// Builds the toast anew for each message, after destroying any "GONotice" still standing, and
// leaves its waiting, fading and removal to the SaveNoticeToast added last.
void Notice::Show(const std::string& text) {
    if (GameObject* old = GameObject::Find("GONotice")) GameObject::Destroy(old);
    GameObject* root = Canvas::CreateRoot("GONotice", 2000);
    GameObject::DontDestroyOnLoad(root);
    GameObject* panel = GameObject::CreateUI("PanelNotice", root);
    // The panel's bottom edge sits 124 units up: the 100 kept for the advert banner plus a gap of
    // 24.
    style::Place(panel, {0.5f, 0.0f}, {0.0f, style::metrics::kBannerHeight + 24.0f}, {640.0f, 96.0f});
    auto* face = panel->AddComponent<Image>();
    face->sprite = style::RoundedSprite({640.0f, 96.0f}, 20.0f, Color::RGB(0x26324a, 0.92f), Color::RGB(0x26324a, 0.92f), 0.0f);
    face->raycastTarget = false;
    Text* label = style::MakeLabel(panel, "TextNotice", text, style::metrics::kSmallFont, style::colors::White);
    label->gameObject()->rect()->Stretch(20.0f, 20.0f, 8.0f, 8.0f);
    label->raycastTarget = false;
    root->AddComponent<SaveNoticeToast>();
}

}  // namespace orv
