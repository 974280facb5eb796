#include "platform/services/Files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/services/Clock.h"
#include "platform/services/Log.h"

namespace fs = std::filesystem;

namespace orv {
namespace {
std::string& DataDirRef() { static std::string d; return d; }
std::string& AssetDirRef() { static std::string d; return d; }
}

void Files::SetDataDir(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    DataDirRef() = dir;
}

const std::string& Files::DataDir() {
    if (DataDirRef().empty()) SetDataDir((fs::temp_directory_path() / "orvalis-data").string());
    return DataDirRef();
}

void Files::SetAssetDir(const std::string& dir) { AssetDirRef() = dir; }
const std::string& Files::AssetDir() { return AssetDirRef(); }

namespace {
std::string& SoundDirRef() {
    static std::string d =
#ifdef ORVALIS_SOUND_DIR_BUILD
        ORVALIS_SOUND_DIR_BUILD;
#else
        "";
#endif
    return d;
}
}  // namespace
void Files::SetSoundDir(const std::string& dir) { SoundDirRef() = dir; }
const std::string& Files::SoundDir() { return SoundDirRef(); }

std::string Files::LoadTextAsset(const std::string& name) {
    for (const char* ext : {"", ".xml", ".txt"}) {
        std::string p = AssetPath(name + ext);
        if (fs::is_regular_file(p)) {
            if (auto t = ReadText(p)) return *t;
        }
    }
    throw std::runtime_error("Text asset '" + name + "' not found in " + AssetDir());
}

std::string Files::Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    return (fs::path(a) / b).string();
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::Delete(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool Files::AppendText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) return false;
    out << text;
    return static_cast<bool>(out);
}

std::optional<std::string> Files::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Files::WriteAtomic(const std::string& path, const std::string& content) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("Cannot write " + tmp);
        out << content;
        out.flush();
        if (!out) {
            // A full disk must not leave an empty temporary file behind.
            out.close();
            std::error_code ec;
            fs::remove(tmp, ec);
            throw std::runtime_error("Cannot write " + tmp);
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw std::runtime_error("Cannot replace " + path + ": " + ec.message());
    }
}

std::string Files::MoveAside(const std::string& path) {
    std::string target = path + ".corrupt-" + Clock::Stamp();
    for (int i = 1; Exists(target); ++i) target = path + ".corrupt-" + Clock::Stamp() + "-" + std::to_string(i);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("Cannot move damaged file " + path + " aside: " + ec.message());
        return "";
    }
    Log::Error("Damaged file " + path + " kept as " + target);
    return target;
}

}  // namespace orv
