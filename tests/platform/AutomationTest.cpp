// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sstream>

#include "platform/automation/SceneDriver.h"
#include "platform/automation/Script.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "EngineTestScene.h"
#include "platform/core/GameObject.h"
#include "tests/support/WorldDemo.h"
#include "platform/world/Physics.h"
#include "platform/world/WorldSystem.h"

using namespace orv;

namespace {

TEST(ScriptTest, TokenizerHandlesQuotesEscapesAndComments) {
    // The raw string hands the tokenizer backslash-letter pairs, while the plain literal expected
    // below holds the real CR, LF, quotes and single backslash they must become. The four words
    // are expect, text, A/B and the quoted one, which keeps its spaces; the trailing comment adds
    // none.
    auto w = ScriptRunner::Tokenize(R"(expect text A/B "Line 1\r\nSay \"hi\" \\o/"  # comment)");
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[2], "A/B");
    EXPECT_EQ(w[3], "Line 1\r\nSay \"hi\" \\o/");
    EXPECT_TRUE(ScriptRunner::Tokenize("   # only a comment").empty());
    // A quote left open and an escape the tokenizer doesn't know both throw, rather than yield a
    // half-read word.
    EXPECT_THROW(ScriptRunner::Tokenize(R"(print "open)"), std::invalid_argument);
    EXPECT_THROW(ScriptRunner::Tokenize(R"(print "bad \q")"), std::invalid_argument);
}

TEST(ScriptTest, MalformedLinesAreFoundBeforeAnythingRuns) {
    // `line` is the 1-based number of the first bad line, or 0 when the whole script is well
    // formed. In the first case `scene X` passes and the bare `click` gives 2; comment and blank
    // lines are accepted.
    struct Case { const char* text; int line; };
    const Case cases[] = {
        {"scene X\nclick\n", 2},
        {"tap 10\n", 1},
        {"frames x\n", 1},
        {"ads sometimes\n", 1},
        {"expect visible A maybe\n", 1},
        {"expect file a.dat there\n", 1},
        {"jump 3\n", 1},
        {"close now\n", 1},
        {"expect quit maybe\n", 1},
        {"expect quit\n", 1},
        {"# fine\n\nwait 0.5\nexpect sounds none\n", 0},
        {"key Ctrl+Z\nclose\nexpect quit yes\n", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ScriptRunner::FirstMalformedLine(c.text), c.line) << c.text;
}

TEST(KeyNameTest, WrittenFormsReadAsTheFramesKeyNames) {
    // Modifiers come out in the order Ctrl, Alt, Shift, however they were written. A plus sign can
    // also be the key itself, so `Ctrl++` is Ctrl with the plus key and `Keypad +` has no
    // modifier.
    const std::pair<const char*, const char*> cases[] = {
        {"Tab", "Tab"},           {"tab", "Tab"},           {"shift+tab", "Shift+Tab"},
        {"Ctrl+z", "Ctrl+Z"},     {"control+Z", "Ctrl+Z"},  {"Shift+Ctrl+Z", "Ctrl+Shift+Z"},
        {"alt+Return", "Alt+Return"}, {"Alt+Enter", "Alt+Return"}, {"esc", "Escape"},
        {"+", "+"},               {"Ctrl++", "Ctrl++"},     {"Keypad +", "Keypad +"},
        {"f1", "F1"},             {"u", "U"},               {"Shift+Alt+Ctrl+F11", "Ctrl+Alt+Shift+F11"},
    };
    for (auto [written, name] : cases) EXPECT_EQ(NormalizeKeyName(written), name) << written;
    // Many modifiers read in one pass; past the length cap a name is no key at all.
    std::string many;
    // Twelve prefixes of five characters plus the key make 61 characters, still within the cap,
    // and the repeats collapse into one Ctrl.
    for (int i = 0; i < 12; ++i) many += "ctrl+";
    EXPECT_EQ(NormalizeKeyName(many + "q"), "Ctrl+Q");
    // This adds two million characters to the same string, so the result must now be empty.
    for (int i = 0; i < 400000; ++i) many += "ctrl+";
    EXPECT_EQ(NormalizeKeyName(many + "q"), "");
    // The cap is inclusive: a name of exactly that length is kept whole, and one character more
    // makes a script's key line malformed.
    EXPECT_EQ(NormalizeKeyName(std::string(kMaxKeyNameLength, 'a')).size(), kMaxKeyNameLength);
    EXPECT_EQ(ScriptRunner::FirstMalformedLine("key " + std::string(kMaxKeyNameLength + 1, 'a') + "\n"), 1);
}

class DriverTest : public ::testing::Test {
protected:
    // The setup is static, so one call before the suite's first test serves every driver these
    // tests create.
    static void SetUpTestSuite() { SceneDriver::SetAppSetup(&RegisterEngineTestScene); }
    // Each call builds its own driver, so no clicks or loaded scene carry over from an earlier
    // script. The runner's output is returned for further checks and also shown if the result
    // differs from the expected one.
    std::string Run(const std::string& script, ScriptRunner::Result expected) {
        SceneDriver d;
        std::ostringstream out;
        ScriptRunner r(d, out);
        EXPECT_EQ(r.Run(script), expected) << out.str();
        return out.str();
    }
};

TEST_F(DriverTest, APassingScriptPlaysThroughTheEventSystem) {
    // The click by name and the tap by position must reach the same button, which is why the count
    // is 2. The doubled backslashes leave `\r\n` as written escapes in the script, for the
    // tokenizer to turn into a line break.
    std::string out = Run(
        "scene EngineTestScene\n"
        "expect scene EngineTestScene\n"
        "click ButtonCount\n"
        "tap 360 820   # the same button, top-left origin\n"
        "expect text ButtonCount \"Clicks: 2\"\n"
        "expect text TextLines \"First line\\r\\nSecond line\"\n"
        "expect visible ImageMirrored yes\n"
        "expect interactable ButtonCount yes\n"
        "expect sounds none\n"
        "expect music 0\n"
        "expect adverts 0\n"
        "expect file nothing.dat missing\n"
        "wait 1.5\n"
        "print ButtonCount\n",
        ScriptRunner::Passed);
    EXPECT_NE(out.find("ButtonCount: \"Clicks: 2\""), std::string::npos);
}

TEST_F(DriverTest, AFailingExpectationStopsWithExpectedAndActual) {
    std::string out = Run(
        "scene EngineTestScene\n"
        "click ButtonCount\n"
        "expect text ButtonCount \"Clicks: 5\"\n"
        "click ButtonCount\n",
        ScriptRunner::ExpectationFailed);
    // The third line wants 5, but only one click came before it, so the report must give the line
    // number, the wanted text and the actual `Clicks: 1`.
    EXPECT_NE(out.find("line 3"), std::string::npos);
    EXPECT_NE(out.find("\"Clicks: 5\""), std::string::npos);
    EXPECT_NE(out.find("\"Clicks: 1\""), std::string::npos);
    // An object that can't be found counts as a failed expectation, while a command with missing
    // words is malformed.
    Run("scene EngineTestScene\nclick NoSuchButton\n", ScriptRunner::ExpectationFailed);
    Run("scene EngineTestScene\nexpect visible\n", ScriptRunner::Malformed);
}

TEST_F(DriverTest, ScreenshotShowsTheScene) {
    SceneDriver d;
    d.LoadScene("EngineTestScene");
    std::string path = std::string(ORVALIS_TEST_OUTPUT_DIR) + "/engine-test-scene.png";
    ASSERT_TRUE(d.Screenshot(path));
    auto& r = d.app().renderer();
    auto px = r.ReadPixels();
    // Points at a pixel's first of four bytes, with rows stored one after another: at a width of
    // 720, pixel (20, 20) starts at byte (20 * 720 + 20) * 4 = 57680. Index 0 is red and 2 is
    // blue.
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * r.OutputWidth() + x) * 4]; };
    // The button (blue) and the background (warm white) where they are drawn.
    EXPECT_LT(at(200, 800)[0], 100);
    EXPECT_GT(at(200, 800)[2], 180);
    EXPECT_GT(at(20, 20)[0], 230);
}

}  // namespace

namespace {

// Records the presses that reach its object's collider.
class PressProbe : public ComponentT<PressProbe>, public ColliderPointerHandler {
public:
    const char* TypeName() const override { return "PressProbe"; }
    // Borrowed, not owned: the handlers use it unchecked, so it must be set before the first press
    // arrives.
    std::vector<std::string>* log = nullptr;
    void OnMouseDown() override { log->push_back(gameObject()->name() + " down"); }
    void OnMouseUp() override { log->push_back(gameObject()->name() + " up"); }
};

TEST(DriverWorldTest, AClickOnA3DObjectPressesTheNearestColliderUnderItsCentre) {
    SceneDriver::SetAppSetup(&RegisterWorldDemoScene);
    SceneDriver d;
    d.LoadScene("WorldDemoScene");
    std::vector<std::string> log;
    // Probes sit on the enclosing box and on two points inside it, so the log tells which collider
    // took a press.
    for (const char* name : {"Lattice", "Lattice/Point111", "Lattice/Point000"})
        d.Require(name)->AddComponent<PressProbe>()->log = &log;
    GameObject* point = d.Require("Lattice/Point111");  // the lattice's centre
    glm::vec2 c = d.CenterOf(point);
    EXPECT_GT(c.x, 0.0f);
    EXPECT_LT(c.x, 720.0f);
    EXPECT_GT(c.y, 0.0f);
    EXPECT_LT(c.y, 1280.0f);
    // The lattice's box encloses its points, so it takes the press (the drag area).
    d.Click("Lattice/Point111");
    // Comparing the whole list also proves that the point itself got nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"Lattice down", "Lattice up"}));
    log.clear();
    d.Tap(5, 5);  // the background
    EXPECT_TRUE(log.empty());
    // With the enclosing box disabled, the same kind of click gets through to the point inside.
    d.Require("Lattice")->GetComponent<BoxCollider>()->SetEnabled(false);
    d.Click("Lattice/Point000");
    EXPECT_EQ(log, (std::vector<std::string>{"Point000 down", "Point000 up"}));
    // The static setup outlasts this driver, so the one that DriverTest uses is put back for tests
    // that run later.
    SceneDriver::SetAppSetup(&RegisterEngineTestScene);
}

}  // namespace

// A long headless run keeps a bounded record of its sounds; a list cut short says so.
TEST(RecordingAudioTest, TheSoundRecordIsBounded) {
    RecordingAudio audio;
    SoundClipPtr click = audio.CreateClip("Click1", std::vector<int16_t>(100), 1, 22050);
    // With a cap of 100 this would be 307 plays: the last 100 are kept and the other 207 become
    // the single "earlier" entry at the front, giving 101 entries.
    for (std::size_t i = 0; i < 3 * RecordingAudio::kMaxRecorded + 7; ++i) audio.Play(click, false, 1.0f);
    std::vector<std::string> got = audio.TakePlayed();
    ASSERT_EQ(got.size(), RecordingAudio::kMaxRecorded + 1);
    EXPECT_EQ(got.front(), "(" + std::to_string(2 * RecordingAudio::kMaxRecorded + 7) + " earlier)");
    EXPECT_EQ(got.back(), "Click1");
    // Taking the list empties it and resets the count of dropped sounds, so the next one holds
    // just this play and no "earlier" entry.
    audio.Play(click, false, 1.0f);
    EXPECT_EQ(audio.TakePlayed(), std::vector<std::string>{"Click1"});
}
