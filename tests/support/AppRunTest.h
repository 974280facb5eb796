// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/automation/SceneDriver.h"
#include "tests/support/TempDir.h"

namespace orv::test {

// ORVALIS_TEST_SIZE=WxH runs the app at that output size (`make screenshots` takes each
// review size in turn); unset or malformed, the driver's own size.
inline bool TestOutputSize(int& w, int& h) {
    const char* v = std::getenv("ORVALIS_TEST_SIZE");
    char end = 0;
    return v && std::sscanf(v, "%dx%d%c", &w, &h, &end) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}
// The folder for review pictures of `area`, one per output size when a size is set.
inline std::string ReviewDir(const std::string& area) {
    int w = 0, h = 0;
    std::string dir = ORVALIS_TEST_OUTPUT_DIR;
    if (TestOutputSize(w, h)) dir += "/" + std::to_string(w) + "x" + std::to_string(h);
    return dir + "/" + area + "/";
}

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
        TestOutputSize(o.width, o.height);
        if (outputWidth > 0) {
            o.width = outputWidth;
            o.height = outputHeight;
        }
        d = std::make_unique<orv::SceneDriver>(o);
    }

    // A data folder that outlives one run (for a restart of the app).
    std::string KeptDataDir() {
        if (!kept_) kept_ = std::make_unique<TempDir>(tag_);
        return kept_->str();
    }

    std::unique_ptr<orv::SceneDriver> d;
    // The output size in pixels of the next Run (0: the driver's own, or ORVALIS_TEST_SIZE).
    int outputWidth = 0, outputHeight = 0;

private:
    void (*setup_)();
    std::string tag_;
    std::unique_ptr<TempDir> kept_;
};

}  // namespace orv::test
