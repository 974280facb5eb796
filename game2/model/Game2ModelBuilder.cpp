// SPDX-License-Identifier: MIT
#include "game2/model/Game2ModelBuilder.h"

#include <algorithm>
#include <stdexcept>

#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Text.h"

namespace orv::game2 {


namespace {

// Materialising every map costs 2^n strings; beyond this a schema is a mistake.
constexpr int kMaxFlippableForAllMaps = 20;
// Choosing draws below 2^n with an int bound.
constexpr int kMaxFlippableForChoice = 30;

// The message names the attribute and its text; CreateNewModel adds the schema name in front.
int32_t ParseInt(const pugi::xml_attribute& a) {
    auto v = text::ParseInt(a.value());
    if (!v)
        throw std::runtime_error(std::string("Attribute '") + a.name() + "' has the value '" + a.value() +
                                 "', which is not an integer.");
    return *v;
}

// An attribute that is present but empty counts as absent, so the caller's default stays in place.
bool HasValue(const pugi::xml_attribute& a) { return a && *a.value() != '\0'; }

// Returns the positions in ascending order; for "N00N0" they are 1, 2 and 4.
std::vector<size_t> FlippablePositions(const std::string& map) {
    std::vector<size_t> positions;
    for (size_t i = 0; i < map.size(); ++i)
        if (map[i] == '0') positions.push_back(i);
    return positions;
}

// Reads index as an n-digit binary number whose highest digit belongs to the first flippable
// position. With base "N0N0" and positions 1 and 3, index 2 is binary 10 and gives "N1N0"; index 0
// gives the base itself.
std::string MapForIndex(const std::string& base, const std::vector<size_t>& positions, uint64_t index) {
    std::string map = base;
    const size_t n = positions.size();
    for (size_t j = 0; j < n; ++j)
        if ((index >> (n - 1 - j)) & 1u) map[positions[j]] = '1';
    return map;
}

void RequireFlippable(const std::vector<size_t>& positions, int limit, const std::string& map) {
    if (positions.empty())
        throw std::runtime_error("Flipping map '" + map +
                                 "' has no flippable element; a schema needs at least one.");
    if (static_cast<int>(positions.size()) > limit)
        throw std::runtime_error("Flipping map '" + map + "' has " + std::to_string(positions.size()) +
                                 " flippable elements; at most " + std::to_string(limit) + " are supported.");
}

// The first match wins; with no match the node returned is null, which CreateNewModel turns into
// an error.
pugi::xml_node FindSchema(const pugi::xml_node& root, const std::string& key) {
    for (pugi::xml_node s : root.children("schema"))
        if (orv::text::EqualsIgnoreCase(s.attribute("key").value(), key)) return s;
    return {};
}

}  // namespace

// The given text takes the place of the schema asset when CreateNewModel parses.
Game2ModelBuilder Game2ModelBuilder::WithSchemaText(std::string schemaText) {
    Game2ModelBuilder b;
    b.schemaText_ = std::move(schemaText);
    return b;
}

// Reads one element and, through FillTaskGroup, everything below it. Each element adds its map
// character before its children add theirs, and SetFlippingMapByRootGroup relies on this pre-order
// to pair characters with elements again.
void Game2ModelBuilder::FillTaskDiv(Level& rootLevel, Div& div, const pugi::xml_node& xDiv) const {
    // Replaces the default of 1 in Div, so an element without the attribute gets width 0.
    div.FlexibleWidth = 0;
    if (auto a = xDiv.attribute("flexibleWidth"); HasValue(a)) div.FlexibleWidth = ParseInt(a);
    // Just the exact text "1" makes an element flippable; "true" does not.
    div.CanFlip = std::string(xDiv.attribute("canFlip").value()) == "1";
    div.DoFlip = false;
    // A fixed root holding a flippable item and then a fixed group with one flippable item yields
    // "N0N0".
    rootLevel.FlippingMap += div.CanFlip ? '0' : 'N';
    if (auto a = xDiv.attribute("TransformLeft"); HasValue(a)) div.TransformLeft = ParseInt(a);
    if (auto a = xDiv.attribute("TransformRight"); HasValue(a)) div.TransformRight = ParseInt(a);

    switch (div.DivType()) {
        case Div::DivTypes::Group: FillTaskGroup(rootLevel, static_cast<DivGroup&>(div), xDiv); break;
        case Div::DivTypes::Item: FillTaskItem(rootLevel, static_cast<DivItem&>(div), xDiv); break;
    }
}

void Game2ModelBuilder::FillTaskGroup(Level& rootLevel, DivGroup& group, const pugi::xml_node& xGroup) const {
    // Stack remains in force for a missing or unknown containerType.
    group.ContainerType = DivGroup::ContainerTypes::Stack;
    std::string type = xGroup.attribute("containerType").value();
    if (orv::text::EqualsIgnoreCase(type, "horizontal")) group.ContainerType = DivGroup::ContainerTypes::Horizontal;

    group.Children.clear();
    for (pugi::xml_node x : xGroup.children()) {
        // Comments and text between the elements are also child nodes in pugixml and are passed
        // over. Elements of other names below get neither a child nor a map character, so tree and
        // map stay in step.
        if (x.type() != pugi::node_element) continue;
        std::string name = x.name();
        std::unique_ptr<Div> child;
        if (name == "div")
            child = std::make_unique<DivItem>();
        else if (name == "divGroup")
            child = std::make_unique<DivGroup>();
        else
            continue;
        // The reference is taken before the move empties the pointer. It stays valid while the
        // vector grows, because the element lives on the heap.
        Div& ref = *child;
        group.Children.push_back(std::move(child));
        FillTaskDiv(rootLevel, ref, x);
    }
}

void Game2ModelBuilder::FillTaskItem(Level& rootLevel, DivItem& item, const pugi::xml_node& xItem) const {
    item.BildFamily = xItem.attribute("bildFamily").value();
    item.BildIndex = 0;
    if (auto a = xItem.attribute("bildIndex")) item.BildIndex = ParseInt(a);
}

// Walks the tree in the order in which the map was written. The index is shared by reference
// through the recursion, so after a subgroup the walk goes on at the character of the next
// sibling. For "N0N1" from index 1, the first item stays as drawn, the group is fixed and its item
// is mirrored.
void Game2ModelBuilder::SetFlippingMapByRootGroup(const Level& rootLevel, int32_t& indexInFlipMap,
                                                  DivGroup& group) const {
    for (auto& child : group.Children) {
        if (indexInFlipMap < 0 || static_cast<size_t>(indexInFlipMap) >= rootLevel.FlippingMap.size())
            throw std::logic_error("Flipping map '" + rootLevel.FlippingMap + "' is shorter than its tree.");
        char c = rootLevel.FlippingMap[static_cast<size_t>(indexInFlipMap)];
        ++indexInFlipMap;
        // Flags are set but not cleared here, so the tree has to be freshly read, with DoFlip
        // false everywhere.
        if (c == '1') child->DoFlip = true;
        if (child->DivType() == Div::DivTypes::Group)
            SetFlippingMapByRootGroup(rootLevel, indexInFlipMap, static_cast<DivGroup&>(*child));
    }
}

// Lists the variants in index order: "N0N0" gives "N0N0", "N0N1", "N1N0" and "N1N1".
std::vector<std::string> Game2ModelBuilder::BuildAllowedMapsByTaskMap(const std::string& flippingMap) {
    auto positions = FlippablePositions(flippingMap);
    RequireFlippable(positions, kMaxFlippableForAllMaps, flippingMap);
    const uint64_t total = uint64_t{1} << positions.size();
    std::vector<std::string> maps;
    maps.reserve(total);
    for (uint64_t i = 0; i < total; ++i) maps.push_back(MapForIndex(flippingMap, positions, i));
    return maps;
}

std::vector<std::string> Game2ModelBuilder::GetAnswersFlippingMaps(const std::string& baseFlippingMap,
                                                                   int32_t maxCount) {
    // Same draws and result as taking from the full ordered list of variant maps,
    // without building all 2^n of them: place k of the remaining list is the k-th
    // index not yet chosen.
    auto positions = FlippablePositions(baseFlippingMap);
    RequireFlippable(positions, kMaxFlippableForChoice, baseFlippingMap);
    // At the limit of 30 positions this is 1073741824, which still fits the int bound passed to
    // Range.
    const int64_t total = int64_t{1} << positions.size();

    std::vector<std::string> chosen;
    std::vector<int64_t> taken;  // sorted
    // Stops early when the variants run out: one flippable position and a maxCount of 4 give just
    // 2 maps.
    while (static_cast<int64_t>(chosen.size()) < maxCount && static_cast<int64_t>(taken.size()) < total) {
        // The range shrinks by one with each index taken, so no draw has to be repeated for
        // hitting a used one.
        int64_t index = orv::Random::Range(0, static_cast<int>(total - static_cast<int64_t>(taken.size())));
        // Turns a place among the free indexes into a real index by stepping over the taken ones.
        // With 1 and 3 taken, a draw of 2 becomes 3 at the first step and 4 at the second, and the
        // free indexes 0, 2, 4 do have 4 at place 2.
        for (int64_t t : taken) {
            if (t <= index)
                ++index;
            else
                break;
        }
        // Inserting in order keeps the list sorted, without which the early break above would miss
        // taken indexes.
        taken.insert(std::upper_bound(taken.begin(), taken.end(), index), index);
        chosen.push_back(MapForIndex(baseFlippingMap, positions, static_cast<uint64_t>(index)));
    }
    return chosen;
}

// Finds the schema whose key is levelName, reads it once for its base map, draws distinct maps
// from that and builds a separate tree for each. One variant is then picked as the answer. Any
// failure throws, so no half-built question is returned.
orv::game2::Game2Model Game2ModelBuilder::CreateNewModel(const std::string& levelName, int32_t maxAnswer) const {
    const std::string text = schemaText_ ? *schemaText_ : orv::Files::LoadTextAsset(fileNameSchema);
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed || !doc.document_element())
        throw std::runtime_error("Schema asset '" + fileNameSchema + "' cannot be read: " +
                                 (parsed ? std::string("no root element") : std::string(parsed.description())));

    pugi::xml_node schema = FindSchema(doc.document_element(), levelName);
    if (!schema) throw std::runtime_error("Level '" + levelName + "' not exists.");
    // With at least one answer asked for, PossibleAnswers cannot end up empty, and the random pick
    // at the end has a valid range.
    if (maxAnswer < 1)
        throw std::invalid_argument("Schema '" + levelName + "' asked for " + std::to_string(maxAnswer) +
                                    " answers; a question needs at least 1.");

    pugi::xml_node xRoot = schema.child("divGroup");
    if (!xRoot) throw std::runtime_error("Schema '" + levelName + "' has no root divGroup.");

    // Each call builds a new tree, as every variant owns its elements and carries its own mirror
    // flags. Errors are rethrown with the schema name, which the inner readers do not know.
    auto readLevel = [&]() {
        auto level = std::make_unique<Level>();
        try {
            FillTaskDiv(*level, *level->RootGroup, xRoot);
        } catch (const std::exception& e) {
            throw std::runtime_error("Schema '" + levelName + "': " + e.what());
        }
        return level;
    };

    // This first tree is discarded; just its map is needed.
    const std::string baseMap = readLevel()->FlippingMap;
    // Position 0 is the root group, which is never mirrored: a schema flippable only
    // there would offer answers that all look the same.
    if (baseMap.find('0', 1) == std::string::npos)
        throw std::runtime_error("Schema '" + levelName +
                                 "' has no flippable element below its root group; a question needs at least one.");

    std::vector<std::string> maps = GetAnswersFlippingMaps(baseMap, maxAnswer);
    orv::Log::Debug("Count: " + std::to_string(maps.size()));

    orv::game2::Game2Model model;
    model.PossibleAnswers.reserve(maps.size());
    for (const std::string& map : maps) {
        auto level = readLevel();
        level->FlippingMap = map;
        // Index 0 belongs to the root group, which the walk does not visit, so the root's children
        // start at 1.
        int32_t index = 1;
        SetFlippingMapByRootGroup(*level, index, *level->RootGroup);
        model.PossibleAnswers.push_back(std::move(level));
    }
    model.AnswerIndex = orv::Random::Range(0, static_cast<int>(model.PossibleAnswers.size()));
    model.Answer = model.PossibleAnswers[static_cast<size_t>(model.AnswerIndex)].get();
    return model;
}

}  // namespace orv::game2
