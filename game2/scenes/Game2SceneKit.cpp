/*
 * Gives objects their images in the shared style: a rounded face made for one size, and a plain
 * picture in a child object of its own.
 */
#include "game2/scenes/Game2SceneKit.h"

#include "shell/ui/Style.h"

namespace orv::game2::scenes {

using namespace orv;

Image* MakeCard(GameObject* o, glm::vec2 size, Color face, Color lip, float radius, float lipHeight) {
    auto* img = o->AddComponent<Image>();
    img->sprite = style::RoundedSprite(size, radius, face, lip, lipHeight);
    // Holds the same values as the sprite, so the face can be made again for another size;
    // MarkMade tells it which size is already done.
    auto* shape = o->AddComponent<style::RoundedShape>();
    shape->face = face;
    shape->lip = lip;
    shape->radius = radius;
    shape->lipHeight = lipHeight;
    shape->MarkMade(size);
    return img;
}

Image* MakePicture(GameObject* parent, const std::string& name, const std::string& asset, bool preserveAspect) {
    GameObject* o = GameObject::CreateUI(name, parent);
    auto* img = o->AddComponent<Image>();
    img->sprite = style::Picture(asset);
    img->preserveAspect = preserveAspect;
    img->raycastTarget = false;
    return img;
}

}  // namespace orv::game2::scenes
