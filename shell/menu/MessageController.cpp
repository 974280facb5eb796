#include "shell/menu/MessageController.h"

#include "shell/audio/GlobalManager.h"

namespace orv {

void MessageController::Start() {
    if (PanelBackground) PanelBackground->SetActive(false);
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { ButtonClose_onClick(); });
}

void MessageController::ShowPanel() {
    if (PanelBackground) PanelBackground->SetActive(true);
}

void MessageController::SetText(const std::string& message) {
    if (TextMessage) TextMessage->SetText(message);
}

void MessageController::ButtonClose_onClick() {
    PlaySFX(AudioClip::Click4);
    if (PanelBackground) PanelBackground->SetActive(false);
}

void MessageController::References(RefVisitor& visit) {
    visit("PanelBackground", PanelBackground);
    visit("ButtonClose", ButtonClose);
    visit("TextMessage", TextMessage);
}

}  // namespace orv
