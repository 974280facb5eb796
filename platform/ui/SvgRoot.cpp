// SPDX-License-Identifier: MIT
#include "platform/ui/SvgRoot.h"

#include <cctype>
#include <iomanip>
#include <locale>
#include <sstream>
#include <cstdlib>
#include <cstring>

namespace orv {
namespace {

constexpr const char* kRootAttributes[] = {"width", "height", "viewBox", "preserveAspectRatio"};

// Where the root element's tag stands: the offsets of "<svg" and of its closing '>'.
std::optional<std::pair<size_t, size_t>> RootTag(const std::string& svg) {
    for (size_t open = svg.find("<svg"); open != std::string::npos; open = svg.find("<svg", open + 1)) {
        const char next = open + 4 < svg.size() ? svg[open + 4] : '\0';
        if (next != '>' && next != '/' && !std::isspace(static_cast<unsigned char>(next))) continue;  // "<svgx"
        size_t close = svg.find('>', open);
        if (close == std::string::npos) return std::nullopt;
        return std::pair{open, close};
    }
    return std::nullopt;
}

// Where the attribute `name` stands in a tag's text: its first character and one past its
// closing quote; nullopt when absent or unterminated.
std::optional<std::pair<size_t, size_t>> FindAttribute(const std::string& tag, const char* name) {
    const size_t length = std::strlen(name);
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name, not the tail of another one.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t eq = tag.find_first_not_of(" \t\r\n", at + length);
        if (eq == std::string::npos || tag[eq] != '=') continue;
        size_t q = tag.find_first_not_of(" \t\r\n", eq + 1);
        if (q == std::string::npos || (tag[q] != '"' && tag[q] != '\'')) continue;
        size_t end = tag.find(tag[q], q + 1);
        if (end == std::string::npos) return std::nullopt;
        return std::pair{at, end + 1};
    }
    return std::nullopt;
}

// Nine digits: every float reads back as itself, far from a rounding boundary; a point
// whatever the user's locale.
std::string Number(float v) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(9) << v;
    return out.str();
}

}  // namespace

std::string SvgRootAttribute(const std::string& svg, const std::string& name) {
    auto root = RootTag(svg);
    if (!root) {
        // An unclosed root still has attributes up to the end of the text.
        size_t open = svg.find("<svg");
        if (open == std::string::npos) return "";
        root = std::pair{open, std::string::npos};
    }
    const std::string tag = svg.substr(root->first, root->second == std::string::npos ? root->second : root->second - root->first);
    auto at = FindAttribute(tag, name.c_str());
    if (!at) return "";
    const size_t q = tag.find_first_of("\"'", at->first);
    return tag.substr(q + 1, at->second - q - 2);
}

std::optional<SvgViewBox> ParseSvgViewBox(const std::string& text) {
    SvgViewBox box{};
    const char* p = text.c_str();
    for (float& v : box) {
        while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        char* end = nullptr;
        v = std::strtof(p, &end);
        if (end == p) return std::nullopt;
        p = end;
    }
    return box;
}

std::string SvgWithRoot(const std::string& svg, float width, float height, const SvgViewBox& box) {
    auto root = RootTag(svg);
    if (!root) return "";
    const auto [open, close] = *root;
    std::string tag = svg.substr(open + 4, close - open - 4);
    for (const char* name : kRootAttributes)
        if (auto at = FindAttribute(tag, name)) tag.erase(at->first, at->second - at->first);
    const std::string head = " width=\"" + Number(width) + "\" height=\"" + Number(height) + "\" viewBox=\"" +
                             Number(box[0]) + ' ' + Number(box[1]) + ' ' + Number(box[2]) + ' ' + Number(box[3]) +
                             "\" preserveAspectRatio=\"none\"";
    return svg.substr(0, open + 4) + head + tag + svg.substr(close);
}

}  // namespace orv
