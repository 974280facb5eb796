// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The layout tree of one window picture and the question built from it.
namespace orv::game2 {

// One element of the layout tree: a group or an item. Code that walks a tree
// branches on DivType; a plain Div has no kind of its own.
class Div {
public:
    enum class DivTypes : int32_t { Item = 0, Group = 1 };

    virtual ~Div() = default;

    bool CanFlip = false;
    bool DoFlip = false;
    int32_t TransformLeft = 0;
    int32_t TransformRight = 0;
    int32_t FlexibleWidth = 1;

    // Throws std::logic_error on a plain Div.
    virtual DivTypes DivType() const;
};

// One picture, chosen by family; equal family and index give the same picture
// everywhere in a question.
class DivItem : public Div {
public:
    std::string BildFamily;
    int32_t BildIndex = 0;

    DivTypes DivType() const override { return DivTypes::Item; }
};

class DivGroup : public Div {
public:
    enum class ContainerTypes : int32_t { Stack = 0, Horizontal = 1 };

    ContainerTypes ContainerType = ContainerTypes::Stack;
    std::vector<std::unique_ptr<Div>> Children;

    DivTypes DivType() const override { return DivTypes::Group; }
};

// One picture variant: a tree and which of its elements are mirrored.
class Level {
public:
    std::unique_ptr<DivGroup> RootGroup = std::make_unique<DivGroup>();
    std::map<int32_t, int32_t> PlaceHolderGropIndexes;
    // One character per element in pre-order: 'N' fixed, '0' as drawn, '1' mirrored.
    std::string FlippingMap;
};

// One question: the variants offered and the right one.
class Game2Model {
public:
    // Owned through pointers so that Answer stays valid when the model moves.
    std::vector<std::unique_ptr<Level>> PossibleAnswers;
    Level* Answer = nullptr;
    int32_t AnswerIndex = 0;
};

}  // namespace orv::game2
