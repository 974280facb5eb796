#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/services/Files.h"
#include "platform/services/Log.h"

namespace orv::game3 {

// Each test gets an empty data folder of its own.
class Game3DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("orv-game3-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir);
        orv::Files::SetDataDir(dir.string());
        orv::Log::SetQuiet(true);
        orv::Log::ClearRecent();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void Write(const std::string& name, const std::string& content) {
        orv::Files::WriteAtomic(orv::Files::DataPath(name), content);
    }
    int CountAside(const std::string& name) const {
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) ++n;
        return n;
    }
    bool LoggedError() const {
        for (const auto& l : orv::Log::Recent())
            if (l.rfind("E ", 0) == 0) return true;
        return false;
    }

    std::filesystem::path dir;
};

}  // namespace orv::game3
