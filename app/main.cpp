// SPDX-License-Identifier: MIT
// orvalis: three puzzle games that train spatial thinking.
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/SceneDriver.h"
#include "platform/automation/Script.h"
#include "platform/backend/sdl/Paths.h"
#include "platform/backend/sdl/Window.h"
#include "platform/core/Engine.h"
#include "platform/services/Ads.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Os.h"
#include "platform/services/Random.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include "shell/AppScenes.h"
#include "game1/Game1Scenes.h"
#include "game2/Game2Scenes.h"
#include "game3/Game3Scenes.h"

namespace fs = std::filesystem;

namespace {

// Turns the command line into either a headless scene-driver run or a windowed run of the three
// games. The options are parsed first, then the log level and the asset folders are set, because
// both kinds of run build on them. The headless branch loads the start scene in a SceneDriver,
// runs a script if one is given, and returns without reaching the window code. The windowed branch
// settles a data folder, checks the scene's name and hands RunWindow a callback that loads it.
// Both choose the practice figure before loading the scene.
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
    "  --output-dir DIR    where a script's screenshots go (default: the current folder)\n"
    "  --seed N            seed the random generator (repeatable games); with\n"
    "                      --scene Game1SceneGame: play Tressly practice figure N\n"
    "  --scene NAME        start on this scene instead of the main menu\n"
    "  --ads MODE          advert behaviour: instant, slow (default), empty, failing\n"
    "  --size WxH          output size in pixels of --headless (default 720x1280)\n"
    "  --verbose           show every log line on the terminal, not only warnings and errors\n";

// A windowed run calls this twice, once before the check of the scene name and again in the start
// callback, so whatever is registered here has to bear a repeat.
void RegisterAll() {
    orv::RegisterShellScenes();
    orv::game1::RegisterGame1Scenes();
    // "practice CODE": the practice figure of a code (or of its number) on the Tressly play screen.
    orv::ScriptRunner::AddCommand("practice", 1, [](orv::SceneDriver& d, const std::vector<std::string>& w) {
        // The figure has to be chosen before the scene is loaded. A code that matches nothing
        // throws first, so the current scene stays loaded.
        if (!orv::game1::ChoosePracticeFigure(w[1])) throw std::invalid_argument("no practice figure has the code " + w[1]);
        d.LoadScene("Game1SceneGame");
    });
    orv::game2::RegisterGame2Scenes();
    orv::game3::RegisterGame3Scenes();
}

// The order of dirs is the priority. The folder itself is returned, not the path of the probe, and
// an empty result means that none matched.
std::string FirstExisting(std::initializer_list<std::string> dirs, const std::string& probe) {
    // An empty entry is skipped, since joining it with the probe would give a relative path and
    // search the current folder.
    for (auto& d : dirs)
        if (!d.empty() && fs::exists(fs::path(d) / probe)) return d;
    return "";
}

void FindAssets() {
    const char* env = std::getenv("ORVALIS_ASSET_DIR");
    // The paths below are plain concatenations, so a folder given here has to end in a slash:
    // /opt/bin/ gives /opt/bin/../share/orvalis/assets.
    std::string prog = orv::sdl::ProgramDir();
    // Installed beside the program or where it was installed to, else the build tree it was built in.
    std::string assets = FirstExisting({env ? env : "", prog + "../share/orvalis/assets", ORVALIS_INSTALL_DATADIR "/assets",
                                        orv::Files::BuildTreeDir("assets")},
                                       "sprites");
    orv::Files::SetAssetDir(assets);
    // The last candidate is the sound folder Files already has, so it is asked for before
    // SetSoundDir changes it. If nothing matches, that setting is left alone.
    std::string sounds = FirstExisting({prog + "../share/orvalis/sounds", ORVALIS_INSTALL_DATADIR "/sounds",
                                        orv::Files::SoundDir()},
                                       "sfx_Click1.wav");
    if (!sounds.empty()) orv::Files::SetSoundDir(sounds);
    // The pages' pictures are taken by the build: installed beside the pages, and in the
    // build tree in a folder of their own with a copy of the pages.
    std::string pages = FirstExisting({assets + "/pages", orv::Files::BuildTreeDir("pages")}, "img/tressly_play.png");
    if (!pages.empty() && pages != assets + "/pages") orv::Os::SetOwnPagesDir(pages);
#ifdef __EMSCRIPTEN__
    // The page synthesizes the sounds into this folder while the app runs.
    orv::Files::SetSoundDir("/sounds");
#endif
}

// The user's private runtime folder (XDG_RUNTIME_DIR, mode 0700 and owned by the user),
// for a session without HOME. "" when there is none that is safe to use.
std::string PrivateRuntimeDir() {
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    if (!run || *run != '/') return "";
    struct stat st {};
    // lstat does not follow a symbolic link, so a link to a folder fails S_ISDIR. The mask 077
    // covers the group and other bits: mode 0700 gives 0 and passes, 0750 gives 050 and is
    // refused.
    if (::lstat(run, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return "";
    return orv::Files::Join(run, "orvalis");
}

// Chooses the data folder and reports on stderr and in the log when it cannot be used.
bool UsableDataDir(const std::string& dir) {
    std::string why;
    // CheckWritable runs only after SetDataDir has succeeded, so a failure comes from exactly one
    // of the two steps.
    bool ok = orv::Files::SetDataDir(dir, &why) && orv::Files::CheckWritable(dir, &why);
    if (!ok) {
        const std::string line = "The data folder " + dir + " cannot be used (" + why + "); progress will not be saved";
        std::cerr << "orvalis: " << line << "\n";
        orv::Log::SetFile(orv::Files::DataPath("orvalis.log"));
        orv::Log::Error(line);
    }
    return ok;
}

std::string StartScene(const std::string& requested) { return requested.empty() ? "MainScene" : requested; }

// --scene Game1SceneGame --seed N: the run opens on Tressly's practice figure N.
void StartPracticeFigure(const std::string& scene, bool seeded, uint64_t seed) {
    // The number travels as text, because ChoosePracticeFigure takes a code or a number in one
    // string: --seed 7 passes "7".
    if (seeded && scene == "Game1SceneGame") orv::game1::ChoosePracticeFigure(std::to_string(seed));
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, lang, script, scene, adsMode, outputDir;
    // seeded is kept apart from seed because 0 is itself a valid seed.
    bool headless = false, seeded = false, verbose = false;
    int width = 720, height = 1280;
    uint64_t seed = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A value that looks like the next option means the value was forgotten.
        auto value = [&](const char* what) -> std::string {
            // The bounds test guards argv[i + 1]. Only a double dash counts as an option, so a
            // single - still passes as the script name for standard input.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).substr(0, 2) == "--") {
                std::cerr << "orvalis: " << a << " needs " << what << "; see orvalis --help\n";
                std::exit(2);
            }
            return argv[++i];
        };
        // An empty folder or mode (--data-dir "") would quietly mean the default.
        auto filled = [&](const char* what) -> std::string {
            std::string v = value(what);
            if (v.empty()) {
                std::cerr << "orvalis: " << a << " needs " << what << ", not an empty value\n";
                std::exit(2);
            }
            return v;
        };
        if (a == "--help" || a == "-h") { std::cout << kUsage; return 0; }
        else if (a == "--version") { std::cout << "orvalis " ORVALIS_VERSION "\n"; return 0; }
        else if (a == "--data-dir") dataDir = filled("a folder");
        else if (a == "--output-dir") outputDir = filled("a folder");
        else if (a == "--lang") {
            lang = value("a language code");
            // An empty code is refused here too, so later an empty lang can only mean that the
            // option was not given.
            if (lang != "en" && lang != "de" && lang != "ru") {
                std::cerr << "orvalis: --lang takes en, de or ru, not '" << lang << "'\n";
                return 2;
            }
        } else if (a == "--verbose") verbose = true;
        else if (a == "--headless") headless = true;
        else if (a == "--script") { script = value("a file"); headless = true; }
        else if (a == "--seed") {
            std::string v = value("a number");
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed, 10);
            // from_chars stops at the first character that is no digit, so comparing end with the
            // end of the text refuses 12abc. An unsigned type accepts no minus sign, and
            // 18446744073709551616 sets ec as out of range.
            if (v.empty() || ec != std::errc() || end != v.data() + v.size()) {
                std::cerr << "orvalis: --seed needs a whole number from 0 to 18446744073709551615, not '" << v
                          << "'\n";
                return 2;
            }
            seeded = true;
        } else if (a == "--scene") scene = value("a scene name");
        else if (a == "--ads") adsMode = filled("a mode");
        else if (a == "--size") {
            std::string v = value("a size such as 360x640");
            size_t x = v.find('x');
            auto whole = [](std::string_view t, int& out) {
                auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out, 10);
                return !t.empty() && ec == std::errc() && end == t.data() + t.size() && out >= 64 && out <= 8192;
            };
            // For 360x640 the x is at 3, which gives 360 and 640. The npos test has to come first:
            // without it 720 would be read as both halves, because npos + 1 wraps to 0.
            if (x == std::string::npos || !whole(std::string_view(v).substr(0, x), width) ||
                !whole(std::string_view(v).substr(x + 1), height)) {
                std::cerr << "orvalis: --size needs WIDTHxHEIGHT, each from 64 to 8192 pixels, not '" << v << "'\n";
                return 2;
            }
        }
        else { std::cerr << "orvalis: unknown option " << a << "; see orvalis --help\n"; return 2; }
    }
    // ParseMode throws on an unknown mode. Trying it here reports the mistake before any folder is
    // looked up, and the windowed run later parses a text already accepted.
    if (!adsMode.empty()) {
        try { orv::ads::ParseMode(adsMode); }
        catch (const std::exception& e) { std::cerr << "orvalis: " << e.what() << "\n"; return 2; }
    }
    orv::Log::SetVerbose(verbose);
    FindAssets();
    // --data-dir wins over the environment variable, and an empty variable counts as unset.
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
                std::error_code ec;
                if (!fs::is_regular_file(script, ec)) {
                    std::cerr << "orvalis: " << script << " is not a script file\n";
                    return 2;
                }
                auto t = orv::Files::ReadText(script);
                if (!t) { std::cerr << "orvalis: cannot read " << script << "\n"; return 2; }
                text = std::move(*t);
            }
        }
        // Checks and scripts must not pass while nothing can be saved.
        if (!dataDir.empty() && !UsableDataDir(dataDir)) return 2;
        orv::SceneDriver::Options o;
        o.dataDir = dataDir;
        o.lang = lang.empty() ? orv::Os::DeviceLanguage() : lang;
        o.ads = adsMode.empty() ? "instant" : adsMode;
        o.quiet = false;
        o.width = width;
        o.height = height;
        // The option is set only when --seed was given, which keeps seed 0 distinct from no seed.
        if (seeded) o.seed = seed;
        orv::SceneDriver::SetAppSetup(&RegisterAll);
        orv::SceneDriver driver(o);
        try {
            StartPracticeFigure(scene, seeded, seed);
            driver.LoadScene(StartScene(scene));
        } catch (const std::exception& e) {
            std::cerr << "orvalis: " << e.what() << "\n";
            return 2;
        }
        if (script.empty()) return 0;
        orv::ScriptRunner runner(driver, std::cout);
        if (!outputDir.empty()) {
            std::error_code ec;
            // The error code is not looked at; the test below decides, as it covers a folder that
            // already existed, one just made and a path taken by a file.
            fs::create_directories(outputDir, ec);
            if (!fs::is_directory(outputDir, ec)) {
                std::cerr << "orvalis: --output-dir " << outputDir << " is not a folder\n";
                return 2;
            }
            runner.SetOutputDir(outputDir);
        }
        int code = runner.Run(text);
#ifdef __EMSCRIPTEN__
        // The output is flushed first, so that it is out before the page's callback gets the exit
        // code.
        std::cout.flush();
        EM_ASM({ if (Module.onScriptDone) Module.onScriptDone($0); }, code);
#endif
        return code;
    }

    if (dataDir.empty()) {
        std::string note;
        dataDir = orv::sdl::UserDataDir(&note);
        if (!note.empty()) std::cerr << "orvalis: " << orv::Log::Printable(note) << "\n";
    }
    if (dataDir.empty()) dataDir = PrivateRuntimeDir();
    if (dataDir.empty()) {
        std::cerr << "orvalis: no folder for progress and settings (HOME is not set); give one with --data-dir\n";
        return 2;
    }
    // The window still opens: the game is playable, and each failed save says so.
    UsableDataDir(dataDir);
    // DataPath depends on the folder that UsableDataDir has just set, so this line must stay after
    // it.
    orv::Log::SetFile(orv::Files::DataPath("orvalis.log"));
    if (!lang.empty()) orv::Os::SetLanguageOverride(lang);
    if (seeded) orv::Random::Seed(seed);
    orv::ads::MobileAds::SetMode(adsMode.empty() ? orv::ads::Mode::Slow : orv::ads::ParseMode(adsMode));
    orv::Log::Info("Orvalis " ORVALIS_VERSION " starting; data in " + dataDir);

    orv::WindowOptions w;
    w.requireDisplay = true;
    const char* seconds = std::getenv("ORVALIS_RUN_SECONDS");  // used by the idle measurement
    if (seconds) w.runSeconds = std::atof(seconds);
    // A start scene that cannot be built ends the run rather than leaving an empty window.
    RegisterAll();
    if (!orv::Engine::SceneRegistered(StartScene(scene))) {
        std::cerr << "orvalis: no scene named " << StartScene(scene) << "\n";
        return 2;
    }
    // The callback writes this through a reference, so it must outlive the RunWindow call. The
    // other captures are copies.
    int startFailed = 0;
    w.start = [scene, seeded, seed, &startFailed] {
        RegisterAll();
        try {
            StartPracticeFigure(scene, seeded, seed);
            orv::Engine::Current()->LoadSceneNow(StartScene(scene));
        } catch (const std::exception& e) {
            // The failure stays inside the callback: it is logged, kept in startFailed and turned
            // into a quit request instead of unwinding through RunWindow.
            orv::Log::Error(e.what());
            startFailed = 2;
            orv::Engine::Current()->RequestQuit(std::string("error: ") + e.what());
        }
    };
    int rc = orv::RunWindow(w);
    const std::string& why = orv::Engine::QuitReason();
    // A reason recorded by the engine comes first. Without one, rc tells the cases apart: 2 for no
    // display, another nonzero value for a window that failed, 0 for a run that reached its time.
    orv::Log::Info("Orvalis ends: " + (!why.empty() ? why : rc == 2 ? "no display found" : rc ? "error: the window could not be shown" : "its run time is over"));
    // The window's own failure wins; with rc at 0, a start scene that threw still gives 2.
    return rc ? rc : startFailed;
}
