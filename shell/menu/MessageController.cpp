// SPDX-License-Identifier: MIT
#include "shell/menu/MessageController.h"

namespace orv {

// Writes the message into its Text, and reports that Text along with the base panel's own
// references.
void MessageController::SetText(const std::string& message) {
    if (TextMessage) TextMessage->SetText(message);
}

void MessageController::References(RefVisitor& visit) {
    PanelController::References(visit);
    visit("TextMessage", TextMessage);
}

}  // namespace orv
