#include "game2/screens/Game2LevelsControllerHowToPlay.h"

#include "game2/screens/Game2Ui.h"
#include "shell/ResMngr.h"
#include "shell/audio/GlobalManager.h"

namespace orv::game2 {

using namespace orv;

void Game2LevelsControllerHowToPlay::Start() {
    ui::SetActive(PanelBackground, false);
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { ButtonClose_onClick(); });
    LocalizeUI();
}

void Game2LevelsControllerHowToPlay::LocalizeUI() {
    ui::SetText(TextTitle, ResMngr::SelectString("How to play", "Spielanleitung", "Как играть"));
    ui::SetText(TextBlock1,
                ResMngr::SelectString(
                    "This game presents a view of a house window from the outside. Your task is to mentally move "
                    "inside the house and imagine what the window looks like from the inside.\r\n\r\nChoose the right "
                    "option from the suggested ones.",
                    "Dieses Spiel zeigt den Blick auf ein Hausfenster von außen. Ihre Aufgabe ist es, sich gedanklich "
                    "in das Haus zu begeben und sich vorzustellen, wie das Fenster von innen aussieht.  \r\n\r\nWählen "
                    "Sie aus den vorgeschlagenen Optionen die richtige aus.",
                    "В этой игре представлен вид окна дома снаружи. Ваша задача - мысленно войти в дом и представить, "
                    "как выглядит окно изнутри. \r\n\r\nВыберите подходящий из предложенных вариантов."));
}

void Game2LevelsControllerHowToPlay::ShowPanel() { ui::SetActive(PanelBackground, true); }

void Game2LevelsControllerHowToPlay::ButtonClose_onClick() {
    PlaySFX(AudioClip::Click4);
    ui::SetActive(PanelBackground, false);
}

void Game2LevelsControllerHowToPlay::RemapReferences(const CloneMap& m) {
    PanelBackground = m.Map(PanelBackground);
    ButtonClose = m.Map(ButtonClose);
    TextTitle = m.Map(TextTitle);
    TextBlock1 = m.Map(TextBlock1);
}

}  // namespace orv::game2
