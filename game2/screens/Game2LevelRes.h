// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Sprite.h"

namespace orv::game2 {

// The picture library of the window pictures: five families of pictures, and the
// picture each family-and-index key got in the current question.
class Game2LevelRes : public orv::ComponentT<Game2LevelRes> {
public:
    const char* TypeName() const override { return "Game2LevelRes"; }
    std::string Describe() const override;

    static constexpr const char* empty = "empty";
    static constexpr const char* window = "window";
    static constexpr const char* curtain = "curtain";
    static constexpr const char* flower = "flower";
    static constexpr const char* sill_object = "sill_object";

    orv::SpritePtr Empty_1;
    orv::SpritePtr Window_1, Window_2;
    orv::SpritePtr Flower_1, Flower_2, Flower_3, Flower_4;
    orv::SpritePtr Book_1, Book_2;
    orv::SpritePtr Curtain_1, Curtain_2, Curtain_3;
    orv::SpritePtr Lamp_1, Lamp_2;
    orv::SpritePtr Cat_1;

    // Family name to its pictures, in list order.
    std::map<std::string, std::vector<orv::SpritePtr>> ResDict;
    // Key (family + index, "curtain2") to the picture chosen in this question.
    std::map<std::string, orv::SpritePtr> ResDictUsed;
    // The same choices by the picture's place in its family.
    std::map<std::string, int32_t> ResDictChosen;

    // The fifteen pictures of assets/sprites/game2, then the families (scene set-up).
    void LoadPictures();
    // The families made of the fifteen pictures.
    void FillResDict();

    // The picture of a key: the one already chosen in this question, else one of the
    // family drawn at random and kept. Throws for a family that is not one of the five.
    orv::SpritePtr GetRandomSpriteByBildFamile(const std::string& bildFamily, int32_t bildIndex);
    // The next question draws its pictures afresh.
    void ResetUsedCache();
    // The question draws the pictures chosen before (by place), the rest afresh.
    void UseChoices(const std::map<std::string, int32_t>& chosen);
};

// The asset path of a picture by its name in the library ("Flower_2" ->
// "sprites/game2/flower_2.svg").
std::string Game2PictureAsset(const std::string& pictureName);

}  // namespace orv::game2
