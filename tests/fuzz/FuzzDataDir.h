// SPDX-License-Identifier: MIT
#pragma once
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/Files.h"

namespace orv::fuzz {

// A data folder of the fuzz run's own, made once and removed at exit; memory-backed when
// there is one, since every save syncs to disk. The log is kept quiet.
inline const std::string& DataDir(const char* tag) {
    static const std::string dir = [tag] {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / (std::string("orv-fuzz-") + tag + "-XXXXXX")).string();
        if (!::mkdtemp(tmpl.data())) abort();
        orv::Files::SetDataDir(tmpl);
        std::atexit([] {
            std::error_code e;
            fs::remove_all(orv::Files::DataDir(), e);
        });
        orv::Log::SetQuiet(true);
        return tmpl;
    }();
    return dir;
}

}  // namespace orv::fuzz
