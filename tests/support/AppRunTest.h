#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/automation/SceneDriver.h"

namespace orv::test {

// A run of the app through the scene driver, for the games' screen tests: `setup`
// registers the scenes, `tag` names the kept data folders.
class AppRunTest : public ::testing::Test {
protected:
    AppRunTest(void (*setup)(), std::string tag) : setup_(setup), tag_(std::move(tag)) {}

    void TearDown() override {
        d.reset();
        if (!ownDir.empty()) std::filesystem::remove_all(ownDir);
    }

    // ads: "empty" keeps full-screen adverts from covering the screen; "instant" shows them.
    void Run(const std::string& lang = "en", const std::string& ads = "empty", const std::string& dataDir = "") {
        d.reset();  // one engine at a time
        orv::SceneDriver::SetAppSetup(setup_);
        orv::SceneDriver::Options o;
        o.lang = lang;
        o.ads = ads;
        o.dataDir = dataDir;
        d = std::make_unique<orv::SceneDriver>(o);
    }

    // A data folder that outlives one run (for a restart of the app).
    std::string KeptDataDir() {
        if (ownDir.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            ownDir = (std::filesystem::temp_directory_path() /
                      ("orv-" + tag_ + "-" + std::to_string(::getpid()) + "-" + info->name()))
                         .string();
            std::filesystem::remove_all(ownDir);
            std::filesystem::create_directories(ownDir);
        }
        return ownDir;
    }

    std::unique_ptr<orv::SceneDriver> d;
    std::string ownDir;

private:
    void (*setup_)();
    std::string tag_;
};

}  // namespace orv::test
