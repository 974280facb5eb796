// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"
#include "shell/ui/Style.h"

namespace orv { class BackKeyHandler; }

// What every scene of the app carries, for the shell's scenes and the games' alike.
namespace orv::scenes {


// The app-lifetime sound object "GOGlobalManager" (GlobalManager and the two music
// sources) with "GOSFXManager" below it (SFXManager and sixteen effect sources in
// AudioClip order). The first scene's copy lives for the run; a later copy removes itself.
GameObject* AddSoundObjects();

// "GOBackKey": the Escape / Back key of this screen; `back` is the screen's back button
// (unset: "PanelUp/ButtonClose").
BackKeyHandler* AddBackKey(Button* back = nullptr);

// "GOAdverts" with a BannerGame and/or the scene's one InterstitialGame.
GameObject* AddAdverts(bool banner, bool interstitial);

// A selection screen's scrolling list: "ScrollLevels" (masked, dragged and wheeled)
// from `top` down to just above the banner, holding "PanelLevelsContent", a one-column
// grid of `entrySize` cells growing downwards. Returns the content object.
GameObject* AddEntryList(GameObject* canvas, float top, glm::vec2 entrySize);

// "ButtonLevelTemplate" in the list's content: a white card button of `size` without a
// caption (an entry names each of its own labels).
Button* AddEntryTemplate(GameObject* content, glm::vec2 size);

// The list (AddEntryList) and its entry template, made by `makeEntry(content)`, handed to
// the selection screen's controller. The first entry takes the focus: it is always open.
template <class Controller, class MakeEntry>
void AddLevelList(GameObject* canvas, float top, glm::vec2 entrySize, Controller* ctrl, MakeEntry makeEntry) {
    GameObject* content = AddEntryList(canvas, top, entrySize);
    ctrl->PanelLevelsContent = content;
    ctrl->ButtonLevelTemplate = makeEntry(content);
    FocusFirstOn(ctrl->ButtonLevelTemplate);
}

// A white button of the row under the title bar: its icon on the left and the caption
// ("Text") in the room right of it.
Button* AddTopRowButton(GameObject* canvas, const std::string& name, const std::string& icon, float width, float x,
                        int fontSize);

// "ButtonHowToPlay", the same in every game: a white button under the title bar with the
// question mark on its left and the caption ("Text") in the room right of it.
Button* AddHowToPlayButton(GameObject* canvas, float width, float x = 0.0f);

// "GOControllerGameRules", laid out the same in every game: the game's picture at the top
// of the card, the title "TextTitle" under it, the rules label `bodyName` below, and
// `bottomRoom` kept free along the card's bottom (for an action button).
struct RulesPanel {
    GameObject* controller = nullptr;
    style::Panel panel;
    Text* title = nullptr;
    Text* body = nullptr;
};
RulesPanel AddRulesPanel(GameObject* canvas, float cardHeight, SpritePtr picture, glm::vec2 pictureSize,
                         const std::string& bodyName, float bottomRoom = 50.0f);

// A message panel on the controller object `name`: the picture `pictureName` at the top of the card
// (tinted when `tint` is given), "TextMessage" under it and the action button
// `actionName` along the bottom (an open-by-advert or support panel).
struct MessagePanel {
    GameObject* controller = nullptr;
    style::Panel panel;
    Text* message = nullptr;
    Button* action = nullptr;
};
MessagePanel AddMessagePanel(GameObject* canvas, const std::string& name, float cardHeight,
                             const std::string& pictureName, SpritePtr picture, const Color* tint, const std::string& actionName, const std::string& actionIcon,
                             style::ButtonKind kind);
// Puts a game's open-by-advert controller (an OpenByAdvertPanel) on the panel, wired to its parts.
template <class Controller>
Controller* AddOpenByAdvertController(const MessagePanel& m) {
    auto* c = m.controller->AddComponent<Controller>();
    c->PanelBackground = m.panel.background;
    c->ButtonClose = m.panel.close;
    c->TextMessage = m.message;
    c->ButtonOpenByAd = m.action;
    return c;
}

}  // namespace orv::scenes
