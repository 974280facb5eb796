// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Os.h"
#include "platform/services/Prefs.h"
#include "platform/services/Random.h"
#include "platform/services/Xml.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {
// Tests the services that work on top of files: Prefs with its prefs.xml, Xml loading, whole-file
// reads and the file addresses made by Os, and also Random. Most tests put a file into the data
// folder, call the service and then look at both its answer and the folder. Prefs keeps its values
// in static memory, so SetUp reloads it once the base class has finished, and a test calls Reload
// to stand in for a restart. Files set aside are recognised by ".corrupt-" in their names.
class ServicesTest : public orv::test::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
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
    // The defaults passed here differ from the saved values, so a lost key cannot go unnoticed.
    EXPECT_EQ(Prefs::GetInt("PlayMusicInt", 1), 2);
    EXPECT_EQ(Prefs::GetInt("SoundEffects", 1), 0);
    EXPECT_FALSE(fs::exists(dir / "prefs.xml.tmp"));
}

TEST_F(ServicesTest, DamagedPrefsAreKeptAsideAndDefaultsUsed) {
    // XML cut off in the middle of a tag. Prefs reads it at the GetInt below, because SetUp's
    // Reload came before this write.
    Files::WriteAtomic(Files::DataPath("prefs.xml"), "<prefs><int key=");
    EXPECT_EQ(Prefs::GetInt("PlayMusicInt", 1), 1);
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.xml.corrupt-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    // Setting the damaged file aside must not block later saves, which start a new prefs.xml.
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
    // The rename frees the path, so the next write there starts with no old file.
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_FALSE(Log::Recent().empty());
    // The spaces around 42 are deliberate: TextAsInt has to accept them.
    Files::WriteAtomic(path, "<?xml version=\"1.0\"?><data><a>true</a><b> 42 </b><c>x</c></data>");
    ASSERT_EQ(Xml::LoadFile(path, doc), Xml::LoadStatus::Loaded);
    // Starts as false, so the first true below must come from TextAsBool.
    bool ok = false;
    auto root = doc.document_element();
    EXPECT_TRUE(Xml::TextAsBool(root.child("a"), &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Xml::TextAsInt(root.child("b"), &ok), 42);
    EXPECT_TRUE(ok);
    // ok is still true from the call before, so the false below shows that a failed parse clears
    // it.
    Xml::TextAsInt(root.child("c"), &ok);
    EXPECT_FALSE(ok);
    Xml::TextAsBool(root.child("c"), &ok);
    EXPECT_FALSE(ok);
}

// A file is read whole and byte for byte, over several blocks too; what is not a
// readable file reads as nothing.
TEST_F(ServicesTest, ReadTextGivesEveryByteOrNothing) {
    std::string big;
    // As 31 is odd, the values run through all 256 bytes before they repeat. At 70000 bytes the
    // content is longer than 64 KiB, so a read that stops after one such block fails.
    for (int i = 0; i < 70000; ++i) big += static_cast<char>(i * 31 % 256);  // NULs, CR LF, high bytes
    // An empty bytes field means that no file is created. This keeps "missing", which reads as
    // nullopt, apart from "empty", which reads as "".
    struct Case { const char* name; std::optional<std::string> bytes; std::optional<std::string> read; };
    const Case cases[] = {
        {"empty.txt", std::string(), std::string()},
        {"short.svg", std::string("<svg/>\r\n"), std::string("<svg/>\r\n")},
        {"big.bin", big, big},
        {"missing.txt", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.bytes) std::ofstream(dir / c.name, std::ios::binary) << *c.bytes;
        EXPECT_EQ(Files::ReadText((dir / c.name).string()), c.read) << c.name;
    }
    fs::create_directories(dir / "folder");
    // On Linux a folder can be opened for reading and fails only at the read itself, so a check of
    // the open alone would not catch it.
    EXPECT_EQ(Files::ReadText((dir / "folder").string()), std::nullopt);
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
    Random::Seed(7);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0, 5));
    // Seeding again restarts the shared generator, so the second loop must repeat the first list
    // number by number.
    Random::Seed(7);
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(0, 5);
        EXPECT_EQ(v, a[i]);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 5);
    }
    // The upper bound is excluded, so 3 to 3 holds no number; Range then returns the lower bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
}

namespace {
// Counts by the start of the name, since rfind with position 0 matches only there.
int KeptAside(const fs::path& dir, const std::string& name) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) ++n;
    return n;
}
std::string ReadAll(const fs::path& p) { return Files::ReadText(p.string()).value_or(""); }
}  // namespace

// A DOCTYPE's entities would be read as text and written back as text: such a file is
// damaged, kept aside and never rewritten in place.
TEST_F(ServicesTest, AFileWithADoctypeIsDamaged) {
    const std::string path = Files::DataPath("x.dat");
    // An entity used in a name, one entity built from another, and a reference to an outside file.
    for (const char* text : {
             "<!DOCTYPE data [<!ENTITY t \"Tressly_02\">]><data><Task><Name>&t;</Name></Task></data>",
             "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><data>&b;</data>",
             "<!DOCTYPE data SYSTEM \"file:///etc/passwd\"><data/>",
         }) {
        SCOPED_TRACE(text);
        Files::WriteAtomic(path, text);
        pugi::xml_document doc;
        EXPECT_EQ(Xml::LoadFile(path, doc, "data"), Xml::LoadStatus::Corrupt);
        EXPECT_FALSE(Files::Exists(path));
    }
    // The three texts differ, so each gets its own copy; equal ones would have shared one.
    EXPECT_EQ(KeptAside(dir, "x.dat"), 3);
}

// prefs.xml holding anything a rewrite would drop is kept aside before the rewrite, once.
TEST_F(ServicesTest, PrefsOfAnotherShapeAreKeptAsideBeforeTheyAreRewritten) {
    const std::string path = Files::DataPath("prefs.xml");
    // Each shape can be read but holds one thing that a plain list of int keys would lose: a
    // second root, a nested element, an extra attribute, an attribute on the root, loose text, a
    // repeated key, a foreign element, or a value that is no number.
    const char* shapes[] = {
        R"(<prefs><int key="A">1</int></prefs><prefs><int key="B">2</int></prefs>)",
        R"(<prefs><int key="A">1<b>x</b></int></prefs>)",
        R"(<prefs><int key="A" note="mine">1</int></prefs>)",
        R"(<prefs mode="x"><int key="A">1</int></prefs>)",
        R"(<prefs>stray<int key="A">1</int></prefs>)",
        R"(<prefs><int key="A">1</int><int key="A">3</int></prefs>)",
        R"(<prefs><int key="A">1</int><window x="5"/></prefs>)",
        R"(<prefs><int key="A">one</int></prefs>)",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        // Empties the folder so that copies from the previous shape are not counted.
        for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        Files::WriteAtomic(path, shape);
        Prefs::Reload();
        // Makes Prefs read the file; the value does not matter. Reading alone must leave it in
        // place.
        Prefs::GetInt("A", 0);
        EXPECT_EQ(KeptAside(dir, "prefs.xml"), 0) << "readable: used, not moved";
        Prefs::SetInt("C", 3);
        Prefs::Save();
        // The second save finds the file Prefs has just written itself, so the count must stay at
        // one.
        Prefs::SetInt("C", 4);
        Prefs::Save();
        EXPECT_EQ(KeptAside(dir, "prefs.xml"), 1);
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.xml.corrupt-", 0) == 0) {
                // The copy has to hold the original text byte for byte, not a rewritten form of
                // it.
                EXPECT_EQ(ReadAll(e.path()), shape);
            }
    }
    // What the app writes itself is never copied.
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    Prefs::Reload();
    Prefs::SetInt("A", 1);
    Prefs::Save();
    Prefs::Reload();
    Prefs::SetInt("A", 2);
    Prefs::Save();
    EXPECT_EQ(KeptAside(dir, "prefs.xml"), 0);
}

// A save writes only the keys this copy changed over the file as it is at that moment.
TEST_F(ServicesTest, PrefsSaveKeepsKeysAnotherCopyChanged) {
    Prefs::SetInt("WindowX", 10);
    Prefs::SetInt("SoundEffects", 1);
    Prefs::Save();
    // Another copy writes while this one runs.
    Files::WriteAtomic(Files::DataPath("prefs.xml"),
                       R"(<prefs><int key="SoundEffects">0</int><int key="PlayMusicInt">2</int><int key="WindowX">10</int></prefs>)");
    // WindowX is the only key changed since the last save. Merging gives WindowX 20 from this
    // copy, with SoundEffects 0 and PlayMusicInt 2 from the file, though this copy last saved
    // SoundEffects as 1.
    Prefs::SetInt("WindowX", 20);
    Prefs::Save();
    EXPECT_EQ(Prefs::GetInt("SoundEffects", 1), 0) << "this copy sees the merged file after its save";
    // Reads from disk again, to show that the merged values were written and not just held in
    // memory.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("SoundEffects", 1), 0);
    EXPECT_EQ(Prefs::GetInt("PlayMusicInt", 1), 2);
    EXPECT_EQ(Prefs::GetInt("WindowX", 0), 20);
    // A copy told that the files changed reads them again and keeps its unsaved changes.
    Prefs::SetInt("WindowY", 7);
    Files::WriteAtomic(Files::DataPath("prefs.xml"), R"(<prefs><int key="PlayMusicInt">0</int></prefs>)");
    // After this call PlayMusicInt comes from the new file, so it is 0 and no longer 2, while
    // WindowY, which no file holds yet, stays 7.
    Files::DataChanged();
    EXPECT_EQ(Prefs::GetInt("PlayMusicInt", 1), 0);
    EXPECT_EQ(Prefs::GetInt("WindowY", 0), 7);
}

// Addresses of files are made in one place, percent-encoded, and checked as the opener reads them.
TEST_F(ServicesTest, FileAddressesAreEncodedAndCheckedAsTheyWillBeRead) {
    // The percent sign itself must be encoded: left as it is, "%41" would come back as "A" and
    // "%2e%2e" as "..".
    for (const char* path : {"/usr/share/orvalis/assets/pages/about.html", "/opt/my games#1/a b/?x=%41.html",
                             "/home/u/Größe/p.html", "/x/%2e%2e/y"}) {
        SCOPED_TRACE(path);
        const std::string url = Os::FileUrl(path);
        EXPECT_EQ(url.find('#'), std::string::npos);
        EXPECT_EQ(url.find(' '), std::string::npos);
        EXPECT_EQ(Os::PathOfFileUrl(url), std::optional<std::string>(path));
    }
    // Dash, underscore, dot and tilde need no encoding and stay readable.
    EXPECT_EQ(Os::FileUrl("/a/b-c_d.e~f"), "file:///a/b-c_d.e~f");
    // A bare "#" starts the fragment, which is dropped. One that belongs to the path arrives
    // encoded and is kept.
    EXPECT_EQ(Os::PathOfFileUrl("file:///a/b.html#part"), std::optional<std::string>("/a/b.html"));
    // Escapes cut short or not in hex, an encoded NUL, which would end a C string early, an
    // address without an absolute path, and another scheme.
    for (const char* bad : {"file:///a%", "file:///a%4", "file:///a%zz", "file:///a%00b", "file://relative", "http://x/"})
        EXPECT_EQ(Os::PathOfFileUrl(bad), std::nullopt) << bad;

    // An install folder with "#" in its name still opens its pages; a folder literally named
    // "%2e%2e" is no way out of the assets, because the check decodes as the opener does.
    const fs::path assets = dir / "my#assets";
    fs::create_directories(assets / "pages");
    fs::create_directories(assets / "%2e%2e");
    std::ofstream(assets / "pages" / "about.html") << "<p>";
    std::ofstream(assets / "%2e%2e" / "secret.html") << "decoy";
    std::ofstream(dir / "secret.html") << "outside";
    // The asset folder is static state, so the old value is kept and put back at the end.
    const std::string before = Files::AssetDir();
    Files::SetAssetDir(assets.string());
    const std::string own = Os::OwnPageUrl("pages/about.html");
    EXPECT_EQ(Os::PathOfFileUrl(own), std::optional<std::string>((assets / "pages" / "about.html").string()));
    EXPECT_TRUE(Os::OpenUrl(own));
    EXPECT_TRUE(Os::OpenUrl(Os::FileUrl((assets / "%2e%2e" / "secret.html").string()))) << "the literal folder is inside";
    EXPECT_FALSE(Os::OpenUrl("file://" + Os::FileUrl(assets.string()).substr(7) + "/%2e%2e/secret.html"));
    EXPECT_FALSE(Os::OpenUrl(own + "\n"));
    Files::SetAssetDir(before);
}
