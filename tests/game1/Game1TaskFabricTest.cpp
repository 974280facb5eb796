// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game1/model/Game1TaskFabric.h"
#include "platform/services/Text.h"

namespace orv::game1 {
namespace {

// Pins down the task catalogue that Game1TaskFabric builds, by comparing it with a fixed table and
// with literal values. The table gives each task's position, name and point count, while the tests
// after it check display names, full point sequences, coordinates, closed loops and the
// independence of the returned objects. Tasks are addressed by zero-based position throughout, so
// inserting or reordering one breaks several tests at once.
struct Expected {
    const char* name;
    int points;
};

// The progress keys and the unlocking order depend on these never changing.
const Expected kExpected[] = {
    {"Tressly_01", 3},          {"Tressly_02", 13},         {"Tressly_03", 19},
    {"Tressly_04", 17},         {"Ostrebal_Sample_01", 15}, {"Ostrebal_Picture_31", 7},
    {"Ostrebal_Task_34", 11},   {"Ostrebal_Task_35", 14},   {"Ostrebal_Task_36", 11},
    {"Ostrebal_Task_37", 11},   {"Ostrebal_Task_38", 11},   {"Ostrebal_Task_39", 13},
    {"Ostrebal_Task_40", 15},   {"Ostrebal_Task_41", 15},   {"Ostrebal_Task_42", 13},
    {"Ostrebal_Task_43", 7},    {"Ostrebal_Task_44", 15},   {"Ostrebal_Task_45", 13},
    {"Ostrebal_Task_46", 9},    {"Ostrebal_Task_47", 15},   {"Ostrebal_Task_48", 13},
    {"Ostrebal_Task_49", 10},   {"Ostrebal_Task_51", 12},
};

// Joins the point names with single spaces, so a whole path compares as one string, such as "A7 B5
// C3"; an empty list gives an empty string.
std::string Polyline(const Game1Task& t) {
    std::string s;
    for (const auto& p : t.PointsList) s += (s.empty() ? "" : " ") + p.Name;
    return s;
}

TEST(Game1TaskFabric, CatalogueHasTheTasksInOrder) {
    auto tasks = Game1TaskFabric().GetAllTasks();
    // Stops the test on a size mismatch, because the loop uses one index for both the tasks and
    // the table.
    ASSERT_EQ(tasks.size(), std::size(kExpected));
    // Names differing only in case count as duplicates here, which would leave the set with fewer
    // than 23 entries.
    std::set<std::string, orv::text::IgnoreCaseLess> names;
    for (size_t i = 0; i < tasks.size(); ++i) {
        SCOPED_TRACE(kExpected[i].name);
        EXPECT_EQ(tasks[i]->TaskName, kExpected[i].name);
        EXPECT_EQ(tasks[i]->CountOfPoints(), kExpected[i].points);
        EXPECT_FALSE(tasks[i]->DisplayName.empty());
        EXPECT_GE(tasks[i]->CountOfPoints(), 3);
        names.insert(tasks[i]->TaskName);
    }
    EXPECT_EQ(names.size(), 23u) << "task names must be distinct, also without regard to case";
}

TEST(Game1TaskFabric, SampleTasksInFull) {
    auto tasks = Game1TaskFabric().GetAllTasks();
    EXPECT_EQ(tasks[0]->DisplayName, "Простая линия");
    EXPECT_EQ(Polyline(*tasks[0]), "A7 B5 C3");
    // Index 15 is the sixteenth table entry, Ostrebal_Task_43; the number in a name is not its
    // position.
    EXPECT_EQ(tasks[15]->DisplayName, "Задача 43");
    EXPECT_EQ(Polyline(*tasks[15]), "A7 B4 C1 A8 C3 B6 A9");
    EXPECT_EQ(tasks[18]->DisplayName, "Задача (почти) 46");
    EXPECT_EQ(tasks[22]->DisplayName, "Задача 51");
    EXPECT_EQ(Polyline(*tasks[22]), "C3 C2 B2 B1 B4 B7 B8 B9 B6 B3 A3 A6");
}

TEST(Game1TaskFabric, PointCoordinatesComeFromTheirNames) {
    for (const auto& task : Game1TaskFabric().GetAllTasks()) {
        for (const auto& p : task->PointsList) {
            SCOPED_TRACE(task->TaskName + " " + p.Name);
            Game1VertexNames v = Game1VertexNamesHelper::Parse(p.Name);
            // An unparsable name ends the test here, before its coordinates are looked up.
            ASSERT_NE(v, Game1VertexNames::NoName);
            EXPECT_EQ(p.X, Game1VertexNamesHelper::GetXbyName(v));
            EXPECT_EQ(p.Y, Game1VertexNamesHelper::GetYbyName(v));
            EXPECT_EQ(p.Z, Game1VertexNamesHelper::GetZbyName(v));
        }
    }
    auto last = Game1TaskFabric().GetAllTasks()[22]->LastPoint();
    ASSERT_TRUE(last);
    // The loop above only shows that points and helper agree; literal coordinates also catch a
    // mapping that is wrong in both.
    EXPECT_EQ(*last, Game1TaskPoint("A6", 2, 2, 1));
    EXPECT_EQ(Game1TaskFabric().GetAllTasks()[0]->PointsList[0], Game1TaskPoint("A7", 2, 0, 0));
}

TEST(Game1TaskFabric, ExactlyTasks2And4And14AreClosedLoops) {
    auto tasks = Game1TaskFabric().GetAllTasks();
    for (size_t i = 0; i < tasks.size(); ++i) {
        bool loop = tasks[i]->FirstPoint()->Name == tasks[i]->LastPoint()->Name;
        // Compares in both directions: a missing loop fails as well as an unexpected one. Indices
        // 1, 3 and 13 are tasks 2, 4 and 14.
        EXPECT_EQ(loop, i == 1 || i == 3 || i == 13) << tasks[i]->TaskName;
    }
}

TEST(Game1TaskFabric, EveryCallBuildsNewObjects) {
    Game1TaskFabric fabric;
    auto first = fabric.GetAllTasks();
    auto second = fabric.GetAllTasks();
    // Both lists are still alive, so differing addresses really mean separate objects, not reused
    // memory.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_NE(first[i].get(), second[i].get());
    // Changes one result, then checks that neither the second list nor a later call sees it.
    first[0]->PointsList.clear();
    first[1]->TaskName = "changed";
    EXPECT_EQ(second[0]->CountOfPoints(), 3);
    EXPECT_EQ(second[1]->TaskName, "Tressly_02");
    EXPECT_EQ(fabric.GetAllTasks()[0]->CountOfPoints(), 3);
}

TEST(Game1TaskFabric, GetGameTask01IsTaskOne) {
    Game1TaskFabric fabric;
    auto a = fabric.GetGameTask01();
    auto b = fabric.GetGameTask01();
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->TaskName, "Tressly_01");
    EXPECT_EQ(a->DisplayName, "Простая линия");
    // Compares the points by value, since the two tasks are separate objects.
    EXPECT_EQ(a->PointsList, fabric.GetAllTasks()[0]->PointsList);
}

}  // namespace
}  // namespace orv::game1
