#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/automation/SceneDriver.h"
#include "tests/support/AllScenes.h"

namespace orv::test {

// A run of the app through the scene driver: a fresh data folder (unless one is given),
// device language `lang`, adverts in `ads` mode.
inline std::unique_ptr<SceneDriver> StartApp(const std::string& lang = "en", const std::string& dataDir = "",
                                             const std::string& ads = "instant") {
    SceneDriver::SetAppSetup(&RegisterAllScenes);
    SceneDriver::Options o;
    o.lang = lang;
    o.dataDir = dataDir;
    o.ads = ads;
    return std::make_unique<SceneDriver>(o);
}

inline std::string OutputPath(const std::string& name) {
    return std::string(ORVALIS_TEST_OUTPUT_DIR) + "/shell/" + name;
}

}  // namespace orv::test
