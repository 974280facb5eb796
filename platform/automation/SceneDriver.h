// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/core/Clock.h"

namespace orv {

class GameObject;

// Drives the app headless, as a player would: load a scene, click objects by name
// or path, tap points, let time pass, and read texts, visibility, sounds and files.
// Starts with a fresh temporary data folder (unless one is given), a controlled
// wall clock and a seeded random generator.
class SceneDriver {
public:
    struct Options {
        std::string dataDir;       // empty: a new temporary folder, removed at the end
        uint64_t seed = 12345;
        std::string lang = "en";   // device language
        std::string ads = "instant";
        bool quiet = true;         // keep the log off stderr
        int width = 720, height = 1280;  // output pixels (the canvas is letterboxed into them)
    };
    SceneDriver();
    explicit SceneDriver(const Options& o);
    ~SceneDriver();

    // Called once per driver before the first scene: registers the app's scenes.
    // The app sets this (shell::RegisterAppScenes); tests may set their own.
    static void SetAppSetup(void (*setup)());

    HeadlessApp& app() { return *app_; }
    const std::string& dataDir() const { return dataDir_; }

    // Loads a scene at once and runs one frame (its Starts).
    void LoadScene(const std::string& name);
    // Press and release at the centre of the object (UI rect, or a 3D object's projected centre).
    // Throws std::runtime_error when the object is not found.
    void Click(const std::string& nameOrPath);
    // Canvas units with the origin at the top left (as the script language has them).
    void Tap(float x, float y);
    void Down(float x, float y);
    void Move(float x, float y);
    void Up(float x, float y);
    void Wheel(float dy);
    // A key as written in scripts: "Tab", "Shift+Tab", "Ctrl+Z", "Alt+Return" (SDL key names).
    void Key(const std::string& name);
    // The window's close request, then one frame.
    void Close();
    // Whether the app has asked to quit (Exit, Ctrl+Q, closing the window).
    bool QuitRequested() const;
    // Game time and wall clock advance together in frames of 1/60 s. A wait is bounded
    // (an hour of game time); anything else throws std::invalid_argument.
    static constexpr double kMaxWaitSeconds = 3600;
    static constexpr int kMaxFrames = 3600 * 60;
    void Wait(double seconds);
    void Frames(int n);
    // The device language from now on, as if the device had changed it: the next texts
    // a screen writes follow it, and the language switched on the menu is dropped.
    void SetLanguage(const std::string& code);
    void Seed(uint64_t seed);
    // The wall clock from now on: noon (UTC) of the day "YYYY-MM-DD", the same calendar
    // date in every time zone within eleven hours of UTC. Throws std::invalid_argument
    // for anything else.
    void SetDate(const std::string& date);
    void SetAds(const std::string& mode);

    GameObject* Find(const std::string& nameOrPath) const;   // null when missing
    GameObject* Require(const std::string& nameOrPath) const; // throws when missing
    // The label on the object, or its first label below it (hidden ones included).
    std::string TextOf(const std::string& nameOrPath) const;
    bool Visible(const std::string& nameOrPath) const;
    bool Interactable(const std::string& nameOrPath) const;
    // Whether the keyboard focus ring is on the object's button.
    bool Focused(const std::string& nameOrPath) const;
    // Effects played since the previous call, in order.
    std::vector<std::string> TakeSounds();
    int Music() const;
    std::string Scene() const;
    // Full-screen adverts shown since the previous call.
    int TakeAdverts();
    bool FileExists(const std::string& name) const;
    std::string Describe(const std::string& nameOrPath) const;
    std::string Dump() const;
    bool Screenshot(const std::string& path);
    // Canvas point (origin bottom left) of an object's centre.
    glm::vec2 CenterOf(GameObject* o) const;

private:
    void TapCanvas(glm::vec2 p);
    static glm::vec2 FromTopLeft(float x, float y);
    Options opts_;
    std::string dataDir_;
    bool ownsDir_ = false;
    ManualClock clock_;
    std::unique_ptr<HeadlessApp> app_;
    int advertsBase_ = 0;
};

// How `click` finds a 3D object's projected centre (canvas units), if a camera shows it;
// the world's ScreenPointOfObject unless replaced.
using ObjectScreenPointFn = bool (*)(GameObject*, glm::vec2&);
void SetObjectScreenPointHook(ObjectScreenPointFn fn);

}  // namespace orv
