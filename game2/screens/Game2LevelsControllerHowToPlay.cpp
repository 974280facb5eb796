/*
 * Supplies the game's rules in three languages and keeps the panel's label reference valid when
 * the panel is cloned; showing the panel is left to the base class.
 */
#include "game2/screens/Game2LevelsControllerHowToPlay.h"

namespace orv::game2 {

// The texts stand in the order English, German, Russian, and a blank line separates the two
// paragraphs in each.
LocalText Game2LevelsControllerHowToPlay::RulesText() const {
    return {"This game presents a view of a house window from the outside. Your task is to mentally move inside the "
            "house and imagine what the window looks like from the inside.\r\n\r\nChoose the right option from the "
            "suggested ones.",
            "Dieses Spiel zeigt den Blick auf ein Hausfenster von außen. Ihre Aufgabe ist es, sich gedanklich in das "
            "Haus zu begeben und sich vorzustellen, wie das Fenster von innen aussieht.  \r\n\r\nWählen Sie aus den "
            "vorgeschlagenen Optionen die richtige aus.",
            "В этой игре представлен вид окна дома снаружи. Ваша задача - мысленно войти в дом и представить, как "
            "выглядит окно изнутри. \r\n\r\nВыберите подходящий из предложенных вариантов."};
}

// The base class remaps its own references first; without that call they would still point into
// the source object.
void Game2LevelsControllerHowToPlay::RemapReferences(const CloneMap& m) {
    HowToPlayPanel::RemapReferences(m);
    TextBlock1 = m.Map(TextBlock1);
}

}  // namespace orv::game2
