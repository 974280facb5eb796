// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/automation/SceneDriver.h"
#include "tests/support/AllScenes.h"
#include "tests/support/AppRunTest.h"

namespace orv::test {

// A run of the app with every scene, through the scene driver: Start() opens a run with a
// fresh data folder (unless one is given), device language `lang`, adverts in `ads` mode.
class ShellAppTest : public AppRunTest {
protected:
    explicit ShellAppTest(void (*setup)() = &RegisterAllScenes) : AppRunTest(setup, "shell") {}
    void Start(const std::string& lang = "en", const std::string& dataDir = "", const std::string& ads = "instant") {
        Run(lang, ads, dataDir);
    }
};

inline std::string OutputPath(const std::string& name) {
    return orv::test::ReviewDir("shell") + name;
}

}  // namespace orv::test
