// SPDX-License-Identifier: MIT
#include <algorithm>

#include "Game3ScreenTest.h"
#include "game3/model/Game3SettingsService.h"
#include "platform/ui/RectTransform.h"

namespace orv::game3::test {
namespace {

// Measures where the move card's label really appears by comparing rendered frames, and holds that
// against the layout of the card, the skip icon and the arrow. A Box has inclusive pixel bounds
// and starts inside out, so the first point sets all its sides and a box without points is empty.
// PixelBox derives one from an object's layout and Drawn from rendered pixels; both must use the
// same pixel space to be comparable. The tests save the display mode before opening the level,
// then show a move and advance frames.
struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};

Box PixelBox(GameObject* o) {
    glm::vec2 k[4];
    o->rect()->WorldCorners(k);
    // This size has to match the rendered output, or layout boxes and drawn boxes would not line
    // up.
    const ScreenMapping m = ScreenMapping::For(720, 1280);
    Box b;
    // Taking the minimum and maximum over all corners works whatever their order, and for a
    // rotated object gives the upright box around it.
    for (auto& c : k) {
        glm::vec2 p = m.ToPixels(c);
        b.x0 = std::min(b.x0, static_cast<int>(p.x));
        b.y0 = std::min(b.y0, static_cast<int>(p.y));
        b.x1 = std::max(b.x1, static_cast<int>(p.x));
        b.y1 = std::max(b.y1, static_cast<int>(p.y));
    }
    return b;
}

class Game3MoveCard : public Game3ScreenTest {
protected:
    std::vector<uint8_t> Frame() {
        d->app().engine().RenderNow();
        return d->app().renderer().ReadPixels();
    }
    // Where the label draws: the pixels that change when it is made invisible.
    Box Drawn(Graphic* label) {
        // No frame may be advanced between the two renders: anything else that moved would be
        // counted as part of the label.
        std::vector<uint8_t> with = Frame();
        const Color keep = label->color;
        label->SetColor(Color::Clear());
        std::vector<uint8_t> without = Frame();
        label->SetColor(keep);
        Box b;
        const int w = d->app().renderer().OutputWidth();
        for (size_t i = 0; i + 3 < with.size(); i += 4) {
            // Pixels are four bytes each, and the fourth is left out of the comparison.
            if (with[i] == without[i] && with[i + 1] == without[i + 1] && with[i + 2] == without[i + 2]) continue;
            // With a width of 720, byte 5768 is pixel 1442, which is x = 2, y = 2.
            int x = static_cast<int>(i / 4) % w, y = static_cast<int>(i / 4) / w;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
        return b;
    }
};

// The number is the key information: through the whole grow and shrink of a new move,
// its text stays inside the card and clear of the skip icon, in every language and for
// every direction, in both display modes.
TEST_F(Game3MoveCard, TheTextStaysInsideTheCardThroughItsAnimation) {
    using D = Movement::Directions;
    for (auto mode : {Game3Settings::DisplayArrowTypes::Text, Game3Settings::DisplayArrowTypes::Symbols}) {
        for (const char* lang : {"en", "de", "ru"}) {
            Run(lang);
            Game3Settings s = Game3SettingsService().GetMediumSettings();
            s.DisplayArrowType = mode;
            Game3SettingsService().Save(s);
            OpenLevel(1);
            // The panel is switched on by hand because Start is never pressed; the test shows its
            // own moves instead.
            Game()->PanelMainSteps->SetActive(true);
            d->Frames(1);
            GameObject* card = d->Require("ButtonSteps");
            const Box inside = PixelBox(card);
            const Box skip = PixelBox(d->Require("ButtonSteps/ImageSkip"));
            Graphic* label = mode == Game3Settings::DisplayArrowTypes::Text
                                 ? static_cast<Graphic*>(Game()->TextDirectionAsText)
                                 : static_cast<Graphic*>(Game()->TextDirectionAsImage);
            for (D dir : {D::Up, D::Down, D::Left, D::Right}) {
                {
                    Game()->ShowDirection(Movement{dir, 1});
                    // The grow takes 18 frames and the shrink 6; every other one is seen.
                    for (int frame = 0; frame < 26; frame += 2) {
                        d->Frames(2);
                        SCOPED_TRACE(std::string(lang) + " " + label->gameObject()->name() + " " +
                                     std::to_string(static_cast<int>(dir)) + " frame " + std::to_string(frame));
                        Box b = Drawn(label);
                        // An empty box would pass all four comparisons below, so a label that
                        // draws nothing has to stop the test here.
                        ASSERT_FALSE(b.empty());
                        EXPECT_GE(b.x0, inside.x0);
                        EXPECT_LE(b.y1, inside.y1);
                        EXPECT_GE(b.y0, inside.y0);
                        EXPECT_LT(b.x1, skip.x0) << "runs under the skip icon";
                        if (mode == Game3Settings::DisplayArrowTypes::Symbols) {
                            // Drawn only sees what changes with the label's own color, so the
                            // arrow is checked separately by its layout box.
                            Box arrow = PixelBox(d->Require("ButtonSteps/TextDirectionAsImage/ImageArrow"));
                            EXPECT_GE(arrow.y0, inside.y0);
                            EXPECT_LE(arrow.y1, inside.y1);
                            EXPECT_LT(arrow.x1, skip.x0) << "the arrow runs under the skip icon";
                        }
                    }
                }
            }
        }
    }
}

// A move as an arrow (number and arrow together) reads from the same place on the card as
// a move as text, once the grow is over.
TEST_F(Game3MoveCard, ArrowAndTextMovesAreCentredAlike) {
    using Mode = Game3Settings::DisplayArrowTypes;
    float centre[2] = {0.0f, 0.0f};
    for (Mode mode : {Mode::Text, Mode::Symbols}) {
        Run("en");
        Game3Settings s = Game3SettingsService().GetMediumSettings();
        s.DisplayArrowType = mode;
        Game3SettingsService().Save(s);
        OpenLevel(1);
        Game()->PanelMainSteps->SetActive(true);
        Game()->ShowDirection(Movement{Movement::Directions::Up, 1});
        // Longer than the 24 frames of grow and shrink, so the label is measured at rest.
        d->Frames(30);
        Box b = Drawn(mode == Mode::Text ? static_cast<Graphic*>(Game()->TextDirectionAsText)
                                         : static_cast<Graphic*>(Game()->TextDirectionAsImage));
        ASSERT_FALSE(b.empty());
        // Only the right edge is widened to take in the arrow; the left edge remains that of the
        // number.
        if (mode == Mode::Symbols) b.x1 = std::max(b.x1, PixelBox(d->Require("ButtonSteps/TextDirectionAsImage/ImageArrow")).x1);
        // The comparison serves as the index, 0 for text and 1 for symbols. Edges at 100 and 300
        // would give a centre of 200.
        centre[mode == Mode::Symbols] = (b.x0 + b.x1) * 0.5f;
    }
    EXPECT_NEAR(centre[1], centre[0], 12.0f);
}

}  // namespace
}  // namespace orv::game3::test
