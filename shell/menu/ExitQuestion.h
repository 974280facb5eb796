// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"
#include "shell/ui/Panels.h"

namespace orv {

class BackKeyHandler;

// "Exit the game?" on the main menu, asked by the back key: one press too many must
// not end the app. Yes (or Enter) quits as the Exit button does; No (or the back key
// again) closes the question.
class ExitQuestion : public ComponentT<ExitQuestion, PanelController> {
public:
    const char* TypeName() const override { return "ExitQuestion"; }
    // ButtonClose answers no.
    Button* ButtonExitYes = nullptr;
    Text* TextMessage = nullptr;
    BackKeyHandler* BackKey = nullptr;  // asks this question instead of going back

    void Update() override;
    void LocalizeUI() override;
    // The question, with the focus on yes.
    void ShowPanel();
    bool Shown() const;
    void ButtonExitYes_onClick();
    void References(RefVisitor& visit) override;

protected:
    void WireButtons() override;
};

}  // namespace orv
