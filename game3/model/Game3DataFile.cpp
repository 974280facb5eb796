#include "game3/model/Game3DataFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "platform/services/Files.h"
#include "platform/services/Log.h"
#include "platform/services/Xml.h"

namespace orv::game3::DataFile {
namespace {
std::string_view Trimmed(const char* text) {
    std::string_view s(text ? text : "");
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
}  // namespace

bool Load(const std::string& path, pugi::xml_document& doc) {
    return orv::Xml::LoadFile(path, doc, "data") == orv::Xml::LoadStatus::Loaded;
}

pugi::xml_node NewDocument(pugi::xml_document& doc) {
    doc.reset();
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    return doc.append_child("data");
}

bool ParseInt(const char* text, int& value) {
    std::string_view s = Trimmed(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    if (s.empty()) return false;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    value = v;
    return true;
}

bool ParseBool(const char* text, bool& value) {
    std::string_view s = Trimmed(text);
    auto is = [&](std::string_view word) {
        return s.size() == word.size() &&
               std::equal(s.begin(), s.end(), word.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (is("true")) { value = true; return true; }
    if (is("false")) { value = false; return true; }
    return false;
}

}  // namespace orv::game3::DataFile
