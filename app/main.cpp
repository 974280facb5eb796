// orvalis: three puzzle games that train spatial thinking.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/automation/SceneDriver.h"
#include "platform/automation/Script.h"
#include "platform/backend/sdl/Paths.h"
#include "platform/backend/sdl/Window.h"
#include "platform/core/Engine.h"
#include "platform/services/Ads.h"
#include "platform/services/Files.h"
#include "platform/services/Log.h"
#include "platform/services/Os.h"
#include "platform/services/Random.h"
#ifdef ORVALIS_HAS_SHELL
#include "shell/AppScenes.h"
#endif
#ifdef ORVALIS_HAS_GAME1
#include "game1/Game1Scenes.h"
#endif
#ifdef ORVALIS_HAS_GAME2
#include "game2/Game2Scenes.h"
#endif
#ifdef ORVALIS_HAS_GAME3
#include "game3/Game3Scenes.h"
#endif

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "Usage: orvalis [options]\n"
    "Three puzzle games that train spatial thinking: Tressly, Pellow and Zumbit.\n\n"
    "Options:\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "  --data-dir DIR      keep progress and settings in DIR\n"
    "                      (default: $ORVALIS_DATA_DIR, else ~/.local/share/orvalis)\n"
    "  --lang CODE         use this language instead of the device language (en, de, ru)\n"
    "  --headless          run without a window (for scripts and checks)\n"
    "  --script FILE       run a scene-driver script (- for standard input); implies --headless\n"
    "  --seed N            seed the random generator (repeatable games)\n"
    "  --scene NAME        start on this scene instead of the main menu\n"
    "  --ads MODE          advert behaviour: instant, slow (default), empty, failing\n";

void RegisterAll() {
#ifdef ORVALIS_HAS_SHELL
    orv::RegisterShellScenes();
#endif
#ifdef ORVALIS_HAS_GAME1
    orv::game1::RegisterGame1Scenes();
#endif
#ifdef ORVALIS_HAS_GAME2
    orv::game2::RegisterGame2Scenes();
#endif
#ifdef ORVALIS_HAS_GAME3
    orv::game3::RegisterGame3Scenes();
#endif
}

std::string FirstExisting(std::initializer_list<std::string> dirs, const std::string& probe) {
    for (auto& d : dirs)
        if (!d.empty() && fs::exists(fs::path(d) / probe)) return d;
    return "";
}

void FindAssets() {
    const char* env = std::getenv("ORVALIS_ASSET_DIR");
    std::string prog = orv::sdl::ProgramDir();
    std::string assets = FirstExisting({env ? env : "", prog + "../share/orvalis/assets", ORVALIS_INSTALL_DATADIR "/assets",
                                        ORVALIS_ASSET_DIR_BUILD},
                                       "sprites");
    if (assets.empty()) assets = ORVALIS_ASSET_DIR_BUILD;
    orv::Files::SetAssetDir(assets);
    std::string sounds = FirstExisting({prog + "../share/orvalis/sounds", ORVALIS_INSTALL_DATADIR "/sounds",
                                        orv::Files::SoundDir()},
                                       "music_1.wav");
    if (!sounds.empty()) orv::Files::SetSoundDir(sounds);
}

std::string StartScene(const std::string& requested) { return requested.empty() ? "MainScene" : requested; }

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, lang, script, scene, adsMode;
    bool headless = false, seeded = false;
    uint64_t seed = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "orvalis: " << a << " needs " << what << "\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") { std::cout << kUsage; return 0; }
        else if (a == "--version") { std::cout << "orvalis " ORVALIS_VERSION "\n"; return 0; }
        else if (a == "--data-dir") dataDir = value("a folder");
        else if (a == "--lang") lang = value("a language code");
        else if (a == "--headless") headless = true;
        else if (a == "--script") { script = value("a file"); headless = true; }
        else if (a == "--seed") {
            std::string v = value("a number");
            char* end = nullptr;
            seed = std::strtoull(v.c_str(), &end, 10);
            if (!end || *end) { std::cerr << "orvalis: --seed needs a whole number\n"; return 2; }
            seeded = true;
        } else if (a == "--scene") scene = value("a scene name");
        else if (a == "--ads") adsMode = value("a mode");
        else { std::cerr << "orvalis: unknown option " << a << "\n" << kUsage; return 2; }
    }
    if (!adsMode.empty()) {
        try { orv::ads::ParseMode(adsMode); }
        catch (const std::exception& e) { std::cerr << "orvalis: " << e.what() << "\n"; return 2; }
    }
    FindAssets();
    if (dataDir.empty())
        if (const char* env = std::getenv("ORVALIS_DATA_DIR"); env && *env) dataDir = env;

    if (headless) {
        std::string text;
        if (!script.empty()) {
            if (script == "-") {
                std::ostringstream ss;
                ss << std::cin.rdbuf();
                text = ss.str();
            } else {
                std::ifstream in(script);
                if (!in) { std::cerr << "orvalis: cannot read " << script << "\n"; return 2; }
                std::ostringstream ss;
                ss << in.rdbuf();
                text = ss.str();
            }
        }
        orv::SceneDriver::Options o;
        o.dataDir = dataDir;
        o.lang = lang.empty() ? orv::Os::DeviceLanguage() : lang;
        o.ads = adsMode.empty() ? "instant" : adsMode;
        o.quiet = false;
        if (seeded) o.seed = seed;
        orv::SceneDriver::SetAppSetup(&RegisterAll);
        orv::SceneDriver driver(o);
        try {
            driver.LoadScene(StartScene(scene));
        } catch (const std::exception& e) {
            std::cerr << "orvalis: " << e.what() << "\n";
            return 2;
        }
        if (script.empty()) return 0;
        orv::ScriptRunner runner(driver, std::cout);
        return runner.Run(text);
    }

    if (dataDir.empty()) dataDir = orv::sdl::UserDataDir();
    if (dataDir.empty()) dataDir = (fs::temp_directory_path() / "orvalis").string();
    orv::Files::SetDataDir(dataDir);
    orv::Log::SetFile(orv::Files::DataPath("orvalis.log"));
    if (!lang.empty()) orv::Os::SetLanguageOverride(lang);
    if (seeded) orv::Random::Seed(seed);
    orv::ads::MobileAds::SetMode(adsMode.empty() ? orv::ads::Mode::Slow : orv::ads::ParseMode(adsMode));
    orv::Log::Info("Orvalis " ORVALIS_VERSION " starting; data in " + dataDir);

    orv::WindowOptions w;
    const char* seconds = std::getenv("ORVALIS_RUN_SECONDS");  // used by the idle measurement
    if (seconds) w.runSeconds = std::atof(seconds);
    // A start scene that cannot be built ends the run rather than leaving an empty window.
    RegisterAll();
    if (!orv::Engine::SceneRegistered(StartScene(scene))) {
        std::cerr << "orvalis: no scene named " << StartScene(scene) << "\n";
        return 2;
    }
    int startFailed = 0;
    w.start = [scene, &startFailed] {
        RegisterAll();
        try {
            orv::Engine::Current()->LoadSceneNow(StartScene(scene));
        } catch (const std::exception& e) {
            orv::Log::Error(e.what());
            startFailed = 2;
            orv::Engine::Current()->RequestQuit();
        }
    };
    int rc = orv::RunWindow(w);
    return rc ? rc : startFailed;
}
