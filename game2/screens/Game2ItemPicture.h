// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace orv::game2 {

// Shows a window item's picture at the shape of its slot. The slots of one picture
// differ in shape from schema to schema, and a picture file says how it fills a slot
// (a frame or a curtain stretches; a pot keeps its proportions and stands on the
// bottom edge). The picture is therefore declared again at the slot's size, which
// keeps it crisp and undistorted where it must be.
class Game2ItemPicture : public orv::ComponentT<Game2ItemPicture> {
public:
    Game2ItemPicture() { uiRole_ = RoleSizeWatch; }
    const char* TypeName() const override { return "Game2ItemPicture"; }
    std::string Describe() const override;

    // The library picture the item shows (what the picture builder set).
    orv::SpritePtr Picture() const;
    // Redeclares the picture for the slot size of the last layout pass (the builder calls
    // it once the pictures are set; the layout pass whenever the slot changes size).
    void Fit();
    void OnRectSizeChanged() override { Fit(); }
    void References(orv::RefVisitor& visit) override { visit.Optional("image_", image_); }

private:
    orv::Image* Target();
    orv::Image* image_ = nullptr;
    orv::SpritePtr source_;
    orv::SpritePtr fitted_;
    glm::ivec2 size_{0, 0};
};

// A library picture declared at the given size (canvas units); the picture itself when
// it is not an SVG asset or the size is empty.
orv::SpritePtr Game2FitPicture(const orv::SpritePtr& picture, glm::ivec2 size);

}  // namespace orv::game2
