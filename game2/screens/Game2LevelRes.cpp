// SPDX-License-Identifier: MIT
#include "game2/screens/Game2LevelRes.h"

#include <cctype>
#include <stdexcept>

#include "platform/services/Random.h"
#include "shell/ui/Style.h"

namespace orv::game2 {

using orv::SpritePtr;

// Turns keys made of a family name and an index into sprites, so that equal keys within one
// question show the same picture. The sprites are loaded first and then grouped into families, and
// random draws pick from those groups. Two maps remember a draw: one holds the sprite, the other
// its place in the family. Handing such places back repeats an earlier question's pictures.
std::string Game2PictureAsset(const std::string& pictureName) {
    std::string file;
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold.
    for (char c : pictureName) file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "sprites/game2/" + file + ".svg";
}

void Game2LevelRes::LoadPictures() {
    auto load = [](const char* name) { return orv::style::Picture(Game2PictureAsset(name)); };
    Empty_1 = load("Empty_1");
    Window_1 = load("Window_1");
    Window_2 = load("Window_2");
    Flower_1 = load("Flower_1");
    Flower_2 = load("Flower_2");
    Flower_3 = load("Flower_3");
    Flower_4 = load("Flower_4");
    Book_1 = load("Book_1");
    Book_2 = load("Book_2");
    Curtain_1 = load("Curtain_1");
    Curtain_2 = load("Curtain_2");
    Curtain_3 = load("Curtain_3");
    Lamp_1 = load("Lamp_1");
    Lamp_2 = load("Lamp_2");
    Cat_1 = load("Cat_1");
    FillResDict();
}

void Game2LevelRes::FillResDict() {
    ResDict.clear();
    // A chosen place is an index into these lists, so reordering one or inserting before its end
    // changes which picture a stored place stands for.
    ResDict[window] = {Window_1, Window_2};
    ResDict[curtain] = {Curtain_1, Curtain_2, Curtain_3};
    ResDict[empty] = {Empty_1};
    // Flower_4 stands on sills only.
    ResDict[flower] = {Flower_1, Flower_2, Flower_3};
    ResDict[sill_object] = {Flower_1, Flower_2, Flower_3, Flower_4, Book_1, Book_2, Lamp_1, Lamp_2, Cat_1};
}

SpritePtr Game2LevelRes::GetRandomSpriteByBildFamile(const std::string& bildFamily, int32_t bildIndex) {
    const std::string key = bildFamily + std::to_string(bildIndex);
    if (auto used = ResDictUsed.find(key); used != ResDictUsed.end()) return used->second;
    auto family = ResDict.find(bildFamily);
    if (family == ResDict.end() || family->second.empty())
        throw std::out_of_range("No picture family '" + bildFamily + "'");
    const auto& pictures = family->second;
    auto chosen = ResDictChosen.find(key);
    // A stored place counts only if it lies inside the family: with three curtains 0 to 2 are
    // used, while 3 or -1 leads to a fresh draw.
    const int32_t place = chosen != ResDictChosen.end() && chosen->second >= 0 && chosen->second < static_cast<int32_t>(pictures.size())
                              ? chosen->second
                              : orv::Random::Range(0, static_cast<int>(pictures.size()));
    ResDictChosen[key] = place;
    return ResDictUsed[key] = pictures[static_cast<size_t>(place)];
}

void Game2LevelRes::ResetUsedCache() {
    ResDictUsed.clear();
    ResDictChosen.clear();
}

void Game2LevelRes::UseChoices(const std::map<std::string, int32_t>& chosen) {
    // The sprites must go too, because a key found here is answered before the chosen places are
    // looked at.
    ResDictUsed.clear();
    ResDictChosen = chosen;
}

std::string Game2LevelRes::Describe() const {
    std::string s = "used:";
    for (const auto& [key, picture] : ResDictUsed) s += " " + key + "=" + (picture ? picture->name() : "none");
    return s;
}

}  // namespace orv::game2
