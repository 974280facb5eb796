// SPDX-License-Identifier: MIT
#include "game2/screens/Game2LevelsControllerHowToPlay.h"

namespace orv::game2 {

// Supplies the how-to-play panel with its rules in English, German and Russian, and adds the text
// block to the references the base panel reports. The rules describe the second tap that confirms
// an answer, so they must change together with the way the play screen takes answers.
LocalText Game2LevelsControllerHowToPlay::RulesText() const {
    return {"This game presents a view of a house window from the outside. Your task is to mentally move inside the "
            "house and imagine what the window looks like from the inside.\r\n\r\nChoose the right option from the "
            "suggested ones.\r\n\r\nTap an answer to select it, then tap it again to confirm.",
            "Dieses Spiel zeigt den Blick auf ein Hausfenster von außen. Ihre Aufgabe ist es, sich gedanklich in das "
            "Haus zu begeben und sich vorzustellen, wie das Fenster von innen aussieht.  \r\n\r\nWählen Sie aus den "
            "vorgeschlagenen Optionen die richtige aus.\r\n\r\nTippen Sie eine Antwort an, um sie auszuwählen, und "
            "tippen Sie sie noch einmal an, um sie zu bestätigen.",
            "В этой игре представлен вид окна дома снаружи. Ваша задача - мысленно войти в дом и представить, как "
            "выглядит окно изнутри. \r\n\r\nВыберите подходящий из предложенных вариантов.\r\n\r\nНажмите на ответ, "
            "чтобы выбрать его, и нажмите на него ещё раз, чтобы подтвердить."};
}

void Game2LevelsControllerHowToPlay::References(RefVisitor& visit) {
    // This override replaces the base method, so without this call the references reported by the
    // base panel would be lost.
    HowToPlayPanel::References(visit);
    visit("TextBlock1", TextBlock1);
}

}  // namespace orv::game2
