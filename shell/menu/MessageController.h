#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

namespace orv {

// A simple message panel: the text, and a close button.
class MessageController : public ComponentT<MessageController> {
public:
    const char* TypeName() const override { return "MessageController"; }
    GameObject* PanelBackground = nullptr;
    Button* ButtonClose = nullptr;
    Text* TextMessage = nullptr;

    void Start() override;
    void LookAhead() override { if (PanelBackground) PanelBackground->SetActive(false); }
    void ShowPanel();
    void SetText(const std::string& message);
    void ButtonClose_onClick();
    void References(RefVisitor& visit) override;
};

}  // namespace orv
