// SPDX-License-Identifier: MIT
#include "game1/model/Game1TaskFabric.h"

#include <sstream>

namespace orv::game1 {
namespace {

// Holds the built-in tasks as plain text and turns them into task objects on request. Each row
// carries a key, a shown name and a polyline; Build splits the polyline at spaces, parses each
// point name and looks up its coordinates. GetAllTasks does this for all rows in table order,
// GetGameTask01 for the first row alone. The table is constant and nothing built is kept, so two
// calls share no objects.
struct Entry {
    const char* taskName;
    const char* displayName;
    const char* polyline;  // point names in drawing order
};

// Neighbouring names are joined by a segment: "A7 B5 C3" runs through (2,0,0), (1,1,1) and
// (0,2,2), two segments across the cube. Repeating the first name at the end, as Tressly_02 does
// with B2, closes the loop.
const Entry kCatalogue[] = {
    {"Tressly_01", "Простая линия", "A7 B5 C3"},
    {"Tressly_02", "Задание Tressly 02", "B2 C2 C1 C4 C7 B7 B8 B9 A9 A6 A3 A2 B2"},
    {"Tressly_03", "Задание Tressly 03", "C1 B1 A1 A2 A3 B3 C3 C6 B6 A6 A5 A4 A7 B7 C7 C8 C9 B9 A9"},
    {"Tressly_04", "Задание Tressly 04", "A7 A4 A1 A8 A3 A6 A9 B9 C9 C6 C3 C8 C1 C4 C7 B7 A7"},
    {"Ostrebal_Sample_01", "Задание из примера 01", "C7 C4 C1 C2 C3 C6 C9 B9 A9 A6 A3 A2 A1 A4 A7"},
    {"Ostrebal_Picture_31", "Рисунок 31", "C7 B7 B4 B1 B2 B3 A3"},
    {"Ostrebal_Task_34", "Задание 34", "C7 C8 C9 B9 A9 A6 A3 A2 A1 A4 A7"},
    {"Ostrebal_Task_35", "Задание 35", "C6 C3 C2 C1 C4 C7 C8 C9 B9 A9 A8 A7 A4 A1"},
    {"Ostrebal_Task_36", "Задание 36", "C9 B9 A9 A8 A7 A5 A3 B3 C3 C2 C1"},
    {"Ostrebal_Task_37", "Задача 37", "A7 A8 A9 B9 C9 C8 C7 C5 C3 B3 A3"},
    {"Ostrebal_Task_38", "Задача 38", "B8 B9 A9 A8 A7 B7 C7 C5 C3 C6 C9"},
    {"Ostrebal_Task_39", "Задача 39", "A7 B7 C7 C4 C1 C2 C3 C6 B6 A6 A5 A4 A1"},
    {"Ostrebal_Task_40", "Задача 40", "C7 B7 A7 B4 C1 B1 A1 A2 A3 B3 C3 B6 A9 B9 C9"},
    {"Ostrebal_Task_41", "Задача 41", "A2 A3 A6 A9 A8 B8 C8 C5 C2 C1 B4 A7 A4 A1 A2"},
    {"Ostrebal_Task_42", "Задача 42", "C7 B4 A1 A4 A7 B8 C9 C6 C3 C2 B2 A2 A3"},
    {"Ostrebal_Task_43", "Задача 43", "A7 B4 C1 A8 C3 B6 A9"},
    {"Ostrebal_Task_44", "Задача 44", "C1 C4 C7 B4 A1 A4 A7 B5 C3 C6 C9 B6 A3 A6 A9"},
    {"Ostrebal_Task_45", "Задача 45", "A7 A4 B4 C4 C1 B2 A3 B3 C3 C6 B6 A6 A9"},
    {"Ostrebal_Task_46", "Задача (почти) 46", "C1 B1 B4 B7 A7 A8 A5 A2 A3"},
    {"Ostrebal_Task_47", "Задача 47", "A5 A4 A7 B7 B4 B1 B2 B3 B6 B9 C9 C8 B8 A8 A9"},
    {"Ostrebal_Task_48", "Задача 48", "C3 B3 B2 B1 B4 C4 C7 A4 A5 A6 B6 C6 C9"},
    {"Ostrebal_Task_49", "Задача (почти) 49", "C3 B3 B6 B9 B8 B7 B4 C5 B5 A5"},
    {"Ostrebal_Task_51", "Задача 51", "C3 C2 B2 B1 B4 B7 B8 B9 B6 B3 A3 A6"},
};

// Coordinates always come from the name, so a point can never disagree with itself.
std::shared_ptr<Game1Task> Build(const Entry& e) {
    auto task = std::make_shared<Game1Task>();
    task->TaskName = e.taskName;
    task->DisplayName = e.displayName;
    std::istringstream in(e.polyline);
    std::string name;
    while (in >> name) {
        // A mistyped name throws std::invalid_argument out of Build, so a single bad row makes
        // GetAllTasks fail as a whole.
        Game1VertexNames v = Game1VertexNamesHelper::Parse(name);
        // The name is stored as the table spells it, while Parse ignores case. Points compare by
        // name too, so "a7" and "A7" would be different points; keep the table in capitals.
        task->PointsList.emplace_back(name, Game1VertexNamesHelper::GetXbyName(v),
                                      Game1VertexNamesHelper::GetYbyName(v),
                                      Game1VertexNamesHelper::GetZbyName(v));
    }
    return task;
}

}  // namespace

std::vector<std::shared_ptr<Game1Task>> Game1TaskFabric::GetAllTasks() const {
    std::vector<std::shared_ptr<Game1Task>> tasks;
    tasks.reserve(std::size(kCatalogue));
    for (const Entry& e : kCatalogue) tasks.push_back(Build(e));
    return tasks;
}

// Bound to the row's position, not its key: another row put first would be returned here.
std::shared_ptr<Game1Task> Game1TaskFabric::GetGameTask01() const { return Build(kCatalogue[0]); }

}  // namespace orv::game1
