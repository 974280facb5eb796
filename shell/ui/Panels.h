// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

// The panels every game's screens open over themselves, as bases the games' own panel
// components derive from (each keeps its own name and fields).
namespace orv {

// A text in the app's three languages.
struct LocalText {
    std::string en, de, ru;
    std::string Select() const;
};

// "How to play" in the current language: the how-to-play buttons and the rules panels' title.
std::string HowToPlayTitle();
// The message of every open-by-advert panel.
std::string LevelClosedMessage();

// A panel over its screen: PanelBackground is hidden when the screen starts, ShowPanel
// shows it, ButtonClose plays Click4 and hides it.
class PanelController : public Component {
public:
    GameObject* PanelBackground = nullptr;
    Button* ButtonClose = nullptr;

    void Start() override;
    void LookAhead() override { HidePanel(); }
    virtual void LocalizeUI() {}
    void ShowPanel();
    void ButtonClose_onClick();
    void References(RefVisitor& visit) override;

protected:
    void HidePanel();
    // Wires the panel's own buttons (called once, at start).
    virtual void WireButtons() {}
};

// The rules: the title "How to play" (when the panel has one) and the game's rules text.
class HowToPlayPanel : public PanelController {
public:
    Text* TextTitle = nullptr;
    void LocalizeUI() override;
    void References(RefVisitor& visit) override;

protected:
    // The label that shows the rules, and the rules.
    virtual Text* RulesLabel() const = 0;
    virtual LocalText RulesText() const = 0;
};

// A closed level offered for the rest of the run: the closed-level message and a button
// that asks for an advert and opens the level whether or not one was shown.
class OpenByAdvertPanel : public PanelController {
public:
    Text* TextMessage = nullptr;
    Button* ButtonOpenByAd = nullptr;

    void LocalizeUI() override;
    // Click2, the advert asked for (not waited for), the offered level opened and forgotten.
    void ButtonOpenByAd_onClick();
    void References(RefVisitor& visit) override;

protected:
    void WireButtons() override;
    virtual LocalText OpenCaption() const = 0;
    // Opens the offered level (if any) in the game's context and redraws its entry.
    virtual void OpenOffered() = 0;
    virtual void ForgetOffered() = 0;
};

}  // namespace orv
