// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"
#include "shell/ui/Panels.h"

namespace orv {

// A simple message panel: the text, and a close button.
class MessageController : public ComponentT<MessageController, PanelController> {
public:
    const char* TypeName() const override { return "MessageController"; }
    Text* TextMessage = nullptr;

    void SetText(const std::string& message);
    void References(RefVisitor& visit) override;
};

}  // namespace orv
