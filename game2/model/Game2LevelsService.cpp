// SPDX-License-Identifier: MIT
#include "game2/model/Game2LevelsService.h"

#include <initializer_list>
#include <string>

#include "game2/model/Game2Context.h"
#include "game2/model/Game2LevelsSaveddataService.h"
#include "platform/services/Text.h"

namespace orv::game2 {

namespace {

using D = Game2Level::Difficulties;

// Consecutive questions drawn from one schema, one per number: {2, 2, 3} means three questions
// with 2, 2 and 3 answers. The initializer_list does not own its numbers, so a Run must not be
// kept beyond the call that receives it.
struct Run {
    const char* schema;
    std::initializer_list<int> maxAnswers;
};

// Flattens the runs into Tasks in the order given: {3, 3} followed by {3, 3, 4, 4} makes six
// questions. The values are copied, so the level does not depend on the lists afterwards.
Game2LevelPtr MakeLevel(const char* name, D difficulty, int maxErrors, std::initializer_list<Run> runs) {
    auto level = std::make_shared<Game2Level>();
    level->Name = name;
    level->Difficulty = difficulty;
    level->MaxErrors = maxErrors;
    for (const Run& run : runs)
        for (int answers : run.maxAnswers) level->Tasks.push_back({run.schema, answers});
    return level;
}

// Levels 11 to 13: each hard schema three times, all with the same number of answers.
Game2LevelPtr MakeMixedHardLevel(const char* name, int answers) {
    return MakeLevel(name, D::Hard, 3,
                     {{"schema_hard_01", {answers, answers, answers}},
                      {"schema_hard_02", {answers, answers, answers}},
                      {"schema_hard_03", {answers, answers, answers}},
                      {"schema_hard_04", {answers, answers, answers}}});
}

}  // namespace

std::vector<Game2LevelPtr> Game2LevelsService::CreateLevelsList() const {
    // These named lists keep their arrays alive until the function returns, which the Run objects
    // below rely on.
    const std::initializer_list<int> hardEight4 = {4, 4, 4, 4, 4, 4, 4, 4};
    const std::initializer_list<int> hardEight6 = {6, 6, 6, 6, 6, 6, 6, 6};
    const std::initializer_list<int> hardEight8 = {8, 8, 8, 8, 8, 8, 8, 8};
    const std::initializer_list<int> hardEight10 = {10, 10, 10, 10, 10, 10, 10, 10};
    // The order matters, since SetIsOpen and GetNextLevel follow it. The names are the keys of the
    // saved results, so a renamed level no longer finds its record.
    return {
        MakeLevel("easy_level_01", D::Easy, 5, {{"schema_flowers_01", {2, 2, 3, 3, 4, 4}}}),
        MakeLevel("easy_level_02", D::Easy, 5, {{"schema_flowers_01", {3, 3}}, {"schema_flowers_02", {3, 3, 4, 4}}}),
        MakeLevel("easy_level_03", D::Easy, 5,
                  {{"schema_flowers_01", {4, 4, 4}}, {"schema_flowers_02", {4, 4, 4}}, {"schema_flowers_03", {4, 4, 4}}}),
        MakeLevel("medium_level_01", D::Medium, 5, {{"schema_flower_curtain_01", {2, 2, 3, 3, 4, 4}}}),
        MakeLevel("medium_level_02", D::Medium, 5,
                  {{"schema_flower_curtain_01", {4, 4, 4}}, {"schema_flower_curtain_02", {4, 4, 4}}}),
        MakeLevel("medium_level_03", D::Medium, 5,
                  {{"schema_flower_curtain_01", {4, 4, 4}},
                   {"schema_flower_curtain_02", {4, 5, 5}},
                   {"schema_flower_curtain_03", {5, 6, 6}}}),
        MakeLevel("hard_level_01", D::Hard, 3, {{"schema_hard_01", hardEight4}}),
        MakeLevel("hard_level_02", D::Hard, 3, {{"schema_hard_02", hardEight6}}),
        MakeLevel("hard_level_03", D::Hard, 3, {{"schema_hard_03", hardEight8}}),
        MakeLevel("hard_level_04", D::Hard, 3, {{"schema_hard_04", hardEight10}}),
        MakeMixedHardLevel("hard_level_05", 20),
        MakeMixedHardLevel("hard_level_06", 30),
        MakeMixedHardLevel("hard_level_07", 40),
    };
}

// Records are matched by name, so their order in the file is free, and a record for an unknown
// name is ignored.
void Game2LevelsService::LoadAndSetSaveddata(std::vector<Game2LevelPtr>& levels) const {
    for (const Game2LevelsSaveddata& record : Game2LevelsSaveddataService().GetSavedData()) {
        for (const Game2LevelPtr& level : levels) {
            if (!orv::text::EqualsIgnoreCase(level->Name, record.Name)) continue;
            level->BestTime = record.BestTime;
            level->IsDone = record.IsDone;
            if (record.IsDone) level->IsOpen = true;
            break;
        }
    }
}

// If levels 1 and 2 are won and level 3 was opened by advert, level 4 opens as the next one and
// level 5 onwards stays locked. With nothing won or opened, just the first level opens.
void Game2LevelsService::SetIsOpen(std::vector<Game2LevelPtr>& levels, const Game2Context& session) const {
    bool openedNextLocked = false;
    for (const Game2LevelPtr& level : levels) {
        if (level->IsDone) level->IsOpen = true;
        if (session.IsLevelOpenedInTheSession(level->Name)) level->IsOpen = true;
        // This test comes after the two above so that the one free opening is not spent on a level
        // that is already open.
        if (!openedNextLocked && !level->IsOpen) {
            level->IsOpen = true;
            openedNextLocked = true;
        }
    }
}

// Saved results go in before SetIsOpen, which reads IsDone to find the first locked level. The
// returned objects are new on each call, so a change made to an earlier list shows up here only
// once it has been saved.
std::vector<Game2LevelPtr> Game2LevelsService::GetLevels(const Game2Context& session) const {
    auto levels = CreateLevelsList();
    LoadAndSetSaveddata(levels);
    SetIsOpen(levels, session);
    return levels;
}

}  // namespace orv::game2
