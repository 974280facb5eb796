#include <cmath>
#include <cstdio>
#include <map>

#include "game1/scenes/Game1SceneBuilders.h"
#include "platform/ui/RectTransform.h"

namespace orv::game1::scenes {

using namespace orv::style;

namespace {

std::string Hex(const Color& c) {
    char buf[8];
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
    return buf;
}

std::string RoundRectPath(float x, float y, float w, float h, float r) {
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "M%.1f %.1f H%.1f A%.1f %.1f 0 0 1 %.1f %.1f V%.1f A%.1f %.1f 0 0 1 %.1f %.1f H%.1f A%.1f %.1f 0 0 "
                  "1 %.1f %.1f V%.1f A%.1f %.1f 0 0 1 %.1f %.1f Z ",
                  x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h, x + r, r, r, x, y + h - r,
                  y + r, r, r, x + r, y);
    return buf;
}

}  // namespace

SpritePtr Sprite(const std::string& name) { return Picture("sprites/game1/" + name + ".svg"); }

Image* AddPicture(GameObject* parent, const std::string& name, SpritePtr sprite, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size) {
    GameObject* o = GameObject::CreateUI(name, parent);
    Place(o, anchor, position, size);
    auto* img = o->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

SpritePtr FrameSprite(glm::vec2 size, glm::vec4 hole, float radius, float holeRadius, Color face, Color lip,
                      float lipHeight) {
    char key[200];
    std::snprintf(key, sizeof key, "g1frame-%.0fx%.0f-%.0f,%.0f,%.0f,%.0f-%.0f-%.0f-%s-%s-%.0f", size.x, size.y, hole.x,
                  hole.y, hole.z, hole.w, radius, holeRadius, Hex(face).c_str(), Hex(lip).c_str(), lipHeight);
    static std::map<std::string, SpritePtr> made;
    if (auto it = made.find(key); it != made.end()) return it->second;
    std::string holePath = RoundRectPath(hole.x, hole.y, hole.z, hole.w, holeRadius);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(int(size.x)) + "\" height=\"" +
                      std::to_string(int(size.y)) + "\" viewBox=\"0 0 " + std::to_string(int(size.x)) + " " +
                      std::to_string(int(size.y)) + "\">";
    svg += "<path fill-rule=\"evenodd\" fill=\"" + Hex(lip) + "\" d=\"" +
           RoundRectPath(0, lipHeight, size.x, size.y - lipHeight, radius) + holePath + "\"/>";
    svg += "<path fill-rule=\"evenodd\" fill=\"" + Hex(face) + "\" d=\"" +
           RoundRectPath(0, 0, size.x, size.y - lipHeight, radius) + holePath + "\"/>";
    svg += "</svg>";
    SpritePtr s = orv::Sprite::FromSvg(key, svg);
    made[key] = s;
    return s;
}

Button* MakeIconFaceButton(GameObject* parent, const std::string& name, const std::string& icon, glm::vec2 size,
                           ButtonKind kind) {
    ButtonStyle spec;
    spec.size = size;
    spec.kind = kind;
    Button* b = MakeButton(parent, name, "", spec);
    if (GameObject* text = b->gameObject()->FindChild("Text")) text->SetActive(false);
    float h = std::round((size.y - metrics::kLip) * 0.58f);
    AddPicture(b->gameObject(), "Image", Picture(icon), {0.5f, 0.5f}, {0.0f, metrics::kLip * 0.5f}, {h, h});
    return b;
}

}  // namespace orv::game1::scenes
