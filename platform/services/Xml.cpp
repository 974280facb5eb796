#include "platform/services/Xml.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "platform/services/Files.h"
#include "platform/services/Log.h"

namespace orv {
namespace {
std::string Trimmed(const char* s) {
    std::string t(s ? s : "");
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    t.erase(t.begin(), std::find_if(t.begin(), t.end(), notSpace));
    t.erase(std::find_if(t.rbegin(), t.rend(), notSpace).base(), t.end());
    return t;
}
}

Xml::LoadStatus Xml::LoadFile(const std::string& path, pugi::xml_document& doc, const char* root) {
    doc.reset();
    FileRead f = Files::ReadDataFile(path);
    switch (f.status) {
        case FileRead::Status::Ok: break;
        case FileRead::Status::Missing: return LoadStatus::Missing;
        case FileRead::Status::Denied:
        case FileRead::Status::Failed:
            Log::Error("Cannot read " + path + ": " + f.reason + "; playing with defaults and leaving it as it is");
            return LoadStatus::Unreadable;
        case FileRead::Status::Damaged:
            Log::Error("Cannot read " + path + ": " + f.reason);
            Files::MoveAside(path);
            return LoadStatus::Corrupt;
    }
    pugi::xml_parse_result r = doc.load_buffer(f.text.data(), f.text.size());
    std::string why;
    if (!r)
        why = r.description();
    else if (!doc.document_element())
        why = "no root element";
    else if (root && std::string(doc.document_element().name()) != root)
        why = std::string("root element is \"") + doc.document_element().name() + "\", not \"" + root + "\"";
    if (why.empty()) return LoadStatus::Loaded;
    Log::Error("Cannot read " + path + ": " + why);
    doc.reset();
    Files::MoveAside(path);
    return LoadStatus::Corrupt;
}

std::string Xml::ToString(const pugi::xml_document& doc) {
    std::ostringstream ss;
    doc.save(ss, "  ", pugi::format_default, pugi::encoding_utf8);
    return ss.str();
}

void Xml::SaveFile(const pugi::xml_document& doc, const std::string& path) {
    Files::WriteAtomic(path, ToString(doc));
}

bool Xml::TextAsBool(const pugi::xml_node& node, bool* ok) {
    std::string t = Trimmed(node.text().get());
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ok) *ok = (t == "true" || t == "false");
    return t == "true";
}

long long Xml::TextAsInt64(const pugi::xml_node& node, bool* ok) {
    std::string t = Trimmed(node.text().get());
    char* end = nullptr;
    errno = 0;
    long long v = t.empty() ? 0 : std::strtoll(t.c_str(), &end, 10);
    bool good = !t.empty() && end && *end == '\0' && errno == 0;
    if (ok) *ok = good;
    return good ? v : 0;
}

int Xml::TextAsInt(const pugi::xml_node& node, bool* ok) {
    bool good = false;
    long long v = TextAsInt64(node, &good);
    good = good && v >= INT_MIN && v <= INT_MAX;
    if (ok) *ok = good;
    return good ? static_cast<int>(v) : 0;
}

}  // namespace orv
