/*
 * Checks that preferences and XML files cope with saving, reloading and damage, and that seeded
 * random numbers repeat. The file tests write into the fixture's data folder, read back through
 * Prefs or Xml, and look in the folder for what was renamed or left behind. Prefs holds its values
 * in memory between calls, so Reload stands in for a restart.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/Random.h"
#include "platform/services/Xml.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {
class ServicesTest : public orv::test::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        // Drops values held from an earlier test, which would otherwise hide the state of the new
        // folder.
        Prefs::Reload();
    }
};
}  // namespace

TEST_F(ServicesTest, PrefsSurviveARestart) {
    EXPECT_EQ(Prefs::GetInt("PlayMusicInt", 1), 1);
    Prefs::SetInt("PlayMusicInt", 2);
    Prefs::SetInt("SoundEffects", 0);
    Prefs::Save();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("PlayMusicInt", 1), 2);
    EXPECT_EQ(Prefs::GetInt("SoundEffects", 1), 0);
    EXPECT_FALSE(fs::exists(dir / "prefs.xml.tmp"));
}

TEST_F(ServicesTest, DamagedPrefsAreKeptAsideAndDefaultsUsed) {
    Files::WriteAtomic(Files::DataPath("prefs.xml"), "<prefs><int key=");
    // This first read after Reload is what loads the damaged file, so the rename has happened by
    // the time the folder is listed.
    EXPECT_EQ(Prefs::GetInt("PlayMusicInt", 1), 1);
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.xml.corrupt-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    Prefs::SetInt("PlayMusicInt", 0);
    Prefs::Save();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("PlayMusicInt", 1), 0);
}

TEST_F(ServicesTest, UnreadableXmlIsRenamedAsideAndReportedCorrupt) {
    std::string path = Files::DataPath("x.dat");
    pugi::xml_document doc;
    EXPECT_EQ(Xml::LoadFile(path, doc), Xml::LoadStatus::Missing);
    Files::WriteAtomic(path, "not xml <<<");
    Log::ClearRecent();
    EXPECT_EQ(Xml::LoadFile(path, doc), Xml::LoadStatus::Corrupt);
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_FALSE(Log::Recent().empty());
    Files::WriteAtomic(path, "<?xml version=\"1.0\"?><data><a>true</a><b> 42 </b><c>x</c></data>");
    ASSERT_EQ(Xml::LoadFile(path, doc), Xml::LoadStatus::Loaded);
    bool ok = false;
    auto root = doc.document_element();
    EXPECT_TRUE(Xml::TextAsBool(root.child("a"), &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Xml::TextAsInt(root.child("b"), &ok), 42);
    EXPECT_TRUE(ok);
    // ok is still true from the call above, so the false has to come from this parse.
    Xml::TextAsInt(root.child("c"), &ok);
    EXPECT_FALSE(ok);
    Xml::TextAsBool(root.child("c"), &ok);
    EXPECT_FALSE(ok);
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
    Random::Seed(7);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0, 5));
    Random::Seed(7);
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(0, 5);
        EXPECT_EQ(v, a[i]);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 5);
    }
    // An empty range gives back its lower bound, although the upper end is otherwise exclusive, as
    // Range(0, 5) staying below 5 shows.
    EXPECT_EQ(Random::Range(3, 3), 3);
}
