#include <gtest/gtest.h>

#include <stdexcept>

#include "game2/model/Game2Model.h"

namespace orv::game2 {

TEST(Game2LayoutModel, NewElementsHaveTheirDefaults) {
    DivItem item;
    EXPECT_EQ(item.DivType(), Div::DivTypes::Item);
    EXPECT_EQ(item.FlexibleWidth, 1);
    EXPECT_EQ(item.BildIndex, 0);
    EXPECT_TRUE(item.BildFamily.empty());
    EXPECT_FALSE(item.CanFlip);
    EXPECT_FALSE(item.DoFlip);
    EXPECT_EQ(item.TransformLeft, 0);
    EXPECT_EQ(item.TransformRight, 0);

    DivGroup group;
    EXPECT_EQ(group.DivType(), Div::DivTypes::Group);
    EXPECT_EQ(group.ContainerType, DivGroup::ContainerTypes::Stack);
    EXPECT_EQ(group.FlexibleWidth, 1);
    EXPECT_TRUE(group.Children.empty());

    Level level;
    EXPECT_TRUE(level.FlippingMap.empty());
    EXPECT_TRUE(level.PlaceHolderGropIndexes.empty());
    ASSERT_NE(level.RootGroup, nullptr);
    EXPECT_TRUE(level.RootGroup->Children.empty());

    EXPECT_EQ(static_cast<int>(Div::DivTypes::Group), 1);
    EXPECT_EQ(static_cast<int>(DivGroup::ContainerTypes::Horizontal), 1);
}

TEST(Game2LayoutModel, APlainDivHasNoType) {
    Div div;
    EXPECT_THROW(div.DivType(), std::logic_error);
}

}  // namespace orv::game2
