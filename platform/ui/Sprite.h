#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/core/Graphics.h"

namespace orv {

// A picture: an asset file (SVG, rasterised at the drawn size; PNG), SVG text made
// by code, or a texture made at run time (a rendered thumbnail).
class Sprite {
public:
    static std::shared_ptr<Sprite> FromAsset(const std::string& relativePath);
    static std::shared_ptr<Sprite> FromSvg(const std::string& key, const std::string& svgText);
    static std::shared_ptr<Sprite> FromTexture(TexturePtr tex, glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    const std::string& name() const { return key_; }
    // The texture for drawing at about w x h pixels. Null when the picture cannot be loaded.
    TexturePtr TextureFor(Renderer& r, int w, int h) const;
    // Natural aspect (width / height); 1 when unknown.
    float Aspect() const;
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    TexturePtr texture() const { return texture_; }

private:
    std::string key_;
    std::string path_;
    std::string svg_;
    TexturePtr texture_;
    mutable float aspect_ = 0.0f;
};
using SpritePtr = std::shared_ptr<Sprite>;

// Drops cached rasterisations (after a resize or between tests).
void ClearSpriteCache();

}  // namespace orv
