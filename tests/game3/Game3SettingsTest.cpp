// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "Game3TestDataDir.h"
#include "game3/model/Game3SettingsService.h"

namespace orv::game3 {

using Speed = Game3Settings::ShowStepTimeFactorTypes;
using Arrows = Game3Settings::DisplayArrowTypes;

namespace {

// Adds reading and writing of the settings file to the data folder fixture, so tests can check
// what is on disk apart from what the service reports.
class Game3SettingsTest : public Game3DataDirTest {
protected:
    Game3SettingsService service;

    // Puts raw text where the service looks for its file, bypassing Save, so that content Save
    // would not produce can be loaded.
    void WriteSettings(const std::string& content) { Write(Game3SettingsService::FILENAME_settings, content); }

    // The medium preset is also the fallback for a missing or damaged file, so several tests share
    // this check. Comparing the factor exactly is fine, as 1.0f has no rounding error.
    static void ExpectMedium(const Game3Settings& s) {
        EXPECT_EQ(s.ShowStepTimeFactorType, Speed::Normal);
        EXPECT_EQ(s.DisplayArrowType, Arrows::Text);
        EXPECT_EQ(s.ShowStepTimeFactor(), 1.0f);
    }

    // The root's element children as (name, text), in order.
    std::vector<std::pair<std::string, std::string>> ReadFile() {
        pugi::xml_document doc;
        // pugixml drops the XML declaration by default. Without parse_declaration the first child
        // would be the root element and the node type check below would fail.
        pugi::xml_parse_result r =
            doc.load_file(service.Fullpathfile().c_str(), pugi::parse_default | pugi::parse_declaration);
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one. After a failed parse the function still returns a list, possibly an
        // empty one.
        EXPECT_TRUE(r) << r.description();
        EXPECT_EQ(doc.first_child().type(), pugi::node_declaration);
        EXPECT_STREQ(doc.document_element().name(), "data");
        std::vector<std::pair<std::string, std::string>> out;
        for (pugi::xml_node e : doc.document_element().children()) out.emplace_back(e.name(), e.text().get());
        return out;
    }
};

}  // namespace

TEST_F(Game3SettingsTest, PresetsAndTheirFactors) {
    struct Case { const char* name; Game3Settings s; Speed speed; Arrows arrows; float factor; };
    const std::vector<Case> cases{
        {"easy", service.GetEasySettings(), Speed::Slow, Arrows::Symbols, 1.3f},
        {"medium", service.GetMediumSettings(), Speed::Normal, Arrows::Text, 1.0f},
        {"hard", service.GetHardSettings(), Speed::Fast, Arrows::Text, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.s.ShowStepTimeFactorType, c.speed);
        EXPECT_EQ(c.s.DisplayArrowType, c.arrows);
        // Exact comparison works because the expected factors are the same float literals, not
        // results of arithmetic.
        EXPECT_EQ(c.s.ShowStepTimeFactor(), c.factor);
    }
    // The settings file stores these numbers, so renumbering an enumerator would change the
    // meaning of files already saved.
    EXPECT_EQ(static_cast<int>(Speed::Normal), 0);
    EXPECT_EQ(static_cast<int>(Speed::Fast), 1);
    EXPECT_EQ(static_cast<int>(Speed::Slow), 2);
    EXPECT_EQ(static_cast<int>(Arrows::Symbols), 0);
    EXPECT_EQ(static_cast<int>(Arrows::Text), 1);

    Game3Settings odd;
    // One past the last speed. The factor must throw for it rather than return some default, which
    // is why loading has to reject such a value first.
    odd.ShowStepTimeFactorType = static_cast<Speed>(3);
    EXPECT_THROW(odd.ShowStepTimeFactor(), std::invalid_argument);
}

TEST_F(Game3SettingsTest, WithoutAFileTheMediumPresetIsUsed) {
    ExpectMedium(service.LoadGameSettings());
    EXPECT_EQ(service.Fullpathfile(), orv::Files::Join(dir.string(), "game3_settings.dat"));
    // Loading must not create the file as a side effect; a missing file is a normal first start
    // and logs no error either.
    EXPECT_FALSE(orv::Files::Exists(service.Fullpathfile()));
    EXPECT_FALSE(LoggedError());
}

TEST_F(Game3SettingsTest, SaveWritesBothValuesInOrderAndLoadReadsThemBack) {
    service.Save(service.GetEasySettings());
    // Read with pugixml directly, so an error that Save and Load share, such as two swapped names,
    // cannot cancel itself out.
    EXPECT_EQ(ReadFile(), (std::vector<std::pair<std::string, std::string>>{
                              {"ShowStepTimeFactorType", "2"}, {"DisplayArrowType", "0"}}));
    std::string text = *orv::Files::ReadText(service.Fullpathfile());
    // rfind with position 0 can match only at the start of the text, so it serves as a prefix
    // test.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"", 0), 0u) << text;

    // Each save goes over the file left by the one before, so this also checks that old values are
    // replaced.
    for (const Game3Settings& s : {service.GetEasySettings(), service.GetHardSettings(), service.GetMediumSettings()}) {
        service.Save(s);
        Game3Settings back = service.LoadGameSettings();
        EXPECT_EQ(back.ShowStepTimeFactorType, s.ShowStepTimeFactorType);
        EXPECT_EQ(back.DisplayArrowType, s.DisplayArrowType);
    }
    // Any valid combination, not only the presets.
    Game3Settings mixed;
    // Fast goes with Text in the hard preset and Symbols with Slow in the easy one, so this pair
    // shows that the two values are stored independently.
    mixed.ShowStepTimeFactorType = Speed::Fast;
    mixed.DisplayArrowType = Arrows::Symbols;
    service.Save(mixed);
    EXPECT_EQ(service.LoadGameSettings().ShowStepTimeFactorType, Speed::Fast);
    EXPECT_EQ(service.LoadGameSettings().DisplayArrowType, Arrows::Symbols);
}

TEST_F(Game3SettingsTest, AHandWrittenFileIsReadWithSpaceAroundTheNumbers) {
    // The elements stand in the opposite order to the one Save writes, and there is no
    // declaration: values are found by name, and the spaces in " 0 " do no harm.
    WriteSettings("<data>\n  <DisplayArrowType> 0 </DisplayArrowType>\n"
                  "  <ShowStepTimeFactorType>1</ShowStepTimeFactorType>\n</data>");
    Game3Settings s = service.LoadGameSettings();
    EXPECT_EQ(s.ShowStepTimeFactorType, Speed::Fast);
    EXPECT_EQ(s.DisplayArrowType, Arrows::Symbols);
}

TEST_F(Game3SettingsTest, DamagedFilesGiveTheMediumPresetAndTheNextSaveIsValid) {
    struct Case { const char* name; std::string content; bool movedAside; };
    // Content that does not parse or has another root is moved aside; a proper root with a missing
    // or invalid value stays in place. In both cases the whole preset is used: a valid speed of 2
    // beside a missing arrow type still loads as Normal, not Slow.
    const std::vector<Case> cases{
        {"not XML", "ShowStepTimeFactorType=2 <", true},
        {"empty", "", true},
        {"another root", "<settings><ShowStepTimeFactorType>2</ShowStepTimeFactorType>"
                         "<DisplayArrowType>0</DisplayArrowType></settings>", true},
        {"DisplayArrowType missing", "<data><ShowStepTimeFactorType>2</ShowStepTimeFactorType></data>", false},
        {"ShowStepTimeFactorType missing", "<data><DisplayArrowType>0</DisplayArrowType></data>", false},
        {"not a number", "<data><ShowStepTimeFactorType>slow</ShowStepTimeFactorType>"
                         "<DisplayArrowType>0</DisplayArrowType></data>", false},
        {"speed outside its enumeration", "<data><ShowStepTimeFactorType>3</ShowStepTimeFactorType>"
                                          "<DisplayArrowType>0</DisplayArrowType></data>", false},
        {"display outside its enumeration", "<data><ShowStepTimeFactorType>2</ShowStepTimeFactorType>"
                                            "<DisplayArrowType>-1</DisplayArrowType></data>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files saved or moved aside by the previous case would upset the count below, so each
        // case starts from an emptied folder.
        std::filesystem::remove_all(dir);
        orv::Files::SetDataDir(dir.string());
        // An error logged by an earlier case would otherwise satisfy the LoggedError check of this
        // one.
        orv::Log::ClearRecent();
        WriteSettings(c.content);

        Game3Settings s = service.LoadGameSettings();
        ExpectMedium(s);  // also: the factor of what was loaded can always be asked for
        EXPECT_TRUE(LoggedError());
        EXPECT_EQ(CountAside(Game3SettingsService::FILENAME_settings), c.movedAside ? 1 : 0);

        // The hard preset is saved because its Fast speed differs from the medium fallback, so the
        // last check can tell a real load from another fallback.
        service.Save(service.GetHardSettings());
        EXPECT_EQ(ReadFile(), (std::vector<std::pair<std::string, std::string>>{
                                  {"ShowStepTimeFactorType", "1"}, {"DisplayArrowType", "1"}}));
        EXPECT_EQ(service.LoadGameSettings().ShowStepTimeFactorType, Speed::Fast);
    }
}

}  // namespace orv::game3
