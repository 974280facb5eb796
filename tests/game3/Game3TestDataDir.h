// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace orv::game3 {

// Each test gets an empty data folder of its own.
class Game3DataDirTest : public orv::test::DataDirTest {
protected:
    void Write(const std::string& name, const std::string& content) {
        orv::Files::WriteAtomic(orv::Files::DataPath(name), content);
    }
    // Counts copies set aside under the original name plus ".corrupt-" and any ending. Only the
    // data folder itself is searched, not its subfolders.
    int CountAside(const std::string& name) const {
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) ++n;
        return n;
    }
    // Looks through the recent log lines for the "E " prefix, so errors from before the last
    // ClearRecent do not count.
    bool LoggedError() const {
        for (const auto& l : orv::Log::Recent())
            if (l.rfind("E ", 0) == 0) return true;
        return false;
    }
};

}  // namespace orv::game3
