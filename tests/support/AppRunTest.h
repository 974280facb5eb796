#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/automation/SceneDriver.h"
#include "tests/support/TempDir.h"

namespace orv::test {

// A run of the app through the scene driver, for the games' screen tests: `setup`
// registers the scenes, `tag` names the kept data folders.
class AppRunTest : public ::testing::Test {
protected:
    AppRunTest(void (*setup)(), std::string tag) : setup_(setup), tag_(std::move(tag)) {}

    void TearDown() override {
        d.reset();
        kept_.reset();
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
        if (!kept_) kept_ = std::make_unique<TempDir>(tag_);
        return kept_->str();
    }

    std::unique_ptr<orv::SceneDriver> d;

private:
    void (*setup_)();
    std::string tag_;
    std::unique_ptr<TempDir> kept_;
};

}  // namespace orv::test
