// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ShellTest.h"
#include "platform/services/Files.h"
#include "platform/services/Os.h"
#include "shell/AppSettings.h"
#include "shell/GameContext.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// What a page refers to by attribute (src="..." or href="..."), local files only.
std::set<std::string> Refs(const std::string& html, const char* attr) {
    std::set<std::string> out;
    const std::regex re(std::string(attr) + "=\"([^\":#]+)\"");
    for (std::sregex_iterator i(html.begin(), html.end(), re), end; i != end; ++i) out.insert((*i)[1]);
    return out;
}

const fs::path kPages = fs::path(ORVALIS_ASSET_DIR_BUILD) / "pages";

// Every page is there in English, German and Russian, in its language, with the same
// pictures, and its links stay inside the pages in the same language.
TEST(HelpPages, EveryPageInThreeLanguagesWithTheSamePictures) {
    int pages = 0;
    for (const auto& e : fs::directory_iterator(kPages)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".html" || std::count(name.begin(), name.end(), '.') != 1) continue;
        ++pages;
        const std::string base = e.path().stem().string();
        const std::string en = Read(e.path());
        for (const char* lang : {"de", "ru"}) {
            SCOPED_TRACE(base + "." + lang);
            const fs::path local = kPages / (base + "." + lang + ".html");
            ASSERT_TRUE(fs::exists(local));
            const std::string html = Read(local);
            EXPECT_NE(html.find(std::string("<html lang=\"") + lang + "\">"), std::string::npos);
            EXPECT_EQ(Refs(html, "src"), Refs(en, "src"));
            for (const std::string& link : Refs(html, "href")) {
                if (link == "style.css") continue;
                EXPECT_NE(link.find(std::string(".") + lang + ".html"), std::string::npos) << link;
                EXPECT_TRUE(fs::exists(kPages / link)) << link;
            }
        }
    }
    EXPECT_GE(pages, 5);
}

#ifdef ORVALIS_TEST_PAGES_DIR
// A run from the build tree opens the pages from the folder where the build put their
// pictures: every picture a page shows is there, beside every page.
TEST(HelpPages, TheBuildTreeHasThePagesBesideTheirPictures) {
    const fs::path built = ORVALIS_TEST_PAGES_DIR;
    for (const auto& e : fs::directory_iterator(kPages)) {
        if (e.path().extension() != ".html") continue;
        SCOPED_TRACE(e.path().filename().string());
        EXPECT_TRUE(fs::exists(built / e.path().filename()));
        for (const std::string& img : Refs(Read(e.path()), "src")) EXPECT_TRUE(fs::exists(built / img)) << img;
    }
}

TEST(HelpPages, ThePagesFolderOfTheBuildTreeIsOpenedAndNothingBesideIt) {
    Files::SetAssetDir(ORVALIS_ASSET_DIR_BUILD);
    const fs::path built = ORVALIS_TEST_PAGES_DIR;
    Os::SetOwnPagesDir(built.string());
    const std::string url = Os::OwnPageUrl("pages/tressly.de.html");
    EXPECT_EQ(url, "file://" + (built / "tressly.de.html").string());
    EXPECT_TRUE(Os::OpenUrl(url));
    EXPECT_TRUE(Os::OpenUrl("file://" + (built / "img/tressly_play.png").string()));
    EXPECT_FALSE(Os::OpenUrl("file://" + (built / "../../CMakeCache.txt").string()));
    Os::SetOwnPagesDir("");
    Os::ResetForTests();
}
#endif

class HelpKeyTest : public ShellAppTest {};

// F1 on a screen without a "How to play" button opens the page about it, in the app's
// language: the app's page on the menu, the game's own on its play screen.
TEST_F(HelpKeyTest, F1OpensThePageOfTheScreenInTheAppsLanguage) {
    struct Case { const char* lang; const char* scene; const char* page; };
    const Case cases[] = {
        {"en", "MainScene", "pages/about.html"},          {"de", "MainScene", "pages/about.de.html"},
        {"ru", "Game1SceneGame", "pages/tressly.ru.html"}, {"en", "Game2SceneGame", "pages/pellow.html"},
        {"de", "Game3SceneGame", "pages/zumbit.de.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.scene);
        Start(c.lang);
        d->LoadScene(c.scene);
        d->Frames(2);
        d->TakeSounds();
        Os::ResetForTests();
        d->Key("F1");
        ASSERT_EQ(Os::OpenedUrls().size(), 1u);
        EXPECT_EQ(Os::OpenedUrls()[0], "file://" + Files::AssetPath(c.page));
        EXPECT_EQ(d->TakeSounds(), std::vector<std::string>{"Click1"});
        EXPECT_EQ(d->Scene(), c.scene) << "the game stays where it was";
    }
}

// The settings panel's pages follow the language too.
TEST_F(HelpKeyTest, TheSettingsPagesOpenInTheAppsLanguage) {
    Start("ru");
    d->LoadScene("MainScene");
    GameContext::Instance().OpenWebPageMaker();
    GameContext::Instance().OpenSoundCredits();
    ASSERT_EQ(Os::OpenedUrls().size(), 2u);
    EXPECT_EQ(Os::OpenedUrls()[0], "file://" + Files::AssetPath("pages/about.ru.html"));
    EXPECT_EQ(Os::OpenedUrls()[1], "file://" + Files::AssetPath("pages/credits.ru.html"));
}

}  // namespace
}  // namespace orv::test
