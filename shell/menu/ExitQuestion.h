#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

namespace orv {

class BackKeyHandler;

// "Exit the game?" on the main menu, asked by the back key: one press too many must
// not end the app. Yes (or Enter) quits as the Exit button does; No (or the back key
// again) closes the question.
class ExitQuestion : public ComponentT<ExitQuestion> {
public:
    const char* TypeName() const override { return "ExitQuestion"; }
    GameObject* PanelBackground = nullptr;
    Button* ButtonClose = nullptr;   // no
    Button* ButtonExitYes = nullptr;
    Text* TextMessage = nullptr;
    BackKeyHandler* BackKey = nullptr;  // asks this question instead of going back

    void Start() override;
    void LookAhead() override { if (PanelBackground) PanelBackground->SetActive(false); }
    void Update() override;
    void LocalizeUI();
    void ShowPanel();
    bool Shown() const;
    void ButtonClose_onClick();
    void ButtonExitYes_onClick();
    void References(RefVisitor& visit) override;
};

}  // namespace orv
