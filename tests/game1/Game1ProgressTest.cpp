// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game1/model/Game1Context.h"
#include "game1/model/Game1LevelsStateStorage.h"
#include "game1/model/Game1TaskFabric.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace orv::game1 {
namespace {

// Checks how solved tasks are kept in tasks_states.dat and how that decides which tasks of the
// list are open. Game1LevelsStateStorage reads and writes the file; Game1Context builds its task
// list from it on construction and again after a save. The tests write a file first, then create
// the storage or context, because a storage that has read the file answers from memory afterwards.
// Expected files are compared as whole texts, so element order and layout count.
class Game1Progress : public orv::test::DataDirTest {
protected:
    void SetUp() override {
        // The base class has to run first: it prepares the data folder that DataPath resolves
        // against.
        DataDirTest::SetUp();
        path = Files::DataPath("tasks_states.dat");
    }

    void WriteFile(const std::string& text) { Files::WriteAtomic(path, text); }
    // The marker is unlike any text FileOf builds, so a missing file cannot pass for an empty
    // list.
    std::string ReadFile() const { return Files::ReadText(path).value_or("<missing>"); }

    // Builds the exact text that a save is expected to write, with the elements in the order
    // given. The same text serves as input for the reading tests.
    static std::string FileOf(const std::vector<std::string>& doneNames) {
        std::string s = "<?xml version=\"1.0\"?>\n<data>\n";
        for (const auto& n : doneNames)
            s += "  <Task>\n    <Name>" + n + "</Name>\n    <IsDone>true</IsDone>\n  </Task>\n";
        return s + "</data>\n";
    }
    // Names of the tasks from index from up to, but not including, to: (0, 5) gives tasks 1 to 5
    // and (9, 10) gives task 10 alone. The indices are not checked, so to must not exceed the
    // catalogue's 23.
    static std::vector<std::string> CatalogueNames(size_t from, size_t to) {
        std::vector<std::string> names;
        auto tasks = Game1TaskFabric().GetAllTasks();
        for (size_t i = from; i < to; ++i) names.push_back(tasks[i]->TaskName);
        return names;
    }
    // Indices (0-based) of the entries that are open.
    static std::vector<int> Open(const std::vector<Game1TaskViewModel>& list) {
        std::vector<int> open;
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i].IsClosed) open.push_back(static_cast<int>(i));
        return open;
    }
    // Indices count from 0 here too, so task 10 shows up as 9.
    static std::vector<int> Done(const std::vector<Game1TaskViewModel>& list) {
        std::vector<int> done;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].IsDone) done.push_back(static_cast<int>(i));
        return done;
    }
    // Finds the damaged copies by the start of their name, as the rest of the name is not fixed.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("tasks_states.dat.corrupt-", 0) == 0) out.push_back(e.path());
        return out;
    }

    std::string path;
};

TEST_F(Game1Progress, FullPathIsInTheDataFolder) {
    EXPECT_STREQ(Game1LevelsStateStorage::FILENAME_levels_states, "tasks_states.dat");
    EXPECT_EQ(Game1LevelsStateStorage().Fullpathfile(), path);
}

// Solved tasks are open, and so is the first unsolved one. With tasks 1 to 5 done, index 5 opens;
// with task 10 alone done, the first unsolved is index 0, so index 10 stays locked.
TEST_F(Game1Progress, LockingRuleByFileContent) {
    struct Case {
        const char* what;
        std::vector<std::string> done;  // file content; empty and no file are the same
        bool writeFile;
        std::vector<int> expectDone, expectOpen;
    };
    std::vector<int> all;
    for (int i = 0; i < 23; ++i) all.push_back(i);
    const Case cases[] = {
        {"no file", {}, false, {}, {0}},
        {"empty data", {}, true, {}, {0}},
        {"tasks 1-5 done", CatalogueNames(0, 5), true, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}},
        {"only task 10 done", CatalogueNames(9, 10), true, {9}, {0, 9}},
        {"all done", CatalogueNames(0, 23), true, all, all},
        {"other letter case", {"tressly_01", "TRESSLY_02"}, true, {0, 1}, {0, 1, 2}},
        {"unknown names are ignored", {"Tressly_99"}, true, {}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's file, which the "no file" case would otherwise read. Removing
        // a file that is not there is no error.
        fs::remove(path);
        if (c.writeFile) WriteFile(FileOf(c.done));
        Game1Context context;
        ASSERT_EQ(context.TaskVMList.size(), 23u);
        EXPECT_EQ(Done(context.TaskVMList), c.expectDone);
        EXPECT_EQ(Open(context.TaskVMList), c.expectOpen);
        // Ties the bare indices to the catalogue: if the tasks were reordered, the index lists
        // above could still match.
        EXPECT_EQ(context.TaskVMList[5].Task->TaskName, "Ostrebal_Picture_31");
    }
}

// Names match in any letter case and a later element overrules an earlier one, so Tressly_01 ends
// as not done and Tressly_02 as done. A missing IsDone or the word "yes" is not done, while " True
// " counts in spite of its spaces and capital.
TEST_F(Game1Progress, ReadingTakesTheLastElementAndOnlyTrueAsDone) {
    WriteFile("<data>"
              "<Task><Name>Tressly_01</Name><IsDone>true</IsDone></Task>"
              "<Task><Name>TRESSLY_01</Name><IsDone>false</IsDone></Task>"
              "<Task><Name>Tressly_02</Name><IsDone>false</IsDone></Task>"
              "<Task><Name>tressly_02</Name><IsDone>true</IsDone></Task>"
              "<Task><Name>Tressly_03</Name></Task>"
              "<Task><Name>Tressly_04</Name><IsDone>yes</IsDone></Task>"
              "<Task><Name>Ostrebal_Sample_01</Name><IsDone> True </IsDone></Task>"
              "</data>");
    Game1LevelsStateStorage storage;
    EXPECT_FALSE(storage.GetIsDone("Tressly_01"));
    EXPECT_TRUE(storage.GetIsDone("Tressly_02"));
    EXPECT_FALSE(storage.GetIsDone("Tressly_03"));
    EXPECT_FALSE(storage.GetIsDone("Tressly_04"));
    EXPECT_TRUE(storage.GetIsDone("ostrebal_sample_01"));
    EXPECT_FALSE(storage.GetIsDone("Ostrebal_Task_34"));
}

TEST_F(Game1Progress, StorageReadsTheFileOnce) {
    WriteFile(FileOf({"Tressly_01"}));
    Game1LevelsStateStorage storage;
    EXPECT_TRUE(storage.GetIsDone("Tressly_01"));
    fs::remove(path);
    // The file is gone, so this answer can only come from what the storage kept in memory. The new
    // storage on the next line has nothing kept and finds nothing.
    EXPECT_TRUE(storage.GetIsDone("Tressly_01"));
    EXPECT_FALSE(Game1LevelsStateStorage().GetIsDone("Tressly_01"));
}

TEST_F(Game1Progress, FirstSaveCreatesTheFile) {
    Game1LevelsStateStorage().SaveIsDone("Tressly_01");
    EXPECT_EQ(ReadFile(), FileOf({"Tressly_01"}));
    // No temporary file may be left beside the real one after the save.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// A new storage for each save means that earlier entries survive only if they are read back from
// the file. The order is that of saving, not of the catalogue, where Ostrebal_Task_40 comes after
// Tressly_02.
TEST_F(Game1Progress, SavingAppendsInOrder) {
    Game1LevelsStateStorage().SaveIsDone("Tressly_01");
    Game1LevelsStateStorage().SaveIsDone("Ostrebal_Task_40");
    Game1LevelsStateStorage().SaveIsDone("Tressly_02");
    EXPECT_EQ(ReadFile(), FileOf({"Tressly_01", "Ostrebal_Task_40", "Tressly_02"}));
}

// The stored name and value differ in letter case from what a save would write, yet the task must
// be recognised as done and nothing written.
TEST_F(Game1Progress, SavingADoneTaskLeavesTheFileByteForByte) {
    // Unusual but valid formatting that a rewrite would change.
    const std::string text = "<data><Task><Name>tressly_01</Name><IsDone>TRUE</IsDone></Task>  </data>";
    WriteFile(text);
    Game1LevelsStateStorage().SaveIsDone("Tressly_01");
    EXPECT_EQ(ReadFile(), text);
}

TEST_F(Game1Progress, SavingTwiceInOneStorageWritesOnce) {
    Game1LevelsStateStorage storage;
    storage.SaveIsDone("Tressly_03");
    EXPECT_EQ(ReadFile(), FileOf({"Tressly_03"}));
    // A second write would bring the file back.
    fs::remove(path);
    storage.SaveIsDone("Tressly_03");
    // Another letter case is the same task, so this must not write either.
    storage.SaveIsDone("TRESSLY_03");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Game1Progress, SavingReplacesANotDoneElementAtTheEnd) {
    // Puts two more elements before the closing tag, whose seven characters are replaced, giving
    // task 1 done, task 2 not done and task 3 done.
    WriteFile(FileOf({"Tressly_01"}).replace(
        FileOf({"Tressly_01"}).find("</data>"), 7,
        "  <Task>\n    <Name>tressly_02</Name>\n    <IsDone>false</IsDone>\n  </Task>\n"
        "  <Task>\n    <Name>Tressly_03</Name>\n    <IsDone>true</IsDone>\n  </Task>\n</data>"));
    Game1LevelsStateStorage().SaveIsDone("Tressly_02");
    // The not-done element is dropped and a new one added at the end, spelled as the caller passed
    // it: the order becomes 1, 3, 2.
    EXPECT_EQ(ReadFile(), FileOf({"Tressly_01", "Tressly_03", "Tressly_02"}));
}

TEST_F(Game1Progress, SaveCurrentTaskOpensTheNextTask) {
    Game1Context context;
    // Holding the old task here keeps it alive while the list is rebuilt. If it were freed, the
    // new task could land at the same address and the pointer comparison at the end would mean
    // nothing.
    auto current = context.TaskVMList[0].Task;
    context.CurrentTask = current;
    auto oldFirst = context.TaskVMList[0].Task.get();
    context.SaveCurrentTaskIsDone();

    EXPECT_EQ(ReadFile(), FileOf({"Tressly_01"}));
    EXPECT_EQ(Done(context.TaskVMList), std::vector<int>{0});
    EXPECT_EQ(Open(context.TaskVMList), (std::vector<int>{0, 1}));
    // The save replaces the tasks in the list but not CurrentTask, which from then on is a
    // different object from the list's entry of the same name.
    EXPECT_EQ(context.CurrentTask.get(), current.get());
    EXPECT_NE(context.TaskVMList[0].Task.get(), oldFirst);
}

TEST_F(Game1Progress, OpenedByAdvertLastsForTheRun) {
    Game1Context context;
    context.KeepTaskAsOpenedInTheSession("tressly_03");
    context.KeepTaskAsOpenedInTheSession("Tressly_03");
    context.KeepTaskAsOpenedInTheSession("Ostrebal_Task_40");
    // The second spelling of Tressly_03 is recognised as a repeat, and the first spelling is the
    // one kept.
    EXPECT_EQ(context.OpenedByAdsTasks, (std::vector<std::string>{"tressly_03", "Ostrebal_Task_40"}));
    // Keeping a task as opened is not shown by a list already built, so the list is loaded again.
    context.TaskVMList = context.LoadAllTasks();
    EXPECT_EQ(Open(context.TaskVMList), (std::vector<int>{0, 2, 12}));

    // Solving a task opened by advert does not open the tasks before it.
    context.CurrentTask = context.TaskVMList[2].Task;
    context.SaveCurrentTaskIsDone();
    // Index 3 stays locked as well: the first unsolved task is still index 0, so solving a later
    // one opens nothing new.
    EXPECT_EQ(Open(context.TaskVMList), (std::vector<int>{0, 2, 12}));
    EXPECT_EQ(Done(context.TaskVMList), std::vector<int>{2});

    // A new run forgets the advert but keeps the solved task.
    Game1Context nextRun;
    EXPECT_TRUE(nextRun.OpenedByAdsTasks.empty());
    EXPECT_FALSE(nextRun.CurrentTask);
    // Index 2 stays open because it is stored as solved; index 12 was open through the advert
    // alone and is locked again.
    EXPECT_EQ(Open(nextRun.TaskVMList), (std::vector<int>{0, 2}));
}

TEST_F(Game1Progress, SavingWithoutCurrentTaskIsAnError) {
    Game1Context context;
    // The error must come before any writing, which the missing file on the next line confirms.
    EXPECT_THROW(context.SaveCurrentTaskIsDone(), std::logic_error);
    EXPECT_FALSE(fs::exists(path));
}

// A damaged file is kept aside for the player, reads as empty, and the next save writes
// a sound file instead of failing on every later start.
TEST_F(Game1Progress, DamagedFileIsKeptAsideAndReplacedOnSave) {
    struct Case {
        const char* what;
        const char* text;
    };
    // The last case is well-formed XML, but one Task without a Name condemns the whole file, so
    // the sound entry for Tressly_01 is not used either.
    const Case cases[] = {
        {"not xml", "<data><Task><Name>Tressly_01</Name>"},
        {"no root", ""},
        {"Task without Name", "<data><Task><Name>Tressly_01</Name><IsDone>true</IsDone></Task>"
                              "<Task><IsDone>true</IsDone></Task></data>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies set aside by the previous case would spoil the count of exactly one below.
        for (auto& f : AsideFiles()) fs::remove(f);
        WriteFile(c.text);

        // Creating the context reads the file, and that read already moves the damaged one aside.
        Game1Context context;
        EXPECT_TRUE(Done(context.TaskVMList).empty());
        EXPECT_EQ(Open(context.TaskVMList), std::vector<int>{0});
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        // The copy must hold the damaged text unchanged.
        EXPECT_EQ(Files::ReadText(aside[0].string()).value_or(""), c.text);
        EXPECT_FALSE(fs::exists(path));

        context.CurrentTask = context.TaskVMList[0].Task;
        context.SaveCurrentTaskIsDone();
        EXPECT_EQ(ReadFile(), FileOf({"Tressly_01"}));
        EXPECT_EQ(Open(context.TaskVMList), (std::vector<int>{0, 1}));
        fs::remove(path);
    }
}

// Answers come from memory once the file is read, but a save looks at the file again and so meets
// damage that appeared in between.
TEST_F(Game1Progress, FileDamagedBetweenReadAndSaveIsAlsoReplaced) {
    Game1LevelsStateStorage storage;
    // This call makes the storage read while there is no file. Without it the damage would be met
    // on the first read, which the test above covers.
    EXPECT_FALSE(storage.GetIsDone("Tressly_01"));
    WriteFile("<data><Task><IsDone>true</IsDone></Task></data>");
    storage.SaveIsDone("Tressly_01");
    EXPECT_EQ(ReadFile(), FileOf({"Tressly_01"}));
    EXPECT_EQ(AsideFiles().size(), 1u);
}

}  // namespace
}  // namespace orv::game1
